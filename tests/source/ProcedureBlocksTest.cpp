/*
 * Checks that placing and removing procedure blocks keeps the source lines and the records' block
 * positions in agreement. Sequence scans a random source, applies random steps to the lists and to
 * a plain model of lines with owners, and compares the two after every step. An id kept in each
 * source record ties it to its lines in the model and to its expected text. A table of fixed
 * corners compares whole results with written ones. A random sequence that fails reports its seed
 * and its steps, so that it can be run again.
 */
#include "source/ProcedureBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "source/ByteOrderMark.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "source/SourceLines.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using Lines = std::vector<std::string>;

constexpr int kNoOwner = -1;

// The source as the model expects it: every line with the record that owns
// it. The lists under test must agree with it after every step.
struct ModelLine {
  // Held without the byte order mark, which byteOrderMark_ tracks apart.
  std::string text;
  int owner = kNoOwner;
};

// Splits at each carriage return and keeps empty pieces: "a\r\rb" gives "a", "" and "b", and an
// empty text gives one empty line. This undoes the joining in LibraryRecord.
Lines CodePieces(std::string_view code) {
  Lines pieces(1);
  for (const char c : code) {
    if (c == '\r') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

template <typename T>
std::vector<T> Items(const CursorList<T>& list) {
  return {list.begin(), list.end()};
}

// The lines' texts, as strings to compare with the expected ones.
std::vector<std::string> Items(const LineList& lines) {
  return {lines.begin(), lines.end()};
}

// Puts the separator between lines and not after the last, so {""} becomes an empty code with a
// LineCount of 1. The start line and the block fields keep their defaults, since a library record
// lies in no source.
ProcedureRecord LibraryRecord(const std::string& name, const Lines& lines) {
  ProcedureRecord record;
  record.Name = name;
  record.Parameters = "(keine)";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) record.EditCode() += '\r';
    record.EditCode() += lines[i];
  }
  record.LineCount = static_cast<std::int32_t>(lines.size());
  return record;
}

