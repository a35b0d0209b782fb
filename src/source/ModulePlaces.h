#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"
#include "source/SourceLines.h"

namespace quill {

// A "Module M ... EndModule" block of a source, as the PureBasic reading
// reads it (outside strings, comments and macros); lines count from 1.
struct ModuleBlock {
  std::string name;
  std::size_t moduleLine = 0;
  // The EndModule line; one past the last line when the module is not closed.
  std::size_t endLine = 0;
};

std::vector<ModuleBlock> FindModuleBlocks(const LineList& lines);

// Where a procedure named `name` goes when the place chosen for it is before
// line `before` (1-based; one past the last line appends), in the PureBasic
// reading:
//   - "M::Name" into a source with "Module M": there when that place lies
//     inside M, otherwise before M's EndModule;
//   - "M::Name" into a source without it: at the place chosen, and
//     `missingModule` names M, so that the person is told;
//   - a name without a module never goes inside a module: a place inside one
//     moves before that module's "Module" line.
struct ModulePlace {
  std::size_t before = 0;
  std::string missingModule;
};
ModulePlace PlaceForModules(const LineList& lines, std::string_view name, std::size_t before);

// The German note for a procedure of module `module` put into a source that
// has no such module.
std::string MissingModuleText(std::string_view name, std::string_view module);

}  // namespace quill
