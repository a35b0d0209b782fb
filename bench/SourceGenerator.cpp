/*
 * Builds seeded PureBasic text, procedure records and name lists for measurements. The text
 * helpers draw from a Random passed by reference, so each draw moves the state for whatever
 * follows: adding or reordering one changes the later output for the same seed. ProcedureLines
 * assembles one procedure from the statement, comment and block helpers; GenerateSource writes
 * such procedures through SourceWriter, while the record generators join their lines with CR.
 * SourceWriter keeps the byte and line counts in step, and GenerateSource tests its limits against
 * those counts.
 */
#include "SourceGenerator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quill::bench {
namespace {

constexpr std::array<std::string_view, 24> kVerbs{
    "Load", "Save", "Read",  "Write", "Draw", "Update", "Create", "Free",
    "Find", "Sort", "Parse", "Init",  "Open", "Close",  "Add",    "Remove",
    "Get",  "Set",  "Count", "Check", "Show", "Hide",   "Resize", "Encode"};
constexpr std::array<std::string_view, 24> kNouns{
    "Config", "Window", "Gadget", "List",  "Map",    "Image",  "Sprite", "File",
    "Buffer", "String", "Token",  "Entry", "Record", "Node",   "Item",   "Text",
    "Color",  "Font",   "Menu",   "Path",  "Layer",  "Socket", "Packet", "Cache"};
// Variable strips the star and the dollar sign, so its callers get a plain name that can take a
// suffix.
constexpr std::array<std::string_view, 12> kVariables{"result", "count", "index",  "x",
                                                      "y",      "width", "height", "*buffer",
                                                      "text$",  "value", "offset", "size"};
constexpr std::array<std::string_view, 6> kTypes{".i", ".l", ".s", ".f", ".d", ".q"};
constexpr std::array<std::string_view, 10> kCommentWords{
    "check", "the", "bounds", "before", "reading", "next", "value", "from", "buffer", "again"};

// The view points into a string literal, so it stays valid after the call.
template <std::size_t N>
std::string_view Pick(Random& random, const std::array<std::string_view, N>& words) {
  return words[random.Below(N)];
}

std::string Indent(int depth) {
  return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

std::string Variable(Random& random) {
  std::string name(Pick(random, kVariables));
  if (name.front() == '*') name.erase(0, 1);
  if (name.back() == '$') name.pop_back();
  return name;
}

// Gives zero to four typed parameters without parentheses. The position is appended because
// Variable can return the same word twice: two draws of count become count0.i and count1.s.
std::string Parameters(Random& random) {
  std::string text;
  const int count = random.Between(0, 4);
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += Variable(random);
    text += std::to_string(i);
    text += Pick(random, kTypes);
  }
  return text;
}

std::string Comment(Random& random) {
  std::string text = "; ";
  const int words = random.Between(2, 8);
  for (int i = 0; i < words; ++i) {
    if (i > 0) text += ' ';
    text += Pick(random, kCommentWords);
  }
  return text;
}

std::string SimpleStatement(Random& random) {
  switch (random.Below(7)) {
    case 0:
      return Variable(random) + " = " + Variable(random) + " + " +
             std::to_string(random.Below(100));
    case 1:
      return "Debug \"" + std::string(Pick(random, kVerbs)) + " \" + Str(" + Variable(random) + ")";
    case 2:
      return Variable(random) + " = " + std::string(Pick(random, kVerbs)) +
             std::string(Pick(random, kNouns)) + "(" + Variable(random) + ", " + Variable(random) +
             ")";
    case 3:
      return "Protected " + Variable(random) + std::string(Pick(random, kTypes)) + ", " +
             Variable(random) + std::string(Pick(random, kTypes));
    case 4:
      return "AddElement(" + std::string(Pick(random, kNouns)) + "s())";
    case 5:
      return "PokeL(*buffer + " + Variable(random) + " * 4, " + Variable(random) + ")";
    default:
      return Variable(random) + " + 1";
  }
}

struct Block {
  std::string_view opening;
  std::string_view closing;
};
constexpr std::array<Block, 4> kBlocks{Block{"If ", "EndIf"}, Block{"For ", "Next"},
                                       Block{"While ", "Wend"}, Block{"Select ", "EndSelect"}};

// The comparisons include the trailing space stored in kBlocks. A kind without a branch of its own
// gets the last return, keyword plus variable, as Select does.
std::string BlockOpening(Random& random, const Block& block) {
  std::string line(block.opening);
  const std::string variable = Variable(random);
  if (block.opening == "If ") return line + variable + " > " + std::to_string(random.Below(50));
  if (block.opening == "For ") return line + "i = 0 To " + variable + " - 1";
  if (block.opening == "While ")
    return line + "NextElement(" + std::string(Pick(random, kNouns)) + "s())";
  return line + variable;
}

// The lines of one procedure, opening and closing line included, as a block
// structure that closes every block it opens.
std::vector<std::string> ProcedureLines(Random& random, const std::string& name, int lineCount) {
  std::vector<std::string> lines;
  const std::string_view keyword = random.OneIn(4) ? "Procedure.i " : "Procedure ";
  lines.push_back(std::string(keyword) + name + "(" + Parameters(random) + ")");

  // Holds pointers into kBlocks, which has static storage, with the innermost block last.
  std::vector<const Block*> open;
  // The opening and closing lines take two of lineCount. From 3 up the result has exactly
  // lineCount lines, which the line limit in GenerateSource relies on; a smaller count still gives
  // three.
  const int bodyLines = std::max(lineCount - 2, 1);
  for (int written = 0; written < bodyLines; ++written) {
    const int left = bodyLines - written;
    const int depth = static_cast<int>(open.size()) + 1;
    // Forces a closing once the lines left just suffice for the open blocks: with two blocks open
    // and two lines left, both become closings, so nothing is open at EndProcedure. With no block
    // open, left is at least 1 and this branch is not taken, so open.back() has an element.
    if (left <= static_cast<int>(open.size())) {
      lines.push_back(Indent(depth - 1) + std::string(open.back()->closing));
      open.pop_back();
      continue;
    }
    const auto choice = random.Below(10);
    // A new block needs room for its opening, one line inside and all closings. With nothing open,
    // left must be at least 3. Nesting stops at four.
    if (choice == 0 && left > static_cast<int>(open.size()) + 2 && open.size() < 4) {
      const Block& block = kBlocks[random.Below(kBlocks.size())];
      lines.push_back(Indent(depth) + BlockOpening(random, block));
      open.push_back(&block);
    } else if (choice == 1 && !open.empty()) {
      lines.push_back(Indent(depth - 1) + std::string(open.back()->closing));
      open.pop_back();
    } else if (choice == 2) {
      lines.push_back(Indent(depth) + Comment(random));
    } else if (choice == 3) {
      lines.emplace_back();
    } else if (left == 1 && open.empty()) {
      // Choices 0 and 1 also get here when their conditions fail. A comment or blank line drawn
      // for the last place wins, so a procedure may end without a return.
      lines.push_back(Indent(depth) + "ProcedureReturn " + Variable(random));
    } else {
      lines.push_back(Indent(depth) + SimpleStatement(random));
    }
  }
  lines.emplace_back("EndProcedure");
  return lines;
}

// The words hold no digits, so the serial is the whole trailing number and two different serials
// cannot give the same name, whatever words are drawn.
std::string UniqueName(Random& random, std::size_t serial) {
  std::string name(Pick(random, kVerbs));
  name += Pick(random, kNouns);
  if (random.OneIn(3)) name += Pick(random, kNouns);
  name += std::to_string(serial);
  return name;
}

class SourceWriter {
 public:
  SourceWriter(GeneratedSource& out, LineEnd lineEnd)
      : out_(out), lineEnd_(lineEnd == LineEnd::CrLf ? "\r\n" : "\n") {}
  // Text is appended to the output only here, so lines equals the number of line ends in bytes,
  // the last line's included.
  void Line(std::string_view text) {
    out_.bytes += text;
    out_.bytes += lineEnd_;
    ++out_.lines;
  }

