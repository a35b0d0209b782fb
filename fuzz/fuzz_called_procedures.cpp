// Reads arbitrary bytes as the code of procedures and follows their calls.
// The input holds records separated by a NUL byte; each record's first line
// (up to a LF) is its Name, the rest its Code. Records before the first byte
// 1 form the list the procedures come from, the rest the target. CalledNames
// gives what the plain reading beside the token list gives, and every name it
// gives stands in the code and is a name; FindNeededProcedures names each
// record of the list at most once, never the one asked about, never one the
// target defines, and its two orders hold the same records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "source/NeededProcedures.h"

namespace quill::fuzz {
namespace {

bool IsNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == ':';
}

ProcedureList RecordsOf(std::string_view part) {
  ProcedureList list;
  while (!part.empty()) {
    const auto end = std::min(part.find('\0'), part.size());
    const std::string_view piece = part.substr(0, end);
    const auto nameEnd = std::min(piece.find('\n'), piece.size());
    ProcedureRecord record;
    record.Name = std::string(piece.substr(0, nameEnd));
    if (nameEnd < piece.size()) record.SetCode(std::string(piece.substr(nameEnd + 1)));
    list.AddAfterCurrent(std::move(record));
    part.remove_prefix(std::min(end + 1, part.size()));
  }
  return list;
}

void CheckCalledNames(std::string_view code) {
  const std::vector<std::string_view> names = CalledNames(code);
  FUZZ_CHECK(names == CalledNamesByTokens(code));
  for (const std::string_view name : names) {
    FUZZ_CHECK(!name.empty() && name.data() >= code.data() &&
               name.data() + name.size() <= code.data() + code.size());
    FUZZ_CHECK(std::all_of(name.begin(), name.end(), IsNameByte));
  }
}

void CheckNeeded(const ProcedureList& from, const ProcedureList& target) {
  std::vector<std::string> targetNames;
  for (const ProcedureRecord& record : target) targetNames.push_back(DefinedProcedureName(record));
  for (std::size_t index = 0; index < from.Count() && index < 8; ++index) {
    const NeededProcedures needed = FindNeededProcedures(from, index, target);
    std::vector<std::size_t> inOrder = needed.inOrder;
    std::vector<std::size_t> asFound = needed.asFound;
    std::sort(inOrder.begin(), inOrder.end());
    std::sort(asFound.begin(), asFound.end());
    FUZZ_CHECK(inOrder == asFound);
    FUZZ_CHECK(std::adjacent_find(inOrder.begin(), inOrder.end()) == inOrder.end());
    for (const std::size_t record : inOrder) {
      FUZZ_CHECK(record < from.Count() && record != index);
      const std::string name = DefinedProcedureName(from.At(record));
      FUZZ_CHECK(std::find(targetNames.begin(), targetNames.end(), name) == targetNames.end());
    }
  }
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  using namespace quill::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckCalledNames(input);
  const auto cut = std::min(input.find('\x01'), input.size());
  const ProcedureList from = RecordsOf(input.substr(0, cut));
  const ProcedureList target = RecordsOf(input.substr(std::min(cut + 1, input.size())));
  for (const ProcedureRecord& record : from) CheckCalledNames(record.Code());
  CheckNeeded(from, target);
  return 0;
}
