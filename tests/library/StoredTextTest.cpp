#include "library/StoredText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library/ProcedureListFile.h"
#include "library/ProcedureRecord.h"

namespace quill {
namespace {

TEST(StoredTextTest, AViewSharesTheBytesUntilItIsEdited) {
  auto bytes = std::make_shared<const std::string>("Procedure A()\rEndProcedure tail");
  StoredText view(bytes, std::string_view(*bytes).substr(0, 26));
  StoredText copy = view;
  ASSERT_TRUE(copy.IsView());
  EXPECT_EQ(copy.View().data(), bytes->data());

  copy.Edit() += "\r; more";
  EXPECT_FALSE(copy.IsView());
  EXPECT_EQ(copy.View(), "Procedure A()\rEndProcedure\r; more");
  EXPECT_EQ(view.View(), "Procedure A()\rEndProcedure");
  EXPECT_EQ(*bytes, "Procedure A()\rEndProcedure tail");
}

TEST(StoredTextTest, ParsedCodeViewsIntoTheSharedFileBytesAndOutlivesTheirOwner) {
  // "ProcFileV1", one record: name "A", parameters "", code, description "".
  std::string file = "ProcFileV1";
  file += std::string("\x01\x00", 2);
  file += std::string("\x01\x00", 2) + "A";
  file += std::string("\x00\x00", 2);
  const std::string code = "Procedure A()\rEndProcedure";
  file += std::string(1, static_cast<char>(code.size())) + std::string(3, '\0') + code;
  file += std::string(4, '\0') + "\xff";
  auto bytes = std::make_shared<const std::string>(file);

  std::vector<ProcedureRecord> records;
  ASSERT_EQ(ParseProcedureList(bytes, records), ProcedureFileError::None);
  ASSERT_EQ(records.size(), 1u);
  const char* inFile = bytes->data() + bytes->find("Procedure");
  EXPECT_EQ(records[0].Code().data(), inFile);
  EXPECT_EQ(records[0].LineCount, 2);

  bytes.reset();
  EXPECT_EQ(records[0].Code(), code);

  std::vector<ProcedureRecord> copied;
  ASSERT_EQ(ParseProcedureList(std::string_view(file), copied), ProcedureFileError::None);
  EXPECT_FALSE(copied[0].StoredCode().IsView());
  EXPECT_EQ(copied[0], records[0]);
}

}  // namespace
}  // namespace quill
