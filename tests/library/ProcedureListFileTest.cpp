#include "library/ProcedureListFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/Session.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using Names = std::vector<std::string>;

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return {bytes.begin(), bytes.end()};
}

// The library of one record Foo: 63 bytes.
const std::string kFooFile = std::string("ProcFileV1")          // magic
                             + Bytes({0x01, 0x00})              // N = 1
                             + Bytes({0x03, 0x00}) + "Foo"      // L1 = 3, Name
                             + Bytes({0x07, 0x00}) + "(keine)"  // L2 = 7, Parameters
                             + Bytes({0x1c, 0x00, 0x00, 0x00}) +
                             "Procedure Foo()\rEndProcedure"    // L3 = 28, Code
                             + Bytes({0x00, 0x00, 0x00, 0x00})  // L4 = 0, Description
                             + Bytes({0xff});                   // end-of-record marker

// A record holding only a Name, for files built by hand below.
std::string NameOnlyRecord(const std::string& name) {
  return Bytes({static_cast<unsigned char>(name.size()), 0x00}) + name  // L1, Name
         + Bytes({0x00, 0x00})                                          // L2 = 0
         + Bytes({0x00, 0x00, 0x00, 0x00})                              // L3 = 0
         + Bytes({0x00, 0x00, 0x00, 0x00})                              // L4 = 0
         + Bytes({0xff});                                               // marker
}

std::string FileHeader(unsigned char count) {
  return std::string("ProcFileV1") + Bytes({count, 0x00});
}

ProcedureRecord Record(std::string name, std::string code = "", std::string description = "") {
  ProcedureRecord record;
  record.Name = std::move(name);
  record.Parameters = "(keine)";
  record.SetCode(std::move(code));
  record.LineCount = CountCodeLines(record.Code());
  record.Description = std::move(description);
  return record;
}

ProcedureList ListOf(const Names& names) {
  ProcedureList list;
  for (const auto& name : names) list.AddAfterCurrent(Record(name));
  return list;
}

Names NamesOf(const ProcedureList& list) {
  Names names;
  for (const ProcedureRecord& record : list) names.push_back(record.Name);
  return names;
}

class ProcedureListFileTest : public ::testing::Test {
 protected:
  ProcedureListFileTest() { session.ProgramDir = dir.dir(); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    test::WriteFileBytes(dir.file(name), bytes);
  }
  std::string FileBytes(const std::string& name) const {
    return test::ReadFileBytes(dir.file(name));
  }
  void ExpectOneMessage(const std::string& title, const std::string& text) {
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, title);
    EXPECT_EQ(dialogs.messages[0].text, text);
    EXPECT_EQ(dialogs.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(dialogs.messages[0].icon, Icon::Error);
    dialogs.messages.clear();
  }

  test::TempDir dir;
  test::RecordingDialogs dialogs;
  Session session{dialogs};
};

