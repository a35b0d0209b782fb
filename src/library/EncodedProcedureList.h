#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/NameChanges.h"
#include "library/ProcedureListFile.h"
#include "library/ProcedureRecord.h"
#include "platform/Environment.h"

namespace quill {

// A procedure list held as the bytes of its file, for a list that is only
// added to at its end and then saved (the command-line import of many
// procedures): a record costs its bytes in a few large blocks instead of a
// record with four texts of its own, and saving hands those blocks to the
// file as they are. Only the names stay changeable, so that they can be made
// unique the way the program makes a library's names unique.
//
// Once the list cannot be saved any more (more records than the format holds,
// or a record beyond a limit), later records are only counted: the save will
// refuse the list, and keeping them would cost memory for nothing.
class EncodedProcedureList {
 public:
  EncodedProcedureList() = default;
  EncodedProcedureList(const EncodedProcedureList&) = delete;
  EncodedProcedureList& operator=(const EncodedProcedureList&) = delete;

  void Add(const ProcedureRecord& record);
  std::size_t Count() const { return count_; }

  // Renames as ResolveDuplicateNames renames a list of the same records.
  void ResolveDuplicateNames();

  // What ProcedureListLimitViolation says about a list of the same records;
  // "" when the list can be saved.
  std::string LimitViolation() const;

  // The file's bytes, in file order (only for a list that can be saved).
  void Encode(const std::function<void(std::string_view)>& sink) const;

 private:
  // Every record's name as it stands now, in list order.
  std::vector<std::string_view> CurrentNames() const;
  void EncodeRenamed(const std::function<void(std::string_view)>& sink) const;

  // Bytes are written one after another into blocks that grow to a fixed
  // size (a larger record gets a block of its own); they never move.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t capacity = 0;
  };
  // Room for `size` more bytes after the last block's, in a new block when
  // it has not that much left.
  static char* RoomFor(std::vector<Block>& blocks, std::size_t size);

  std::vector<Block> recordBlocks_;
  std::vector<Block> nameBlocks_;
  // The bytes of each stored record, in list order, and the name it was
  // stored with (a copy in nameBlocks_).
  std::vector<std::string_view> records_;
  std::vector<std::string_view> storedNames_;
  // Stored records whose names the pass changed, by position, in list order.
  NameChanges renamed_;
  std::size_t count_ = 0;
  // The first record beyond a limit: the limit, and its name, which the pass
  // may still change and the message shows.
  RecordLimit exceeded_ = RecordLimit::None;
  std::string exceedingName_;
};

// SaveProcedureList for such a list: the same checks, messages and safe write.
// 1 on success; 0 after the message, with the old file kept.
int SaveEncodedProcedureList(const Environment& env, std::string_view fileName,
                             const EncodedProcedureList& list);

}  // namespace quill
