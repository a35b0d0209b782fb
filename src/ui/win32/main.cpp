#include <string>
#include <vector>

#include "platform/FileSize.h"
#include "platform/ProgramArguments.h"
#include "platform/windows/WideText.h"
#include "ui/DesktopProgram.h"
#include "ui/win32/Win32Toolkit.h"

// The Windows program. Its argument is cut from the raw command line by the
// program's own rules (quotes, runs of spaces), not by the C runtime's, and
// handed on as the only argument (all of them for --pick).
int main() {
  quill::Win32Toolkit toolkit(::GetModuleHandleW(nullptr));
  const std::string commandLine = quill::TextFromWide(::GetCommandLineW());
  const std::string argument = quill::CommandLineArgument(commandLine);
  // The IDE's picker takes its options and the file as separate words.
  if (argument == "--pick") {
    const std::vector<std::string> words = quill::CommandLineWords(commandLine);
    std::vector<const char*> pointers;
    pointers.reserve(words.size() + 1);
    for (const std::string& word : words) pointers.push_back(word.c_str());
    pointers.push_back(nullptr);
    return quill::RunDesktopProgram(toolkit, static_cast<int>(words.size()), pointers.data());
  }
  const char* const arguments[] = {"quillstash.exe", argument.c_str(), nullptr};
  return quill::RunDesktopProgram(toolkit, argument.empty() ? 1 : 2, arguments);
}
