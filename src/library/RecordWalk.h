#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quill {

// A procedure list's records lie back to back, and where one begins is known
// only once the one before it has been read: the walk from record to record
// waits on memory at every record of a file at the format's limit (its code,
// nearly all of its bytes, lies between two records' lengths). A large list is
// therefore walked in parts side by side: each part's thread looks for a
// record's start in its part of the bytes (a marker byte, then records that
// read as the writer writes them) and walks on from there. The walk from the
// list's first record then takes a part's records only where it reaches one
// of them itself, so that what it finds is exactly what the walk of one
// thread finds; where a part guessed wrong, it walks that part itself.

// A record's four fields as they stand in the file, not yet cut at a NUL.
struct RecordFields {
  std::string_view name;
  std::string_view parameters;
  std::string_view code;
  std::string_view description;
};

// The records of one walk, in file order, held as the runs the walk found
// them in.
class WalkedRecords {
 public:
  std::size_t Count() const { return count_; }
  // Calls visit(index, fields) for the records [begin, end), in order.
  template <typename Visit>
  void ForEach(std::size_t begin, std::size_t end, Visit&& visit) const;

  // For the walks below.
  void Clear();
  void AddRun(std::vector<RecordFields> run, std::size_t from, std::size_t count);

 private:
  struct Span {
    std::size_t run = 0;
    std::size_t from = 0;
    std::size_t count = 0;
    // The index of the span's first record in the walk.
    std::size_t first = 0;
  };
  std::vector<std::vector<RecordFields>> runs_;
  std::vector<Span> spans_;
  std::size_t count_ = 0;
};

// Walks the `count` records from `start` on, each as the reader reads one:
// its four counted fields, then every byte up to its marker. False when the
// bytes end or break (a negative length, one longer than the bytes left, no
// marker) before `count` records; `walked` then holds nothing. `parts` is how
// many threads walk side by side (1: the plain walk).
bool WalkRecords(std::string_view bytes, std::size_t start, std::size_t count, std::size_t parts,
                 WalkedRecords& walked);

// The plain walk, one record after the other: the tests' reference.
bool WalkRecordsPlainly(std::string_view bytes, std::size_t start, std::size_t count,
                        WalkedRecords& walked);

template <typename Visit>
void WalkedRecords::ForEach(std::size_t begin, std::size_t end, Visit&& visit) const {
  // The span that holds `begin`: the last one that starts at or before it.
  std::size_t span = 0;
  std::size_t low = 0;
  std::size_t high = spans_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (spans_[middle].first <= begin) {
      span = middle;
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  for (std::size_t index = begin; index < end && span < spans_.size(); ++span) {
    const Span& piece = spans_[span];
    const std::vector<RecordFields>& run = runs_[piece.run];
    for (std::size_t i = index - piece.first; i < piece.count && index < end; ++i, ++index) {
      visit(index, run[piece.from + i]);
    }
  }
}

}  // namespace quill
