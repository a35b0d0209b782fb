/*
 * Passes file calls on to an inner file system and makes chosen ones fail, so that tests can reach
 * error paths. Inject arms a fault; most file methods ask Strikes, which also counts the hit and
 * notes an error reason. Track keeps a byte count for each open handle, so that byte-limited
 * faults strike at an exact place. Faults stay armed until Heal, apart from WriteFailsAfterBytes,
 * which is used up when it strikes.
 */
#include "support/FaultyFileSystem.h"

#include <cerrno>
#include <cstring>

#include <algorithm>

namespace quill::test {

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "None";
    case Fault::WriteFailsAfterBytes:
      return "WriteFailsAfterBytes";
    case Fault::SyncFails:
      return "SyncFails";
    case Fault::CloseFails:
      return "CloseFails";
    case Fault::RenameFails:
      return "RenameFails";
    case Fault::DiskFull:
      return "DiskFull";
    case Fault::ReadOnlyFolder:
      return "ReadOnlyFolder";
    case Fault::ReadOnlyFile:
      return "ReadOnlyFile";
    case Fault::CopyPermissionsFails:
      return "CopyPermissionsFails";
    case Fault::VanishesBeforeRead:
      return "VanishesBeforeRead";
    case Fault::ReadFailsAfterBytes:
      return "ReadFailsAfterBytes";
  }
  return "?";
}

// Faults add up, but the byte limit and the read filter are shared and the last call sets them: 10
// for a write fault followed by 4 for a read fault leaves 4 for both. None changes nothing, so it
// does not clear earlier faults.
void FaultyFileSystem::Inject(Fault fault, std::size_t bytes, std::string readFilter) {
  if (fault == Fault::None) return;
  faults_.insert(fault);
  bytes_ = bytes;
  readFilter_ = std::move(readFilter);
}

void FaultyFileSystem::Heal() {
  faults_.clear();
  strikes_ = 0;
}

// More than a question: a true answer has already counted the strike and noted the reason, so a
// condition that narrows the fault, such as the read filter, has to be tested first.
bool FaultyFileSystem::Strikes(Fault fault) {
  if (!IsActive(fault)) return false;
  ++strikes_;
  NoteWriteError(fault);
  return true;
}

// What the fault's real counterpart would leave as the reason.
void FaultyFileSystem::NoteWriteError(Fault fault) {
  switch (fault) {
    case Fault::DiskFull:
      NoteFailure(FailureOfErrno(ENOSPC));
      return;
    case Fault::ReadOnlyFolder:
    case Fault::ReadOnlyFile:
      NoteFailure(FailureOfErrno(EACCES));
      return;
    case Fault::WriteFailsAfterBytes:
    case Fault::SyncFails:
    case Fault::CloseFails:
    case Fault::RenameFails:
    case Fault::ReadFailsAfterBytes:
      NoteFailure(FailureOfErrno(EIO));
      return;
    case Fault::VanishesBeforeRead:
      NoteFailure(FailureOfErrno(ENOENT));
      return;
    default:
      return;
  }
}

bool FaultyFileSystem::IsReadTarget(const std::string& path) const {
  return readFilter_.empty() || path.find(readFilter_) != std::string::npos;
}

// Close lowers the count that is raised here, so each successful open must pass through once. A
// failed open is not counted.
FileHandle FaultyFileSystem::Track(FileHandle file, Tracked state) {
  if (file == kNoFile) return file;
  tracked_[file] = state;
  ++openHandles_;
  return file;
}

PathInfo FaultyFileSystem::Query(const std::string& path) {
  return queryAnswer ? *queryAnswer : inner_.Query(path);
}

FileHandle FaultyFileSystem::OpenForReading(const std::string& path) {
  if (IsReadTarget(path) && Strikes(Fault::VanishesBeforeRead)) return kNoFile;
  // Whether reads on this handle can fail is settled at the open, so the fault must be injected
  // before it.
  return Track(inner_.OpenForReading(path),
               Tracked{0, 0, IsActive(Fault::ReadFailsAfterBytes) && IsReadTarget(path)});
}

std::int64_t FaultyFileSystem::Read(FileHandle file, char* buffer, std::size_t size) {
  size = std::min(size, readChunk);
  auto found = tracked_.find(file);
  if (found == tracked_.end() || !found->second.faultyReads) {
    return inner_.Read(file, buffer, size);
  }
  Tracked& state = found->second;
  if (state.transferred >= bytes_ && Strikes(Fault::ReadFailsAfterBytes)) return -1;
  // Shortens the read that would cross the limit, so the bytes ahead of it still arrive: with a
  // limit of 5 and chunks of 3, reads give 3, then 2, then fail.
  const std::int64_t got = inner_.Read(file, buffer, std::min(size, bytes_ - state.transferred));
  // A file shorter than the fault point reads to its end without a fault.
  if (got > 0) state.transferred += static_cast<std::size_t>(got);
  return got;
}

std::int64_t FaultyFileSystem::ReadAt(FileHandle file, char* buffer, std::size_t size,
                                      std::uint64_t offset, FileFailure& failure) {
  size = std::min(size, readChunk);
  {
    // Guards the lookup and the strike count among parallel ReadAt calls. It is released before
    // the inner read, so those reads can overlap.
    const std::lock_guard<std::mutex> hold(readAtMutex_);
    const auto found = tracked_.find(file);
    if (found != tracked_.end() && found->second.faultyReads &&
        IsActive(Fault::ReadFailsAfterBytes)) {
      if (offset >= bytes_) {
        ++strikes_;
        failure = FailureOfErrno(EIO);
        return -1;
      }
      // The check above leaves offset below the limit, so the cast loses nothing and the
      // subtraction cannot wrap: limit 5 and offset 3 allow 2 bytes.
      size = std::min<std::size_t>(size, bytes_ - static_cast<std::size_t>(offset));
    }
  }
  return inner_.ReadAt(file, buffer, size, offset, failure);
}

