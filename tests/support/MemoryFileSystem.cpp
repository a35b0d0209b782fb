/*
 * Keeps files, links and folders in separate containers keyed by path text; a file's bytes and
 * mode sit in a shared node. Calls that take a path bring it to one separator and, where they need
 * the file itself, follow links to its node. Calls that take a handle go straight to the node, so
 * they work on after the path was renamed or removed. AddFile, AddSymlink and Rename clear a path
 * from the file map or the link map when they enter it in the other, because a link would hide a
 * file of the same path.
 */
#include "support/MemoryFileSystem.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cstring>

namespace quill::test {
namespace {

// Ends the chase when links form a loop, such as a to b to a. A chain of 39 links still resolves;
// one of 40 uses up the last hop and counts as a loop.
constexpr int kMaxLinkHops = 40;
// The owner's write bit, in octal: 0644 has it, 0444 does not.
constexpr unsigned kOwnerWrite = 0200;

// "/a/b" gives "/a", "/a" gives "/", and a bare name gives "", which callers take as having no
// folder.
std::string FolderOf(const std::string& path) {
  const auto last = path.rfind('/');
  if (last == std::string::npos) return {};
  if (last == 0) return "/";
  return path.substr(0, last);
}

// The root already ends in its separator; adding another would make "//a", a different key from
// "/a".
std::string Joined(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string NameOf(const std::string& path) {
  const auto last = path.rfind('/');
  return last == std::string::npos ? path : path.substr(last + 1);
}

// Windows paths may use either separator; POSIX names may hold a backslash.
std::string Normal(const std::string& path) {
#ifdef _WIN32
  std::string normal = path;
  std::replace(normal.begin(), normal.end(), '\\', '/');
  return normal;
#else
  return path;
#endif
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() {
  // The root is there from the start, which also ends AddFolder's climb: FolderOf("/") is "/"
  // again.
  folders_.insert("/");
}

// Stops at one character so that "/" stays the root; "/a//" becomes "/a".
std::string MemoryFileSystem::WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Climbs towards the root and stops at the first folder already present, whose parents were
// entered when it was. A relative path ends the climb with an empty parent.
void MemoryFileSystem::AddFolder(const std::string& givenPath) {
  const std::string path = Normal(givenPath);
  std::string folder = WithoutTrailingSlash(path);
  while (!folder.empty() && folders_.insert(folder).second) folder = FolderOf(folder);
}

void MemoryFileSystem::AddFile(const std::string& givenPath, std::string bytes, unsigned mode) {
  const std::string path = Normal(givenPath);
  AddFolder(FolderOf(path));
  links_.erase(path);
  // A fresh node instead of new bytes in the old one, so a handle open on the former file keeps
  // what it had.
  files_[path] = std::make_shared<Node>(Node{std::move(bytes), mode});
}

void MemoryFileSystem::AddSymlink(const std::string& givenLink, const std::string& givenTarget) {
  const std::string link = Normal(givenLink);
  const std::string target = Normal(givenTarget);
  AddFolder(FolderOf(link));
  files_.erase(link);
  // The target need not exist, and a relative one is stored as it is; Follow resolves it at each
  // use.
  links_[link] = target;
}

void MemoryFileSystem::RemovePath(const std::string& givenPath) {
  const std::string path = Normal(givenPath);
  files_.erase(path);
  links_.erase(path);
}

bool MemoryFileSystem::HasFile(const std::string& givenPath) const {
  const std::string path = Normal(givenPath);
  return FindNode(path) != nullptr;
}

std::string MemoryFileSystem::Bytes(const std::string& givenPath) const {
  const std::string path = Normal(givenPath);
  const auto node = FindNode(path);
  return node ? node->bytes : std::string();
}

// Gives 0 for a missing file, which a file added with mode 0 gives too; HasFile tells them apart.
unsigned MemoryFileSystem::Mode(const std::string& givenPath) const {
  const std::string path = Normal(givenPath);
  const auto node = FindNode(path);
  return node ? node->mode : 0;
}

std::vector<std::string> MemoryFileSystem::Paths() const {
  std::vector<std::string> paths;
  for (const auto& entry : files_) paths.push_back(entry.first);
  for (const auto& entry : links_) paths.push_back(entry.first);
  // Each map is in order by itself, but the links were appended after all the files.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<std::string> MemoryFileSystem::TemporaryFiles() const {
  std::vector<std::string> found;
  for (const auto& entry : files_) {
    if (NameOf(entry.first).starts_with(kTemporaryPrefix)) found.push_back(entry.first);
  }
  return found;
}

bool MemoryFileSystem::IsFolder(const std::string& path) const {
  return folders_.count(WithoutTrailingSlash(path)) != 0;
}

bool MemoryFileSystem::IsParentFolderPresent(const std::string& path) const {
  const std::string folder = FolderOf(path);
  return !folder.empty() && IsFolder(folder);
}

// Looks up the whole path only, not the folders within it. A relative target starts from the
// link's own folder: "/a/l" pointing to "f" leads to "/a/f". The result is empty when the hops run
// out.
std::string MemoryFileSystem::Follow(const std::string& path) const {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    const auto link = links_.find(current);
    if (link == links_.end()) return current;
    const std::string& target = link->second;
    current = target.starts_with('/') ? target : Joined(FolderOf(current), target);
  }
  return {};
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::FindNode(const std::string& path) const {
  const auto found = files_.find(Follow(path));
  return found == files_.end() ? nullptr : found->second;
}

FileHandle MemoryFileSystem::OpenHandle(std::shared_ptr<Node> node, bool writable) {
  // Numbers only count up, so a closed handle is not mistaken for a later one.
  const FileHandle handle = nextHandle_++;
  handles_[handle] = OpenFile{std::move(node), writable, 0};
  return handle;
}

// The pointer holds until this handle is closed; opening or closing others does not move map
// entries.
MemoryFileSystem::OpenFile* MemoryFileSystem::FindHandle(FileHandle file) {
  const auto found = handles_.find(file);
  return found == handles_.end() ? nullptr : &found->second;
}

PathInfo MemoryFileSystem::Query(const std::string& givenPath) {
  const std::string path = Normal(givenPath);
  if (path.empty()) return {};
  // A path ending in "/" can only name a folder, so a file is not reported for it.
  if (const auto node = FindNode(path); node && !path.ends_with('/')) {
    return {PathKind::File, node->bytes.size()};
  }
  if (IsFolder(Follow(WithoutTrailingSlash(path)))) return {PathKind::Folder, 0};
  return {};
}

FileHandle MemoryFileSystem::OpenForReading(const std::string& givenPath) {
  const std::string path = Normal(givenPath);
  auto node = FindNode(path);
  if (!node || path.ends_with('/')) return kNoFile;
  return OpenHandle(std::move(node), false);
}

std::int64_t MemoryFileSystem::Read(FileHandle file, char* buffer, std::size_t size) {
  OpenFile* open = FindHandle(file);
  if (open == nullptr || open->writable) return -1;
  const std::string& bytes = open->node->bytes;
  // The position can lie past the end when OpenForRewrite emptied the same node meanwhile. Testing
  // it first also keeps the subtraction below from wrapping.
  if (open->position >= bytes.size()) return 0;
  // With 10 bytes, position 8 and a request for 4, this hands out 2.
  const std::size_t count = std::min({size, readChunk, bytes.size() - open->position});
  std::memcpy(buffer, bytes.data() + open->position, count);
  open->position += count;
  return static_cast<std::int64_t>(count);
}

std::int64_t MemoryFileSystem::ReadAt(FileHandle file, char* buffer, std::size_t size,
                                      std::uint64_t offset, FileFailure& failure) {
  (void)failure;
  // Leaves the handle's position alone, so reads at different offsets do not disturb each other or
  // Read.
  const auto found = handles_.find(file);
  if (found == handles_.end() || found->second.writable) return -1;
  const std::string& bytes = found->second.node->bytes;
  if (offset >= bytes.size()) return 0;
  const std::size_t count =
      std::min({size, readChunk, bytes.size() - static_cast<std::size_t>(offset)});
  std::memcpy(buffer, bytes.data() + offset, count);
  return static_cast<std::int64_t>(count);
}

TargetInfo MemoryFileSystem::InspectTarget(const std::string& path) {
  const PathInfo info = Query(path);
  TargetInfo target{info.kind, info.size, true, 1};
  // Query normalises its path itself, but FindNode expects that done. The test is the one
  // OpenForRewrite makes, so both agree on a read-only file.
  if (const auto node = FindNode(Normal(path))) target.writable = (node->mode & kOwnerWrite) != 0;
  return target;
}

FileHandle MemoryFileSystem::CreateTemporary(const std::string& target, std::string& tempPath) {
  const std::string folder = Normal(ParentFolder(target));
  if (folder.empty() || !IsFolder(folder)) return kNoFile;
  // The running number gives each call its own name, even for the same target.
  const std::string path =
      Joined(WithoutTrailingSlash(folder),
             TemporaryNameStem(TargetName(target), 0) + std::to_string(nextTemporary_++));
  auto node = std::make_shared<Node>(Node{{}, 0600});
  // The map and the handle share the node, so what is written shows under the temporary path at
  // once.
  files_[path] = node;
  tempPath = path;
  return OpenHandle(std::move(node), true);
}

FileHandle MemoryFileSystem::OpenForRewrite(const std::string& givenPath) {
  const std::string path = Normal(givenPath);
  auto node = FindNode(path);
  if (!node || (node->mode & kOwnerWrite) == 0) return kNoFile;
  // Empties the shared node in place, so links and handles already open see the change. The
  // permission test comes first, so a refused open loses nothing.
  node->bytes.clear();
  return OpenHandle(std::move(node), true);
}

bool MemoryFileSystem::Write(FileHandle file, std::string_view data) {
  OpenFile* open = FindHandle(file);
  if (open == nullptr || !open->writable) return false;
  std::string& bytes = open->node->bytes;
  // Grows the file before replacing. If the position is 4 and another open emptied the file,
  // writing 2 bytes makes it 6 long, the first 4 zero; without this, replace would throw for a
  // position past the end.
  if (bytes.size() < open->position + data.size()) bytes.resize(open->position + data.size());
  bytes.replace(open->position, data.size(), data);
  open->position += data.size();
  return true;
}

bool MemoryFileSystem::Sync(FileHandle file) {
  return FindHandle(file) != nullptr;
}

bool MemoryFileSystem::Close(FileHandle file) {
  // Closing twice gives false. A node whose path is gone is freed with its last handle.
  return handles_.erase(file) != 0;
}

bool MemoryFileSystem::Rename(const std::string& givenFrom, const std::string& givenTo) {
  const std::string from = Normal(givenFrom);
  const std::string to = Normal(givenTo);
  if (from == to) return files_.count(from) != 0 || links_.count(from) != 0;
  // Needs the destination's folder to exist already; a bare name has none and is refused.
  if (IsFolder(to) || !IsParentFolderPresent(to)) return false;
  if (const auto file = files_.find(from); file != files_.end()) {
    // Taken before the erase, which ends the iterator. Moving the node carries bytes, mode and
    // open handles to the new path.
    auto node = file->second;
    files_.erase(file);
    links_.erase(to);
    files_[to] = std::move(node);
    return true;
  }
  if (const auto link = links_.find(from); link != links_.end()) {
    // The target text moves unchanged, so a relative one now starts from the new folder: "/a/l" to
    // "f", renamed to "/b/l", leads to "/b/f".
    std::string target = link->second;
    links_.erase(link);
    files_.erase(to);
    links_[to] = std::move(target);
    return true;
  }
  return false;
}

bool MemoryFileSystem::Remove(const std::string& givenPath) {
  const std::string path = Normal(givenPath);
  // Takes away a link itself, not the file it leads to. Folders are not looked at, so naming one
  // gives false.
  return files_.erase(path) != 0 || links_.erase(path) != 0;
}

std::string MemoryFileSystem::FinalTarget(const std::string& givenPath) {
  const std::string path = Normal(givenPath);
  // A link to a file not yet there is written through as well, as by the
  // real file layer; only a loop leaves the path as it is.
  const std::string target = Follow(path);
  return target.empty() ? path : target;
}

bool MemoryFileSystem::CopyPermissions(const std::string& givenModel, FileHandle file) {
  const std::string model = Normal(givenModel);
  OpenFile* open = FindHandle(file);
  if (open == nullptr) return false;
  // A new file gets what a usual umask leaves, as the real file layer's does.
  const auto node = FindNode(model);
  // The mode belongs to the node, so a temporary keeps it when renamed onto its target.
  open->node->mode = node ? node->mode : 0644;
  return true;
}

}  // namespace quill::test
