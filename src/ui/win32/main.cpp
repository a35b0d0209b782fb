#include <string>

#include "platform/FileSize.h"
#include "platform/ProgramArguments.h"
#include "platform/windows/WideText.h"
#include "ui/DesktopProgram.h"
#include "ui/win32/Win32Toolkit.h"

// The Windows program. Its argument is cut from the raw command line by the
// program's own rules (quotes, runs of spaces), not by the C runtime's, and
// handed on as the only argument.
int main() {
  quill::Win32Toolkit toolkit(::GetModuleHandleW(nullptr));
  const std::string argument = quill::CommandLineArgument(quill::TextFromWide(::GetCommandLineW()));
  const char* const arguments[] = {"quillstash.exe", argument.c_str(), nullptr};
  return quill::RunDesktopProgram(toolkit, argument.empty() ? 1 : 2, arguments);
}
