/*
 * Checks that the interface font leaves every fixed caption enough room in its control.
 * ChooseInterfaceFont picks a size from the desktop's font, the caption table and the style, and
 * the first test judges that choice with CaptionFits. The second test does not rely on the table's
 * measurements: it opens the real main window in the chosen font, measures labels, buttons, frames
 * and column titles, and takes the dialog's buttons from their computed layout. In the end the
 * captions it met must be the same as those in the table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionHeader>
#include <QTreeView>

#include "app/Session.h"
#include "ui/ControlIds.h"
#include "ui/DescriptionDialog.h"
#include "ui/FixedCaptions.h"
#include "ui/MainWindow.h"
#include "ui/qt/CaptionButton.h"
#include "ui/qt/FrameBox.h"
#include "ui/qt/InterfaceFont.h"
#include "ui/qt/QtToolkit.h"

namespace quill {
namespace {

// The layout puts the first control inside a frame 15 pixels below its top.
constexpr int kFrameCaptionRoom = 15;

// Sets the application's font for one test and puts the old one back.
class ApplicationFont {
 public:
  // The old font is read in the initialiser, before the body replaces it.
  explicit ApplicationFont(const QFont& font) : before_(QApplication::font()) {
    QApplication::setFont(font);
  }
  ~ApplicationFont() { QApplication::setFont(before_); }
  // A copy would put the old font back a second time, possibly in the middle of another test.
  ApplicationFont(const ApplicationFont&) = delete;
  ApplicationFont& operator=(const ApplicationFont&) = delete;

 private:
  QFont before_;
};

QFont Desktop(double points) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(points);
  return font;
}

// One caption that does not fit is enough to reject the font.
bool AllFit(const QFont& font) {
  for (const FixedCaption& caption : FixedCaptions()) {
    if (!CaptionFits(caption, font, *QApplication::style())) return false;
  }
  return true;
}

TEST(InterfaceFont, IsTheDesktopsFontAtTheLargestSizeNotAboveItsOwnWhereAllFit) {
  for (const double desktop : {6.5, 8.0, 9.0, 10.0, 12.0, 16.0}) {
    const QFont chosen =
        ChooseInterfaceFont(Desktop(desktop), FixedCaptions(), *QApplication::style());
    EXPECT_EQ(chosen.family(), QStringLiteral("DejaVu Sans")) << desktop;
    EXPECT_LE(chosen.pointSizeF(), desktop);
    EXPECT_TRUE(AllFit(chosen)) << desktop;
    // A reduced size must also be the largest possible one. If 12 points came down to 9, then at
    // 9.5 at least one caption must no longer fit. At the desktop's own size there is nothing to
    // prove, since the font may not grow beyond it.
    if (chosen.pointSizeF() < desktop) {
      QFont larger = chosen;
      larger.setPointSizeF(chosen.pointSizeF() + 0.5);
      EXPECT_FALSE(AllFit(larger)) << desktop << ": a larger size would fit as well";
    }
  }
  const QFont small = ChooseInterfaceFont(Desktop(6.5), FixedCaptions(), *QApplication::style());
  EXPECT_EQ(small.pointSizeF(), 6.5) << "a small desktop font is kept, not enlarged";
}

// Measures what the real windows show in the chosen font, widget by widget.
TEST(InterfaceFont, EveryCaptionOfBothWindowsFitsItsControl) {
  for (const double desktop : {9.0, 12.0}) {
    // Stands before the toolkit so that the widgets are built with this font. Locals are destroyed
    // in reverse order, so the old font returns only after the windows are gone.
    ApplicationFont font(
        ChooseInterfaceFont(Desktop(desktop), FixedCaptions(), *QApplication::style()));
    QtToolkit toolkit;
    Session session(toolkit);
    UiContext ui{session, toolkit};
    ASSERT_TRUE(OpenMainWindow(ui));
    QWidget& window = *toolkit.WindowWidget(MainWindow);

    // A set, because several controls can carry the same caption and the comparison at the end
    // only asks which captions occur.
    std::set<QString> shown;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
      const QFontMetrics metrics(label->font());
      const QRect room = label->contentsRect();
      // Qt indents the text of a label with a frame (by half an "x" unless
      // told otherwise); the caption has to end as far clear of the border.
      const int indent = label->indent() >= 0      ? label->indent()
                         : label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2
                                                   : 0;
      EXPECT_LE(metrics.horizontalAdvance(label->text()), room.width() - 2 * indent)
          << label->text().toStdString();
      // The tight rectangle covers only what these letters draw, so a caption without descenders
      // is not charged for the full line height.
      EXPECT_LE(metrics.tightBoundingRect(label->text()).height(), room.height())
          << label->text().toStdString();
      shown.insert(label->text());
    }
    for (const CaptionButton* button : window.findChildren<CaptionButton*>()) {
      const QFontMetrics metrics(button->font());
      const QRect room = CaptionButton::CaptionArea(button->size());
      EXPECT_LE(metrics.horizontalAdvance(button->text()), room.width())
          << button->text().toStdString();
      EXPECT_LE(metrics.tightBoundingRect(button->text()).height(), room.height())
          << button->text().toStdString();
      shown.insert(button->text());
    }
    for (const FrameBox* frame : window.findChildren<FrameBox*>()) {
      const QFontMetrics metrics(frame->font());
      // The area depends on the frame's width as well as on the text, so the check below makes
      // sure that the caption is not given less than its full width.
      const QRect caption = FrameBox::CaptionArea(frame->Caption(), frame->font(), frame->width());
      EXPECT_GE(caption.width(), metrics.horizontalAdvance(frame->Caption()))
          << frame->Caption().toStdString();
      EXPECT_LE(caption.height(), kFrameCaptionRoom) << frame->Caption().toStdString();
      shown.insert(frame->Caption());
    }
    for (QTreeView* list : window.findChildren<QTreeView*>()) {
      QHeaderView& titles = *list->header();
      for (int column = 0; column < titles.count(); ++column) {
        QStyleOptionHeader option;
        option.initFrom(&titles);
        option.text = list->model()->headerData(column, Qt::Horizontal).toString();
        option.section = column;
        // The style adds its own margins to a title, so it is asked for the whole section size
        // instead of comparing the bare text width with the column.
        const QSize needed =
            titles.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &titles);
        EXPECT_LE(needed.width(), titles.sectionSize(column)) << option.text.toStdString();
        shown.insert(option.text);
      }
    }

    // The dialog's buttons at its starting size.
    const DescriptionLayout dialog = LayOutDescriptionDialog(350, 300);
    const QFontMetrics metrics(QApplication::font());
    // The dialog is not opened here. Its layout is computed for 350 by 300 pixels, and only the
    // two button sizes are compared with their captions.
    for (const auto& [caption, box] :
         {std::pair{"OK", dialog.okButton}, std::pair{"Abbrechen", dialog.cancelButton}}) {
      const QRect room = CaptionButton::CaptionArea({box.width, box.height});
      EXPECT_LE(metrics.horizontalAdvance(caption), room.width()) << caption;
      shown.insert(caption);
    }

    // The measured table and the windows name the same captions.
    std::set<QString> listed;
    for (const FixedCaption& caption : FixedCaptions()) {
      listed.insert(
          QString::fromUtf8(caption.text.data(), static_cast<qsizetype>(caption.text.size())));
    }
    // Widgets without a caption leave an empty string in the set, and it is not something to
    // compare.
    shown.erase(QString());
    // Equality matters in both directions. A caption missing from the table was not considered
    // when the size was chosen, and one that no window shows could make the font smaller for
    // nothing.
    EXPECT_EQ(shown, listed) << "at " << desktop << " points";
  }
}

}  // namespace
}  // namespace quill
