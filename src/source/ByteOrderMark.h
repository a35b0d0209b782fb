#pragma once

#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "platform/PlainText.h"
#include "source/SourceLines.h"

namespace quill {

// The byte order mark (kByteOrderMark) that the PureBasic editor puts in
// front of the first line of every source it saves as UTF-8 belongs to the
// file, not to that line: the line tests look past it, and it stays at the
// file's front.

inline std::string_view WithoutByteOrderMark(std::string_view line) {
  return line.starts_with(kByteOrderMark) ? line.substr(kByteOrderMark.size()) : line;
}

// Takes the mark off the first line for the time an edit at the front of the
// lines runs, and puts it back on whatever line is first afterwards, so that
// neither an inserted block nor a removal moves it into the middle of the file
// or drops it.
class ByteOrderMarkKeeper {
 public:
  explicit ByteOrderMarkKeeper(LineList& lines) : lines_(lines) {
    if (lines_.IsEmpty() || !lines_.At(0).starts_with(kByteOrderMark)) return;
    lines_.ReplaceLine(0, lines_.At(0).substr(kByteOrderMark.size()));
    held_ = true;
  }
  ~ByteOrderMarkKeeper() {
    if (held_ && !lines_.IsEmpty()) {
      lines_.ReplaceLine(0, std::string(kByteOrderMark) + std::string(lines_.At(0)));
    }
  }
  ByteOrderMarkKeeper(const ByteOrderMarkKeeper&) = delete;
  ByteOrderMarkKeeper& operator=(const ByteOrderMarkKeeper&) = delete;

 private:
  LineList& lines_;
  bool held_ = false;
};

}  // namespace quill
