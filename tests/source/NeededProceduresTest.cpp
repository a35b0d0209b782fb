/*
 * Checks how the calls in a procedure's code are found, and how the procedures it needs from its
 * own list, but the target list lacks, are gathered from them. Rec and ListOf build the lists from
 * short code. Call finding exists in two readings, one in a single pass and one by tokens, which
 * are held against each other on fixed pieces and drawn text. The walk over the calls returns
 * positions in the source list in two orders, which NamesAt turns into names. Two long chains test
 * its depth and its way through a large list.
 */
#include "source/NeededProcedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {
namespace {

// A record as a list holds it: its Name, and its Code with lines joined by CR
// ("|" in the tables stands for the CR).
ProcedureRecord Rec(std::string name, std::string_view lines) {
  ProcedureRecord record;
  record.Name = std::move(name);
  for (const char c : lines) record.EditCode() += c == '|' ? '\r' : c;
  // Lines are joined, not ended, by CR, so there is one more line than there are CRs: Procedure
  // A()|EndProcedure counts 2, and empty code counts 1.
  record.LineCount =
      static_cast<std::int32_t>(std::count(record.Code().begin(), record.Code().end(), '\r')) + 1;
  return record;
}

ProcedureList ListOf(const std::vector<ProcedureRecord>& records) {
  ProcedureList list;
  list.Assign(records);
  return list;
}

// The positions in at belong to list, so it has to be the one the walk was given as its source.
std::vector<std::string> NamesAt(const ProcedureList& list, const std::vector<std::size_t>& at) {
  std::vector<std::string> names;
  for (const std::size_t i : at) names.push_back(list.At(i).Name);
  return names;
}

TEST(CalledNamesTest, WhatCountsAsACall) {
  struct Row {
    const char* name;
    std::string code;
    std::vector<std::string_view> expected;
  };
  // In the strings row the backslash escapes a quote inside the ~ string, so the bracket after C
  // is still text; the first ; hides D up to the CR, E on the next line counts, and the second ;
  // hides F. In the last row the name behind @ counts as well, so a procedure whose address is
  // taken is found like one that is called.
  const std::vector<Row> rows = {
      {"calls with and without spaces before the bracket",
       "Procedure A()|  x = B() + C (1)|  D\t(2)|EndProcedure",
       {"B", "C", "D"}},
      {"each name once, in the order first met", "B() : C() : B()", {"B", "C"}},
      {"inside strings and comments nothing is called",
       "s$ = \"B()\" + ~\"C(\\\")\" ; D()|E() ; F()",
       {"E"}},
      {"keywords are no calls", "If Not (a) And (b) : While (x) : Wend : EndIf", {}},
      {"a module's procedure", "x = Stack::Push(1) + Other (2)", {"Stack::Push", "Other"}},
      {"the opening line declares, its parameters' defaults call",
       "Procedure.s{2} Name(a.i = Fallback(), Array arr.i(1), List l.s())",
       {"Fallback"}},
      {"a type set apart from the name", "Procedure .i Spaced (x)", {}},
      {"declared arrays, lists, maps, macros and prototypes",
       "Dim a(5) : Global NewList l() : Protected NewMap m.i() : ReDim a(9)|"
       "Macro Twice(x) : Helper(x) : EndMacro|Prototype.i Proto(x)|Protected y = Call(1)",
       {"Helper", "Call"}},
      {"a field, a method, a typed name and a string array are no calls",
       "*p\\Method(1) : obj\\Inner\\Get() : b.i(1) = 2 : t$(1) = \"\" : @Address()",
       {"Address"}},
  };
  for (const Row& row : rows) {
    // The results are views, so the record has to outlive the comparison; as a temporary of the
    // same full expression it does.
    EXPECT_EQ(CalledNames(Rec("", row.code).Code()), row.expected) << row.name;
    EXPECT_EQ(CalledNamesByTokens(Rec("", row.code).Code()), row.expected) << row.name;
  }
}

// The one-pass reading gives what the reading beside the token list gives:
// on pieces where the two could part, on code put together from such pieces,
// and on bytes drawn from the characters PureBasic gives a meaning to.
TEST(CalledNamesTest, TheOnePassReadingMatchesTheTokenReading) {
  // Many pieces end in an open bracket, so that what stands before it decides whether there is a
  // call. Put together they make new tokens: ~ before a quoted piece turns it into an escape
  // string, and # before y( gives a constant's name.
  const std::vector<std::string> pieces = {
      "A(",
      "A (",
      "A\t(",
      "a$(",
      "A$ (",
      "M::B(",
      "M::If(",
      "M:: B(",
      "M::B$(",
      "If::B(",
      "Map::B(",
      "x::y::z(",
      "_u(",
      "B1(",
      "1B(",
      "1e5(",
      "1e(",
      "2.5e+3C(",
      ".5D(",
      "$FFE(",
      "$G(",
      "%101F(",
      "x %101F(",
      "If %1e5(",
      "#K(",
      "#K$(",
      "*P(",
      "x *P(",
      "If *P(",
      "(a)*P(",
      "a.i(",
      "a.Type(",
      "a .i(",
      "Procedure.i N(",
      "Procedure .i N(",
      "ProcedureDLL N(",
      "Declare N(",
      "Dim a(",
      "Global NewList l(",
      "Protected *p.T, q(",
      "Protected a, q(",
      "Static x.i = F(",
      "Macro M(",
      "Prototype P(",
      "Structure S",
      "\\m(",
      "o\\m(",
      "\"s(\"",
      "'c'",
      "~\"e\\\"(\" F(",
      "~x(",
      "; C(",
      "s = \"(\" ; D(",
      "\"unclosed G(",
      "\r",
      "\n",
      "\r\n",
      " : ",
      ":",
      " ",
      "\t",
      "(",
      ")",
      "]",
      ",",
      "=",
      "+",
      ".",
      "$",
      "%",
      "*",
      "#",
      "~",
      "@",
      "If",
      "And",
      "EndIf",
      "Not",
      "ForEach",
      "XOr",
      "IF",
      "eNdIf",
      "Procedurereturn",
      "DEFINE x(",
      "Array a(",
      "List l(",
      "y(",
      "VeryLongNameThatIsNoKeywordAtAllReally(",
      "StructureUnion",
      "EndProcedure",
  };
  const auto agree = [](const std::string& code) {
    EXPECT_EQ(CalledNames(code), CalledNamesByTokens(code)) << code;
  };
  for (const std::string& piece : pieces) {
    agree(piece);
    // Every ordered pair, a piece followed by itself included, so both sides of each seam are
    // tried.
    for (const std::string& second : pieces) agree(piece + second);
  }
  // A fixed seed makes each run draw the same texts, so a failure can be repeated.
  std::uint32_t seed = 12345;
  const auto draw = [&seed](std::size_t bound) {
    // Unsigned arithmetic wraps at 32 bits. The low eight bits are dropped before the remainder is
    // taken, because the low bits of such a generator repeat after short cycles. The result lies
    // below bound, which must not be 0.
    seed = seed * 1664525U + 1013904223U;
    return static_cast<std::size_t>(seed >> 8) % bound;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string code;
    const std::size_t count = 1 + draw(12);
    for (std::size_t i = 0; i < count; ++i) code += pieces[draw(pieces.size())];
    agree(code);
  }
  const std::string_view bytes = "aZ_9:;\"'~\\$%#*.()[] \t\r\neE+-01fF";
  for (int round = 0; round < 5000; ++round) {
    std::string code;
    // Lengths run from 0 to 23, so empty code can be drawn too.
    const std::size_t length = draw(24);
    for (std::size_t i = 0; i < length; ++i) code += bytes[draw(bytes.size())];
    agree(code);
  }
}

TEST(CalledNamesTest, ManyNamesEachOnceInTheOrderFirstMet) {
  std::string code;
  std::vector<std::string> expected;
  for (int i = 0; i < 100; ++i) expected.push_back("Call" + std::to_string(i));
  // The second round repeats all 100 names, so 200 calls have to give 100 names, still in the
  // first round's order.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : expected) code += name + "() : ";
  }
  const std::vector<std::string_view> names = CalledNames(code);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), expected);
}