std::shared_ptr<const MappedBytes> FaultyFileSystem::MapForReading(FileHandle file,
                                                                   std::uint64_t size) {
  // A read meant to fail part way is read, not mapped, so that its fault strikes.
  const auto found = tracked_.find(file);
  if (found != tracked_.end() && found->second.faultyReads) return nullptr;
  return inner_.MapForReading(file, size);
}

TargetInfo FaultyFileSystem::InspectTarget(const std::string& path) {
  TargetInfo info = queryAnswer ? TargetInfo{queryAnswer->kind, queryAnswer->size, true, 1}
                                : inner_.InspectTarget(path);
  if (info.kind == PathKind::File && Strikes(Fault::ReadOnlyFile)) info.writable = false;
  return info;
}

FileHandle FaultyFileSystem::CreateTemporary(const std::string& target, std::string& tempPath) {
  if (Strikes(Fault::ReadOnlyFolder)) return kNoFile;
  return Track(inner_.CreateTemporary(target, tempPath), Tracked{});
}

// A read-only folder takes no recovery file either, unless it goes into the
// per-user folder that a test gave.
FileHandle FaultyFileSystem::CreatePrivateFile(const std::string& path) {
  // An empty folder must be ruled out, because every path starts with the empty string.
  const bool inUserFolder =
      userDataFolder && !userDataFolder->empty() && path.starts_with(*userDataFolder);
  if (!inUserFolder && Strikes(Fault::ReadOnlyFolder)) return kNoFile;
  return Track(inner_.CreatePrivateFile(path), Tracked{});
}

void FaultyFileSystem::RemoveStaleTemporaries(const std::string& target) {
  inner_.RemoveStaleTemporaries(target);
}

LockHandle FaultyFileSystem::LockExclusive(const std::string& path, int waitMilliseconds) {
  return inner_.LockExclusive(path, waitMilliseconds);
}

void FaultyFileSystem::Unlock(LockHandle lock) {
  inner_.Unlock(lock);
}

FileHandle FaultyFileSystem::OpenForRewrite(const std::string& path) {
  if (Strikes(Fault::ReadOnlyFile)) return kNoFile;
  // Asked before the open, so that the old size is what counts. It becomes the allowance under
  // DiskFull: a 100-byte file can be rewritten with 100 bytes, and a write going beyond that
  // fails.
  const PathInfo before = inner_.Query(path);
  replaced.push_back(path);
  return Track(inner_.OpenForRewrite(path),
               Tracked{0, static_cast<std::size_t>(before.size), false});
}

bool FaultyFileSystem::Write(FileHandle file, std::string_view data) {
  Tracked& state = tracked_[file];
  const std::size_t wanted = state.transferred + data.size();
  const bool deviceFails = IsActive(Fault::WriteFailsAfterBytes) && wanted > bytes_;
  const bool diskFull = IsActive(Fault::DiskFull) && wanted > state.allowance;
  if (!deviceFails && !diskFull) {
    state.transferred = wanted;
    return inner_.Write(file, data);
  }
  ++strikes_;
  NoteWriteError(diskFull ? Fault::DiskFull : Fault::WriteFailsAfterBytes);
  // The smaller limit wins when both faults apply. With a limit of 10, 8 bytes written and 5 more
  // to write, 2 go through and the call still returns false.
  std::size_t limit = SIZE_MAX;
  if (deviceFails) limit = bytes_;
  if (diskFull) limit = std::min(limit, state.allowance);
  // The error is transient: the next write may succeed.
  if (deviceFails) faults_.erase(Fault::WriteFailsAfterBytes);
  // The device took what fitted before it failed.
  const std::size_t room = limit > state.transferred ? limit - state.transferred : 0;
  if (room > 0) inner_.Write(file, data.substr(0, room));
  state.transferred += room;
  return false;
}

bool FaultyFileSystem::Sync(FileHandle file) {
  const bool synced = inner_.Sync(file);
  // The inner sync has run by now. Strikes comes first in the condition, so the hit is counted
  // even if that sync failed.
  return !Strikes(Fault::SyncFails) && synced;
}

bool FaultyFileSystem::Close(FileHandle file) {
  tracked_.erase(file);
  --openHandles_;
  // The inner close runs even when CloseFails is armed, so a false result from that fault does not
  // mean that the file is still open.
  const bool closed = inner_.Close(file);
  return !Strikes(Fault::CloseFails) && closed;
}

bool FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  // A rename that fails here touches neither file and adds no entry to replaced.
  if (Strikes(Fault::RenameFails)) return false;
  replaced.push_back(to);
  return inner_.Rename(from, to);
}

bool FaultyFileSystem::Remove(const std::string& path) {
  return inner_.Remove(path);
}

std::string FaultyFileSystem::FinalTarget(const std::string& path) {
  return inner_.FinalTarget(path);
}

bool FaultyFileSystem::CopyPermissions(const std::string& model, FileHandle file) {
  // This fault strikes without leaving a reason, since NoteWriteError has none for it.
  if (Strikes(Fault::CopyPermissionsFails)) return false;
  return inner_.CopyPermissions(model, file);
}

}  // namespace quill::test
