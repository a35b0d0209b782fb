#pragma once

// The Windows API headers as the win32 backend uses them: wide functions
// called by name, and none of the macros that would rename our own methods.
#include "platform/windows/WindowsHeaders.h"
// The order matters: commctrl.h and commdlg.h need windows.h first.
#include <commctrl.h>
#include <commdlg.h>
// After commdlg.h: the requesters' extended error codes.
#include <cderr.h>
#include <objbase.h>
#include <uxtheme.h>
#include <vssym32.h>

// windows.h maps MessageBox to MessageBoxA or MessageBoxW, which would rename
// Dialogs::MessageBox in every file that sees it.
#undef MessageBox