TEST_F(ProcedureListFileTest, SavingWritesTheWorkedExampleByteForByte) {
  ASSERT_EQ(kFooFile.size(), 63u);
  session.LibraryProcedures.AddAfterCurrent(Record("Foo", "Procedure Foo()\rEndProcedure"));
  session.LibraryProcedures.ResetPosition();

  EXPECT_EQ(SaveProcedureList(session.LibraryProcedures, session.Env(), "Foo.proc"), 1);
  EXPECT_EQ(FileBytes("Foo.proc"), kFooFile);
  EXPECT_EQ(session.LibraryProcedures.CurrentPosition(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ProcedureListFileTest, LoadingTheWorkedExampleGivesItsRecord) {
  WriteFile("Foo.proc", kFooFile);
  session.LibraryProcedures = ListOf({"Old"});

  EXPECT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "Foo.proc", 1), 1);
  ASSERT_EQ(session.LibraryProcedures.Count(), 1u);
  const ProcedureRecord& foo = session.LibraryProcedures.At(0);
  EXPECT_EQ(foo.Name, "Foo");
  EXPECT_EQ(foo.Parameters, "(keine)");
  EXPECT_EQ(foo.Code(), "Procedure Foo()\rEndProcedure");
  EXPECT_EQ(foo.Description, "");
  EXPECT_EQ(foo.LineCount, 2);
  EXPECT_EQ(foo.StartLine, 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ProcedureListFileTest, AnEmptyLibraryIsTwelveBytesAndLoadsAsNothing) {
  EXPECT_EQ(SaveProcedureList(session.LibraryProcedures, session.Env(), "empty.proc"), 1);
  EXPECT_EQ(FileBytes("empty.proc"), std::string("ProcFileV1") + Bytes({0x00, 0x00}));

  session.LibraryProcedures = ListOf({"X", "Y"});
  session.LibraryProcedures.MoveToIndex(0);
  EXPECT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "empty.proc", 0), 1);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"X", "Y"}));
  EXPECT_EQ(session.LibraryProcedures.CurrentPosition(), 1u);

  EXPECT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "empty.proc", 1), 1);
  EXPECT_EQ(session.LibraryProcedures.Count(), 0u);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ProcedureListFileTest, LoadedRecordsLandAsOneBlockAfterTheCurrentRecord) {
  WriteFile("AB.proc", FileHeader(2) + NameOnlyRecord("A") + NameOnlyRecord("B"));
  // Replacing makes a new list whose current record the caller's refresh sets.
  constexpr std::ptrdiff_t kNotChecked = -2;
  struct Row {
    const char* name;
    std::ptrdiff_t current;
    int replace;
    Names expected;
    std::ptrdiff_t currentAfter;
  };
  const Row rows[] = {
      {"merge after X", 0, 0, {"X", "A", "B", "Y", "Z"}, 2},
      {"merge with none current", -1, 0, {"A", "B", "X", "Y", "Z"}, 1},
      {"merge after Z", 2, 0, {"X", "Y", "Z", "A", "B"}, 4},
      {"replace", 1, 1, {"A", "B"}, kNotChecked},
  };
  for (const Row& row : rows) {
    session.LibraryProcedures = ListOf({"X", "Y", "Z"});
    session.LibraryProcedures.MoveToIndex(row.current);
    EXPECT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "AB.proc", row.replace),
              1)
        << row.name;
    EXPECT_EQ(NamesOf(session.LibraryProcedures), row.expected) << row.name;
    if (row.currentAfter != kNotChecked) {
      EXPECT_EQ(session.LibraryProcedures.CurrentIndex(), row.currentAfter) << row.name;
    }
  }
}

TEST_F(ProcedureListFileTest, TheReaderToleratesWhatTheWriterNeverWrites) {
  struct Row {
    const char* name;
    std::string bytes;
    Names expected;
  };
  const Row rows[] = {
      {"extra bytes before the marker",
       FileHeader(1) + NameOnlyRecord("A").substr(0, 13) + "junk" + Bytes({0xff}),
       {"A"}},
      {"records beyond the count",
       FileHeader(1) + NameOnlyRecord("A") + NameOnlyRecord("B"),
       {"A"}},
      {"bytes after the last record", FileHeader(1) + NameOnlyRecord("A") + "trailing", {"A"}},
      {"zero count and trailing bytes", FileHeader(0) + NameOnlyRecord("A"), {}},
  };
  for (const Row& row : rows) {
    std::vector<ProcedureRecord> records;
    EXPECT_EQ(ParseProcedureList(row.bytes, records), ProcedureFileError::None) << row.name;
    Names names;
    for (const auto& record : records) names.push_back(record.Name);
    EXPECT_EQ(names, row.expected) << row.name;
  }
}

