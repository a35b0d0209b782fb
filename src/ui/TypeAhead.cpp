/*
 * Finds the row that typed letters select by trying each row's name once, wrapping at the end;
 * letters typed close together are first joined into one prefix.
 */
#include "ui/TypeAhead.h"

#include <algorithm>

#include "library/WordMatcher.h"

namespace quill {

namespace {

bool IsOneLetterRepeated(std::string_view typed) {
  return std::all_of(typed.begin(), typed.end(), [&](char c) { return c == typed.front(); });
}

}  // namespace

int TypeAheadRow(int rowCount, const std::function<std::string(int)>& nameOf, int current,
                 std::string_view typed) {
  if (typed.empty() || rowCount <= 0) return -1;
  const bool walk = IsOneLetterRepeated(typed);
  const WordMatcher prefix(walk ? typed.substr(0, 1) : typed);
  // With 5 rows and row 4 current, "aa" starts at 5 and tries rows 0 to 3 before row 4 itself;
  // "ab" tries row 4 first.
  const int start = current < 0 ? 0 : (walk ? current + 1 : current);
  for (int step = 0; step < rowCount; ++step) {
    const int row = (start + step) % rowCount;
    if (prefix.IsPrefixOf(nameOf(row))) return row;
  }
  return -1;
}

}  // namespace quill

namespace quill {

const std::string& TypeAheadLetters::Add(std::string_view letters, std::int64_t timeMs) {
  // A gap of exactly the interval still joins; a time before the last one starts anew.
  if (typed_.empty() || timeMs - lastMs_ > intervalMs_ || timeMs < lastMs_) typed_.clear();
  typed_ += letters;
  lastMs_ = timeMs;
  return typed_;
}

int TypeAheadLetters::Type(std::string_view letters, std::int64_t timeMs, int rowCount,
                           const std::function<std::string(int)>& nameOf, int current) {
  return TypeAheadRow(rowCount, nameOf, current, Add(letters, timeMs));
}

}  // namespace quill