// One random sequence of ">>", "<<" and removals on a random source, checked
// against the model after every step.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : random_(seed) {}

  // The empty text when every step kept the rules; otherwise what broke.
  std::string Run() {
    MakeSource();
    MakeLibrary();
    if (std::string broken = Check(); !broken.empty()) return "after the scan: " + broken;
    const int steps = Pick(1, 14);
    for (int step = 0; step < steps; ++step) {
      const std::string what = RandomStep();
      // Logged before the checks, so the step that broke a rule is the last one in the log.
      // stepFailure_ comes ahead of Check because a step may give up before it has updated the
      // model, and Check would then report only a symptom.
      log_ << "  " << what << "\n";
      if (!stepFailure_.empty()) return what + ": " + stepFailure_;
      if (std::string broken = Check(); !broken.empty()) return what + ": " + broken;
    }
    return {};
  }

  std::string Log() const { return log_.str(); }

 private:
  // Both bounds are included. Every choice draws from random_ in program order, so an added or
  // moved call gives old seeds another meaning. The mapping of uniform_int_distribution may also
  // differ between standard libraries.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  // The number from next_ is shared with the library's names, so no two generated names are alike.
  void AddProcedure(Lines& lines) {
    const int k = next_++;
    const std::string openings[] = {
        "Procedure P" + std::to_string(k) + "()", "Procedure.l Q" + std::to_string(k) + "(a, b)",
        "  Procedure I" + std::to_string(k) + "(x)", "ProcedureDLL D" + std::to_string(k) + "()"};
    lines.push_back(openings[Pick(0, 3)]);
    for (int i = Pick(0, 3); i > 0; --i) {
      const char* bodies[] = {"  x = 1", "", "  ProcedureReturn 1", "; Kommentar"};
      lines.emplace_back(bodies[Pick(0, 3)]);
    }
    // Closed, closed with spaces, "closed" with a comment (which does not
    // close), or not closed at all.
    const char* closings[] = {"EndProcedure", "  EndProcedure  ", "EndProcedure ; Ende", nullptr};
    if (const char* closing = closings[Pick(0, 3)]) lines.emplace_back(closing);
  }

  void MakeSource() {
    Lines lines;
    for (int chunks = Pick(0, 6); chunks > 0; --chunks) {
      // On average half of the chunks are procedures, a sixth a single loose line and a third a
      // settings block, which can therefore stand in the middle of the source as well as at its
      // end.
      switch (Pick(0, 5)) {
        case 0:
        case 1:
        case 2:
          AddProcedure(lines);
          break;
        case 3:
          lines.emplace_back(Chance(50) ? "Global x" : "");
          break;
        default:
          // The editor's settings block, with or without procedures after it.
          lines.emplace_back("; IDE Options = PureBasic 6.00");
          lines.emplace_back("; ExecutableFormat=Console");
          lines.emplace_back("; CursorPosition=3");
          break;
      }
    }
    if (lines.empty()) lines.emplace_back();
    // The model copies the lines before the mark goes in front of the first one; Check takes the
    // mark off again before it compares.
    for (const auto& line : lines) model_.push_back({line, kNoOwner});
    byteOrderMark_ = Chance(30);
    if (byteOrderMark_) lines.front().insert(0, kByteOrderMark);
    sourceLines_.Assign(lines);
    ScanProcedures(sourceLines_, records_, kScanIntoSource, dialogs_);
    for (ProcedureRecord& record : records_) {
      const int id = NewId(record);
      for (std::int32_t i = 0; i < record.BlockLineCount; ++i) {
        model_.at(static_cast<std::size_t>(record.BlockFirstLine - 1 + i)).owner = id;
      }
      expected_[static_cast<std::size_t>(id)] = CodePieces(record.Code());
    }
  }

  // Adds at least one record, and library_ only grows afterwards, so CopyToSource can pick from it
  // without an emptiness check. Besides plain procedures there are an empty text, one that ends in
  // an empty line and one with a marker line inside.
  void MakeLibrary() {
    for (int n = Pick(1, 3); n > 0; --n) {
      const std::string name = "L" + std::to_string(next_++);
      switch (Pick(0, 4)) {
        case 0:
          library_.push_back(LibraryRecord(name, {""}));
          break;
        case 1:
          library_.push_back(
              LibraryRecord(name, {"Procedure " + name + "()", "", "EndProcedure", ""}));
          break;
        case 2:
          library_.push_back(LibraryRecord(
              name, {"Procedure " + name + "()", "; ExecutableFormat=Console", "EndProcedure"}));
          break;
        default:
          library_.push_back(
              LibraryRecord(name, {"Procedure " + name + "()", "  y = 2", "EndProcedure"}));
          break;
      }
    }
  }

  // The id is the record's index in expected_ and is stored in its Description, because positions
  // in the list shift with placements and removals. Entries of removed records stay, so an id is
  // not used twice: after ids 0 to 2 the next is 3, even if 1 was deleted.
  int NewId(ProcedureRecord& record) {
    const int id = static_cast<int>(expected_.size());
    record.Description = std::to_string(id);
    expected_.emplace_back();
    return id;
  }

  static int IdOf(const ProcedureRecord& record) { return std::stoi(record.Description); }

  std::string RandomStep() {
    // Two chances in ten each for a copy to the library, a removal that leaves the text and one
    // that takes it; the other four go to placing a block.
    switch (Pick(0, 9)) {
      case 0:
      case 1:
        return CopyToLibrary();
      case 2:
      case 3:
        return Remove(/*withText=*/false);
      case 4:
      case 5:
        return Remove(/*withText=*/true);
      default:
        return CopyToSource();
    }
  }

  std::string CopyToLibrary() {
    if (records_.IsEmpty()) return "<< with nothing to copy";
    const auto& record =
        records_.At(static_cast<std::size_t>(Pick(0, static_cast<int>(records_.Count()) - 1)));
    library_.push_back(LibraryRecord(record.Name, CodePieces(record.Code())));
    return "<< " + record.Name;
  }

  std::string Remove(bool withText) {
    if (records_.IsEmpty()) return "removal with nothing to remove";
    const auto index = static_cast<std::size_t>(Pick(0, static_cast<int>(records_.Count()) - 1));
    const int id = IdOf(records_.At(index));
    const std::string name = records_.At(index).Name;
    if (withText) {
      // The text goes first, while the record still holds the block's position; the record itself
      // is deleted below. In the model the same step drops all lines with this id.
      RemoveProcedureLines(sourceLines_, records_, index);
      std::erase_if(model_, [id](const ModelLine& line) { return line.owner == id; });
      // With no line left there is nothing for the mark to stand in front of.
      if (model_.empty()) byteOrderMark_ = false;
    } else {
      for (ModelLine& line : model_) {
        if (line.owner == id) line.owner = kNoOwner;
      }
    }
    records_.MakeCurrent(static_cast<std::ptrdiff_t>(index));
    records_.DeleteCurrent();
    return std::string(withText ? "remove with text " : "remove ") + name;
  }

  std::string CopyToSource() {
    const ProcedureRecord& copy =
        library_.at(static_cast<std::size_t>(Pick(0, static_cast<int>(library_.size()) - 1)));
    const int row = Pick(-1, static_cast<int>(records_.Count()));
    std::ostringstream what;
    what << ">> " << copy.Name << " at row " << row;

    const Lines linesBefore = Items(sourceLines_);
    const ProcedureList recordsBefore = records_;
    const std::vector<ProcedureRecord> recordItemsBefore = Items(records_);
    // Taken before the placement, which changes the count: the first line behind the written part,
    // counted from 1. A count of 2 gives 3.
    const std::int32_t unwritten = static_cast<std::int32_t>(WrittenLineCount(sourceLines_)) + 1;
    const BlockPlacement placement = PlaceProcedureBlock(sourceLines_, records_, row, copy);
    // A refusal must leave lines and records as they were, and its reason must hold for the state
    // before the call. The model is untouched on this way out.
    if (placement.outcome != BlockPlacement::Outcome::Placed) {
      what << " refused";
      if (Items(sourceLines_) != linesBefore || Items(records_) != recordItemsBefore) {
        stepFailure_ = "a refused placement changed the lists";
      }
      if (placement.outcome == BlockPlacement::Outcome::HoldsSettingsMarker &&
          copy.Code().find(kSettingsMarker) == std::string::npos) {
        stepFailure_ = "refused a text without the marker";
      }
      if (placement.outcome == BlockPlacement::Outcome::InsideProcedure &&
          !AnyBlockSpansLine(recordsBefore, unwritten)) {
        stepFailure_ = "refused although no record runs into the settings";
      }
      return what.str();
    }

    ProcedureRecord& added = records_.At(placement.index);
    const int id = NewId(added);
    Lines block = CodePieces(copy.Code());
    // A placed block is the record's code with an empty line before and after it, so a text of
    // three lines takes five.
    block.insert(block.begin(), "");
    block.emplace_back();
    expected_[static_cast<std::size_t>(id)] = block;
    const auto at = static_cast<std::size_t>(added.BlockFirstLine - 1);
    // Checked first, because inserting past the end of a vector is undefined.
    if (at > model_.size()) {
      stepFailure_ = "the block starts past the end";
      return what.str();
    }
    for (std::size_t i = 0; i < block.size(); ++i) {
      model_.insert(model_.begin() + static_cast<std::ptrdiff_t>(at + i), {block[i], id});
    }
    // The block is written, and where the user asked for it when that place is.
    if (added.BlockFirstLine + added.BlockLineCount - 1 >
        static_cast<std::int32_t>(WrittenLineCount(sourceLines_))) {
      stepFailure_ = "the block lies in the settings block";
    }
    const std::size_t target = static_cast<std::size_t>(std::max(row, 0));
    if (target < recordsBefore.Count()) {
      const ProcedureRecord& before = recordsBefore.At(target);
      if (before.BlockFirstLine <= unwritten && added.BlockFirstLine != before.BlockFirstLine) {
        stepFailure_ = "the block is not directly before the selected procedure";
      }
    }
    return what.str();
  }

  static bool AnyBlockSpansLine(const ProcedureList& records, std::int32_t line) {
    for (const ProcedureRecord& record : records) {
      if (record.BlockLineCount > 0 && record.BlockFirstLine < line &&
          line < record.BlockFirstLine + record.BlockLineCount) {
        return true;
      }
    }
    return false;
  }

  // The lists against the model: the text line for line, each block where its
  // owner's lines are and holding its record's lines, the blocks in list order
  // and apart.
  std::string Check() const {
    if (sourceLines_.Count() != model_.size()) {
      return "SourceLines has " + std::to_string(sourceLines_.Count()) + " lines, the model " +
             std::to_string(model_.size());
    }
    for (std::size_t i = 0; i < model_.size(); ++i) {
      std::string_view line = sourceLines_.At(i);
      if (i == 0 && byteOrderMark_) {
        if (!line.starts_with(kByteOrderMark)) return "the byte order mark left the first line";
        line = WithoutByteOrderMark(line);
      }
      if (line != model_[i].text) {
        return "line " + std::to_string(i + 1) + " is \"" + std::string(line) + "\", expected \"" +
               model_[i].text + "\"";
      }
    }
    std::int32_t previousEnd = 1;
    std::size_t owned = 0;
    for (const ProcedureRecord& record : records_) {
      const int id = IdOf(record);
      const Lines& expected = expected_[static_cast<std::size_t>(id)];
      const std::string where = "record " + record.Name;
      if (record.BlockLineCount != static_cast<std::int32_t>(expected.size())) {
        return where + " has a block of " + std::to_string(record.BlockLineCount) + " lines";
      }
      if (record.BlockFirstLine < previousEnd)
        return where + "'s block overlaps or is out of order";
      previousEnd = record.BlockFirstLine + record.BlockLineCount;
      if (previousEnd - 1 > static_cast<std::int32_t>(model_.size())) {
        return where + "'s block runs past the end";
      }
      for (std::int32_t i = 0; i < record.BlockLineCount; ++i) {
        const ModelLine& line = model_[static_cast<std::size_t>(record.BlockFirstLine - 1 + i)];
        if (line.owner != id) return where + "'s block holds a line it does not own";
        if (line.text != expected[static_cast<std::size_t>(i)]) {
          return where + "'s block holds another text";
        }
      }
      owned += static_cast<std::size_t>(record.BlockLineCount);
    }
    // The loop above proves that every line in a block belongs to its record. Only equal totals
    // prove the reverse, that no owned line lies outside the blocks.
    std::size_t modelOwned = 0;
    for (const ModelLine& line : model_) modelOwned += line.owner != kNoOwner ? 1 : 0;
    if (owned != modelOwned) return "a record's lines are outside its block";
    return {};
  }

  std::mt19937 random_;
  test::RecordingDialogs dialogs_;
  LineList sourceLines_;
  ProcedureList records_;
  std::vector<ProcedureRecord> library_;
  std::vector<ModelLine> model_;
  std::vector<Lines> expected_;
  bool byteOrderMark_ = false;
  int next_ = 0;
  // Set by CopyToSource when a result breaks a rule that Check does not test; Run ends at the
  // first one.
  std::string stepFailure_;
  std::ostringstream log_;
};