TEST_F(ProcedureListFileTest, ATextIsCutAtANulButItsRecordEndsWhereItsLengthsSay) {
  const std::string bytes = FileHeader(2)                                     // two records
                            + Bytes({0x05, 0x00}) + std::string("Ab\0cd", 5)  // Name with a NUL
                            + Bytes({0x02, 0x00}) + "()"                      // Parameters
                            + Bytes({0x03, 0x00, 0x00, 0x00}) + "a\rb"        // Code, 2 lines
                            + Bytes({0x00, 0x00, 0x00, 0x00})                 // no Description
                            + Bytes({0xff})                                   // marker
                            + NameOnlyRecord("Next");
  std::vector<ProcedureRecord> records;
  ASSERT_EQ(ParseProcedureList(bytes, records), ProcedureFileError::None);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name, "Ab");
  EXPECT_EQ(records[0].Parameters, "()");
  EXPECT_EQ(records[0].LineCount, 2);
  EXPECT_EQ(records[1].Name, "Next");
  EXPECT_EQ(records[1].LineCount, 1);
}

TEST_F(ProcedureListFileTest, EveryByteOfATextComesBackAfterSavingAndLoading) {
  ProcedureRecord odd =
      Record("Gr\xfc\xdf", "Procedure X()\r\xff\rEndProcedure", "Zeile 1\r\nZeile \xff 2\r\n");
  odd.Parameters = "(a.s = \"\xff\")";
  session.LibraryProcedures.AddAfterCurrent(odd);
  session.LibraryProcedures.AddAfterCurrent(Record("", "", ""));
  const auto saved = session.LibraryProcedures;

  ASSERT_EQ(SaveProcedureList(session.LibraryProcedures, session.Env(), "odd.proc"), 1);
  session.LibraryProcedures.Clear();
  ASSERT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "odd.proc", 1), 1);
  ASSERT_EQ(session.LibraryProcedures.Count(), 2u);
  EXPECT_EQ(session.LibraryProcedures.At(0), saved.At(0));
  EXPECT_EQ(session.LibraryProcedures.At(1), saved.At(1));
  EXPECT_EQ(session.LibraryProcedures.At(0).LineCount, 3);
}

TEST_F(ProcedureListFileTest, ABadOrBrokenFileLeavesTheLibraryExactlyAsItWas) {
  const std::string invalid = "Die Datei \"bad.proc\" ist ungültig oder zu alt.";
  const std::string goodRecord = NameOnlyRecord("A");
  struct Row {
    const char* name;
    std::string bytes;
    ProcedureFileError error;
  };
  const Row rows[] = {
      {"lower-case magic", std::string("procfilev1") + Bytes({0x00, 0x00}),
       ProcedureFileError::BadMagic},
      {"shorter than the magic", "ProcFileV", ProcedureFileError::BadMagic},
      {"empty file", "", ProcedureFileError::BadMagic},
      {"NUL in the magic", std::string("ProcFileV\0", 10) + Bytes({0x00, 0x00}),
       ProcedureFileError::BadMagic},
      {"ends inside the count", std::string("ProcFileV1") + Bytes({0x01}),
       ProcedureFileError::Malformed},
      {"ends inside a record", FileHeader(1) + goodRecord.substr(0, 6),
       ProcedureFileError::Malformed},
      {"ends before the marker", FileHeader(1) + goodRecord.substr(0, goodRecord.size() - 1),
       ProcedureFileError::Malformed},
      {"second record missing", FileHeader(2) + goodRecord, ProcedureFileError::Malformed},
      {"count far beyond the file", std::string("ProcFileV1") + Bytes({0xff, 0x7f}) + goodRecord,
       ProcedureFileError::Malformed},
      // No writer sets the count's high bit: the file is broken, not empty.
      {"count of -1", std::string("ProcFileV1") + Bytes({0xff, 0xff}) + goodRecord,
       ProcedureFileError::Malformed},
      {"count with only its high bit", std::string("ProcFileV1") + Bytes({0x00, 0x80}),
       ProcedureFileError::Malformed},
      {"negative short length", FileHeader(1) + Bytes({0xfe, 0xff}) + "Ab" + goodRecord.substr(3),
       ProcedureFileError::Malformed},
      {"negative long length",
       FileHeader(1) + Bytes({0x00, 0x00, 0x00, 0x00}) + Bytes({0xff, 0xff, 0xff, 0xff}) +
           Bytes({0x00, 0x00, 0x00, 0x00, 0xff}),
       ProcedureFileError::Malformed},
      {"length beyond the file",
       FileHeader(1) + Bytes({0x00, 0x00, 0x00, 0x00}) + Bytes({0xff, 0xff, 0xff, 0x7f}) +
           Bytes({0x00, 0x00, 0x00, 0x00, 0xff}),
       ProcedureFileError::Malformed},
  };
  for (const Row& row : rows) {
    std::vector<ProcedureRecord> untouched{Record("keep")};
    EXPECT_EQ(ParseProcedureList(row.bytes, untouched), row.error) << row.name;
    EXPECT_EQ(untouched.size(), 1u) << row.name;

    WriteFile("bad.proc", row.bytes);
    for (int replace : {1, 0}) {
      session.LibraryProcedures = ListOf({"X", "Y", "Z"});
      session.LibraryProcedures.MoveToIndex(1);
      const auto before = session.LibraryProcedures;
      EXPECT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "bad.proc", replace), 0)
          << row.name;
      EXPECT_EQ(NamesOf(session.LibraryProcedures), NamesOf(before)) << row.name;
      EXPECT_EQ(session.LibraryProcedures.CurrentIndex(), 1) << row.name;
      ExpectOneMessage("Fehler!", invalid);
    }
  }
}

