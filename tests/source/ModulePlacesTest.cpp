// Where a procedure goes in a source with modules, by the PureBasic reading.

#include "source/ModulePlaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

// The order of these lines matters, as the rows below refer to them by number. Two entries are
// there to mislead: Module Fake is only a macro's text, and module queue is in lower case.
LineList Source() {
  LineList lines;
  for (const char* line : {
           "DeclareModule Stack",  // 1
           "  Declare Push(x)",    // 2
           "EndDeclareModule",     // 3
           "Module Stack",         // 4
           "  Procedure Push(x)",  // 5
           "  EndProcedure",       // 6
           "EndModule",            // 7
           "Macro M",              // 8
           "  Module Fake",        // 9: a macro's text
           "EndMacro",             // 10
           "module queue",         // 11
           "EndModule",            // 12
           "Debug 1",              // 13
       }) {
    lines.AddAfterCurrent(line);
  }
  return lines;
}

TEST(ModulePlacesTest, ModuleProceduresGoIntoTheirModuleAndOthersNever) {
  struct Row {
    const char* what;
    std::string name;
    std::size_t chosen;
    std::size_t before;
    std::string missingModule;
  };
  const std::vector<Row> rows = {
      {"inside its module stays", "Stack::Pop", 5, 5, ""},
      {"before its EndModule stays", "Stack::Pop", 7, 7, ""},
      {"outside goes before EndModule", "Stack::Pop", 13, 7, ""},
      {"module names in any case", "Queue::Put", 1, 12, ""},
      {"a module the source lacks", "Fake::Make", 13, 13, "Fake"},
      {"a module the source lacks, placed inside another", "Fake::Make", 6, 4, "Fake"},
      {"no module never inside one", "Helper", 6, 4, ""},
      {"no module at a Module line stays", "Helper", 4, 4, ""},
      {"no module between modules stays", "Helper", 8, 8, ""},
      {"no module before the last EndModule", "Helper", 12, 11, ""},
      {"at the end", "Helper", 14, 14, ""},
  };
  const LineList lines = Source();
  for (const Row& row : rows) {
    const ModulePlace place = PlaceForModules(lines, row.name, row.chosen);
    EXPECT_EQ(place.before, row.before) << row.what;
    EXPECT_EQ(place.missingModule, row.missingModule) << row.what;
  }
}

TEST(ModulePlacesTest, AnUnclosedModuleRunsToTheEnd) {
  LineList lines;
  for (const char* line : {"Module Open", "Procedure A()", "EndProcedure"}) {
    lines.AddAfterCurrent(line);
  }
  const std::vector<ModuleBlock> blocks = FindModuleBlocks(lines);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].name, "Open");
  // With no EndModule the block's end is one past the last line, 3 + 1 = 4, so a procedure for
  // this module goes to the very end.
  EXPECT_EQ(blocks[0].endLine, 4u);
  EXPECT_EQ(PlaceForModules(lines, "Open::B", 1).before, 4u);
}

}  // namespace
}  // namespace quill
