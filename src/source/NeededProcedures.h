#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"

namespace quill {

// The names a procedure's code calls, each once, in the order first met: every
// name followed by "(" (spaces and tabs allowed between), "M::Name(" as one
// name, outside strings and comments. Left out: PureBasic's keywords, the
// names that a declaring keyword introduces (the procedure's own opening
// line, "Macro Name(", "Dim a(", "NewList l(", a parameter "Array a()"), a
// structure field or method ("\Name(") and a name with a type ("a.i(").
std::vector<std::string_view> CalledNames(std::string_view code);

// CalledNames read beside the tokenizer's token list: the plain version, the
// reference that the fast one (source/CalledNamesScan.h) is tested against.
std::vector<std::string_view> CalledNamesByTokens(std::string_view code);

// The name PureBasic knows a record's procedure by: the module part of its
// Name ("M::" of "M::A_1"), then the name its opening line gives ("A"), which
// may differ from a Name made unique in a list. The Name itself, without
// surrounding spaces and tabs, when the code holds no opening line.
std::string DefinedProcedureName(const ProcedureRecord& record);

// What a procedure needs that a target lacks: the procedures of the list it
// comes from that its code calls, and those they call in turn, which the
// target does not define. A call is looked up among the names the records'
// code defines (DefinedProcedureName): exactly first, then as PureBasic
// compares names (IsSamePureBasicName); of several records that define one
// name, the first. Inside a module record "M::A", an unqualified call "Helper("
// means "M::Helper" when the list holds it, otherwise a record "Helper". A
// name the list does not define (a built-in function) is left alone, and so
// is a callee the target defines, with whatever it calls. The procedure
// itself is never among them, however the calls run in a circle.
struct NeededProcedures {
  // Indices into the list, callees before their callers: inserting them in
  // this order gives every procedure what it calls above it, except where
  // procedures call each other.
  std::vector<std::size_t> inOrder;
  // The same indices in the order the walk first met them, for telling the
  // person ("A ruft auch B, C auf").
  std::vector<std::size_t> asFound;

  bool IsEmpty() const { return inOrder.empty(); }
};

NeededProcedures FindNeededProcedures(const ProcedureList& from, std::size_t index,
                                      const ProcedureList& target);

// The Names of the records at `indices` of `list` as a person is shown them
// (ShownName), joined by ", ": at most `most` of them, then " und N weitere"
// for the rest ("B, C und 3 weitere").
std::string NeededNamesText(const ProcedureList& list, const std::vector<std::size_t>& indices,
                            std::size_t most);

}  // namespace quill