TEST_F(ProcedureListFileTest, AFileThatCannotBeOpenedIsReportedWithItsNameAsPassed) {
  session.LibraryProcedures = ListOf({"X"});
  EXPECT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "missing.proc", 1), 0);
  ExpectOneMessage(
      "Fehler", "Die Datei \"missing.proc\" kann nicht geöffnet werden.\r\rGrund: existiert nicht");
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"X"}));

  std::filesystem::create_directory(dir.path() / "folder.proc");
  EXPECT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), dir.file("folder.proc"), 0),
            0);
  ExpectOneMessage("Fehler", "Die Datei \"" + dir.file("folder.proc") +
                                 "\" kann nicht geöffnet werden.\r\rGrund: ist ein Ordner");
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"X"}));
}

TEST(ProcedureListFieldTest, FieldReadersConsumeExactlyTheirBytes) {
  const std::string bytes = std::string("ab\0cd", 5) + Bytes({0x02, 0x00}) + "xy" +
                            Bytes({0x01, 0x00, 0x00, 0x00}) + "z" + Bytes({0x05, 0x00}) + "ab";
  ByteReader reader{bytes};
  std::string text = "old";
  ASSERT_TRUE(ReadFixedString(reader, 5, text));
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(reader.position, 5u);
  ASSERT_TRUE(ReadCountedString(reader, 2, text));
  EXPECT_EQ(text, "xy");
  ASSERT_TRUE(ReadCountedString(reader, 4, text));
  EXPECT_EQ(text, "z");
  EXPECT_FALSE(ReadCountedString(reader, 2, text));  // 5 bytes announced, 2 left
  EXPECT_FALSE(ReadFixedString(reader, 5, text));
  ASSERT_TRUE(ReadFixedString(reader, 0, text));
  EXPECT_EQ(text, "");

  const std::string minusOne = Bytes({0xff, 0xff});
  ByteReader negative{minusOne};
  EXPECT_FALSE(ReadCountedString(negative, 2, text));

  EXPECT_EQ(CountCodeLines(""), 1);
  EXPECT_EQ(CountCodeLines("a\rb\rc"), 3);
  EXPECT_EQ(CountCodeLines("a\r\nb"), 2);
}

