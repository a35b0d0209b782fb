// quillstash --message: one message box for quillstash-cli run by the
// PureBasic IDE, and nothing else of the program.

#include <gtest/gtest.h>

#include <vector>

#include "ui/DesktopProgram.h"
#include "ui/scripted/ScriptedToolkit.h"

namespace quill {
namespace {

TEST(DesktopMessageTest, ShowsOneErrorBoxAndEnds) {
  ScriptedToolkit toolkit;
  toolkit.AnswerMessage(Answer::Ok);
  const std::vector<const char*> words = {"quillstash", "--message", "Quillstash",
                                          "Die Prozedur \"Twice\" ist nicht in der Liste."};
  EXPECT_EQ(RunDesktopProgram(toolkit, static_cast<int>(words.size()), words.data()), 0);
  ASSERT_EQ(toolkit.Messages().size(), 1U);
  EXPECT_EQ(toolkit.Messages()[0].title, "Quillstash");
  EXPECT_EQ(toolkit.Messages()[0].text, "Die Prozedur \"Twice\" ist nicht in der Liste.");
  EXPECT_EQ(toolkit.Messages()[0].buttons, Buttons::Ok);
  EXPECT_EQ(toolkit.Messages()[0].icon, Icon::Error);
}

TEST(DesktopMessageTest, OtherWordsAreNoMessage) {
  ScriptedToolkit toolkit;
  for (const std::vector<const char*>& words :
       {std::vector<const char*>{"quillstash", "--message", "Titel"},
        std::vector<const char*>{"quillstash", "Quelle.pb", "Titel", "Text"}}) {
    EXPECT_EQ(ShowMessageOfTheCommandLine(toolkit, static_cast<int>(words.size()), words.data()),
              false);
  }
  EXPECT_EQ(toolkit.Messages().size(), 0U);
}

}  // namespace
}  // namespace quill
