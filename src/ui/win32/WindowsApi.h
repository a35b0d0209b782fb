#pragma once

// The Windows API headers as the win32 backend uses them: wide functions
// called by name, and none of the macros that would rename our own methods.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The order matters: commctrl.h and commdlg.h need windows.h first.
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>

// windows.h maps MessageBox to MessageBoxA or MessageBoxW, which would rename
// Dialogs::MessageBox in every file that sees it.
#undef MessageBox
