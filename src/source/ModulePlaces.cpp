/*
 * Finds the module blocks of a source and shifts a chosen insertion line to suit a procedure's
 * name. FindModuleBlocks walks the lines statement by statement; PlaceForModules tests the chosen
 * line against those blocks, and names the module when the source lacks it, which
 * MissingModuleText puts into words.
 */
#include "source/ModulePlaces.h"

#include "library/NameLookup.h"
#include "source/PureBasicStatements.h"

namespace quill {
namespace {

// Whether `line` (1-based) lies inside the block: after its Module line, up to
// and with its EndModule line, before which a procedure still stands inside.
bool IsInside(const ModuleBlock& block, std::size_t line) {
  return line > block.moduleLine && line <= block.endLine;
}

std::string_view WordAfter(std::string_view text, std::size_t at) {
  const std::size_t begin = SkipBlanks(text, at);
  std::size_t end = begin;
  while (end < text.size() && IsWordByte(text[end])) ++end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::vector<ModuleBlock> FindModuleBlocks(const LineList& lines) {
  std::vector<ModuleBlock> blocks;
  bool inMacro = false;
  bool open = false;
  for (std::size_t index = 0; index < lines.Count(); ++index) {
    const std::string_view line = lines.At(index);
    // A line can hold several statements, so one line may both open and close a block.
    for (std::size_t at = 0; at != std::string_view::npos;) {
      const Statement statement = NextStatement(line, at);
      at = statement.next;
      const std::string_view text = line.substr(statement.begin, statement.end - statement.begin);
      std::size_t length = 0;
      const BlockKeyword keyword = KeywordAt(text, length);
      // Inside a macro only EndMacro counts; a Module there opens no block.
      if (inMacro) {
        inMacro = keyword != BlockKeyword::EndMacro;
        continue;
      }
      if (keyword == BlockKeyword::Macro) inMacro = true;
      // A Module inside an open one is passed over, so blocks never overlap and the first
      // EndModule closes the open one.
      if (keyword == BlockKeyword::Module && !open) {
        // The end is provisional: without an EndModule, even a place past the last line counts as
        // inside.
        blocks.push_back({std::string(WordAfter(text, length)), index + 1, lines.Count() + 1});
        open = true;
      }
      if (keyword == BlockKeyword::EndModule && open) {
        blocks.back().endLine = index + 1;
        open = false;
      }
    }
  }
  return blocks;
}

ModulePlace PlaceForModules(const LineList& lines, std::string_view name, std::size_t before) {
  ModulePlace place{before, {}};
  const std::vector<ModuleBlock> blocks = FindModuleBlocks(lines);
  const auto separator = name.find("::");
  if (separator == std::string_view::npos) {
    for (const ModuleBlock& block : blocks) {
      if (IsInside(block, before)) place.before = block.moduleLine;
    }
    return place;
  }
  const std::string_view module = name.substr(0, separator);
  for (const ModuleBlock& block : blocks) {
    if (!IsSamePureBasicName(block.name, module)) continue;
    if (!IsInside(block, before)) place.before = block.endLine;
    return place;
  }
  place.missingModule = module;
  // Without its own module the procedure must not land in a foreign one, so it moves out as an
  // unqualified name does.
  for (const ModuleBlock& block : blocks) {
    if (IsInside(block, before)) place.before = block.moduleLine;
  }
  return place;
}

std::string MissingModuleText(std::string_view name, std::string_view module) {
  std::string text = "Die Prozedur \"";
  text += name;
  text += "\" stammt aus dem Modul \"";
  text += module;
  text += "\", das der Quellcode nicht hat; sie steht nun außerhalb jedes Moduls.";
  return text;
}

}  // namespace quill
