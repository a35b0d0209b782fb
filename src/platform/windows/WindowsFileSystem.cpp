#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/windows/WindowsHeaders.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/ProgramDir.h"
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

std::string Hex(std::uint64_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return digits;
}

// Volume serial number and file index of what `path` names, as one text: the
// same for every spelling of one file (both drive letters of a subst or a
// mapped drive, 8.3 names, junctions, case, hard links). A folder is opened
// with FILE_FLAG_BACKUP_SEMANTICS, which folders need. "" when it cannot be
// opened.
std::string IdentityOf(const std::string& path, bool folder) {
  const HANDLE handle = ::CreateFileW(
      WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION details{};
  const bool known = ::GetFileInformationByHandle(handle, &details) != 0;
  ::CloseHandle(handle);
  if (!known || ((details.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder) return {};
  return Hex(details.dwVolumeSerialNumber) + "-" +
         Hex((static_cast<std::uint64_t>(details.nFileIndexHigh) << 32) | details.nFileIndexLow);
}

std::wstring Digits(std::uint64_t hash) {
  wchar_t digits[17];
  for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = L"0123456789abcdef"[hash & 0xF];
  digits[16] = L'\0';
  return digits;
}

// FNV-1a: a name of fixed length, since a mutex name may not hold a backslash.
std::uint64_t HashOf(std::wstring_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : text) hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
  return hash;
}

std::wstring FullPath(const std::string& path) {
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
  return full;
}

// The file's name with the long form of each part, as 8.3 names are only
// other spellings of it; the name itself while the file does not exist.
std::wstring LongName(const std::string& path) {
  const std::wstring wide = WidePath(path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = ::GetLongPathNameW(wide.c_str(), full.data(), static_cast<DWORD>(full.size()));
  if (length >= full.size()) {
    full.resize(length + 1);
    length = ::GetLongPathNameW(wide.c_str(), full.data(), static_cast<DWORD>(full.size()));
  }
  if (length == 0 || length >= full.size()) return WideFromText(TargetName(path));
  full.resize(length);
  const auto separator = full.find_last_of(L"\\/");
  return separator == std::wstring::npos ? full : full.substr(separator + 1);
}

// Windows cannot rename a new file over one that is held open, which the
// safe write must do, so a lock on an open handle of the file itself
// (LockFileEx) would stop the very write it guards. The lock is a pair of
// named mutexes instead, which the system releases when their holder ends,
// as it does an flock, and which leave no file behind:
// - one after the file's identity, which every spelling of the file shares
//   (hard links among them); none while the file does not exist;
// - one after its folder's identity and its name folded to one case, which a
//   safe write's rename leaves as it was, so that the holder still shuts out
//   others once its own write gave the file a new identity. Only where the
//   folder cannot be opened does the full path, folded likewise, name it.
// Both are taken, in that order, so that two lockers never wait for each other.
const std::wstring kLockPrefix = L"Local\\Quillstash-lock-";

std::wstring FileLockName(const std::string& path) {
  const std::string file = IdentityOf(path, false);
  return file.empty() ? std::wstring() : kLockPrefix + WideFromText(file);
}

std::wstring NameLockName(const std::string& path) {
  std::wstring name = LongName(path);
  ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  if (const std::string folder = IdentityOf(ParentFolder(path), true); !folder.empty()) {
    return kLockPrefix + WideFromText(folder) + L"-" + Digits(HashOf(name));
  }
  std::wstring full = FullPath(path);
  ::CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
  return kLockPrefix + L"path-" + Digits(HashOf(full));
}

// Waits for the named mutex until `deadline`; nullptr when it could not be had.
HANDLE TakeMutex(const std::wstring& name, ULONGLONG deadline) {
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return nullptr;
  const ULONGLONG now = ::GetTickCount64();
  const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
  // An abandoned mutex is one whose holder ended without releasing it: ours now.
  const DWORD waited = ::WaitForSingleObject(mutex, left);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return mutex;
  ::CloseHandle(mutex);
  return nullptr;
}

void LetGo(HANDLE mutex) {
  if (mutex == nullptr) return;
  ::ReleaseMutex(mutex);
  ::CloseHandle(mutex);
}

// What one LockHandle holds.
struct HeldLock {
  std::wstring fileName;
  std::wstring nameName;
  HANDLE file = nullptr;
  HANDLE name = nullptr;
};

// The counter as a temporary name's tail of kTemporaryTailSize digits.
std::string SixDigits(unsigned counter) {
  std::string digits = std::to_string(counter % 1000000u);
  digits.insert(0, kTemporaryTailSize - digits.size(), '0');
  return digits;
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

  bool ReadsAtOffsets() const override { return true; }

  // A read with an offset of its own on a handle opened for plain reads: the
  // call waits for its bytes as ReadFile always does here.
  std::int64_t ReadAt(FileHandle file, char* buffer, std::size_t size, std::uint64_t offset,
                      FileFailure& failure) override {
    const HANDLE handle = NativeHandle(file);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD read = 0;
    if (!::ReadFile(handle, buffer, chunk, &read, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) return 0;
      failure = FailureOfWindowsError(error);
      return -1;
    }
    return read;
  }

  FileHandle CreateTemporary(const std::string& target, std::string& tempPath) override {
    const std::string stem =
        ParentFolder(target) +
        TemporaryNameStem(TargetName(target), static_cast<std::uint64_t>(::GetCurrentProcessId()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string candidate = stem + SixDigits(++temporaryCounter_);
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

  // Only a plain file goes, never a link or a folder under such a name, and
  // only while nobody holds the target's lock: a writer holds it throughout.
  void RemoveStaleTemporaries(const std::string& target) override {
    const std::string folder = ParentFolder(target);
    const std::string name = TargetName(target);
    WIN32_FIND_DATAW entry{};
    const HANDLE search =
        ::FindFirstFileW(WidePath(folder + std::string(kTemporaryPrefix) + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    int lockFree = -1;
    do {
      const std::string entryName = TextFromWide(entry.cFileName);
      const auto writer = TemporaryWriter(entryName, name);
      const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
      if (!writer || (entry.dwFileAttributes & notPlain) != 0 || !IsProcessGone(*writer)) continue;
      if (lockFree < 0) lockFree = IsLockFree(target) ? 1 : 0;
      if (lockFree == 1) ::DeleteFileW(WidePath(folder + entryName).c_str());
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

  // The identity may change while the locker waits (another holder's safe
  // write): once it has both mutexes, it checks that the path still names
  // what it locked, and otherwise takes the new identity's.
  LockHandle LockExclusive(const std::string& path, int waitMilliseconds) override {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(waitMilliseconds);
    for (;;) {
      auto held = std::make_unique<HeldLock>();
      held->fileName = FileLockName(path);
      held->nameName = NameLockName(path);
      if (!held->fileName.empty()) {
        held->file = TakeMutex(held->fileName, deadline);
        if (held->file == nullptr) return kNoLock;
      }
      held->name = TakeMutex(held->nameName, deadline);
      if (held->name == nullptr) {
        LetGo(held->file);
        return kNoLock;
      }
      if (FileLockName(path) == held->fileName) {
        const auto lock = reinterpret_cast<LockHandle>(held.get());
        held_[lock] = std::move(held);
        return lock;
      }
      LetGo(held->name);
      LetGo(held->file);
      if (::GetTickCount64() >= deadline) return kNoLock;
    }
  }

  bool HoldsLock(const std::string& path) override {
    const std::wstring file = FileLockName(path);
    const std::wstring name = NameLockName(path);
    for (const auto& [lock, held] : held_) {
      if ((!file.empty() && held->fileName == file) || held->nameName == name) return true;
    }
    return false;
  }

  std::string FileIdentity(const std::string& path) override { return IdentityOf(path, false); }

  std::string UserDataFolder() override { return CurrentUserDataFolder(); }

  // Hidden, as the temporary files are not: a recovery file lives until the
  // next read, which may be days away. Never through a link.
  FileHandle CreatePrivateFile(const std::string& path) override {
    const std::string folder = ParentFolder(path);
    if (!folder.empty() && Query(folder).kind == PathKind::Missing) {
      ::CreateDirectoryW(WidePath(ParentFolder(folder.substr(0, folder.size() - 1))).c_str(),
                         nullptr);
      ::CreateDirectoryW(WidePath(folder).c_str(), nullptr);
    }
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
      return kNoFile;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) ::DeleteFileW(wide.c_str());
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return kNoFile;
    return Adopt(handle, _O_WRONLY);
  }

  // Windows files have owners of their own kind; what counts here is that
  // the name holds a plain file, no link and no folder.
  bool IsOwnPlainFile(const std::string& path) override {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
  }

  // A mutex its thread holds already is its own again: a writer that holds
  // the target's lock finds it free.
  bool IsLockFree(const std::string& path) {
    if (HoldsLock(path)) return true;
    const LockHandle lock = LockExclusive(path, 0);
    if (lock == kNoLock) return false;
    Unlock(lock);
    return true;
  }

  void Unlock(LockHandle lock) override {
    const auto held = held_.find(lock);
    if (held == held_.end()) return;
    LetGo(held->second->name);
    LetGo(held->second->file);
    held_.erase(held);
  }

 private:
  unsigned temporaryCounter_ = 0;
  // The locks this process holds, by the mutex name each was taken under.
  std::map<LockHandle, std::unique_ptr<HeldLock>> held_;
  // Keeps why the step failed, by GetLastError, for LastFailure.
  void NoteSystemFailure() { NoteFailure(FailureOfWindowsError(::GetLastError())); }
};

}  // namespace

FileSystem& RealFiles() {
  static WindowsFileSystem files;
  return files;
}

}  // namespace quill