TEST(DefinedProcedureNameTest, TheNameTheCodeDefines) {
  struct Row {
    const char* name;
    ProcedureRecord record;
    std::string expected;
  };
  // The code decides the plain name, so B_1 with Procedure B gives B. The module stands only in
  // the record's Name, so M::Push_2 takes M:: from there and Push from the code. With no opening
  // line the Name itself is used.
  const std::vector<Row> rows = {
      {"plain", Rec("A", "Procedure A()|EndProcedure"), "A"},
      {"made unique in a list", Rec("B_1", "Procedure.i B(x)|EndProcedure"), "B"},
      {"typed with spaces, a C procedure", Rec("x", "  ProcedureCDLL.s  Far (x)"), "Far"},
      {"a module record made unique", Rec("M::Push_2", "Procedure Push(v)|EndProcedure"),
       "M::Push"},
      {"no opening line: the Name without spaces", Rec(" Odd ", "x = 1"), "Odd"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DefinedProcedureName(row.record), row.expected) << row.name;
  }
}

// index picks the record in from whose needs are asked for, and neither result contains that
// record. asFound lists a procedure when the walk meets it, inOrder after what it calls, as far as
// a cycle allows.
struct NeededRow {
  const char* name;
  std::vector<ProcedureRecord> from;
  std::vector<ProcedureRecord> target;
  std::size_t index;
  std::vector<std::string> inOrder;
  std::vector<std::string> asFound;
};