// ---- The corners, each as a fixture ----------------------------------------

struct Action {
  enum Kind { Place, RemoveWithText } kind;
  int row;  // Place: the selected source row; RemoveWithText: the record's index
};

struct Corner {
  const char* name;
  Lines source;
  std::vector<Action> actions;
  Lines expectedSource;
  std::vector<std::string> expectedNames;
  std::vector<std::int32_t> expectedStartLines;
  BlockPlacement::Outcome lastOutcome = BlockPlacement::Outcome::Placed;
  // The library record's text; kGamma when empty.
  Lines copyText = {};
};

const Lines kGamma = {"Procedure Gamma()", "EndProcedure"};
const Lines kSettings = {"; IDE Options = PureBasic 6.00", "; ExecutableFormat=Console",
                         "; CursorPosition=3"};

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Lines kGammaBlock = {"", "Procedure Gamma()", "EndProcedure", ""};

TEST(ProcedureBlocksTest, EveryCornerKeepsTheBlocksWhole) {
  const Corner corners[] = {
      {"a closing line with a comment lets the last procedure run through the settings: "
       "nothing goes behind it",
       Concat({{"Procedure A()", "EndProcedure ; Ende"}, kSettings}),
       {{Action::Place, 1}},
       Concat({{"Procedure A()", "EndProcedure ; Ende"}, kSettings}),
       {"A"},
       {1},
       BlockPlacement::Outcome::InsideProcedure},
      {"and removing that procedure with its text takes exactly its own lines",
       Concat({{"x = 1", "Procedure A()", "EndProcedure ; Ende"}, kSettings}),
       {{Action::Place, 1}, {Action::RemoveWithText, 0}},
       {"x = 1"},
       {},
       {},
       BlockPlacement::Outcome::InsideProcedure},
      // A marker with code after it opens no settings block (the editor
      // writes its block at the end): the end is the end of the file, and the
      // code after the marker is kept as any other.
      {"a procedure after a marker: the end row places at the end",
       Concat({{"Procedure A()", "EndProcedure"}, kSettings, {"Procedure B()", "EndProcedure"}}),
       {{Action::Place, 2}},
       Concat({{"Procedure A()", "EndProcedure"},
               kSettings,
               {"Procedure B()", "EndProcedure"},
               kGammaBlock}),
       {"A", "B", "Gamma"},
       {1, 6, 8},
       BlockPlacement::Outcome::Placed},
      {"and removing the procedure after the marker leaves the new block whole",
       Concat({{"Procedure A()", "EndProcedure"}, kSettings, {"Procedure B()", "EndProcedure"}}),
       {{Action::Place, 2}, {Action::RemoveWithText, 1}},
       Concat({{"Procedure A()", "EndProcedure"}, kSettings, kGammaBlock}),
       {"A", "Gamma"},
       {1, 6},
       BlockPlacement::Outcome::Placed},
      {"before a procedure after the marker means right before it",
       Concat({kSettings, {"Procedure B()", "EndProcedure"}}),
       {{Action::Place, 0}},
       Concat({kSettings, kGammaBlock, {"Procedure B()", "EndProcedure"}}),
       {"Gamma", "B"},
       {4, 8},
       BlockPlacement::Outcome::Placed},
      {"a source without procedures takes the block at line 0, then one behind it",
       {"; Kopf"},
       {{Action::Place, -1}, {Action::Place, 1}, {Action::RemoveWithText, 0}},
       Concat({kGammaBlock, {"; Kopf"}}),
       {"Gamma"},
       {0},
       BlockPlacement::Outcome::Placed},
      {"a text with a marker line followed by its code is placed like any other",
       {"Procedure A()", "EndProcedure"},
       {{Action::Place, 1}},
       {"Procedure A()", "EndProcedure", "", "Procedure Gamma()", "; ExecutableFormat=x",
        "EndProcedure", ""},
       {"A", "Gamma"},
       {1, 3},
       BlockPlacement::Outcome::Placed,
       {"Procedure Gamma()", "; ExecutableFormat=x", "EndProcedure"}},
      {"a text that ends in a settings block is not placed: the block would be cut",
       {"Procedure A()", "EndProcedure"},
       {{Action::Place, 1}},
       {"Procedure A()", "EndProcedure"},
       {"A"},
       {1},
       BlockPlacement::Outcome::HoldsSettingsMarker,
       {"Procedure Gamma()", "EndProcedure", "; ExecutableFormat=x", "; EnableXP"}},
  };
  for (const Corner& corner : corners) {
    test::RecordingDialogs dialogs;
    LineList lines;
    lines.Assign(corner.source);
    ProcedureList records;
    ScanProcedures(lines, records, kScanIntoSource, dialogs);
    const ProcedureRecord copy =
        LibraryRecord("Gamma", corner.copyText.empty() ? kGamma : corner.copyText);
    BlockPlacement::Outcome outcome = BlockPlacement::Outcome::Placed;
    for (const Action& action : corner.actions) {
      if (action.kind == Action::Place) {
        // Only the latest placement's outcome is kept for the comparison below; a removal after it
        // leaves the value alone.
        outcome = PlaceProcedureBlock(lines, records, action.row, copy).outcome;
        continue;
      }
      RemoveProcedureLines(lines, records, static_cast<std::size_t>(action.row));
      records.MakeCurrent(action.row);
      records.DeleteCurrent();
    }
    EXPECT_EQ(outcome, corner.lastOutcome) << corner.name;
    EXPECT_EQ(Items(lines), corner.expectedSource) << corner.name;
    std::vector<std::string> names;
    std::vector<std::int32_t> starts;
    for (const ProcedureRecord& record : records) {
      names.push_back(record.Name);
      starts.push_back(record.StartLine);
    }
    EXPECT_EQ(names, corner.expectedNames) << corner.name;
    EXPECT_EQ(starts, corner.expectedStartLines) << corner.name;
  }
}

