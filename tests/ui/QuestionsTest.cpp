// The questions a person meets, each on a table of what is asked, which
// button Enter presses, and how many boxes one act brings.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "ui/EventLoop.h"

namespace quill::test {
namespace {

using Key = ScriptedToolkit::MessageKey;
using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;

const Lines kSource = {"Global x", "Procedure Alpha(a)", "  ProcedureReturn a", "EndProcedure",
                       "",         "Procedure Beta()",   "EndProcedure",        "x = 1"};

// One box as the person sees it: its title, the button Enter presses, and
// the buttons it offers.
struct Box {
  std::string title;
  Answer enterGives;
  Buttons buttons;
};

class QuestionsTest : public UiTest {
 protected:
  // The window stays open from one case of a table to the next.
  void ShowSession() {
    SetSource(kSource);
    SetLibrary({ShortProcedure("Gamma"), ShortProcedure("Delta")});
    if (!toolkit.Window(MainWindow).open) {
      ASSERT_TRUE(OpenMainWindow(ui));
    }
    RefreshListViews(ui, kBothMask);
  }

  // The boxes shown since the `from`-th.
  std::vector<Box> BoxesShown(std::size_t from = 0) const {
    std::vector<Box> boxes;
    for (std::size_t i = from; i < toolkit.Messages().size(); ++i) {
      const ShownMessageBox& box = toolkit.Messages()[i];
      boxes.push_back({box.title, box.defaultAnswer, box.buttons});
    }
    return boxes;
  }
};

bool operator==(const Box& a, const Box& b) {
  return a.title == b.title && a.enterGives == b.enterGives && a.buttons == b.buttons;
}

void PrintTo(const Box& box, std::ostream* out) {
  *out << "\"" << box.title << "\" Enter=" << AnswerName(box.enterGives) << " "
       << ButtonsName(box.buttons);
}

const Box kReallyDelete{"Wirklich löschen?", Answer::No, Buttons::YesNoDefaultNo};
const Box kDeleteInSource{"In Quellcode löschen?", Answer::No, Buttons::YesNoDefaultNo};

// The hasty hand on the keyboard: Delete and Enter (or Escape) on a row,
// over and over, removes nothing and cuts nothing out of the source.
TEST_F(QuestionsTest, DeleteThenEnterOrEscapeRemovesNothing) {
  struct Case {
    const char* name;
    int listView;
    std::vector<std::function<void(ScriptedToolkit&)>> answers;  // one per box
    int presses;
    std::vector<Box> boxes;
    Names library;
    Names source;
    Lines text;
  };
  const auto enter = [](ScriptedToolkit& t) { t.AnswerMessageByKey(Key::Enter); };
  const auto escape = [](ScriptedToolkit& t) { t.AnswerMessageByKey(Key::Escape); };
  const auto yes = [](ScriptedToolkit& t) { t.AnswerMessage(Answer::Yes); };
  const Case cases[] = {
      {"library: Delete, Enter twice",
       LibraryListView,
       {enter, enter},
       2,
       {kReallyDelete, kReallyDelete},
       {"Gamma", "Delta"},
       {"Alpha", "Beta"},
       kSource},
      {"library: Delete, Escape",
       LibraryListView,
       {escape},
       1,
       {kReallyDelete},
       {"Gamma", "Delta"},
       {"Alpha", "Beta"},
       kSource},
      {"source: Delete, Enter",
       SourceListView,
       {enter},
       1,
       {kReallyDelete},
       {"Gamma", "Delta"},
       {"Alpha", "Beta"},
       kSource},
      // Yes to the first question, then Enter: the row goes, the text stays.
      {"source: Delete, Yes, Enter",
       SourceListView,
       {yes, enter},
       1,
       {kReallyDelete, kDeleteInSource},
       {"Gamma", "Delta"},
       {"Beta"},
       kSource},
      {"source: Delete, Yes, Escape",
       SourceListView,
       {yes, escape},
       1,
       {kReallyDelete, kDeleteInSource},
       {"Gamma", "Delta"},
       {"Beta"},
       kSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowSession();
    const std::size_t before = toolkit.Messages().size();
    ClickRow(c.listView, 0);
    std::size_t answer = 0;
    for (int press = 0; press < c.presses; ++press) {
      const std::size_t perPress = c.answers.size() / static_cast<std::size_t>(c.presses);
      for (std::size_t i = 0; i < perPress; ++i) c.answers[answer++](toolkit);
      toolkit.UserPressDelete(MainWindow);
    }
    RunLoopThenClose();

    EXPECT_EQ(BoxesShown(before), c.boxes);
    EXPECT_EQ(NamesOf(session.LibraryProcedures), c.library);
    EXPECT_EQ(NamesOf(session.SourceProcedures), c.source);
    EXPECT_EQ(SourceText(), c.text);
  }
}

}  // namespace
}  // namespace quill::test