TEST(FindNeededProceduresTest, Table) {
  const ProcedureRecord builtIns =
      Rec("A", "Procedure A()|OpenWindow(0, 0, 0, 9, 9, \"\")|EndProcedure");
  // In the transitive row A calls B and C, and B calls D. The walk goes down through B to D before
  // it turns to C, so asFound is B, D, C; inOrder adds each one when its calls are done, giving D,
  // B, C. In the cycle row B's call back to A adds nothing, and C's call to B finds it already
  // met. The order of records matters where two define the same name: B_1 stands before B, so it
  // is taken.
  const std::vector<NeededRow> rows = {
      {"a direct call",
       {Rec("A", "Procedure A()|B()|EndProcedure"), Rec("B", "Procedure B()|EndProcedure")},
       {},
       0,
       {"B"},
       {"B"}},
      {"transitive calls: callees before their callers",
       {Rec("A", "Procedure A()|B() : C()|EndProcedure"),
        Rec("B", "Procedure B()|D()|EndProcedure"), Rec("C", "Procedure C()|EndProcedure"),
        Rec("D", "Procedure D()|EndProcedure")},
       {},
       0,
       {"D", "B", "C"},
       {"B", "D", "C"}},
      {"built-in functions are left alone", {builtIns}, {}, 0, {}, {}},
      {"nothing missing: the target defines the callee (in another case), so not what it calls",
       {Rec("A", "Procedure A()|B()|EndProcedure"), Rec("B", "Procedure B()|C()|EndProcedure"),
        Rec("C", "Procedure C()|EndProcedure")},
       {Rec("b", "Procedure b()|EndProcedure")},
       0,
       {},
       {}},
      {"a cycle ends at the procedure itself",
       {Rec("A", "Procedure A()|B()|EndProcedure"),
        Rec("B", "Procedure B()|A() : C()|EndProcedure"),
        Rec("C", "Procedure C()|B()|EndProcedure")},
       {},
       0,
       {"C", "B"},
       {"B", "C"}},
      {"a self-call",
       {Rec("A", "Procedure A(n)|ProcedureReturn A(n - 1)|EndProcedure")},
       {},
       0,
       {},
       {}},
      {"calls in any letter case",
       {Rec("A", "Procedure A()|helper()|EndProcedure"),
        Rec("Helper", "Procedure Helper()|EndProcedure")},
       {},
       0,
       {"Helper"},
       {"Helper"}},
      {"the exact spelling before another case",
       {Rec("A", "Procedure A()|Helper()|EndProcedure"),
        Rec("helper", "Procedure helper()|EndProcedure"),
        Rec("Helper", "Procedure Helper()|EndProcedure")},
       {},
       0,
       {"Helper"},
       {"Helper"}},
      {"a name made unique is found by the name its code defines; of two, the first",
       {Rec("A", "Procedure A()|B()|EndProcedure"),
        Rec("B_1", "Procedure B()|; first|EndProcedure"), Rec("B", "Procedure B()|EndProcedure"),
        Rec("B_2", "Procedure B_2()|EndProcedure")},
       {},
       0,
       {"B_1"},
       {"B_1"}},
      {"calls inside strings, comments and macros",
       {Rec("A", "Procedure A()|s$ = \"B()\" ; C()|Macro M(x) : D(x) : EndMacro|EndProcedure"),
        Rec("B", "Procedure B()|EndProcedure"), Rec("C", "Procedure C()|EndProcedure"),
        Rec("D", "Procedure D()|EndProcedure")},
       {},
       0,
       {"D"},
       {"D"}},
      {"an unqualified call inside a module: the module's procedure first, else the plain one",
       {Rec("M::A", "Procedure A()|Helper() : Plain()|EndProcedure"),
        Rec("Helper", "Procedure Helper()|EndProcedure"),
        Rec("M::Helper", "Procedure Helper()|EndProcedure"),
        Rec("Plain", "Procedure Plain()|EndProcedure")},
       {},
       0,
       {"M::Helper", "Plain"},
       {"M::Helper", "Plain"}},
      {"a qualified call from outside, and the module's own calls",
       {Rec("A", "Procedure A()|Stack::Push(1)|EndProcedure"),
        Rec("Stack::Push", "Procedure Push(v)|Grow()|EndProcedure"),
        Rec("Stack::Grow", "Procedure Grow()|EndProcedure"),
        Rec("Grow", "Procedure Grow()|EndProcedure")},
       {},
       0,
       {"Stack::Grow", "Stack::Push"},
       {"Stack::Push", "Stack::Grow"}},
      {"a module procedure the target defines is not missing",
       {Rec("A", "Procedure A()|Stack::Push(1)|EndProcedure"),
        Rec("Stack::Push", "Procedure Push(v)|EndProcedure")},
       {Rec("Stack::Push", "Procedure Push(v)|EndProcedure")},
       0,
       {},
       {}},
      {"a plain call does not reach a module's procedure",
       {Rec("A", "Procedure A()|Push(1)|EndProcedure"),
        Rec("Stack::Push", "Procedure Push(v)|EndProcedure")},
       {},
       0,
       {},
       {}},
  };
  for (const NeededRow& row : rows) {
    const ProcedureList from = ListOf(row.from);
    const NeededProcedures needed = FindNeededProcedures(from, row.index, ListOf(row.target));
    EXPECT_EQ(NamesAt(from, needed.inOrder), row.inOrder) << row.name;
    EXPECT_EQ(NamesAt(from, needed.asFound), row.asFound) << row.name;
  }
}