 private:
  GeneratedSource& out_;
  std::string_view lineEnd_;
};

std::vector<std::string> HeaderLines(Random& random) {
  std::vector<std::string> lines{"; Generated PureBasic source for measurements",
                                 "; Procedures, blocks, comments and blank lines",
                                 "",
                                 "EnableExplicit",
                                 "",
                                 "Enumeration"};
  for (int i = 0; i < 6; ++i)
    lines.push_back("  #" + std::string(Pick(random, kNouns)) + "_" + std::to_string(i));
  // Entrys is the noun Entry plus the s that SimpleStatement and BlockOpening append to a noun to
  // name a list. With these ten lines the header is 22 lines long.
  lines.insert(lines.end(),
               {"EndEnumeration", "", "Structure Entry", "  name.s", "  value.i", "  *next.Entry",
                "EndStructure", "", "Global NewList Entrys.Entry()", ""});
  return lines;
}

constexpr std::array<std::string_view, 4> kSettingsBlock{
    "; IDE Options = PureBasic 6.04 LTS (Windows - x64)", "; ExecutableFormat=Console",
    "; CursorPosition=1", "; EnableXP"};

// Tested between procedures, so the output passes targetBytes by the rest of the last procedure
// and the settings block. The line limit is not tested here because it depends on the length drawn
// for the next procedure.
bool ReachedLimit(const SourceShape& shape, const GeneratedSource& out) {
  if (shape.targetBytes != 0 && out.bytes.size() >= shape.targetBytes) return true;
  if (shape.procedureCount != 0 && out.procedures >= shape.procedureCount) return true;
  return false;
}

}  // namespace

