// Texts far longer than a widget can lay out: a procedure list can hold a
// parameter text or a description of hundreds of megabytes, and showing one
// must neither crash nor change it.

#include <gtest/gtest.h>

#include <string>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>

#include "QtTestSupport.h"
#include "ui/qt/QtToolkit.h"

namespace quill {
namespace {

constexpr int kList = 2;
constexpr int kField = 22;
constexpr int kDescription = 100;

const std::string& HugeText() {
  static const std::string text(200u * 1024u * 1024u, 'p');
  return text;
}

class QtLongTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(toolkit.OpenWindow(0, 700, 300, "Quillstash", kSystemMenu)); }
  QtToolkit toolkit;
};

TEST_F(QtLongTextTest, AHugeCellIsShownCutWithAMark) {
  toolkit.CreateListView(kList, {10, 36, 225, 229}, "Name", 150);
  toolkit.AddColumn(kList, 1, "Parameter", 300);
  toolkit.SetRows(kList, {{"Huge", HugeText()}});
  auto* view = static_cast<QTreeView*>(toolkit.ControlWidget(kList));
  view->grab();  // lays out and paints the rows as the shown window would

  const QString shown = view->model()->index(0, 1).data().toString();
  EXPECT_LE(shown.size(), 5000);
  EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026 [gek\u00fcrzt]")))
      << shown.right(20).toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("pppp")));
}

TEST_F(QtLongTextTest, HugeFieldTextsAreShownCutAndGivenBackWhole) {
  toolkit.CreateTextField(kField, {5, 5, 300, 20}, HugeText(), true);
  toolkit.CreateMultiLineField(kDescription, {5, 30, 300, 200}, HugeText());
  toolkit.ControlWidget(kField)->grab();
  toolkit.ControlWidget(kDescription)->grab();

  const QString line = static_cast<QLineEdit*>(toolkit.ControlWidget(kField))->text();
  EXPECT_LE(line.size(), 64000);
  EXPECT_TRUE(line.endsWith(QStringLiteral("\u2026 [gek\u00fcrzt]")));
  const QString text =
      static_cast<QPlainTextEdit*>(toolkit.ControlWidget(kDescription))->toPlainText();
  EXPECT_LE(text.size(), 32767);
  EXPECT_TRUE(text.endsWith(QStringLiteral("\u2026 [gek\u00fcrzt]")));
  // Showing a text never changes it: what was set is what is read back.
  EXPECT_EQ(toolkit.GetText(kField, SIZE_MAX).size(), HugeText().size());

  // The description dialog shows such a text without letting it be edited.
  toolkit.SetReadOnly(kDescription, true);
  EXPECT_TRUE(static_cast<QPlainTextEdit*>(toolkit.ControlWidget(kDescription))->isReadOnly());
}

}  // namespace
}  // namespace quill
