#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/ProgramDir.h"
#include "platform/TemporaryNames.h"
#include "platform/posix/MappedFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

// Every file written here is synced before it is renamed into place. Asking
// the kernel to start writing out what was just written lets the device work
// while the rest of the file is still being produced, so that the sync has
// less to wait for. Only a hint: nothing depends on it.
void StartWriteback(int file, std::size_t justWritten) {
#if defined(__linux__)
  constexpr std::size_t kWorthStarting = std::size_t{1} << 16;
  if (justWritten < kWorthStarting) return;
  const off_t end = ::lseek(file, 0, SEEK_CUR);
  if (end < 0) return;
  ::sync_file_range(file, end - static_cast<off_t>(justWritten), static_cast<off_t>(justWritten),
                    SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
  (void)justWritten;
#endif
}

PathKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::File;
  if (S_ISDIR(mode)) return PathKind::Folder;
  return PathKind::Other;
}

// Write permission as the mode bits give it: the owner's write bit first, so
// that root, whom the kernel lets write anything, still leaves a file alone
// that its owner marked read-only.
bool IsWritable(const std::string& path, const struct stat& info) {
  if ((info.st_mode & S_IWUSR) == 0) return false;
  return ::geteuid() == 0 || ::access(path.c_str(), W_OK) == 0;
}

bool IsProcessGone(std::uint64_t processId) {
  const auto id = static_cast<pid_t>(processId);
  if (id <= 0 || static_cast<std::uint64_t>(id) != processId) return false;
  return ::kill(id, 0) != 0 && errno == ESRCH;
}

// A lock handle that holds no lock.
constexpr LockHandle kNothingLocked = -2;

std::string Hex(std::uint64_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return digits;
}

// What the lock is taken on: the file, or while it does not exist, its folder;
// or, where that folder cannot be opened for reading (a folder its user may
// write but not list), a lock file of the user's own for that folder and name.
struct LockTarget {
  int fd = -1;
  bool folder = false;
  // No fd, and no place for one: no lock can be had.
  bool unavailable = false;
};

// The per-user lock file of the name `name` in the folder `folderInfo`; the
// name goes into a hash, as it may hold anything a file name may.
std::string PerUserLockPath(const std::string& userFolder, const struct stat& folderInfo,
                            std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return userFolder + "locks/" + Hex(static_cast<std::uint64_t>(folderInfo.st_dev)) + "-" +
         Hex(static_cast<std::uint64_t>(folderInfo.st_ino)) + "-" + Hex(hash);
}

LockTarget OpenPerUserLock(const std::string& path, const std::string& folder,
                           const std::string& userFolder) {
  struct stat folderInfo {};
  if (userFolder.empty() || ::stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) {
    return {-1, true, true};
  }
  const std::string lockPath = PerUserLockPath(userFolder, folderInfo, TargetName(path));
  const auto open = [&lockPath] {
    return ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  };
  int fd = open();
  if (fd < 0 && errno == ENOENT) {
    std::error_code ignored;
    std::filesystem::create_directories(ParentFolder(lockPath), ignored);
    fd = open();
  }
  if (fd < 0) return {-1, true, true};
  return {fd, true, false};
}

LockTarget OpenLockTarget(const std::string& path, const std::string& userFolder) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) return {fd, false};
  if (errno != ENOENT) return {};
  const std::string folder = ParentFolder(path);
  const int folderFd =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) return {folderFd, true};
  if (errno != EACCES) return {};
  return OpenPerUserLock(path, folder, userFolder);
}

// Whether the name still leads to what was locked: the same file, or still
// nothing when the folder was locked in its place.
bool IsStillNamed(const LockTarget& held, const std::string& path) {
  struct stat named {};
  if (held.folder) return ::stat(path.c_str(), &named) != 0 && errno == ENOENT;
  struct stat info {};
  if (::fstat(held.fd, &info) != 0) return false;
  return ::stat(path.c_str(), &named) == 0 && named.st_dev == info.st_dev &&
         named.st_ino == info.st_ino;
}

bool IsRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

class PosixFileSystem final : public FileSystem {
 public:
  PathInfo Query(const std::string& path) override {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    const PathKind kind = KindOf(info.st_mode);
    if (kind != PathKind::File) return {kind, 0};
    return {PathKind::File, static_cast<std::uint64_t>(info.st_size)};
  }