// The state only steps by a constant and the mixed value never feeds back into it, so any seed
// will do, 0 included. Unsigned overflow wraps by definition.
std::uint64_t Random::Next() {
  // splitmix64: tiny, fast and good enough to vary text.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::size_t Random::Below(std::size_t bound) {
  return static_cast<std::size_t>(Next() % bound);
}

// Between(0, 4) asks for Below(5), which gives 0 to 4. low must not exceed high: Between(5, 4)
// would ask for Below(0).
int Random::Between(int low, int high) {
  return low + static_cast<int>(Below(static_cast<std::size_t>(high - low + 1)));
}

GeneratedSource GenerateSource(const SourceShape& shape) {
  Random random(shape.seed);
  GeneratedSource out;
  if (shape.targetBytes != 0) out.bytes.reserve(shape.targetBytes + 4096);
  SourceWriter writer(out, shape.lineEnd);
  // The blank line and the settings lines at the end, five in all, are counted ahead so that the
  // line limit includes them.
  const std::size_t tailLines = kSettingsBlock.size() + 1;

  for (const std::string& line : HeaderLines(random)) writer.Line(line);
  std::vector<std::string> names;
  // Relies on being called once per procedure, with numbers rising from 0: the pool then grows by
  // one name a call until it is full, and the index is always within it. With three distinct
  // names, procedures 0 to 5 get names 0, 1, 2, 0, 1, 2.
  const auto nameOf = [&](std::size_t procedure) {
    if (shape.distinctNames == 0) return UniqueName(random, procedure);
    if (names.size() < shape.distinctNames) names.push_back(UniqueName(random, names.size()));
    return names[procedure % shape.distinctNames];
  };
  // At least one of the byte, procedure and line limits must be nonzero, as nothing else ends this
  // loop.
  while (!ReachedLimit(shape, out)) {
    const int length = random.Between(shape.minProcedureLines, shape.maxProcedureLines);
    const std::size_t gap = random.OneIn(3) ? 2 : 1;
    // With a limit of 100 and 60 lines written, a gap of 1 leaves room for a length of 34: 60 + 1
    // + 34 + 5 = 100. The first procedure that does not fit ends the loop, and comment lines fill
    // the rest.
    if (shape.lineCount != 0 &&
        out.lines + gap + static_cast<std::size_t>(length) + tailLines > shape.lineCount) {
      break;
    }
    for (const std::string& line : ProcedureLines(random, nameOf(out.procedures), length)) {
      writer.Line(line);
    }
    ++out.procedures;
    writer.Line("");
    if (gap == 2) writer.Line(random.OneIn(2) ? Comment(random) : "");
  }
  while (shape.lineCount != 0 && out.lines + tailLines < shape.lineCount)
    writer.Line(Comment(random));
  writer.Line("");
  for (const std::string_view line : kSettingsBlock) writer.Line(line);
  return out;
}

std::string GenerateProcedureCode(Random& random, const std::string& name,
                                  std::size_t targetBytes) {
  constexpr std::string_view kClosing = "\rEndProcedure";
  std::vector<std::string> lines = ProcedureLines(random, name, 80);
  std::string code = lines.front();
  code.reserve(targetBytes + 80);
  // Body lines of as many generated procedures as it takes to fill the size.
  for (std::size_t next = 1;; ++next) {
    // The last line of a batch is its EndProcedure, so the index stops before it; restarting at 1
    // skips the next batch's opening line.
    if (next + 1 >= lines.size()) {
      lines = ProcedureLines(random, name, 80);
      next = 1;
    }
    // The 1 is the CR. Counting kClosing beforehand keeps the finished text within targetBytes,
    // unless the opening and closing lines alone exceed it. The cut can fall inside a block, so
    // blocks need not be closed here.
    if (code.size() + 1 + lines[next].size() + kClosing.size() > targetBytes) break;
    code += '\r';
    code += lines[next];
  }
  code += kClosing;
  return code;
}

