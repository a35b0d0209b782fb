#include "source/SourceBuffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "shell/Paths.h"
#include "shell/SafeWrite.h"

namespace quill {
namespace {

constexpr std::size_t kReadChunkSize = std::size_t{1} << 16;

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n' || c == '\0';
}

// Eight bytes at a time: the high bit of each byte of the result that equals
// CR, LF or NUL is set, and no bit below the first such byte. (The classic
// zero-byte test flags false positives only above a true zero byte.)
std::uint64_t LineEndBits(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
  return zeroBytes(word) | zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\n'));
}

// The first CR, LF or NUL at or after `from`; bytes.size() when there is none.
std::size_t FindLineEnd(std::string_view bytes, std::size_t from) {
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if (const std::uint64_t bits = LineEndBits(word); bits != 0) {
        return i + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
      }
    }
  }
  for (; i < bytes.size(); ++i) {
    if (IsLineEnd(bytes[i])) return i;
  }
  return bytes.size();
}

// Cuts a byte stream into lines as it arrives, so that a file never has to be
// held whole beside its lines. A CR LF may straddle two chunks; the LF is then
// swallowed at the start of the next one.
class LineSplitter {
 public:
  // With the file's size known, the line store is sized ahead from the density
  // of lines so far: growing it by doubling would hold the old and the new
  // array at once, and leave it with up to twice the room it needs, and for
  // millions of lines each array is as large as a good part of the file.
  explicit LineSplitter(std::size_t expectedBytes = 0) : expectedBytes_(expectedBytes) {}

  void Feed(std::string_view bytes) {
    std::size_t at = 0;
    if (swallowLineFeed_ && !bytes.empty()) {
      if (bytes.front() == '\n') at = 1;
      swallowLineFeed_ = false;
    }
    while (at < bytes.size()) {
      const std::size_t end = FindLineEnd(bytes, at);
      if (end == bytes.size()) {
        pending_.append(bytes.substr(at));
        break;
      }
      EndLine(bytes.substr(at, end - at));
      at = end + 1;
      if (bytes[end] != '\r') continue;
      if (at == bytes.size()) {
        swallowLineFeed_ = true;
      } else if (bytes[at] == '\n') {
        ++at;
      }
    }
    consumed_ += bytes.size();
    ReserveForTheRest();
  }

  // The end of the input ends the last line. Input that stops right after a
  // line end has no further line, but there is always at least one line.
  std::vector<std::string> Finish() {
    if (!pending_.empty() || lines_.empty()) lines_.push_back(std::move(pending_));
    pending_.clear();
    return std::move(lines_);
  }

 private:
  void EndLine(std::string_view tail) {
    if (pending_.empty()) {
      lines_.emplace_back(tail);
      return;
    }
    pending_.append(tail);
    lines_.push_back(std::move(pending_));
    pending_.clear();
  }

  // When the lines so far, scaled to the whole file, would not fit, makes room
  // for that many and a sixteenth more; never for more lines than the file has
  // bytes. A file that turns out longer than its size said grows as usual.
  void ReserveForTheRest() {
    if (consumed_ == 0 || consumed_ >= expectedBytes_) return;
    const double scale = static_cast<double>(expectedBytes_) / static_cast<double>(consumed_);
    const double projected = static_cast<double>(lines_.size() + 1) * scale;
    if (projected <= static_cast<double>(lines_.capacity())) return;
    const auto wanted = static_cast<std::size_t>(projected * (1.0 + 1.0 / 16.0)) + 16;
    lines_.reserve(std::min(wanted, expectedBytes_ + 1));
  }

  std::vector<std::string> lines_;
  std::string pending_;
  std::size_t expectedBytes_;
  std::size_t consumed_ = 0;
  bool swallowLineFeed_ = false;
};

bool StartsWithSettingsMarker(std::string_view line) {
  return line.starts_with(kSettingsMarker);
}

void CommitLines(LineList& lines, std::vector<std::string> newLines) {
  lines.Assign(std::move(newLines));
  lines.MoveLast();
}

}  // namespace

ReadStatus LoadSourceFile(Session& session, std::string_view fileName) {
  const std::string path = ResolvePath(session.ProgramDir, fileName);
  const FileHandle file = session.files.OpenForReading(path);
  if (file == kNoFile) return ReadStatus::CannotOpen;
  // Once the file is open its lines replace the old ones whatever the reads
  // bring, so the old ones go first: a large source is never held twice.
  session.SourceLines.Assign({});

  const PathInfo info = session.files.Query(path);
  LineSplitter splitter(info.kind == PathKind::File ? static_cast<std::size_t>(info.size) : 0);
  const auto buffer = std::make_unique<char[]>(kReadChunkSize);
  ReadStatus status = ReadStatus::Complete;
  for (;;) {
    // A failed read counts as the end of the file: what came before it stays.
    const std::int64_t got = session.files.Read(file, buffer.get(), kReadChunkSize);
    if (got == 0) break;
    if (got < 0) {
      status = ReadStatus::ReadError;
      break;
    }
    splitter.Feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
  }
  session.files.Close(file);

  CommitLines(session.SourceLines, splitter.Finish());
  return status;
}

int LoadSource(Session& session, std::string_view fileName) {
  return LoadSourceFile(session, fileName) == ReadStatus::CannotOpen ? 0 : 1;
}

std::size_t WrittenLineCount(const LineList& lines) {
  std::size_t written = 0;
  while (written < lines.Count() && !StartsWithSettingsMarker(lines.At(written))) ++written;
  return written;
}

std::string SourceFileBytes(const LineList& lines) {
  const std::size_t written = WrittenLineCount(lines);
  std::size_t size = 0;
  for (std::size_t i = 0; i < written; ++i) size += lines.At(i).size() + 2;

  std::string bytes;
  bytes.reserve(size);
  for (std::size_t i = 0; i < written; ++i) {
    bytes += lines.At(i);
    bytes += "\r\n";
  }
  return bytes;
}

int WriteSource(Session& session, std::string_view fileName) {
  const std::string path = ResolvePath(session.ProgramDir, fileName);
  return WriteFileSafely(session.files, path, SourceFileBytes(session.SourceLines)) ? 1 : 0;
}

void SplitSourceLines(std::string_view bytes, LineList& lines) {
  LineSplitter splitter;
  splitter.Feed(bytes);
  CommitLines(lines, splitter.Finish());
}

}  // namespace quill
