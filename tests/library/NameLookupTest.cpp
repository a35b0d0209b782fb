// The one rule by which a name a person gives finds a record.

#include "library/NameLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

ProcedureList Named(const std::vector<std::string>& names) {
  ProcedureList list;
  for (const std::string& name : names) {
    ProcedureRecord record;
    record.Name = name;
    list.AddAfterCurrent(record);
  }
  return list;
}

TEST(NameLookupTest, ExactFirstThenAsPureBasicThenInsideOneModule) {
  struct Row {
    const char* what;
    std::vector<std::string> names;
    std::string word;
    NameMatch match;
    std::vector<std::size_t> indices;
  };
  const std::vector<Row> rows = {
      {"exact", {"Greet", "greet"}, "greet", NameMatch::Exact, {1}},
      {"exact twice stays ambiguous", {"Foo", "Bar", "Foo"}, "Foo", NameMatch::Exact, {0, 2}},
      // The strict reading keeps the spaces of "Procedure.i  Name (".
      {"spaces around the stored name", {"  Name "}, "Name", NameMatch::AsPureBasic, {0}},
      {"tab and spaces around the word", {"Name"}, "\tname  ", NameMatch::AsPureBasic, {0}},
      {"letters without case", {"FindArticle"}, "FINDARTICLE", NameMatch::AsPureBasic, {0}},
      {"two as PureBasic", {"Init", " init"}, "INIT", NameMatch::AsPureBasic, {0, 1}},
      {"only ASCII letters fold",
       {"\xC3\x9C"
        "ber"},
       "\xC3\xBC"
       "ber",
       NameMatch::None,
       {}},
      {"one module has it", {"Push", "Stack::Pop", "Stack::Push"}, "pop", NameMatch::InModule, {1}},
      {"a name without module comes first", {"Stack::Push", "Push"}, "Push", NameMatch::Exact, {1}},
      {"two modules have it", {"Stack::Push", "Queue::Push"}, "Push", NameMatch::InModule, {0, 1}},
      {"whole module name",
       {"Stack::Push", "Queue::Push"},
       "queue::push",
       NameMatch::AsPureBasic,
       {1}},
      {"a module name never finds another module",
       {"Stack::Push"},
       "Queue::Push",
       NameMatch::None,
       {}},
      {"the module part alone is no name", {"Stack::Push"}, "Stack", NameMatch::None, {}},
      {"a part of a name is no name", {"PushAll"}, "Push", NameMatch::None, {}},
      {"blank word finds no blank name by the loose rules", {" ", "\t"}, "  ", NameMatch::None, {}},
      {"blank word finds an equal name", {"", " "}, "", NameMatch::Exact, {0}},
  };
  for (const Row& row : rows) {
    const ProcedureList list = Named(row.names);
    const NameLookup lookup = LookUpName(list, row.word);
    EXPECT_EQ(lookup.match, row.match) << row.what;
    EXPECT_EQ(lookup.indices, row.indices) << row.what;
    for (std::size_t i = 0; i < row.names.size(); ++i) {
      EXPECT_EQ(list.At(i).Name, row.names[i]) << row.what;
    }
  }
}

TEST(NameLookupTest, AmbiguityListsNamesAndNumbers) {
  const ProcedureList list = Named({"Stack::Push", "Other", "Queue::Push"});
  EXPECT_EQ(MatchesText(list, LookUpName(list, "push")),
            "\"Stack::Push\" (Nummer 1), \"Queue::Push\" (Nummer 3)");
}

}  // namespace
}  // namespace quill