// Texts long enough to be counted a word at a time: a CR at every offset of a
// word, runs of CRs, and bytes that differ from CR in one bit only.
TEST_F(ProcedureListFileTest, CountCodeLinesCountsEveryCrAndNothingElse) {
  const std::string lookalikes = "\x0C\x0E\x8D\x0F\x05\x1D\x4D\xFF";
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t step = 1; step <= 9; ++step) {
      std::string code;
      std::int32_t crs = 0;
      for (std::size_t i = 0; i < length; ++i) {
        const bool isCr = (i + length) % step == 0;
        code += isCr ? '\r' : lookalikes[i % lookalikes.size()];
        crs += isCr ? 1 : 0;
      }
      EXPECT_EQ(CountCodeLines(code), crs + 1) << "length " << length << ", step " << step;
    }
  }
}

// The one-pass cut and count of a code field agrees with the two steps it
// stands for (cut at the first NUL, then count), wherever a NUL and the CRs
// stand in and across the sixteen-byte blocks, and past 255 blocks.
TEST_F(ProcedureListFileTest, ACodeFieldIsCutAtItsFirstNulAndCountedInOnePass) {
  const std::string_view others =
      "\x0C\x8D"
      "ab";
  for (const std::size_t length :
       {0u, 1u, 15u, 16u, 17u, 31u, 33u, 64u, 255u * 16, 255u * 16 + 40}) {
    for (const std::size_t step : {1u, 3u, 16u, 17u}) {
      std::string field;
      for (std::size_t i = 0; i < length; ++i) field += i % step == 0 ? '\r' : others[i % 4];
      for (const std::size_t nulAt :
           {std::size_t{0}, length / 2, length > 0 ? length - 1 : 0, length, length + 1}) {
        std::string withNul = field;
        if (nulAt < length) withNul[nulAt] = '\0';
        const std::string_view expected = std::string_view(withNul).substr(0, withNul.find('\0'));
        std::int32_t lines = 0;
        EXPECT_EQ(CodeOfField(withNul, lines), expected)
            << "length " << length << ", step " << step << ", NUL at " << nulAt;
        EXPECT_EQ(lines, CountCodeLines(expected))
            << "length " << length << ", step " << step << ", NUL at " << nulAt;
      }
    }
  }
}

TEST_F(ProcedureListFileTest, TheLargestLibraryTheFormatHoldsRoundTrips) {
  ProcedureList& library = session.LibraryProcedures;
  library.Reserve(32767);
  for (int i = 0; i < 32767; ++i) library.AddAfterCurrent(Record("P" + std::to_string(i)));
  library.At(0).Name.assign(32767, 'n');
  library.At(1).Parameters.assign(32767, 'p');
  EXPECT_EQ(ProcedureListLimitViolation(library), "");
  const auto saved = library;

  ASSERT_EQ(SaveProcedureList(session.LibraryProcedures, session.Env(), "big.proc"), 1);
  library.Clear();
  ASSERT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "big.proc", 1), 1);
  ASSERT_EQ(library.Count(), 32767u);
  EXPECT_EQ(library.At(0), saved.At(0));
  EXPECT_EQ(library.At(1), saved.At(1));
  EXPECT_EQ(library.At(32766), saved.At(32766));
}