  TargetInfo InspectTarget(const std::string& path) override {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    const PathKind kind = KindOf(info.st_mode);
    return {kind, kind == PathKind::File ? static_cast<std::uint64_t>(info.st_size) : 0,
            IsWritable(path, info), static_cast<std::uint64_t>(info.st_nlink)};
  }

  // Opened without waiting, then looked at: a pipe would block the open until
  // someone writes to it, and a device could be read for ever.
  FileHandle OpenForReading(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed(kNoFile);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      NoteFailure({S_ISDIR(info.st_mode) ? FileProblem::IsFolder : FileProblem::NotAFile, 0});
      ::close(fd);
      return kNoFile;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }

  std::int64_t Read(FileHandle file, char* buffer, std::size_t size) override {
    for (;;) {
      const auto n = ::read(file, buffer, size);
      if (n >= 0) return n;
      if (errno != EINTR) return Failed(-1);
    }
  }

  bool ReadsAtOffsets() const override { return true; }

  std::int64_t ReadAt(FileHandle file, char* buffer, std::size_t size, std::uint64_t offset,
                      FileFailure& failure) override {
    for (;;) {
      const auto n = ::pread(file, buffer, size, static_cast<off_t>(offset));
      if (n >= 0) return n;
      if (errno != EINTR) {
        failure = FailureOfErrno(errno);
        return -1;
      }
    }
  }

  std::shared_ptr<const MappedBytes> MapForReading(FileHandle file, std::uint64_t size) override {
    return MapFileReadOnly(file, size);
  }

  FileHandle CreateTemporary(const std::string& target, std::string& tempPath) override {
    std::string pattern =
        ParentFolder(target) +
        TemporaryNameStem(TargetName(target), static_cast<std::uint64_t>(::getpid())) + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Failed(kNoFile);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    tempPath = pattern;
    return fd;
  }

  // Only what a writer made goes: a regular file, no link, of the running
  // user, and only while nobody holds the target's lock (a writer that holds
  // it, this process included, writes nothing it would leave).
  void RemoveStaleTemporaries(const std::string& target) override {
    const std::string folder = ParentFolder(target);
    const std::string name = TargetName(target);
    const int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    DIR* entries = ::fdopendir(folderFd);
    if (entries == nullptr) {
      ::close(folderFd);
      return;
    }
    int lockFree = -1;
    while (const dirent* entry = ::readdir(entries)) {
      const auto writer = TemporaryWriter(entry->d_name, name);
      if (!writer || !IsProcessGone(*writer)) continue;
      struct stat info {};
      if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        continue;
      }
      if (lockFree < 0) lockFree = IsLockFree(target) ? 1 : 0;
      if (lockFree == 1) ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(entries);
  }

  FileHandle OpenForRewrite(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd < 0 ? Failed(kNoFile) : fd;
  }

  bool Write(FileHandle file, std::string_view data) override {
    const std::size_t size = data.size();
    while (!data.empty()) {
      const auto n = ::write(file, data.data(), data.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return Failed(false);
      }
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    StartWriteback(file, size);
    return true;
  }

  bool Sync(FileHandle file) override { return ::fsync(file) == 0 || Failed(false); }
  bool Close(FileHandle file) override { return ::close(file) == 0 || Failed(false); }

  bool Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 || Failed(false);
  }

  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

