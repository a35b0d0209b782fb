#include "platform/RecoveryFile.h"

#include <cstring>

#include "platform/FileLock.h"
#include "platform/InputReader.h"
#include "platform/Paths.h"

namespace quill {
namespace {

constexpr std::string_view kRecoveryMagic = "QsRecov1";
constexpr std::size_t kTrailerSize = 8 + 8 + kRecoveryMagic.size();

void PutLittleEndian(std::string& bytes, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint64_t GetLittleEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  }
  return value;
}

std::string Trailer(std::string_view content) {
  std::string trailer;
  PutLittleEndian(trailer, content.size());
  PutLittleEndian(trailer, RecoveryHash(content));
  trailer += kRecoveryMagic;
  return trailer;
}

bool WriteSynced(FileSystem& files, FileHandle file, std::string_view content,
                 std::string_view trailer) {
  const bool written = files.Write(file, content) && files.Write(file, trailer) && files.Sync(file);
  const bool closed = files.Close(file);
  return written && closed;
}

// Waits for the lock only when the first try fails, and says so first.
// False also where no lock can be had at all: then nobody can tell whether
// the writer is gone.
bool LockForRecovery(FileLock& lock, FileSystem& files, const std::string& target) {
  if (lock.Lock(target, 0)) return true;
  if (lock.IsUnavailable()) return false;
  if (files.recovery.onWait) files.recovery.onWait(target);
  return lock.Lock(target, files.recovery.lockWaitMilliseconds);
}

}  // namespace

std::uint64_t RecoveryHash(std::string_view bytes) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = 0x243F6A8885A308D3ull ^ bytes.size();
  const auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  };
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    mix(word);
  }
  std::uint64_t tail = 0;
  for (std::size_t i = at; i < bytes.size(); ++i) {
    tail = (tail << 8) | static_cast<unsigned char>(bytes[i]);
  }
  mix(tail);
  return hash;
}

std::vector<std::string> RecoveryPlaces(FileSystem& files, const std::string& target) {
  const std::string identity = files.FileIdentity(target);
  if (identity.empty()) return {};
  // Not the target's name: a reader may come through another of its links.
  const std::string name = std::string(kRecoveryPrefix) + identity;
  std::vector<std::string> places = {ParentFolder(target) + name};
  const std::string userFolder = files.UserDataFolder();
  if (!userFolder.empty()) places.push_back(userFolder + "recovery" + kFolderSeparator + name);
  return places;
}

std::string WriteRecoveryFile(FileSystem& files, const std::string& target,
                              std::string_view content) {
  const std::string trailer = Trailer(content);
  for (const std::string& place : RecoveryPlaces(files, target)) {
    const FileHandle file = files.CreatePrivateFile(place);
    if (file == kNoFile) continue;
    if (WriteSynced(files, file, content, trailer)) return place;
    files.Remove(place);
  }
  return {};
}

bool ReadCompleteRecovery(FileSystem& files, const std::string& path, std::string& content) {
  if (!files.IsOwnPlainFile(path)) return false;
  if (ReadFileAsItIs(files, path, content) != ReadStatus::Complete) return false;
  if (content.size() < kTrailerSize) return false;
  const std::string_view trailer = std::string_view(content).substr(content.size() - kTrailerSize);
  if (trailer.substr(16) != kRecoveryMagic) return false;
  const std::uint64_t size = GetLittleEndian(trailer.substr(0, 8));
  if (size != content.size() - kTrailerSize) return false;
  content.resize(static_cast<std::size_t>(size));
  return RecoveryHash(content) == GetLittleEndian(trailer.substr(8, 8));
}

bool OverwriteInPlace(FileSystem& files, const std::string& target, std::string_view content) {
  const FileHandle file = files.OpenForRewrite(target);
  if (file == kNoFile || !WriteSynced(files, file, content, {})) return false;
  std::string back;
  return ReadFileAsItIs(files, target, back) == ReadStatus::Complete && back == content;
}

void FinishInterruptedRewrite(FileSystem& files, const std::string& path) {
  const std::string target = files.FinalTarget(path);
  if (target.empty()) return;
  for (const std::string& place : RecoveryPlaces(files, target)) {
    if (files.Query(place).kind != PathKind::File) continue;
    // The writer holds the lock throughout; a lock that can be had means it is gone.
    const bool ours = files.HoldsLock(target);
    FileLock lock(files);
    if (!ours && !LockForRecovery(lock, files, target)) return;
    std::string content;
    if (!ReadCompleteRecovery(files, place, content)) {
      if (files.IsOwnPlainFile(place)) files.Remove(place);
    } else if (OverwriteInPlace(files, target, content)) {
      files.Remove(place);
      if (files.recovery.onFinished) files.recovery.onFinished(path);
    }
    return;
  }
}

std::string FinishedRewriteText(std::string_view fileName) {
  return "Das Schreiben der Datei \"" + std::string(fileName) +
         "\" wurde unterbrochen. Ihr neuer Inhalt war vollständig gesichert und wurde jetzt "
         "fertig geschrieben.";
}

std::string WaitingForWriterText(std::string_view fileName) {
  return "Die Datei \"" + std::string(fileName) +
         "\" wird gerade von einem anderen Programm geschrieben; Quillstash wartet, bis es "
         "fertig ist.";
}

}  // namespace quill
