#include "library/EncodedProcedureList.h"

#include <algorithm>
#include <memory>

#include "library/NameConflicts.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/SafeWrite.h"

namespace quill {
namespace {

// Blocks grow from the first size to the largest, so that a list of a few
// records takes little room and one at its limit a few dozen blocks, which go
// to the file as pieces of their own.
constexpr std::size_t kFirstBlockSize = std::size_t{1} << 16;
constexpr std::size_t kLargestBlockSize = std::size_t{1} << 20;

}  // namespace

void EncodedProcedureList::Add(const ProcedureRecord& record) {
  ++count_;
  if (count_ > kMaxSavedRecords || exceeded_ != RecordLimit::None) return;
  if (const RecordLimit limit = ExceededLimit(record); limit != RecordLimit::None) {
    exceeded_ = limit;
    exceedingName_ = record.Name;
    return;
  }
  const std::size_t size = EncodedRecordSize(record);
  char* const start = RoomFor(recordBlocks_, size);
  WriteEncodedRecord(start, record);
  records_.emplace_back(start, size);
  // The names once more, one after another, so that the name pass reads them
  // in a row instead of one from each record's bytes.
  char* const name = RoomFor(nameBlocks_, record.Name.size());
  std::copy_n(record.Name.data(), record.Name.size(), name);
  storedNames_.emplace_back(name, record.Name.size());
}

char* EncodedProcedureList::RoomFor(std::vector<Block>& blocks, std::size_t size) {
  if (blocks.empty() || blocks.back().capacity - blocks.back().used < size) {
    // Left uninitialised: every byte is written before it is read.
    const std::size_t grown =
        blocks.empty() ? kFirstBlockSize : std::min(2 * blocks.back().capacity, kLargestBlockSize);
    const std::size_t capacity = std::max(grown, size);
    blocks.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
  }
  Block& block = blocks.back();
  char* const start = block.bytes.get() + block.used;
  block.used += size;
  return start;
}

std::vector<std::string_view> EncodedProcedureList::CurrentNames() const {
  std::vector<std::string_view> names;
  names.reserve(storedNames_.size() + 1);
  std::size_t change = 0;
  for (std::size_t position = 0; position < storedNames_.size(); ++position) {
    if (change < renamed_.Count() && renamed_.Position(change) == position) {
      names.push_back(renamed_.Name(change++));
    } else {
      names.push_back(storedNames_[position]);
    }
  }
  // The record beyond a limit still counts in the walk: the message names it
  // by the name the walk gives it.
  if (exceeded_ != RecordLimit::None) names.emplace_back(exceedingName_);
  return names;
}

void EncodedProcedureList::ResolveDuplicateNames() {
  // Such a list is refused for its length alone, whatever its names.
  if (count_ > kMaxSavedRecords) return;
  // Until a name changes, the names are the stored ones and need no copy.
  if (renamed_.IsEmpty() && exceeded_ == RecordLimit::None) {
    renamed_ = DuplicateNameChanges(storedNames_);
    return;
  }
  const std::vector<std::string_view> current = CurrentNames();
  const NameChanges changes = DuplicateNameChanges(current);
  if (changes.IsEmpty()) return;
  // Every stored record whose name now differs from the one in its bytes;
  // a change after the stored records is the record beyond a limit.
  NameChanges renamed;
  std::size_t change = 0;
  for (std::size_t position = 0; position < storedNames_.size(); ++position) {
    const bool changed = change < changes.Count() && changes.Position(change) == position;
    const std::string_view name = changed ? changes.Name(change++) : current[position];
    if (name != storedNames_[position]) renamed.Add(position, name);
  }
  if (change < changes.Count()) exceedingName_ = changes.Name(change);
  renamed_ = std::move(renamed);
}

std::string EncodedProcedureList::LimitViolation() const {
  if (count_ > kMaxSavedRecords) return std::string(kTooManyRecordsText);
  // Stored records were within every limit when they came; only a new name
  // can have grown beyond one.
  for (std::size_t change = 0; change < renamed_.Count(); ++change) {
    const std::string_view name = renamed_.Name(change);
    if (name.size() > kMaxShortText) return RecordLimitText(RecordLimit::Name, std::string(name));
  }
  if (exceeded_ == RecordLimit::None) return {};
  // The name is the first field checked, and the walk may have lengthened it.
  const RecordLimit limit = exceedingName_.size() > kMaxShortText ? RecordLimit::Name : exceeded_;
  return RecordLimitText(limit, exceedingName_);
}

void EncodedProcedureList::Encode(const std::function<void(std::string_view)>& sink) const {
  const std::string header = ProcedureListHeader(count_);
  sink(header);
  if (renamed_.IsEmpty()) {
    for (const Block& block : recordBlocks_) sink(std::string_view(block.bytes.get(), block.used));
    return;
  }
  EncodeRenamed(sink);
}

void EncodedProcedureList::EncodeRenamed(const std::function<void(std::string_view)>& sink) const {
  // A renamed record goes out as its new name field and the rest of its
  // bytes; records that keep their names go out as runs of adjacent bytes.
  std::string_view run;
  const auto flushRun = [&run, &sink] {
    if (!run.empty()) sink(run);
    run = {};
  };
  std::string field;
  std::size_t change = 0;
  for (std::size_t position = 0; position < records_.size(); ++position) {
    const std::string_view bytes = records_[position];
    if (change < renamed_.Count() && renamed_.Position(change) == position) {
      flushRun();
      const std::string_view name = renamed_.Name(change++);
      field.resize(2 + name.size());
      WriteNameField(field.data(), name);
      sink(field);
      sink(bytes.substr(2 + storedNames_[position].size()));
    } else if (!run.empty() && run.data() + run.size() == bytes.data()) {
      run = std::string_view(run.data(), run.size() + bytes.size());
    } else {
      flushRun();
      run = bytes;
    }
  }
  flushRun();
}

int SaveEncodedProcedureList(const Environment& env, std::string_view fileName,
                             const EncodedProcedureList& list) {
  const std::string violation = list.LimitViolation();
  if (!violation.empty()) {
    ShowError(env.dialogs, "Fehler!", SaveErrorText(fileName) + "\r\r" + violation);
    return 0;
  }
  const ContentPieces pieces = [&list](const std::function<void(std::string_view)>& sink) {
    list.Encode(sink);
  };
  if (!WriteFileSafely(env.files, ResolvePath(env.programDir, fileName), pieces)) {
    std::string text = SaveErrorText(fileName);
    if (const std::string reason = ReasonParagraph(env.files.LastFailure()); !reason.empty()) {
      text += "\r\r" + reason;
    }
    ShowError(env.dialogs, "Fehler!", text);
    return 0;
  }
  return 1;
}

}  // namespace quill
