#pragma once

#include <string_view>

namespace quill {

// A file's bytes mapped read-only into memory, for a reader that only reads
// them: no copy into fresh memory, whose first touch of every page costs more
// than the reading itself. The mapping lives as long as this object.
class MappedBytes {
 public:
  MappedBytes() = default;
  virtual ~MappedBytes() = default;
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;

  virtual std::string_view Bytes() const = 0;
  // Whether another writer cut the file shorter under the mapping: a touch of
  // a page beyond its new end then reads zeros instead of ending the program,
  // and what was read from the mapping is no true copy of any one state of
  // the file.
  virtual bool WasCut() const = 0;
};

}  // namespace quill
