#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

// Type-ahead in a list view: the row that typing `typed` (the letters typed in
// quick succession) selects, looking at column 0 through `nameOf` and
// comparing as the search does (letters and umlauts without regard to case).
// A single letter, or the same letter again and again, moves on to the next
// row that starts with it, so repeating a letter walks through its rows;
// longer text keeps the current row while it still fits. The walk starts
// below `current` (-1: from the top) and wraps around; -1 when no row fits.
int TypeAheadRow(int rowCount, const std::function<std::string(int)>& nameOf, int current,
                 std::string_view typed);

// The letters typed into one list view in quick succession, collected the
// same way on every backend: a letter typed more than the platform's
// interval after the one before starts anew. Each backend keeps one per list
// view and hands it every letter with the time it was typed.
class TypeAheadLetters {
 public:
  explicit TypeAheadLetters(std::int64_t intervalMs) : intervalMs_(intervalMs) {}

  // Adds `letters` typed at `timeMs` (any clock that only goes forward) and
  // gives every letter collected so far.
  const std::string& Add(std::string_view letters, std::int64_t timeMs);
  // The row the letters collected after adding `letters` select
  // (TypeAheadRow); -1 when none fits.
  int Type(std::string_view letters, std::int64_t timeMs, int rowCount,
           const std::function<std::string(int)>& nameOf, int current);
  // Starts anew with the next letter (another row was chosen by other means).
  void Clear() { typed_.clear(); }

 private:
  std::int64_t intervalMs_;
  std::int64_t lastMs_ = 0;
  std::string typed_;
};

}  // namespace quill
