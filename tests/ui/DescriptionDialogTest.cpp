#include "ui/DescriptionDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "ui/TextForWidget.h"

namespace quill::test {
namespace {

using Box = DescriptionLayout::Box;

class DescriptionDialogTest : public UiTest {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenMainWindow(ui)); }

  Box BoxOf(int control) const {
    const ScriptedControl& c = toolkit.Control(control);
    return {c.x, c.y, c.width, c.height};
  }

  // Checks, while the dialog runs, that its controls stand as the formulas
  // put them for a client area of width x height.
  void ExpectLayoutWhenReached(const std::string& name, DescriptionLayout expected) {
    toolkit.QueueAction([this, name, expected] {
      SCOPED_TRACE(name);
      EXPECT_EQ(BoxOf(DescriptionField), expected.field);
      EXPECT_EQ(BoxOf(DescriptionOkButton), expected.okButton);
      EXPECT_EQ(BoxOf(DescriptionCancelButton), expected.cancelButton);
    });
  }
};

const DescriptionLayout kStartLayout{{5, 5, 340, 265}, {5, 275, 167, 20}, {177, 275, 167, 20}};

TEST(DescriptionLayoutTest, FollowsTheFormulasAndStopsAtZeroBelowTheMargins) {
  struct Case {
    const char* name;
    int width, height;
    DescriptionLayout expected;
  };
  const Case cases[] = {
      {"start", 350, 300, kStartLayout},
      {"500 x 400", 500, 400, {{5, 5, 490, 365}, {5, 375, 242, 20}, {252, 375, 242, 20}}},
      {"odd width 351", 351, 300, {{5, 5, 341, 265}, {5, 275, 168, 20}, {178, 275, 168, 20}}},
      {"just the margins, 15 x 35", 15, 35, {{5, 5, 5, 0}, {5, 10, 0, 20}, {10, 10, 0, 20}}},
      {"below the margins, 12 x 20", 12, 20, {{5, 5, 2, 0}, {5, 0, 0, 20}, {8, 0, 0, 20}}},
      {"minimised, 0 x 0", 0, 0, {{5, 5, 0, 0}, {5, 0, 0, 20}, {3, 0, 0, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LayOutDescriptionDialog(c.width, c.height), c.expected);
  }
}

TEST_F(DescriptionDialogTest, OpensAModalSizableDialogWithTheDescriptionFocused) {
  toolkit.QueueAction([this] {
    const ScriptedWindow& dialog = toolkit.Window(DescriptionDialog);
    EXPECT_EQ(dialog.open, true);
    EXPECT_EQ(dialog.title, "Beschreibung - \"Process\"");
    EXPECT_EQ(dialog.title.size(), 24u);
    EXPECT_EQ(dialog.clientWidth, 350);
    EXPECT_EQ(dialog.clientHeight, 300);
    EXPECT_EQ(dialog.flags, kSystemMenu | kMinimizeButton | kSizingBorder | kWindowCentered);
    EXPECT_EQ(toolkit.Window(MainWindow).enabled, false);
    EXPECT_EQ(toolkit.ControlsOf(DescriptionDialog),
              (std::vector<int>{DescriptionField, DescriptionOkButton, DescriptionCancelButton}));
    EXPECT_EQ(toolkit.Control(DescriptionField).kind, ControlKind::MultiLineField);
    EXPECT_EQ(toolkit.Control(DescriptionField).text, "Eins\r\nZwei\r\nDrei");
    EXPECT_EQ(toolkit.Control(DescriptionOkButton).text, "OK");
    EXPECT_EQ(toolkit.Control(DescriptionOkButton).isDefault, true);
    EXPECT_EQ(toolkit.Control(DescriptionCancelButton).text, "Abbrechen");
    EXPECT_EQ(toolkit.Control(DescriptionCancelButton).isDefault, false);
    EXPECT_EQ(toolkit.FocusedControl(), DescriptionField);
  });
  ExpectLayoutWhenReached("at the start", kStartLayout);
  // Clicks on the disabled main window reach nothing: the close is dropped.
  toolkit.QueueClose(MainWindow);
  toolkit.UserClick(DescriptionCancelButton);

  EditDescription(ui, "Eins\r\nZwei\r\nDrei", "Process");

  EXPECT_EQ(toolkit.DroppedCloseRequests(), 1);
}

TEST_F(DescriptionDialogTest, GivesTheMainWindowBackEnabledActiveAndCurrent) {
  toolkit.UserClick(DescriptionOkButton);

  EditDescription(ui, "", "A");

  EXPECT_EQ(toolkit.Window(DescriptionDialog).open, false);
  EXPECT_EQ(toolkit.Window(MainWindow).enabled, true);
  EXPECT_EQ(toolkit.ActiveWindow(), MainWindow);
  EXPECT_EQ(toolkit.CurrentWindow(), MainWindow);
}

TEST_F(DescriptionDialogTest, ReturnsTheTypedTextOnlyAfterOk) {
  struct Case {
    const char* name;
    bool type;
    int finish;  // the control clicked, or -1 for the close box
    std::string expected;
  };
  const Case cases[] = {
      {"OK after typing", true, DescriptionOkButton, "Erste Zeile\r\nZweite Zeile\r\n"},
      {"OK without a change", false, DescriptionOkButton, "Alt\r\ntext"},
      {"Abbrechen after typing", true, DescriptionCancelButton, "Alt\r\ntext"},
      {"close box after typing", true, -1, "Alt\r\ntext"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.type) toolkit.UserType(DescriptionField, "Erste Zeile\r\nZweite Zeile\r\n");
    if (c.finish == -1) {
      toolkit.QueueClose(DescriptionDialog);
    } else {
      toolkit.UserClick(c.finish);
    }
    EXPECT_EQ(EditDescription(ui, "Alt\r\ntext", "Foo"), c.expected);
    EXPECT_EQ(toolkit.Window(DescriptionDialog).open, false);
  }
}

TEST_F(DescriptionDialogTest, OkOnAnEmptiedFieldReturnsTheEmptyText) {
  toolkit.UserType(DescriptionField, "");
  toolkit.UserClick(DescriptionOkButton);

  EXPECT_EQ(EditDescription(ui, "Something", "Foo"), "");
}

// Reading the field gives back at most 31,999 bytes, so a longer description
// (a list file may hold megabytes) is only shown: OK must not cut it.
TEST_F(DescriptionDialogTest, ADescriptionTooLongToEditIsShownReadOnlyAndOkKeepsItWhole) {
  const std::string longText(1024 * 1024, 'x');
  toolkit.QueueAction([this] {
    const ScriptedControl& field = toolkit.Control(DescriptionField);
    EXPECT_EQ(field.readOnly, true);
    // A note first, where it is seen; then the start, cut with the mark.
    EXPECT_EQ(field.text.rfind("[Nur lesbar: Die Beschreibung ist zu lang", 0), 0u);
    EXPECT_LE(field.text.size(), kTextReadLimit);
    EXPECT_EQ(field.text.substr(field.text.size() - kCutMark.size()), kCutMark);
  });
  toolkit.UserClick(DescriptionOkButton);
  EXPECT_EQ(EditDescription(ui, longText, "Foo"), longText);

  // One that fits stays editable.
  const std::string fits(31999, 'y');
  toolkit.QueueAction([this] { EXPECT_EQ(toolkit.Control(DescriptionField).readOnly, false); });
  toolkit.UserType(DescriptionField, "neu");
  toolkit.UserClick(DescriptionOkButton);
  EXPECT_EQ(EditDescription(ui, fits, "Foo"), "neu");
}

// A pasted text longer than a description may be is never cut without a
// word: the question defaults to going back to the text.
TEST_F(DescriptionDialogTest, OkOnATextLongerThanTheFieldKeepsSaysSoAndLetsThePersonChoose) {
  const std::string pasted = std::string(109999, 'w') + " Ende";
  struct Row {
    const char* name;
    std::function<void()> answer;
    std::string result;
  };
  const Row rows[] = {
      {"Enter goes back, Cancel keeps the old text",
       [this] { toolkit.AnswerMessageByKey(ScriptedToolkit::MessageKey::Enter); }, "alt"},
      {"Escape goes back too",
       [this] { toolkit.AnswerMessageByKey(ScriptedToolkit::MessageKey::Escape); }, "alt"},
      {"Yes keeps the cut text", [this] { toolkit.AnswerMessage(Answer::Yes); },
       std::string(31999, 'w')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = toolkit.Messages().size();
    toolkit.UserType(DescriptionField, pasted);
    row.answer();
    toolkit.UserClick(DescriptionOkButton);
    // Back in the dialog, the text is still there to mend; Abbrechen ends it.
    const bool goesBack = row.result == "alt";
    if (goesBack) {
      toolkit.QueueAction([this, &pasted] {
        EXPECT_EQ(toolkit.Window(DescriptionDialog).open, true);
        EXPECT_EQ(toolkit.Control(DescriptionField).text, pasted);
      });
      toolkit.UserClick(DescriptionCancelButton);
    }

    EXPECT_EQ(EditDescription(ui, "alt", "Foo"), row.result);
    ASSERT_EQ(toolkit.Messages().size(), before + 1);
    const ShownMessageBox& box = toolkit.Messages().back();
    EXPECT_EQ(box.title, "Beschreibung zu lang");
    EXPECT_EQ(box.text,
              "Die Beschreibung ist 110004 Bytes lang; übernommen werden nur die ersten 31999.\r\r"
              "Soll sie gekürzt übernommen werden? Mit \"Nein\" können sie sie weiter "
              "bearbeiten.");
    EXPECT_EQ(box.defaultAnswer, Answer::No);
  }
}

TEST_F(DescriptionDialogTest, LaysTheControlsOutAgainOnEveryChangeOfSize) {
  toolkit.UserResize(DescriptionDialog, 500, 400);
  ExpectLayoutWhenReached("500 x 400", {{5, 5, 490, 365}, {5, 375, 242, 20}, {252, 375, 242, 20}});
  toolkit.UserResize(DescriptionDialog, 351, 300);
  ExpectLayoutWhenReached("351 x 300", {{5, 5, 341, 265}, {5, 275, 168, 20}, {178, 275, 168, 20}});
  toolkit.UserResize(DescriptionDialog, 10, 20);
  ExpectLayoutWhenReached("10 x 20", {{5, 5, 0, 0}, {5, 0, 0, 20}, {7, 0, 0, 20}});
  toolkit.UserResize(DescriptionDialog, 350, 300);
  ExpectLayoutWhenReached("back to 350 x 300", kStartLayout);
  toolkit.UserMinimize(DescriptionDialog);
  ExpectLayoutWhenReached("minimised", {{5, 5, 0, 0}, {5, 0, 0, 20}, {3, 0, 0, 20}});
  toolkit.UserRestore(DescriptionDialog);
  ExpectLayoutWhenReached("restored", kStartLayout);
  toolkit.UserClick(DescriptionOkButton);

  EditDescription(ui, "", "Foo");
}

TEST_F(DescriptionDialogTest, EachCallStartsAfreshAtTheStartSize) {
  toolkit.UserResize(DescriptionDialog, 500, 400);
  toolkit.UserClick(DescriptionOkButton);
  EditDescription(ui, "", "Foo");

  ExpectLayoutWhenReached("second call", kStartLayout);
  toolkit.QueueAction([this] {
    EXPECT_EQ(toolkit.Window(DescriptionDialog).clientWidth, 350);
    EXPECT_EQ(toolkit.Window(DescriptionDialog).clientHeight, 300);
  });
  toolkit.UserClick(DescriptionOkButton);
  EditDescription(ui, "", "Foo");
}

TEST_F(DescriptionDialogTest, ReturnsTheDescriptionWithTheMainWindowEnabledWhenItCannotOpen) {
  toolkit.FailOpenWindow(DescriptionDialog);

  EXPECT_EQ(EditDescription(ui, "Kept", "Foo"), "Kept");
  EXPECT_EQ(toolkit.Window(MainWindow).enabled, true);
  EXPECT_EQ(toolkit.Messages().size(), 0u);
  EXPECT_EQ(toolkit.DeliveredEvents().size(), 0u);
}

}  // namespace
}  // namespace quill::test
