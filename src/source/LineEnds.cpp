/*
 * Keeps one entry per line for how it ended, and settles a usual end from three counts. Entries
 * come from Feed, chunk by chunk with Finish at the end, or from slots that Fill hands out, after
 * which FinishFill takes the counts and runs Finish too. Insert, Erase and ReplaceFrom change the
 * entries alone: counts and usual end stay as the reading left them.
 */
#include "source/LineEnds.h"

#include <algorithm>
#include <cstddef>

namespace quill {

std::string_view LineEndBytes(LineEnd end) {
  switch (end) {
    case LineEnd::None:
      return {};
    case LineEnd::CrLf:
      return "\r\n";
    case LineEnd::Lf:
      return "\n";
    case LineEnd::Cr:
      return "\r";
    case LineEnd::Nul:
      return std::string_view("\0", 1);
  }
  return {};
}

std::string_view UsualLineEnd(std::string_view bytes) {
  return LineEndBytes(LineEnds::Of(bytes).Usual());
}

LineEnds LineEnds::Of(std::string_view bytes) {
  LineEnds ends;
  ends.Feed(bytes);
  ends.Finish();
  return ends;
}

void LineEnds::Clear() {
  *this = LineEnds();
}

void LineEnds::Add(LineEnd end) {
  ends_.push_back(end);
  lineOpen_ = false;
}

std::span<LineEnd> LineEnds::Fill(std::size_t count) {
  // Clearing also drops an open line of an earlier use, so Finish adds no entry to a filled list.
  Clear();
  ends_.resize(count);
  return ends_;
}

void LineEnds::FinishFill(std::size_t crLfs, std::size_t lfs, std::size_t crs) {
  crLfs_ = crLfs;
  lfs_ = lfs;
  crs_ = crs;
  Finish();
}

void LineEnds::Feed(std::string_view chunk) {
  std::size_t i = 0;
  // The CR that closed the last chunk already has its entry, which an LF here turns into a CR LF:
  // "a\r" then "\nb" gives CrLf and, after Finish, None. An empty chunk leaves the question open.
  if (afterCr_ && !chunk.empty()) {
    afterCr_ = false;
    if (chunk[0] == '\n') {
      ends_.back() = LineEnd::CrLf;
      --crs_;
      ++crLfs_;
      i = 1;
    }
  }
  for (;;) {
    const auto end = chunk.find_first_of(std::string_view("\r\n\0", 3), i);
    if (end == std::string_view::npos) {
      if (i < chunk.size()) lineOpen_ = true;
      return;
    }
    i = end + 1;
    if (chunk[end] == '\n') {
      Add(LineEnd::Lf);
      ++lfs_;
    } else if (chunk[end] == '\0') {
      // NULs go uncounted: LF mixed with NUL still makes LF the usual end.
      Add(LineEnd::Nul);
    } else if (i < chunk.size() && chunk[i] == '\n') {
      Add(LineEnd::CrLf);
      ++crLfs_;
      ++i;
    } else {
      Add(LineEnd::Cr);
      ++crs_;
      // The LF that may follow is in the next chunk.
      afterCr_ = i == chunk.size();
    }
  }
}

void LineEnds::Finish() {
  if (lineOpen_ || ends_.empty()) Add(LineEnd::None);
  afterCr_ = false;
  if (crLfs_ == 0 && crs_ == 0 && lfs_ > 0) usual_ = LineEnd::Lf;
  if (crLfs_ == 0 && lfs_ == 0 && crs_ > 0) usual_ = LineEnd::Cr;
}

void LineEnds::Insert(std::size_t index, std::size_t count) {
  if (count == 0) return;
  index = std::min(index, ends_.size());
  const bool atTheEnd = index == ends_.size();
  const bool endsWithout = ends_.empty() || ends_.back() == LineEnd::None;
  LineEnd end = usual_;
  if (index > 0 && ends_[index - 1] != LineEnd::None) end = ends_[index - 1];
  if (index == 0 && !ends_.empty() && ends_.front() != LineEnd::None) end = ends_.front();
  // Done before the insertion, while back() is still the old last line. With LF as usual end, one
  // line appended to {Lf, None} gives {Lf, Lf, None}.
  if (atTheEnd && !ends_.empty() && ends_.back() == LineEnd::None) ends_.back() = usual_;
  ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(index), count, end);
  if (atTheEnd && endsWithout) ends_.back() = LineEnd::None;
}

void LineEnds::Erase(std::size_t index, std::size_t count) {
  if (index >= ends_.size()) return;
  count = std::min(count, ends_.size() - index);
  const bool takesTheLast = index + count == ends_.size();
  const bool endedWithout = ends_.back() == LineEnd::None;
  ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(index),
              ends_.begin() + static_cast<std::ptrdiff_t>(index + count));
  // Erasing every line leaves no entry to mark.
  if (takesTheLast && endedWithout && !ends_.empty()) ends_.back() = LineEnd::None;
}

void LineEnds::ReplaceFrom(std::size_t index, const LineEnds& tail) {
  ends_.resize(std::min(index, ends_.size()));
  ends_.insert(ends_.end(), tail.ends_.begin(), tail.ends_.end());
}

}  // namespace quill
