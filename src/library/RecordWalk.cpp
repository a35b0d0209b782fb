#include "library/RecordWalk.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

namespace quill {
namespace {

constexpr char kRecordMarker = static_cast<char>(255);
constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();
// Two 2-byte lengths, two 4-byte lengths and the marker: the least a record takes.
constexpr std::size_t kSmallestRecord = 13;
// A part takes a start for a record's only when this many records follow
// from it as the writer lays them out (the marker right after the
// description): bytes inside a code or a description that merely look like a
// marker rarely pass even one.
constexpr int kRecordsThatVouch = 3;

// Takes a signed little-endian length of `width` bytes at `position` and that
// many bytes after it as the field; false when the length is negative or more
// than is left.
bool TakeField(std::string_view bytes, std::size_t& position, int width, std::string_view& field) {
  const auto size = static_cast<std::size_t>(width);
  if (bytes.size() - position < size) return false;
  std::uint32_t raw = 0;
  for (std::size_t i = 0; i < size; ++i) {
    raw |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[position + i])) << (8 * i);
  }
  position += size;
  const std::int64_t length = width == 2 ? std::int64_t{static_cast<std::int16_t>(raw & 0xFFFFu)}
                                         : std::int64_t{static_cast<std::int32_t>(raw)};
  if (length < 0 || static_cast<std::uint64_t>(length) > bytes.size() - position) return false;
  field = bytes.substr(position, static_cast<std::size_t>(length));
  position += static_cast<std::size_t>(length);
  return true;
}

// Steps over the record at `position`, as the reader reads one. `skipped`
// tells how many bytes stood between its description and its marker.
bool StepOverRecord(std::string_view bytes, std::size_t& position, RecordFields& fields,
                    std::size_t& skipped) {
  if (!TakeField(bytes, position, 2, fields.name) ||
      !TakeField(bytes, position, 2, fields.parameters) ||
      !TakeField(bytes, position, 4, fields.code) ||
      !TakeField(bytes, position, 4, fields.description)) {
    return false;
  }
  const std::size_t marker = bytes.find(kRecordMarker, position);
  if (marker == std::string_view::npos) return false;
  skipped = marker - position;
  position = marker + 1;
  return true;
}

bool StepOverRecord(std::string_view bytes, std::size_t& position, RecordFields& fields) {
  std::size_t skipped = 0;
  return StepOverRecord(bytes, position, fields, skipped);
}

// Whether records as the writer writes them follow from `position` on (or
// the bytes end after at least one).
bool LooksLikeARecordStart(std::string_view bytes, std::size_t position) {
  for (int i = 0; i < kRecordsThatVouch; ++i) {
    if (position == bytes.size()) return i > 0;
    RecordFields fields;
    std::size_t skipped = 0;
    if (!StepOverRecord(bytes, position, fields, skipped) || skipped != 0) return false;
  }
  return true;
}

// What one part's thread found: records from the first start it trusted in
// its bytes [begin, end), walked on until a record starts at or after `end`.
struct PartWalk {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<RecordFields> records;
  // Where the walk stopped: the start of the first record at or after `end`,
  // or of the one it could not step over.
  std::size_t stop = kNowhere;
  bool broke = false;
};

void WalkFrom(std::string_view bytes, std::size_t position, PartWalk& part) {
  while (position < part.end) {
    RecordFields fields;
    std::size_t next = position;
    if (!StepOverRecord(bytes, next, fields)) {
      part.broke = true;
      break;
    }
    part.records.push_back(fields);
    position = next;
  }
  part.stop = position;
}

void GuessAndWalk(std::string_view bytes, PartWalk& part) {
  // A record that starts right at `begin` has its marker just before it.
  std::size_t from = part.begin - 1;
  for (;;) {
    const std::size_t marker = bytes.find(kRecordMarker, from);
    if (marker == std::string_view::npos || marker + 1 >= part.end) return;
    if (LooksLikeARecordStart(bytes, marker + 1)) {
      WalkFrom(bytes, marker + 1, part);
      return;
    }
    from = marker + 1;
  }
}

// Follows the walk from the list's first record through the parts' walks:
// where it reaches a start that a part walked from, the part's records from
// there on are its own; elsewhere it steps over records itself.
class Stitcher {
 public:
  Stitcher(std::string_view bytes, std::size_t count, WalkedRecords& walked)
      : bytes_(bytes), count_(count), walked_(walked) {}

