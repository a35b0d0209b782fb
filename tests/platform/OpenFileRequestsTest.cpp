#include "platform/OpenFileRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace quill {
namespace {

using test::RecordingDialogs;
using Paths = std::vector<std::string>;

TEST(AskOpenFileTest, CutsTheDefaultPathIntoFolderAndProposedName) {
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
  RecordingDialogs dialogs;
  for (const Case& c : cases) {
    dialogs.requesterAnswers.push_back({"/chosen.pb"});
    EXPECT_EQ(
        AskOpenFile(dialogs, "Titel", c.defaultPath, "Alle Dateien (*.*)|*.*", false, c.separator),
        Paths{"/chosen.pb"})
        << c.name;
    ASSERT_FALSE(dialogs.requests.empty());
    EXPECT_EQ(dialogs.requests.back().folder, c.folder) << c.name;
    EXPECT_EQ(dialogs.requests.back().fileName, c.fileName) << c.name;
  }
}

TEST(AskOpenFileTest, PassesTitleFilterAndSelectionModeOn) {
  RecordingDialogs dialogs;
  dialogs.requesterAnswers.push_back({"/x/a.proc"});
  AskOpenFile(dialogs, "Wählen sie eine Datei...", "/x/", "Listen (*.proc)|*.proc", true, '/');
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "Wählen sie eine Datei...");
  EXPECT_EQ(dialogs.requests[0].filter, "Listen (*.proc)|*.proc");
  EXPECT_EQ(dialogs.requests[0].multiSelect, true);
}

TEST(AskOpenFileTest, GivesEveryChosenFileInOrderAndNoneOnCancel) {
  RecordingDialogs dialogs;
  dialogs.requesterAnswers.push_back({"/src/a.pb", "/src/b.pb", "/src/c.pb"});
  dialogs.requesterAnswers.push_back({"/src/a.pb"});
  dialogs.requesterAnswers.push_back({});
  EXPECT_EQ(AskOpenFile(dialogs, "Import", "/src/", "*.pb|*.pb", true, '/'),
            (Paths{"/src/a.pb", "/src/b.pb", "/src/c.pb"}));
  EXPECT_EQ(AskOpenFile(dialogs, "Import", "/src/", "*.pb|*.pb", true, '/'), Paths{"/src/a.pb"});
  EXPECT_TRUE(AskOpenFile(dialogs, "Import", "/src/", "*.pb|*.pb", true, '/').empty());
}

// Every chosen path takes its length plus one separator of the 10000
// characters the requester can hand back.
TEST(AskOpenFileTest, SelectionBeyondTheResultAreaCountsAsNone) {
  RecordingDialogs dialogs;
  const std::string first = "/" + std::string(4998, 'a');   // 4999 + 1
  const std::string second = "/" + std::string(4998, 'b');  // 4999 + 1: exactly 10000
  dialogs.requesterAnswers.push_back({first, second});
  EXPECT_EQ(AskOpenFile(dialogs, "Import", "/", "*.pb|*.pb", true, '/'), (Paths{first, second}));

  dialogs.requesterAnswers.push_back({first, second + "b"});  // 10001
  EXPECT_TRUE(AskOpenFile(dialogs, "Import", "/", "*.pb|*.pb", true, '/').empty());

  dialogs.requesterAnswers.push_back({"/" + std::string(9999, 'c')});  // 10001
  EXPECT_TRUE(AskOpenFile(dialogs, "Quelle", "/", "*.pb|*.pb", false, '/').empty());
}

}  // namespace
}  // namespace quill
