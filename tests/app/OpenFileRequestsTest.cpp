/*
 * Checks how an open request is built and how its answer is handed out. AskOpenFile cuts the
 * default path into folder and proposed name, passes them to the requester and returns the first
 * chosen path; the rest waits in the Session until NextSelectedFile fetches it. RecordingDialogs
 * stands in for the user: a test queues an answer before the call and reads the recorded request
 * after it.
 */
#include "app/OpenFileRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace quill {
namespace {

using test::RecordingDialogs;

class AskOpenFileTest : public testing::Test {
 protected:
  AskOpenFileTest() : session(dialogs) {}

  RecordingDialogs dialogs;
  Session session;
};

// The cut is at the last separator, which goes into neither part: /home/anna/main.pb gives
// /home/anna and main.pb. A separator that is the first character does not cut, so /main.pb stays
// whole as the name.
TEST_F(AskOpenFileTest, CutsTheDefaultPathIntoFolderAndProposedName) {
  struct Case {
    const char* name;
    std::string defaultPath;
    char separator;
    std::string folder;
    std::string fileName;
  };
  const Case cases[] = {
      {"windows file", R"(C:\projects\main.pb)", '\\', R"(C:\projects)", "main.pb"},
      {"windows folder", R"(C:\projects\)", '\\', R"(C:\projects)", ""},
      {"windows bare name", "main.pb", '\\', "", "main.pb"},
      {"windows separator first only", R"(\main.pb)", '\\', "", R"(\main.pb)"},
      {"posix file", "/home/anna/main.pb", '/', "/home/anna", "main.pb"},
      {"posix folder", "/home/anna/", '/', "/home/anna", ""},
      {"posix separator first only", "/main.pb", '/', "", "/main.pb"},
      {"other separator does not cut", R"(C:\projects\main.pb)", '/', "", R"(C:\projects\main.pb)"},
      {"empty", "", '/', "", ""},
  };
  for (const Case& c : cases) {
    dialogs.requesterAnswers.push_back({"/chosen.pb"});
    EXPECT_EQ(
        AskOpenFile(session, "Titel", c.defaultPath, "Alle Dateien (*.*)|*.*", false, c.separator),
        "/chosen.pb")
        << c.name;
    // back() on an empty vector is undefined, so a missing request has to end the test here.
    // Requests pile up over the loop; the last one belongs to this case.
    ASSERT_FALSE(dialogs.requests.empty());
    EXPECT_EQ(dialogs.requests.back().folder, c.folder) << c.name;
    EXPECT_EQ(dialogs.requests.back().fileName, c.fileName) << c.name;
  }
}

TEST_F(AskOpenFileTest, PassesTitleFilterAndSelectionModeOn) {
  dialogs.requesterAnswers.push_back({"/x/a.proc"});
  AskOpenFile(session, "Wählen sie eine Datei...", "/x/", "Listen (*.proc)|*.proc", true, '/');
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "Wählen sie eine Datei...");
  EXPECT_EQ(dialogs.requests[0].filter, "Listen (*.proc)|*.proc");
  EXPECT_EQ(dialogs.requests[0].multiSelect, true);
}

TEST_F(AskOpenFileTest, MultiSelectGivesTheFirstThenEachFurtherFile) {
  dialogs.requesterAnswers.push_back({"/src/a.pb", "/src/b.pb", "/src/c.pb"});
  EXPECT_EQ(AskOpenFile(session, "Import", "/src/", "*.pb|*.pb", true, '/'), "/src/a.pb");
  EXPECT_EQ(NextSelectedFile(session), "/src/b.pb");
  EXPECT_EQ(NextSelectedFile(session), "/src/c.pb");
  // The end of the selection is stable: asking again after the last file still gives an empty
  // string.
  EXPECT_EQ(NextSelectedFile(session), "");
  EXPECT_EQ(NextSelectedFile(session), "");
}

TEST_F(AskOpenFileTest, OneChosenFileLeavesNothingToFollow) {
  dialogs.requesterAnswers.push_back({"/src/a.pb"});
  EXPECT_EQ(AskOpenFile(session, "Import", "/src/", "*.pb|*.pb", true, '/'), "/src/a.pb");
  EXPECT_EQ(NextSelectedFile(session), "");
}

TEST_F(AskOpenFileTest, CancelGivesEmptyAndDropsAnEarlierSelection) {
  dialogs.requesterAnswers.push_back({"/src/a.pb", "/src/b.pb"});
  AskOpenFile(session, "Import", "/src/", "*.pb|*.pb", true, '/');
  // An empty answer stands for a cancelled requester. At this point /src/b.pb is still waiting
  // from the first request.
  dialogs.requesterAnswers.push_back({});
  EXPECT_EQ(AskOpenFile(session, "Import", "/src/", "*.pb|*.pb", true, '/'), "");
  EXPECT_EQ(NextSelectedFile(session), "");
}

// Every chosen path takes its length plus one separator of the 10000
// characters the requester can hand back.
TEST_F(AskOpenFileTest, SelectionBeyondTheResultAreaCountsAsNone) {
  const std::string first = "/" + std::string(4998, 'a');   // 4999 + 1
  const std::string second = "/" + std::string(4998, 'b');  // 4999 + 1: exactly 10000
  dialogs.requesterAnswers.push_back({first, second});
  EXPECT_EQ(AskOpenFile(session, "Import", "/", "*.pb|*.pb", true, '/'), first);
  EXPECT_EQ(NextSelectedFile(session), second);

  // One character more drops the whole selection, even though first alone would fit: no shortened
  // list comes back.
  dialogs.requesterAnswers.push_back({first, second + "b"});  // 10001
  EXPECT_EQ(AskOpenFile(session, "Import", "/", "*.pb|*.pb", true, '/'), "");
  EXPECT_EQ(NextSelectedFile(session), "");

  // The limit holds for a single choice too: 10000 characters plus the separator.
  dialogs.requesterAnswers.push_back({"/" + std::string(9999, 'c')});  // 10001
  EXPECT_EQ(AskOpenFile(session, "Quelle", "/", "*.pb|*.pb", false, '/'), "");
}

}  // namespace
}  // namespace quill