std::vector<ProcedureRecord> GenerateLibraryRecords(std::size_t count, std::uint64_t seed) {
  Random random(seed);
  const std::vector<std::string> names = GenerateNames(NameMix::AllDistinct, count, seed);
  std::vector<ProcedureRecord> records(count);
  for (std::size_t i = 0; i < count; ++i) {
    ProcedureRecord& record = records[i];
    record.Name = names[i];
    record.Parameters = Parameters(random);
    if (record.Parameters.empty()) record.Parameters = "(keine)";
    // Below(3073) gives 0 to 3072, so the target runs from 1024 to 4096 bytes.
    record.SetCode(GenerateProcedureCode(random, record.Name, 1024 + random.Below(3 * 1024 + 1)));
    record.LineCount =
        static_cast<std::int32_t>(std::count(record.Code().begin(), record.Code().end(), '\r') + 1);
    if (i % 2 == 0) {
      for (int line = random.Between(1, 4); line > 0; --line) {
        // Drops the semicolon and space that Comment puts in front.
        record.Description += Comment(random).substr(2);
        if (line > 1) record.Description += "\r\n";
      }
    }
  }
  return records;
}

std::vector<ProcedureRecord> GenerateSourceRecords(std::size_t count, std::uint64_t seed) {
  Random random(seed);
  std::vector<ProcedureRecord> records(count);
  std::int32_t line = 20;
  for (std::size_t i = 0; i < count; ++i) {
    ProcedureRecord& record = records[i];
    record.Name = UniqueName(random, i);
    record.Parameters = Parameters(random);
    if (record.Parameters.empty()) record.Parameters = "(keine)";
    const std::vector<std::string> lines =
        ProcedureLines(random, record.Name, random.Between(5, 80));
    for (const std::string& text : lines) {
      // The opening line is never empty, so this test puts a CR between lines only and keeps blank
      // ones: n lines hold n - 1 CRs.
      if (!record.Code().empty()) record.EditCode() += '\r';
      record.EditCode() += text;
    }
    record.StartLine = line;
    record.LineCount = static_cast<std::int32_t>(lines.size());
    record.BlockFirstLine = record.StartLine;
    record.BlockLineCount = record.LineCount;
    // Leaves one line free between procedures: ten lines from 20 fill 20 to 29, and the next
    // record starts at 31.
    line += record.LineCount + 1;
  }
  return records;
}

std::vector<std::string> GenerateNames(NameMix mix, std::size_t count, std::uint64_t seed) {
  Random random(seed);
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    switch (mix) {
      case NameMix::AllDistinct: {
        // 8 to 40 bytes: a verb and nouns, then the serial that keeps it unique.
        const auto length = static_cast<std::size_t>(random.Between(8, 40));
        std::string name(Pick(random, kVerbs));
        while (name.size() + 6 < length) name += Pick(random, kNouns);
        name += std::to_string(i);
        // The drawn length is a ceiling. Cutting from the front keeps the serial whole: at length
        // 8, Load12345 becomes oad12345, then Pad12345. The first byte is overwritten, so serials
        // of up to seven digits survive at the shortest length.
        if (name.size() > length) name.erase(0, name.size() - length);
        name.front() = 'P';
        names.push_back(std::move(name));
        break;
      }
      case NameMix::TenPercentDuplicates:
        // The first name has nothing to repeat, and Below(0) is not allowed. A repeated name may
        // itself be a repeat.
        if (i > 0 && random.OneIn(10)) {
          names.push_back(names[random.Below(i)]);
        } else {
          names.push_back(UniqueName(random, i));
        }
        break;
      case NameMix::AllEqual:
        names.emplace_back("Init");
        break;
      case NameMix::NumericTails:
        names.push_back(std::string(Pick(random, kNouns)) + "_" +
                        std::to_string(random.Below(2000)));
        break;
    }
  }
  return names;
}

}  // namespace quill::bench
