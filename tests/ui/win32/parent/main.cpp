// A GUI program with no console, which starts a tool as the PureBasic IDE
// does (RunProgram without the hidden flag: a plain CreateProcess that asks
// for no window and no console), waits for it and writes its exit code to a
// file, for the tests of quillstash-tool.exe.
//   gui-parent.exe CODE-FILE COMMAND-LINE
// COMMAND-LINE is one argument: the whole command line of the tool.

#include <string>

#include "platform/windows/WindowsHeaders.h"

// After windows.h, which it builds on.
#include <shellapi.h>

int main() {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr || count != 3) return 2;
  const std::wstring codeFile = words[1];
  std::wstring line = words[2];
  ::LocalFree(words);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  DWORD code = 9999;
  if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  const HANDLE file = ::CreateFileW(codeFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const std::string text = std::to_string(code);
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
  }
  return 0;
}
