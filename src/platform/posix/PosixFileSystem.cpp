#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/FileSystem.h"

#include <fcntl.h>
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

class PosixFileSystem final : public FileSystem {
 public:
  PathInfo Query(const std::string& path) override {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    if (S_ISDIR(info.st_mode)) return {PathKind::Folder, 0};
    return {PathKind::File, static_cast<std::uint64_t>(info.st_size)};
  }

  FileHandle OpenForReading(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kNoFile;
    struct stat info {};
    // A folder opens fine on POSIX but is no file to read.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
      ::close(fd);
      return kNoFile;
    }
    return fd;
  }

  std::int64_t Read(FileHandle file, char* buffer, std::size_t size) override {
    for (;;) {
      const auto n = ::read(file, buffer, size);
      if (n >= 0) return n;
      if (errno != EINTR) return -1;
    }
  }

  FileHandle CreateTemporary(const std::string& folder, std::string& tempPath) override {
    std::string pattern = folder + ".quillstash-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return NoteFailure(kNoFile);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    tempPath = pattern;
    return fd;
  }

  FileHandle OpenForRewrite(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd < 0 ? NoteFailure(kNoFile) : fd;
  }

  bool Write(FileHandle file, std::string_view data) override {
    const std::size_t size = data.size();
    while (!data.empty()) {
      const auto n = ::write(file, data.data(), data.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return NoteFailure(false);
      }
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    StartWriteback(file, size);
    return true;
  }

  bool Sync(FileHandle file) override { return ::fsync(file) == 0 || NoteFailure(false); }
  bool Close(FileHandle file) override { return ::close(file) == 0 || NoteFailure(false); }

  bool Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 || NoteFailure(false);
  }

  std::string LastWriteErrorText() override {
    return lastWriteError_ == 0 ? std::string() : std::string(std::strerror(lastWriteError_));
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
      if (length < 0) return current;
      std::string next(target, static_cast<std::size_t>(length));
      if (next.empty() || next[0] != '/') {
        const auto slash = current.rfind('/');
        next.insert(0, slash == std::string::npos ? std::string() : current.substr(0, slash + 1));
      }
      current = next;
    }
    return path;
  }

  // A new file gets what the user's umask allows, as any other program's new
  // file would; mkstemp alone would leave it readable by its owner only.
  bool CopyPermissions(const std::string& model, FileHandle file) override {
    struct stat info {};
    if (::stat(model.c_str(), &info) == 0) return ::fchmod(file, info.st_mode & 07777) == 0;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(file, 0666 & ~mask) == 0;
  }

 private:
  // Keeps errno of the step that failed, for LastWriteErrorText; gives back
  // the step's failure value.
  template <typename T>
  T NoteFailure(T failure) {
    lastWriteError_ = errno;
    return failure;
  }

  int lastWriteError_ = 0;
};

}  // namespace

FileSystem& RealFiles() {
  static PosixFileSystem files;
  return files;
}

}  // namespace quill