  // Follows the link chain by hand rather than with realpath, so that a link to
  // a file that does not exist yet is written through too.
  std::string FinalTarget(const std::string& path) override {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
      struct stat info {};
      if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
      char target[PATH_MAX];
      const auto length = ::readlink(current.c_str(), target, sizeof target - 1);
      if (length < 0) return {};
      std::string next(target, static_cast<std::size_t>(length));
      if (next.empty() || next[0] != '/') {
        const auto slash = current.rfind('/');
        next.insert(0, slash == std::string::npos ? std::string() : current.substr(0, slash + 1));
      }
      current = next;
    }
    return {};
  }

  // A new file gets what the user's umask allows, as any other program's new
  // file would; mkstemp alone would leave it readable by its owner only. The
  // owner goes first, since a change of owner may clear mode bits. Where the
  // process may not give the file away (an ordinary user's file of another
  // group), it stays the writer's, as any editor's new file would.
  bool CopyPermissions(const std::string& model, FileHandle file) override {
    struct stat info {};
    if (::stat(model.c_str(), &info) == 0) {
      if (::fchown(file, info.st_uid, info.st_gid) != 0) {
        (void)::fchown(file, static_cast<uid_t>(-1), info.st_gid);
      }
      // A rewritten program keeps no privileges the writer never meant to give.
      return ::fchmod(file, info.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID)) == 0;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(file, 0666 & ~mask) == 0;
  }

  // flock belongs to the open file and so dies with the process. A safe write
  // renames a new file over the one that was locked, so a lock on the old file
  // proves nothing once the name is another's: then the new one is locked.
  LockHandle LockExclusive(const std::string& path, int waitMilliseconds) override {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
      const LockTarget target = OpenLockTarget(path, UserDataFolder());
      if (target.unavailable) return kLockUnavailable;
      // A file that cannot even be opened is refused by the read that
      // follows; there is nothing to keep from changing.
      if (target.fd < 0) return kNothingLocked;
      // A folder or a device under the name is refused by the read that
      // follows; there is nothing to keep from changing.
      if (!target.folder && !IsRegularFile(target.fd)) return target.fd;
      while (::flock(target.fd, LOCK_EX | LOCK_NB) != 0) {
        // ENOLCK and its kin: no waiting makes a lock of it.
        if (errno != EWOULDBLOCK && errno != EINTR) {
          ::close(target.fd);
          return kLockUnavailable;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
          ::close(target.fd);
          return kNoLock;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (IsStillNamed(target, path)) {
        held_.insert(target.fd);
        return target.fd;
      }
      ::close(target.fd);
      if (std::chrono::steady_clock::now() >= deadline) return kNoLock;
    }
  }

  bool HoldsLock(const std::string& path) override {
    struct stat wanted {};
    if (::stat(path.c_str(), &wanted) != 0) return false;
    for (const int fd : held_) {
      struct stat info {};
      if (::fstat(fd, &info) == 0 && info.st_dev == wanted.st_dev && info.st_ino == wanted.st_ino) {
        return true;
      }
    }
    return false;
  }

  std::string FileIdentity(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return Hex(static_cast<std::uint64_t>(info.st_dev)) + "-" +
           Hex(static_cast<std::uint64_t>(info.st_ino));
  }

  std::string UserDataFolder() override { return CurrentUserDataFolder(); }

  // Never through a link: a planted one would lead the write elsewhere.
  FileHandle CreatePrivateFile(const std::string& path) override {
    const auto open = [&path] {
      return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    };
    int fd = open();
    if (fd < 0 && errno == ENOENT) {
      std::error_code ignored;
      std::filesystem::create_directories(ParentFolder(path), ignored);
      fd = open();
    }
    if (fd < 0) return kNoFile;
    if (!IsRegularFile(fd)) {
      ::close(fd);
      return kNoFile;
    }
    // The file's name must last as long as its bytes, or a crash could keep
    // the bytes and lose the name.
    const std::string folder = ParentFolder(path);
    const int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
      (void)::fsync(folderFd);
      ::close(folderFd);
    }
    return fd;
  }

  bool IsOwnPlainFile(const std::string& path) override {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
  }

  void Unlock(LockHandle lock) override {
    if (lock < 0) return;
    held_.erase(static_cast<int>(lock));
    ::close(static_cast<int>(lock));
  }

 private:
  // Whether no one holds the lock of `path`: an flock of a new open of it
  // would fail against this process's own lock, so those are asked first.
  bool IsLockFree(const std::string& path) {
    if (HoldsLock(path)) return true;
    const LockTarget target = OpenLockTarget(path, UserDataFolder());
    if (target.fd < 0) return true;
    const bool free = ::flock(target.fd, LOCK_EX | LOCK_NB) == 0;
    ::close(target.fd);
    return free;
  }

  // Keeps why the step failed, by errno, for LastFailure; gives back the
  // step's failure value.
  template <typename T>
  T Failed(T failure) {
    NoteFailure(FailureOfErrno(errno));
    return failure;
  }

  // The locks this process holds, as LockExclusive handed them out.
  std::set<int> held_;
};

}  // namespace

FileSystem& RealFiles() {
  static PosixFileSystem files;
  return files;
}

}  // namespace quill
