#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "platform/windows/WideText.h"

namespace quill {
namespace {

// Our paths are byte texts; Windows takes wide ones.
std::wstring WidePath(const std::string& path) {
  return WideFromText(path);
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

// A lock handle that holds no lock.
constexpr LockHandle kNothingLocked = 0;

bool IsProcessGone(std::uint64_t processId) {
  if (processId == 0 || processId > 0xFFFFFFFFu) return false;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

// The file, or while it does not exist its folder, opened so that it hinders
// no reader, writer or rename of anyone else: the lock alone is what counts.
HANDLE OpenLockTarget(const std::string& path) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  const DWORD error = ::GetLastError();
  if (error != ERROR_FILE_NOT_FOUND) return INVALID_HANDLE_VALUE;
  const std::string folder = ParentFolder(path);
  return ::CreateFileW(WidePath(folder.empty() ? "." : folder).c_str(), GENERIC_READ, kShareAll,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsSameFile(HANDLE held, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION heldInfo{};
  if (!::GetFileInformationByHandle(held, &heldInfo)) return false;
  const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
  if (heldInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return attributes == INVALID_FILE_ATTRIBUTES;
  }
  const HANDLE named = ::CreateFileW(WidePath(path).c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION namedInfo{};
  const bool known = ::GetFileInformationByHandle(named, &namedInfo) != 0;
  ::CloseHandle(named);
  return known && namedInfo.dwVolumeSerialNumber == heldInfo.dwVolumeSerialNumber &&
         namedInfo.nFileIndexHigh == heldInfo.nFileIndexHigh &&
         namedInfo.nFileIndexLow == heldInfo.nFileIndexLow;
}

// LockFileEx locks bytes, and a locked byte cannot be read through another
// handle; a byte far beyond any file's end keeps the contents readable.
bool TryLockFarByte(HANDLE handle) {
  OVERLAPPED at{};
  at.Offset = 0xFFFFFFFEu;
  at.OffsetHigh = 0x7FFFFFFFu;
  return ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) !=
         0;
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
    if (handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_DISK) {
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
    if (!::ReadFile(handle, buffer, chunk, &read, nullptr)) return -1;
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
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return kNoFile;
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
    return Adopt(::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                 _O_WRONLY);
  }

  bool Write(FileHandle file, std::string_view data) override {
    const HANDLE handle = NativeHandle(file);
    if (handle == INVALID_HANDLE_VALUE) return false;
    while (!data.empty()) {
      const DWORD chunk = data.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(data.size());
      DWORD written = 0;
      if (!::WriteFile(handle, data.data(), chunk, &written, nullptr) || written == 0) {
        return false;
      }
      data.remove_prefix(written);
    }
    return true;
  }

  bool Sync(FileHandle file) override {
    const HANDLE handle = NativeHandle(file);
    return handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle);
  }

  bool Close(FileHandle file) override { return ::_close(file) == 0; }

  // One step that either replaces the target whole or leaves it as it was. A
  // target that another program holds open without delete sharing, or that is
  // read-only, refuses, and the caller reports the failed save.
  bool Rename(const std::string& from, const std::string& to) override {
    return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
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

  // A rename puts a new file under the name of the locked one; the lock then
  // passes to the new file, as on POSIX.
  LockHandle LockExclusive(const std::string& path, int waitMilliseconds) override {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
      const HANDLE handle = OpenLockTarget(path);
      // A folder or a device under the name, or a path that cannot be opened
      // at all, is refused by the read that follows: nothing to lock.
      if (handle == INVALID_HANDLE_VALUE) return kNothingLocked;
      while (!TryLockFarByte(handle)) {
        if (::GetLastError() != ERROR_LOCK_VIOLATION ||
            std::chrono::steady_clock::now() >= deadline) {
          ::CloseHandle(handle);
          return kNoLock;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (IsSameFile(handle, path)) return reinterpret_cast<LockHandle>(handle);
      ::CloseHandle(handle);
      if (std::chrono::steady_clock::now() >= deadline) return kNoLock;
    }
  }

  void Unlock(LockHandle lock) override {
    if (lock != kNoLock && lock != kNothingLocked) ::CloseHandle(reinterpret_cast<HANDLE>(lock));
  }

 private:
  unsigned temporaryCounter_ = 0;
};

}  // namespace

FileSystem& RealFiles() {
  static WindowsFileSystem files;
  return files;
}

}  // namespace quill
