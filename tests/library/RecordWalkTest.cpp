#include "library/RecordWalk.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "library/ProcedureListFile.h"

namespace quill {
namespace {

// Where each field the walk found lies in the bytes, and how long it is.
struct Placed {
  std::ptrdiff_t name, nameSize, parameters, parametersSize, code, codeSize, description,
      descriptionSize;
  bool operator==(const Placed&) const = default;
};

struct Walk {
  bool ok = false;
  std::vector<Placed> records;
  bool operator==(const Walk&) const = default;
};

Walk Placements(std::string_view bytes, bool ok, const WalkedRecords& walked) {
  Walk walk{ok, {}};
  const auto at = [bytes](std::string_view field) { return field.data() - bytes.data(); };
  const auto size = [](std::string_view field) {
    return static_cast<std::ptrdiff_t>(field.size());
  };
  walked.ForEach(0, walked.Count(), [&](std::size_t, const RecordFields& f) {
    walk.records.push_back({at(f.name), size(f.name), at(f.parameters), size(f.parameters),
                            at(f.code), size(f.code), at(f.description), size(f.description)});
  });
  return walk;
}

Walk Plainly(std::string_view bytes, std::size_t count) {
  WalkedRecords walked;
  const bool ok = WalkRecordsPlainly(bytes, 12, count, walked);
  return Placements(bytes, ok, walked);
}

Walk InParts(std::string_view bytes, std::size_t count, std::size_t parts) {
  WalkedRecords walked;
  const bool ok = WalkRecords(bytes, 12, count, parts, walked);
  return Placements(bytes, ok, walked);
}

ProcedureRecord Record(const std::string& name, std::string code, std::string description) {
  ProcedureRecord record;
  record.Name = name;
  record.Parameters = "(a.i)";
  record.SetCode(std::move(code));
  record.Description = std::move(description);
  return record;
}

// Records of many sizes, some of whose codes and descriptions hold what looks
// like a marker, and a record or a whole list as the writer lays it out: a
// part that guesses where a record starts finds those first.
std::string TrickyList(std::size_t records) {
  ProcedureList inner;
  for (int i = 0; i < 5; ++i) inner.AddAfterCurrent() = Record("Fake" + std::to_string(i), "x", "");
  const std::string fakeList = EncodeProcedureList(inner);
  ProcedureList list;
  for (std::size_t i = 0; i < records; ++i) {
    std::string code = "Procedure P" + std::to_string(i) + "()\r" + std::string(i % 7 * 13, 'c');
    std::string description;
    if (i % 3 == 0) description = "\xff" + fakeList.substr(12);
    if (i % 5 == 1) code += "\xff\xff" + fakeList.substr(12, 40);
    if (i % 11 == 4) description.clear();
    list.AddAfterCurrent() = Record(i % 13 == 6 ? "" : "P" + std::to_string(i), code, description);
  }
  return EncodeProcedureList(list);
}

TEST(RecordWalkTest, TheWalkInPartsFindsWhatThePlainWalkFinds) {
  const std::string list = TrickyList(60);
  const Walk plain = Plainly(list, 60);
  ASSERT_EQ(plain.ok, true);
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t count;
  };
  // A length in the middle record made longer than the bytes left.
  std::string broken = list;
  broken[static_cast<std::size_t>(plain.records[30].code) - 1] = '\x7f';
  // Bytes before the markers of two records: the writer leaves none, another
  // writer may.
  std::string extra = list;
  for (const std::size_t record : {41u, 17u}) {
    const auto& placed = plain.records[record];
    extra.insert(static_cast<std::size_t>(placed.description + placed.descriptionSize), "zz\x01");
  }
  const std::vector<Row> rows = {
      {"every record", list, 60},
      {"fewer than the file holds", list, 25},
      {"the first alone", list, 1},
      {"none", list, 0},
      {"more than the file holds", list, 61},
      {"a broken record in the middle", broken, 60},
      {"bytes before some markers", extra, 60},
      {"cut inside the last record", list.substr(0, list.size() - 5), 60},
  };
  for (const Row& row : rows) {
    const Walk reference = Plainly(row.bytes, row.count);
    for (const std::size_t parts : {2u, 3u, 5u, 8u}) {
      EXPECT_EQ(InParts(row.bytes, row.count, parts), reference)
          << row.name << ", " << parts << " parts";
    }
  }
  EXPECT_EQ(Plainly(extra, 60).ok, true);
  EXPECT_EQ(Plainly(broken, 60).ok, false);
}

}  // namespace
}  // namespace quill