TEST(FindNeededProceduresTest, AChainAsLongAsTheListDoesNotExhaustTheStack) {
  // P0 calls P1 and so on to P32766, which calls nothing; a walk that recursed would be nested
  // once for each record.
  constexpr std::size_t kLength = 32767;
  std::vector<ProcedureRecord> records;
  for (std::size_t i = 0; i < kLength; ++i) {
    const std::string name = "P" + std::to_string(i);
    const std::string next = i + 1 < kLength ? "P" + std::to_string(i + 1) + "()" : "";
    records.push_back(Rec(name, "Procedure " + name + "()|" + next + "|EndProcedure"));
  }
  const ProcedureList from = ListOf(records);
  const NeededProcedures needed = FindNeededProcedures(from, 0, ProcedureList());
  // The start P0 is not among its own needs, hence one less. A wrong size has to stop the test
  // here, since front and back of an empty vector are undefined.
  ASSERT_EQ(needed.inOrder.size(), kLength - 1);
  EXPECT_EQ(from.At(needed.inOrder.front()).Name, "P32766");
  EXPECT_EQ(from.At(needed.inOrder.back()).Name, "P1");
}

// A list large enough to be indexed, and past a few hundred needed records
// read, in parts side by side, gives what one walk would: a chain that runs
// from plain records into a module (where "P3001()" means "M::P3001", not the
// plain "P3001" at the list's end) and stops at the procedure the target
// defines, whatever that one calls.
TEST(FindNeededProceduresTest, ALongChainThroughALargeListIntoAModule) {
  constexpr std::size_t kLength = 6000;
  std::vector<ProcedureRecord> records;
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < kLength; ++i) {
    const std::string own = "P" + std::to_string(i);
    const std::string next = "P" + std::to_string(i + 1);
    const bool inModule = i >= 3000;
    // Only the step from P2999 into the module is qualified; from P3000 on, a plain name must be
    // looked up in M first.
    const std::string call = i == 2999 ? "M::" + next : next;
    records.push_back(Rec(inModule ? "M::" + own : own,
                          "Procedure " + own + "()|  x = Len(s) + " + call + "()|EndProcedure"));
    // P0 is the start and the target has M::P5000, so the needed records are 1 to 4999. The
    // chain's last call, to a P6000 that has no record, is not reached.
    if (i > 0 && i < 5000) expected.push_back(records.back().Name);
  }
  records.push_back(Rec("P3001", "Procedure P3001()|EndProcedure"));
  const ProcedureList from = ListOf(records);
  const ProcedureList target = ListOf({Rec("M::P5000", "Procedure P5000()|EndProcedure")});
  const NeededProcedures needed = FindNeededProcedures(from, 0, target);
  EXPECT_EQ(NamesAt(from, needed.asFound), expected);
  // Each needed record is reached by a single chain, so callees first is the exact reverse of the
  // order met.
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(NamesAt(from, needed.inOrder), expected);
}

}  // namespace
}  // namespace quill
