#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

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

// What the lock is taken on: the file, or while it does not exist, its folder.
struct LockTarget {
  int fd = -1;
  bool folder = false;
};

LockTarget OpenLockTarget(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) return {fd, false};
  if (errno != ENOENT) return {};
  const std::string folder = ParentFolder(path);
  return {::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), true};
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

  void RemoveStaleTemporaries(const std::string& target) override {
    const std::string folder = ParentFolder(target);
    const std::string name = TargetName(target);
    DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = ::readdir(entries)) {
      const auto writer = TemporaryWriter(entry->d_name, name);
      if (writer && IsProcessGone(*writer)) ::unlink((folder + entry->d_name).c_str());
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
      const LockTarget target = OpenLockTarget(path);
      // A file that cannot even be opened is refused by the read that
      // follows; there is nothing to keep from changing.
      if (target.fd < 0) return kNothingLocked;
      // A folder or a device under the name is refused by the read that
      // follows; there is nothing to keep from changing.
      if (!target.folder && !IsRegularFile(target.fd)) return target.fd;
      while (::flock(target.fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
          ::close(target.fd);
          return kNoLock;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (IsStillNamed(target, path)) return target.fd;
      ::close(target.fd);
      if (std::chrono::steady_clock::now() >= deadline) return kNoLock;
    }
  }

  void Unlock(LockHandle lock) override {
    if (lock >= 0) ::close(static_cast<int>(lock));
  }

 private:
  // Keeps why the step failed, by errno, for LastFailure; gives back the
  // step's failure value.
  template <typename T>
  T Failed(T failure) {
    NoteFailure(FailureOfErrno(errno));
    return failure;
  }
};

}  // namespace

FileSystem& RealFiles() {
  static PosixFileSystem files;
  return files;
}

}  // namespace quill