  // Walks on from `position` through `part`, until a record starts at or
  // after `limit` (kNowhere: until `count` records); false when a record
  // could not be stepped over.
  bool Through(std::size_t& position, std::vector<PartWalk>& parts, std::size_t index,
               std::size_t limit) {
    PartWalk& part = parts[index];
    std::size_t at = 0;
    while (taken_ < count_ && position < limit) {
      while (at < part.records.size() && StartOf(part.records[at]) < position) ++at;
      if (at < part.records.size() && StartOf(part.records[at]) == position) {
        const std::size_t take = std::min(part.records.size() - at, count_ - taken_);
        CloseGap();
        walked_.AddRun(std::move(part.records), at, take);
        part.records = {};
        taken_ += take;
        if (taken_ == count_) return true;
        position = part.stop;
        // The part's walk broke right there, and so would this one.
        if (part.broke) return false;
        return true;
      }
      RecordFields fields;
      if (!StepOverRecord(bytes_, position, fields)) return false;
      gap_.push_back(fields);
      ++taken_;
    }
    return true;
  }

  // Where a record walked over starts: its name's length stands before its name.
  std::size_t StartOf(const RecordFields& record) const {
    return static_cast<std::size_t>(record.name.data() - bytes_.data()) - 2;
  }

  void CloseGap() {
    if (gap_.empty()) return;
    const std::size_t size = gap_.size();
    walked_.AddRun(std::move(gap_), 0, size);
    gap_ = {};
  }

 private:
  std::string_view bytes_;
  std::size_t count_;
  WalkedRecords& walked_;
  std::vector<RecordFields> gap_;
  std::size_t taken_ = 0;
};

}  // namespace

void WalkedRecords::Clear() {
  runs_.clear();
  spans_.clear();
  count_ = 0;
}

void WalkedRecords::AddRun(std::vector<RecordFields> run, std::size_t from, std::size_t count) {
  if (count == 0) return;
  runs_.push_back(std::move(run));
  spans_.push_back({runs_.size() - 1, from, count, count_});
  count_ += count;
}

bool WalkRecordsPlainly(std::string_view bytes, std::size_t start, std::size_t count,
                        WalkedRecords& walked) {
  walked.Clear();
  std::vector<RecordFields> records;
  // No more records than the bytes can hold, whatever the count says.
  records.reserve(
      std::min(count, (bytes.size() - std::min(start, bytes.size())) / kSmallestRecord));
  std::size_t position = start;
  for (std::size_t i = 0; i < count; ++i) {
    RecordFields fields;
    if (!StepOverRecord(bytes, position, fields)) return false;
    records.push_back(fields);
  }
  walked.AddRun(std::move(records), 0, count);
  return true;
}

bool WalkRecords(std::string_view bytes, std::size_t start, std::size_t count, std::size_t parts,
                 WalkedRecords& walked) {
  if (start > bytes.size()) start = bytes.size();
  const std::size_t span = bytes.size() - start;
  parts = std::min(parts, span);
  if (parts <= 1 || count <= 1) return WalkRecordsPlainly(bytes, start, count, walked);

  walked.Clear();
  const std::size_t step = (span + parts - 1) / parts;
  std::vector<PartWalk> walks(parts);
  // Room for a part's share of the records and a little more, so that the
  // parts' records together take about the room one walk's would.
  const std::size_t share = count / parts;
  for (std::size_t k = 0; k < parts; ++k) {
    walks[k].begin = start + std::min(span, k * step);
    walks[k].end = k + 1 == parts ? kNowhere : start + std::min(span, (k + 1) * step);
    walks[k].records.reserve(std::min(share + share / 16 + 16, span / kSmallestRecord + 1));
  }
  std::vector<std::thread> workers(parts);
  for (std::size_t k = 1; k < parts; ++k) {
    try {
      workers[k] = std::thread([bytes, &part = walks[k]] { GuessAndWalk(bytes, part); });
    } catch (const std::system_error&) {
      // No thread to be had: that part is walked by the walk from the start.
    }
  }
  // The first part starts where the list's records do; its walk is the true one.
  walks[0].end = walks[1].begin;
  WalkFrom(bytes, start, walks[0]);
  for (std::size_t k = 1; k < parts; ++k) {
    if (workers[k].joinable()) workers[k].join();
  }

  Stitcher stitcher(bytes, count, walked);
  std::size_t position = start;
  for (std::size_t k = 0; k < parts; ++k) {
    const std::size_t limit = k + 1 == parts ? kNowhere : walks[k + 1].begin;
    if (!stitcher.Through(position, walks, k, limit)) {
      walked.Clear();
      return false;
    }
  }
  stitcher.CloseGap();
  return true;
}

}  // namespace quill