TEST_F(ProcedureListFileTest, ALibraryBeyondTheLimitsWritesNothingAndSaysWhichLimit) {
  const std::string saveError =
      "Prozeduren konnten nicht unter dem Namen \"lib.proc\" gespeichert werden.\r\r";
  const std::string longName(40000, 'N');
  struct Row {
    const char* name;
    std::size_t records;
    std::size_t longNameAt;
    std::size_t longParametersAt;
    std::string sentence;
  };
  const std::size_t none = SIZE_MAX;
  const Row rows[] = {
      {"too many records", 32768, none, none, "Die Liste enthält mehr als 32767 Prozeduren."},
      {"name too long", 3, 1, none,
       "Der Name der Prozedur \"" + longName.substr(0, 64) + "…\" ist 32768 Bytes oder länger."},
      {"parameters too long", 3, none, 2,
       "Die Parameter der Prozedur \"P2\" sind 32768 Bytes oder länger."},
  };
  for (const Row& row : rows) {
    WriteFile("lib.proc", kFooFile);
    ProcedureList& library = session.LibraryProcedures;
    library.Clear();
    for (std::size_t i = 0; i < row.records; ++i) {
      library.AddAfterCurrent(Record("P" + std::to_string(i)));
    }
    if (row.longNameAt != none) library.At(row.longNameAt).Name = longName;
    if (row.longParametersAt != none)
      library.At(row.longParametersAt).Parameters.assign(32768, 'p');
    library.MoveToIndex(0);

    EXPECT_EQ(ProcedureListLimitViolation(library), row.sentence) << row.name;
    EXPECT_EQ(SaveProcedureList(session.LibraryProcedures, session.Env(), "lib.proc"), 0)
        << row.name;
    ExpectOneMessage("Fehler!", saveError + row.sentence);
    EXPECT_EQ(FileBytes("lib.proc"), kFooFile) << row.name;
    EXPECT_EQ(library.CurrentPosition(), 1u) << row.name;
  }
}

TEST_F(ProcedureListFileTest, ASaveIntoAMissingFolderFailsWithTheSaveMessage) {
  session.LibraryProcedures = ListOf({"X"});
  const std::string path = dir.file("no-such-folder/lib.proc");
  EXPECT_EQ(SaveProcedureList(session.LibraryProcedures, session.Env(), path), 0);
  ExpectOneMessage("Fehler!", "Prozeduren konnten nicht unter dem Namen \"" + path +
                                  "\" gespeichert werden.\r\rGrund: existiert nicht");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no-such-folder"));
}

TEST_F(ProcedureListFileTest, AWriteThatFailsPartWayKeepsTheOldFileWhole) {
  for (const bool failWrite : {true, false}) {
    test::FaultyFileSystem files;
    files.Inject(failWrite ? test::Fault::WriteFailsAfterBytes : test::Fault::RenameFails);
    Session failing(dialogs, files);
    failing.ProgramDir = dir.dir();
    failing.LibraryProcedures = ListOf({"X", "Y"});
    WriteFile("lib.proc", kFooFile);

    EXPECT_EQ(SaveProcedureList(failing.LibraryProcedures, failing.Env(), "lib.proc"), 0);
    ExpectOneMessage("Fehler!",
                     "Prozeduren konnten nicht unter dem Namen \"lib.proc\" gespeichert "
                     "werden.\r\rGrund: Fehler des Datenträgers beim Lesen oder Schreiben");
    EXPECT_EQ(FileBytes("lib.proc"), kFooFile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left behind";
  }
}

// A read that breaks off says why: it is no fault of the file's format.
TEST_F(ProcedureListFileTest, AReadErrorPartWaySaysWhy) {
  test::FaultyFileSystem files;
  files.Inject(test::Fault::ReadFailsAfterBytes, 20);
  Session failing(dialogs, files);
  failing.ProgramDir = dir.dir();
  failing.LibraryProcedures = ListOf({"X"});
  WriteFile("Foo.proc", kFooFile);

  EXPECT_EQ(LoadProcedureList(failing.LibraryProcedures, failing.Env(), "Foo.proc", 1), 0);
  ExpectOneMessage("Fehler!",
                   "Die Datei \"Foo.proc\" kann nicht vollständig gelesen werden.\r\rGrund: Fehler "
                   "des Datenträgers beim Lesen oder Schreiben");
  EXPECT_EQ(NamesOf(failing.LibraryProcedures), (Names{"X"}));
}

}  // namespace
}  // namespace quill
