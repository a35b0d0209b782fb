// Makes the names of a list unique and compares the result with the pivot walk
// done literally, one record against every later one, with the counter kept as
// a decimal text so that no tail is too long for it. The input is the list's
// names, one per line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "app/Session.h"
#include "library/ListMask.h"
#include "library/NameConflicts.h"
#include "support/LiteralPivotWalk.h"

namespace quill::fuzz {
namespace {

// Enough records for groups, chains and renamed pivots, few enough for the
// quadratic reference to stay fast.
constexpr std::size_t kMaxRecords = 64;

std::vector<std::string> SplitNames(std::string_view input) {
  std::vector<std::string> names;
  while (names.size() < kMaxRecords) {
    const auto end = input.find('\n');
    names.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return names;
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  using namespace quill::fuzz;
  const std::vector<std::string> names =
      SplitNames(std::string_view(reinterpret_cast<const char*>(data), size));

  MessageLog dialogs;
  test::MemoryFileSystem files;
  Session session(dialogs, files);
  for (std::size_t i = 0; i < names.size(); ++i) {
    ProcedureRecord& record = session.LibraryProcedures.AddAfterCurrent();
    record.Name = names[i];
    record.Parameters = "p" + std::to_string(i);
    record.SetCode("Procedure " + names[i] + "()\rEndProcedure");
    record.LineCount = 2;
    record.StartLine = static_cast<std::int32_t>(i);
    record.Description = names[i];
  }
  // The source list holds the same names and must be left alone by mask 1.
  session.SourceProcedures = session.LibraryProcedures;
  const auto before = Records(session.LibraryProcedures);
  session.LibraryProcedures.ResetPosition();

  ResolveDuplicateNames(session.LibraryProcedures, session.SourceProcedures, kLibraryMask);

  ProcedureList literal;
  for (const std::string& name : names) literal.AddAfterCurrent().Name = name;
  test::ResolveDuplicateNamesLiterally(literal);
  std::vector<std::string> expected;
  for (const ProcedureRecord& record : literal) expected.push_back(record.Name);
  const auto after = Records(session.LibraryProcedures);
  FUZZ_CHECK(after.size() == before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    FUZZ_CHECK(after[i].Name == expected[i]);
    ProcedureRecord unchanged = after[i];
    unchanged.Name = before[i].Name;
    FUZZ_CHECK(unchanged == before[i]);
  }
  FUZZ_CHECK(session.LibraryProcedures.CurrentIndex() ==
             static_cast<std::ptrdiff_t>(after.size()) - 1);
  FUZZ_CHECK(Records(session.SourceProcedures) == before);
  FUZZ_CHECK(dialogs.messages.empty());

  // The list on its own gives the same names.
  ResolveDuplicateNames(session.SourceProcedures);
  for (std::size_t i = 0; i < after.size(); ++i) {
    FUZZ_CHECK(session.SourceProcedures.At(i).Name == expected[i]);
  }

  // And so do the names alone, as the changes the pass would make.
  const std::vector<std::string_view> views(names.begin(), names.end());
  std::vector<std::string> changed = names;
  const NameChanges changes = DuplicateNameChanges(views);
  for (std::size_t change = 0; change < changes.Count(); ++change) {
    const std::size_t index = changes.Position(change);
    FUZZ_CHECK(index < names.size());
    FUZZ_CHECK(change == 0 || index > changes.Position(change - 1));
    FUZZ_CHECK(changes.Name(change) != names[index]);
    changed[index] = changes.Name(change);
  }
  FUZZ_CHECK(changed == expected);
  return 0;
}
