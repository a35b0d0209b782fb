/*
 * Tests the toolkit's modal prompts (message boxes, boxes with captioned buttons, file requesters)
 * and the icon drawn for them. The fixture opens one active window and routes prompts to a
 * responder, so no user is needed. A test first stores a lambda in the responder and then calls
 * the toolkit; the lambda runs inside that call with the live Qt dialog, checks what it shows, and
 * presses a button or accepts. The toolkit's return value can then be compared with what the
 * lambda did. The files on offer are made in a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "QtTestSupport.h"
#include "ui/qt/OpenFileDialog.h"
#include "ui/qt/PromptIcons.h"
#include "ui/qt/QtToolkit.h"

namespace quill {
namespace {

class QtPromptTest : public ::testing::Test {
 protected:
  // The responder goes in before any window exists. Window 0 has to be truly active, because the
  // tests expect it as the parent of the boxes and dialogs; a failed ASSERT here makes gtest skip
  // the test body.
  void SetUp() override {
    toolkit.SetPromptResponder(responder);
    ASSERT_TRUE(toolkit.OpenWindow(0, 700, 300, "Quillstash", kSystemMenu));
    ASSERT_TRUE(test::MakeActive(*toolkit.WindowWidget(0)));
  }

  // The stream is a temporary, destroyed at the end of its statement, so the file is written and
  // closed before a dialog reads the folder.
  std::string MakeFile(const std::string& name) {
    const std::string path = Path(name);
    std::ofstream(path) << "x";
    return path;
  }
  // Only joins the names, so it also serves for files and folders that must not exist.
  std::string Path(const std::string& name) const {
    return (QDir(folder.path()).filePath(QString::fromStdString(name))).toStdString();
  }
  std::string Folder() const { return folder.path().toStdString(); }

  QtToolkit toolkit;
  test::AnsweringResponder responder;
  QTemporaryDir folder;
};

// Sorted so that a row can list its captions without regard to the order in which Qt returns the
// buttons. By bytes, "&Abbrechen" comes before "&Ja" and "&Nein".
std::vector<std::string> ButtonTexts(const QMessageBox& box) {
  std::vector<std::string> texts;
  for (const QAbstractButton* button : box.buttons()) texts.push_back(button->text().toStdString());
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Compares the whole text with its "&", so "Ja" would not find "&Ja". Gives null when no button
// matches.
QAbstractButton* ButtonCalled(const QMessageBox& box, const std::string& caption) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text().toStdString() == caption) return button;
  }
  return nullptr;
}

// Each row runs once per button, pressing it and expecting its answer, and once more with the box
// closed instead. The three-button row thus opens four boxes: "&Ja" gives Yes, "&Nein" No,
// "&Abbrechen" Cancel, and closing gives Cancel.
TEST_F(QtPromptTest, MessageBoxShowsGermanButtonsAndReturnsThePressedOne) {
  struct Row {
    const char* name;
    Buttons buttons;
    Icon icon;
    QMessageBox::Icon shownIcon;
    std::vector<std::string> captions;  // sorted
    std::vector<std::pair<std::string, Answer>> presses;
    // The button that Enter would press; it is the one expectation in which the two yes/no rows
    // differ.
    std::string defaultCaption;
    // The answer when the box is closed without a button: Cancel where the box has it, else No,
    // and Ok when that is the only answer.
    Answer closed;
  };
  const Row rows[] = {
      {"error",
       Buttons::Ok,
       Icon::Error,
       QMessageBox::Critical,
       {"&OK"},
       {{"&OK", Answer::Ok}},
       "&OK",
       Answer::Ok},
      {"yes or no",
       Buttons::YesNo,
       Icon::Question,
       QMessageBox::Question,
       {"&Ja", "&Nein"},
       {{"&Ja", Answer::Yes}, {"&Nein", Answer::No}},
       "&Ja",
       Answer::No},
      {"yes or no whose yes destroys something",
       Buttons::YesNoDefaultNo,
       Icon::Question,
       QMessageBox::Question,
       {"&Ja", "&Nein"},
       {{"&Ja", Answer::Yes}, {"&Nein", Answer::No}},
       "&Nein",
       Answer::No},
      {"yes, no or cancel",
       Buttons::YesNoCancel,
       Icon::Question,
       QMessageBox::Question,
       {"&Abbrechen", "&Ja", "&Nein"},
       {{"&Ja", Answer::Yes}, {"&Nein", Answer::No}, {"&Abbrechen", Answer::Cancel}},
       "&Ja",
       Answer::Cancel},
      {"information",
       Buttons::Ok,
       Icon::Information,
       QMessageBox::Information,
       {"&OK"},
       {{"&OK", Answer::Ok}},
       "&OK",
       Answer::Ok},
  };
  for (const Row& row : rows) {
    for (const auto& [caption, answer] : row.presses) {
      // The init capture gives the lambda its own copy, since a structured binding could not be
      // captured by name before C++20.
      responder.messageBox = [&, caption = caption](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle().toStdU16String(), u"Wirklich löschen?") << row.name;
        EXPECT_EQ(box.text().toStdU16String(), u"Wollen sie die Prozedur \"Größe\" löschen?")
            << row.name;
        // As plain text, a name with "<" in it cannot be taken for rich text.
        EXPECT_EQ(box.textFormat(), Qt::PlainText) << row.name;
        EXPECT_EQ(box.icon(), row.shownIcon) << row.name;
        // Drawn for the screen's pixels, not the style's 32-pixel picture.
        const auto* iconLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        // An ASSERT inside a lambda leaves only the lambda: the box then returns with no button
        // pressed and the test goes on.
        ASSERT_NE(iconLabel, nullptr) << row.name;
        EXPECT_EQ(iconLabel->pixmap().toImage().pixelColor(16, 16).alpha(), 255) << row.name;
        EXPECT_EQ(ButtonTexts(box), row.captions) << row.name;
        ASSERT_NE(box.defaultButton(), nullptr) << row.name;
        EXPECT_EQ(box.defaultButton()->text().toStdString(), row.defaultCaption) << row.name;
        EXPECT_EQ(box.parentWidget(), toolkit.WindowWidget(0)) << row.name;
        ButtonCalled(box, caption)->click();
      };
      // The lambda above runs during this call. The text mixes the single bytes \xF6 and \xDF with
      // a UTF-8 \xC3\xB6, and all of them must arrive as the characters expected above. The
      // literal is split after \xDF because the escape would otherwise take the following "e" as
      // another hex digit.
      EXPECT_EQ(toolkit.MessageBox("Wirklich l\xC3\xB6schen?",
                                   "Wollen sie die Prozedur \"Gr\xF6\xDF"
                                   "e\" l\xC3\xB6schen?",
                                   row.buttons, row.icon),
                answer)
          << row.name << ", " << caption;
    }
    responder.messageBox = [](QMessageBox& box) {
      box.show();  // as exec() would; a box that was never shown cannot be closed
      box.close();
    };
    EXPECT_EQ(toolkit.MessageBox("t", "x", row.buttons, row.icon), row.closed) << row.name;
  }
}

// Buttons of their own captions, in their order, the default one given;
// closing the box is no button.
TEST_F(QtPromptTest, ABoxOfCaptionedButtonsGivesTheIndexOfThePressedOne) {
  const std::vector<std::string> captions = {"Weiter warten", "Anderswo speichern...",
                                             "Datei lassen"};
  // The default stays at index 1 in each round, so pressing 0 and 2 shows that the result follows
  // the click and not the default.
  for (int pressed = 0; pressed < 3; ++pressed) {
    responder.messageBox = [&](QMessageBox& box) {
      std::vector<std::string> shown;
      for (const QAbstractButton* button : box.buttons()) {
        shown.push_back(button->text().toStdString());
      }
      // Not sorted here: the result is an index into captions, so the order is part of what is
      // tested.
      EXPECT_EQ(shown, captions);
      ASSERT_NE(box.defaultButton(), nullptr);
      EXPECT_EQ(box.defaultButton()->text().toStdString(), "Anderswo speichern...");
      EXPECT_EQ(box.windowTitle().toStdString(), "Datei gesperrt");
      EXPECT_EQ(box.parentWidget(), toolkit.WindowWidget(0));
      // Its icon drawn for the screen's pixels too.
      const auto* iconLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
      ASSERT_NE(iconLabel, nullptr);
      const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
      EXPECT_EQ(
          iconLabel->pixmap().toImage(),
          PromptIcon(Icon::Question, size, toolkit.WindowWidget(0)->devicePixelRatioF()).toImage());
      ButtonCalled(box, captions[static_cast<std::size_t>(pressed)])->click();
    };
    EXPECT_EQ(toolkit.ChooseButton("Datei gesperrt", "x", captions, 1, Icon::Question), pressed);
  }
  responder.messageBox = [](QMessageBox& box) {
    box.show();
    box.close();
  };
  // Closing gives kNoButton even though a default button was named.
  EXPECT_EQ(toolkit.ChooseButton("Datei gesperrt", "x", captions, 1, Icon::Question),
            Dialogs::kNoButton);
}

// The save requester names a file, existing or not, without a question of
// its own: the program asks in its own words.
TEST_F(QtPromptTest, TheSaveRequesterNamesAFileAndAsksNothingItself) {
  // The file has to exist, as only then would a save dialog that confirms overwriting put up a
  // question.
  const std::string existing = MakeFile("notes.txt");
  responder.fileDialog = [&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Prozeduren-Liste speichern unter...");
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), Folder());
    // Replaces the suggested name. The choice comes back as notes.txt, with no ".proc" added for
    // the filter.
    dialog.selectFile(QString::fromStdString(existing));
    // QFileDialog makes accept() protected while QDialog has it public. The call is virtual, so
    // QFileDialog's own checks still run.
    static_cast<QDialog&>(dialog).accept();
    // accept() can refuse and leave the dialog open, so the result is read back and not assumed.
    return dialog.result() == QDialog::Accepted;
  };
  EXPECT_EQ(toolkit.SaveFileRequester("Prozeduren-Liste speichern unter...", Folder(),
                                      "Procedures_1.proc",
                                      "Prozeduren-Listen (*.proc)|*.proc|Alle Dateien (*.*)|*.*"),
            existing);
  EXPECT_EQ(responder.messageBoxesShown, 0);
}

// With two windows open, a box that took the first window as its parent can be told from one that
// takes the window in front.
TEST_F(QtPromptTest, MessageBoxBelongsToTheForegroundWindow) {
  ASSERT_TRUE(toolkit.OpenWindow(1, 350, 300, "Beschreibung", kSystemMenu | kSizingBorder));
  ASSERT_TRUE(test::MakeActive(*toolkit.WindowWidget(1)));
  QWidget* owner = nullptr;
  responder.messageBox = [&](QMessageBox& box) {
    owner = box.parentWidget();
    box.button(QMessageBox::Ok)->click();
  };
  toolkit.MessageBox("Fehler", "x", Buttons::Ok, Icon::Error);
  EXPECT_EQ(owner, toolkit.WindowWidget(1));
}

// The filter string is a list of label and pattern pairs parted by "|". Each pair becomes one Qt
// filter, the pattern in brackets after the label: "Prozeduren-Listen (*.proc)|*.proc" gives
// "Prozeduren-Listen (*.proc) (*.proc)". The pattern "*.*" becomes "*", which also matches names
// without a dot.
TEST_F(QtPromptTest, RequesterOffersTheFiltersFolderAndNameAndReturnsTheChoice) {
  const std::string chosen = MakeFile("Procedures.proc");
  responder.fileDialog = [&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdU16String(), u"Prozeduren-Liste auswählen...");
    // AnyFile also takes a name that does not exist yet.
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    // The findChild lookups below need the widgets of Qt's own dialog; a native one would not have
    // them.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(dialog.testOption(QFileDialog::HideNameFilterDetails));
    EXPECT_EQ(dialog.nameFilters(),
              QStringList({"Prozeduren-Listen (*.proc) (*.proc)", "Alle Dateien (*.*) (*)"}));
    // The label shows as given; the files listed are those of its pattern.
    EXPECT_EQ(dialog.selectedNameFilter().toStdString(), "Prozeduren-Listen (*.proc)");
    EXPECT_EQ(dialog.findChild<QFileSystemModel*>()->nameFilters(), QStringList({"*.proc"}));
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), Folder());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text().toStdString(),
              "Procedures.proc");
    EXPECT_EQ(dialog.parentWidget(), toolkit.WindowWidget(0));
    static_cast<QDialog&>(dialog).accept();
    return dialog.result() == QDialog::Accepted;
  };
  EXPECT_EQ(
      toolkit.OpenFileRequester("Prozeduren-Liste ausw\xC3\xA4hlen...", Folder(), "Procedures.proc",
                                "Prozeduren-Listen (*.proc)|*.proc|Alle Dateien (*.*)|*.*", false),
      std::vector<std::string>{chosen});
}

TEST_F(QtPromptTest, SingleChoiceMayNameANewFileButNotAMissingFolder) {
  // An empty result means that the dialog did not take the name. The inner lambda copies typed,
  // because the responder keeps it after this call has returned.
  const auto typeAndAccept = [&](const std::string& typed) {
    responder.fileDialog = [typed](QFileDialog& dialog) {
      dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(typed));
      static_cast<QDialog&>(dialog).accept();
      return dialog.result() == QDialog::Accepted;
    };
    return toolkit.OpenFileRequester("Titel", Folder(), "", "Alle Dateien (*.*)|*.*", false);
  };
  EXPECT_EQ(typeAndAccept("new.proc"), std::vector<std::string>{Path("new.proc")});
  EXPECT_EQ(responder.messageBoxesShown, 0);

  std::string warning;
  // Set only now: in the first half a message box would have found no function and failed the
  // test.
  responder.messageBox = [&](QMessageBox& box) {
    warning = box.text().toStdString();
    box.button(QMessageBox::Ok)->click();
  };
  EXPECT_TRUE(typeAndAccept(Path("missing/new.proc")).empty()) << "the dialog stayed open";
  EXPECT_EQ(warning, "Der Ordner \"" + Path("missing") + "\" existiert nicht.");
}

TEST_F(QtPromptTest, MultipleChoiceGivesEveryChosenFileInOrder) {
  const std::string first = MakeFile("a.pb");
  const std::string second = MakeFile("b.pb");
  const std::string third = MakeFile("c.pbi");
  responder.fileDialog = [&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    // Qt's dialog reads several names when each is in quotes, and looks for them in its current
    // folder. c.pbi is taken although the *.pb filter does not cover it.
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText("\"a.pb\" \"b.pb\" \"c.pbi\"");
    static_cast<QDialog&>(dialog).accept();
    return dialog.result() == QDialog::Accepted;
  };
  EXPECT_EQ(toolkit.OpenFileRequester("Quellcodes ausw\xC3\xA4hlen...", Folder(), "",
                                      "PureBasic Source (*.pb)|*.pb|Alle Dateien (*.*)|*.*", true),
            (std::vector<std::string>{first, second, third}));

  responder.fileDialog = [](QFileDialog& dialog) {
    static_cast<QDialog&>(dialog).reject();
    return false;
  };
  EXPECT_TRUE(toolkit.OpenFileRequester("Quellcodes", Folder(), "", "", true).empty());
}

// The first dialog is resized and then cancelled, the second only reports its size. The size must
// therefore outlast a cancelled dialog and carry over from single to multiple choice, as the last
// argument changes from false to true.
TEST_F(QtPromptTest, RequesterShowsItsColumnsAndKeepsTheSizeTheUserGaveIt) {
  MakeFile("Procedures.proc");
  const QSize chosenSize(900, 560);
  responder.fileDialog = [&](QFileDialog& dialog) {
    // Visibility and column widths can be checked only once the dialog is shown and its events
    // have run.
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.viewMode(), QFileDialog::Detail);
    auto* files = dialog.findChild<QTreeView*>("treeView");
    // EXPECT and an if take the place of ASSERT, whose bare return does not compile in a lambda
    // that returns bool.
    EXPECT_TRUE(files != nullptr && files->isVisible());
    if (files != nullptr) {
      // The folder's one file is listed once Qt has read the folder.
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 1; }));
      QApplication::processEvents();
      const QHeaderView& columns = *files->header();
      EXPECT_GE(columns.count() - columns.hiddenSectionCount(), 4) << "name, size, type, date";
      EXPECT_LE(columns.length(), files->viewport()->width()) << "every column in view";
      // Starts at 1, so column 0, the name, is not held to showing its texts whole.
      for (int column = 1; column < columns.count(); ++column) {
        // QTreeView makes sizeHintForColumn protected; in QAbstractItemView it is public, hence
        // the cast.
        EXPECT_LE(static_cast<QAbstractItemView*>(files)->sizeHintForColumn(column),
                  columns.sectionSize(column))
            << "column " << column << " shows its texts whole";
      }
    }
    dialog.resize(chosenSize);
    static_cast<QDialog&>(dialog).reject();
    return false;
  };
  EXPECT_TRUE(toolkit.OpenFileRequester("Titel", Folder(), "", "", false).empty());

  QSize reopened;
  responder.fileDialog = [&](QFileDialog& dialog) {
    // Read before the dialog is shown, so the size must be set before the responder gets it.
    reopened = dialog.size();
    return false;
  };
  toolkit.OpenFileRequester("Titel", Folder(), "", "", true);
  EXPECT_EQ(reopened, chosenSize);
}

// At twice the pixels the icon is drawn with twice the pixels, not scaled up.
TEST(PromptIconTest, IsDrawnForTheDevicePixelRatio) {
  for (const qreal ratio : {1.0, 2.0}) {
    const QPixmap icon = PromptIcon(Icon::Question, 32, ratio);
    EXPECT_EQ(icon.devicePixelRatio(), ratio);
    // QPixmap::width counts real pixels: 32 at ratio 1 and 64 at ratio 2, both 32 wide on the
    // screen.
    EXPECT_EQ(icon.width(), qRound(32 * ratio));
    // A disc: filled in the middle, clear in the corner.
    const QImage image = icon.toImage();
    // The probe scales with the image: (8, 16) at ratio 1, (16, 32) at ratio 2.
    EXPECT_EQ(image.pixelColor(image.width() / 4, image.height() / 2).alpha(), 255) << ratio;
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << ratio;
  }
}

}  // namespace
}  // namespace quill