// There is one record, so row 1 is the end row. "EndProcedure ; Ende" does not close Open, which
// therefore runs through the settings lines and blocks the place; the refusal must give its name.
TEST(ProcedureBlocksTest, TheRefusalNamesTheProcedureThatRunsIntoTheSettings) {
  test::RecordingDialogs dialogs;
  LineList lines;
  lines.Assign(Concat({{"Procedure Open()", "EndProcedure ; Ende"}, kSettings}));
  ProcedureList records;
  ScanProcedures(lines, records, kScanIntoSource, dialogs);
  const BlockPlacement placement =
      PlaceProcedureBlock(lines, records, 1, LibraryRecord("G", kGamma));
  EXPECT_EQ(placement.outcome, BlockPlacement::Outcome::InsideProcedure);
  EXPECT_EQ(placement.blockingName, "Open");
}

// QUILLSTASH_SEED repeats a run that failed; otherwise each run tries new ones.
std::uint32_t BaseSeed() {
  if (const char* given = std::getenv("QUILLSTASH_SEED")) {
    return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
  }
  return std::random_device{}();
}

TEST(ProcedureBlocksModelTest, RandomSequencesKeepEveryBlockWholeAndApart) {
  const std::uint32_t base = BaseSeed();
  constexpr std::uint32_t kSequences = 10000;
  for (std::uint32_t i = 0; i < kSequences; ++i) {
    // Seeds follow one another from the base, wrapping past the largest 32-bit value to 0. A
    // failing seed given as the base is therefore tried first, as i = 0. The test returns at the
    // first failure, so it reports one sequence.
    const std::uint32_t seed = base + i;
    Sequence sequence(seed);
    const std::string broken = sequence.Run();
    if (!broken.empty()) {
      ADD_FAILURE() << "sequence with seed " << seed << " (QUILLSTASH_SEED=" << seed
                    << " repeats it first): " << broken << "\nsteps:\n"
                    << sequence.Log();
      return;
    }
  }
}

}  // namespace
}  // namespace quill
