#include "platform/windows/HiddenProcess.h"

#include <vector>

#include "platform/windows/WideText.h"
#include "platform/windows/WindowsHeaders.h"

namespace quill {
namespace {

// Closes a handle when it goes out of scope.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() { Reset(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE Get() const { return handle_; }
  HANDLE* Out() { return &handle_; }
  void Reset() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace

HiddenRun RunWithoutWindow(std::string_view commandLine) {
  HiddenRun run;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle readEnd;
  OwnedHandle writeEnd;
  if (!::CreatePipe(readEnd.Out(), writeEnd.Out(), &inheritable, 0)) return run;
  // Only the child's end is inherited.
  ::SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
  OwnedHandle nothing(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                    0, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing.Get();
  startup.hStdOutput = nothing.Get();
  startup.hStdError = writeEnd.Get();
  PROCESS_INFORMATION process{};
  std::wstring line = WideFromText(commandLine);
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
    return run;
  }
  run.started = true;
  OwnedHandle child(process.hProcess);
  OwnedHandle thread(process.hThread);
  // Our copy of the write end must go, or the read below never sees the end.
  writeEnd.Reset();
  std::vector<char> buffer(4096);
  DWORD got = 0;
  while (
      ::ReadFile(readEnd.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
      got > 0) {
    run.standardError.append(buffer.data(), got);
  }
  ::WaitForSingleObject(child.Get(), INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(child.Get(), &code);
  run.exitCode = code;
  return run;
}

}  // namespace quill
