#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <string>

#include "platform/windows/WindowsHeaders.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "platform/windows/LongPaths.h"
#include "platform/windows/WideText.h"

namespace quill {
namespace {

// Our paths are byte texts; Windows takes wide ones, long ones in their own
// form.
std::wstring WidePath(const std::string& path) {
  return FileSystemPath(path);
}

HANDLE NativeHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(file));
}

// A FileHandle is a C runtime descriptor that owns the Windows handle, so that
// closing the one closes the other.
FileHandle Adopt(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) return kNoFile;
  const int file = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), flags | _O_BINARY);
  if (file < 0) {
    ::CloseHandle(handle);
    return kNoFile;
  }
  return file;
}

// "\\?\C:\x" and "\\?\UNC\server\share\x" as the program writes paths elsewhere.
std::wstring WithoutLongPathPrefix(std::wstring path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

bool IsProcessGone(std::uint64_t processId) {
  if (processId == 0 || processId > 0xFFFFFFFFu) return false;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

// Windows cannot rename a new file over one that is held open, which the
// safe write must do, so a lock on an open handle of the file itself
// (LockFileEx) would stop the very write it guards. The lock is a named mutex
// instead, named after the file's full path: the system releases it when its
// holder ends, as it does an flock, and it leaves no file behind.
std::wstring LockName(const std::string& path) {
  std::wstring full(MAX_PATH, L'\0');
  const std::wstring wide = WidePath(path);
  DWORD length =
      ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length + 1);
    length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  full.resize(length == 0 || length >= full.size() ? 0 : length);
  if (full.empty()) full = wide;
  ::CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
  // FNV-1a: a name of fixed length, since a mutex name may not hold a backslash.
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : full) {
    hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
  }
  wchar_t digits[17];
  for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = L"0123456789abcdef"[hash & 0xF];
  digits[16] = L'\0';
  return std::wstring(L"Local\\Quillstash-lock-") + digits;
}

class WindowsFileSystem final : public FileSystem {
 public:
  PathInfo Query(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() ||
        !::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
      return {};
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {PathKind::Folder, 0};
    const std::uint64_t size =
        (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return {PathKind::File, size};
  }

  TargetInfo InspectTarget(const std::string& path) override {
    const PathInfo info = Query(path);
    TargetInfo target{info.kind, info.size, true, 1};
    if (info.kind != PathKind::File) return target;
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    target.writable =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return target;
    BY_HANDLE_FILE_INFORMATION details{};
    if (::GetFileInformationByHandle(handle, &details)) target.links = details.nNumberOfLinks;
    ::CloseHandle(handle);
    return target;
  }

  // Others may read the file while we do, but not change it under us. A pipe,
  // a console or another device is no file to read.
  FileHandle OpenForReading(const std::string& path) override {
    if (path.empty()) return kNoFile;
    const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      NoteSystemFailure();
      return kNoFile;
    }
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
      NoteFailure({FileProblem::NotAFile, 0});
      ::CloseHandle(handle);
      return kNoFile;
    }
    return Adopt(handle, _O_RDONLY);
  }

  std::int64_t Read(FileHandle file, char* buffer, std::size_t size) override {
    const HANDLE handle = NativeHandle(file);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD read = 0;
    if (!::ReadFile(handle, buffer, chunk, &read, nullptr)) {
      NoteSystemFailure();
      return -1;
    }
    return read;
  }

  FileHandle CreateTemporary(const std::string& target, std::string& tempPath) override {
    const std::string stem =
        ParentFolder(target) +
        TemporaryNameStem(TargetName(target), static_cast<std::uint64_t>(::GetCurrentProcessId()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string candidate = stem + std::to_string(++temporaryCounter_);
      const HANDLE handle =
          ::CreateFileW(WidePath(candidate).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        tempPath = candidate;
        return Adopt(handle, _O_WRONLY);
      }
      // Only a name taken by an earlier run is worth another try.
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        NoteFailure(FailureOfWindowsError(error));
        return kNoFile;
      }
    }
    return kNoFile;
  }

  void RemoveStaleTemporaries(const std::string& target) override {
    const std::string folder = ParentFolder(target);
    const std::string name = TargetName(target);
    WIN32_FIND_DATAW entry{};
    const HANDLE search =
        ::FindFirstFileW(WidePath(folder + std::string(kTemporaryPrefix) + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::string entryName = TextFromWide(entry.cFileName);
      const auto writer = TemporaryWriter(entryName, name);
      if (writer && IsProcessGone(*writer)) ::DeleteFileW(WidePath(folder + entryName).c_str());
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
  }

  FileHandle OpenForRewrite(const std::string& path) override {
    const FileHandle file =
        Adopt(::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
              _O_WRONLY);
    if (file == kNoFile) NoteSystemFailure();
    return file;
  }

  bool Write(FileHandle file, std::string_view data) override {
    const HANDLE handle = NativeHandle(file);
    if (handle == INVALID_HANDLE_VALUE) return false;
    while (!data.empty()) {
      const DWORD chunk = data.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(data.size());
      DWORD written = 0;
      if (!::WriteFile(handle, data.data(), chunk, &written, nullptr) || written == 0) {
        NoteSystemFailure();
        return false;
      }
      data.remove_prefix(written);
    }
    return true;
  }

  bool Sync(FileHandle file) override {
    const HANDLE handle = NativeHandle(file);
    if (handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle)) return true;
    NoteSystemFailure();
    return false;
  }

  bool Close(FileHandle file) override { return ::_close(file) == 0; }

  // One step that either replaces the target whole or leaves it as it was. A
  // target that another program holds open without delete sharing, or that is
  // read-only, refuses, and the caller reports the failed save.
  bool Rename(const std::string& from, const std::string& to) override {
    if (::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      return true;
    }
    NoteSystemFailure();
    return false;
  }

  bool Remove(const std::string& path) override {
    return ::DeleteFileW(WidePath(path).c_str()) != 0;
  }

  std::string FinalTarget(const std::string& path) override {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return path;
    }
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return path;
    std::wstring target(MAX_PATH, L'\0');
    DWORD length =
        ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
    if (length >= target.size()) {
      target.resize(length + 1);
      length =
          ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
    }
    ::CloseHandle(handle);
    if (length == 0 || length >= target.size()) return path;
    target.resize(length);
    return TextFromWide(WithoutLongPathPrefix(target));
  }

  // Windows files carry no permission bits; a new file takes its folder's
  // access rules, as the replaced one did.
  bool CopyPermissions(const std::string&, FileHandle) override { return true; }

  LockHandle LockExclusive(const std::string& path, int waitMilliseconds) override {
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, LockName(path).c_str());
    if (mutex == nullptr) return kNoLock;
    // An abandoned mutex is one whose holder ended without releasing it: ours now.
    const DWORD waited = ::WaitForSingleObject(mutex, static_cast<DWORD>(waitMilliseconds));
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
      ::CloseHandle(mutex);
      return kNoLock;
    }
    return reinterpret_cast<LockHandle>(mutex);
  }

  void Unlock(LockHandle lock) override {
    if (lock == kNoLock) return;
    ::ReleaseMutex(reinterpret_cast<HANDLE>(lock));
    ::CloseHandle(reinterpret_cast<HANDLE>(lock));
  }

 private:
  unsigned temporaryCounter_ = 0;
  // Keeps why the step failed, by GetLastError, for LastFailure.
  void NoteSystemFailure() { NoteFailure(FailureOfWindowsError(::GetLastError())); }
};

}  // namespace

FileSystem& RealFiles() {
  static WindowsFileSystem files;
  return files;
}

}  // namespace quill
