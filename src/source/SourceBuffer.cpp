#include "source/SourceBuffer.h"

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

// Cuts a byte stream into lines as it arrives, so that a file never has to be
// held whole beside its lines. A CR LF may straddle two chunks; the LF is then
// swallowed at the start of the next one.
class LineSplitter {
 public:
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
        return;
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
  }

  // The end of the input ends the last line. Input that stops right after a
  // line end has no further line, but there is always at least one line.
  std::vector<std::string> Finish() {
    if (!pending_.empty() || lines_.empty()) lines_.push_back(std::move(pending_));
    pending_.clear();
    return std::move(lines_);
  }

 private:
  static std::size_t FindLineEnd(std::string_view bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i) {
      // Every line-end byte lies below '\r' + 1, so most bytes fail the first test.
      if (static_cast<unsigned char>(bytes[i]) <= '\r' && IsLineEnd(bytes[i])) return i;
    }
    return bytes.size();
  }

  void EndLine(std::string_view tail) {
    if (pending_.empty()) {
      lines_.emplace_back(tail);
      return;
    }
    pending_.append(tail);
    lines_.push_back(std::move(pending_));
    pending_.clear();
  }

  std::vector<std::string> lines_;
  std::string pending_;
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

  LineSplitter splitter;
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
