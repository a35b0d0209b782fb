/*
 * Builds the controls of a toolkit window as Qt widgets, and reads and changes them by the numbers
 * the program gave them. A create method makes its widget without a parent and hands it to
 * AddControl, which puts it into the current window and enters it in controls_, so a window must
 * be current first. Later calls look the number up there and do nothing, or return a neutral
 * value, when it is unknown. ShowText keeps both the bytes set and the text the widget then shows,
 * which lets GetText give back the same bytes while the two still agree. User actions travel the
 * other way, from Qt signals and callbacks into events_.
 */
#include <algorithm>
#include <limits>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

#include "ui/TextForWidget.h"
#include "ui/qt/CaptionButton.h"
#include "ui/qt/FrameBox.h"
#include "ui/qt/InterfaceFont.h"
#include "ui/qt/QtToolkit.h"
#include "ui/qt/ReportLineEdit.h"
#include "ui/qt/ReportListView.h"
#include "ui/qt/TextConversion.h"
#include "ui/qt/ToolkitWindow.h"

namespace quill {

namespace {

// Button and frame captions mark their shortcut letter with "&"; ours show it.
QString LiteralCaption(std::string_view caption) {
  // Converted first, doubled second: "R&D" becomes "R&&D", which Qt draws as "R&D" with no access
  // key.
  QString text = DisplayText(caption);
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

// Undoes the doubling of LiteralCaption, pair by pair from the left, so "R&&D" read from a widget
// is "R&D" again and four "&" become two.
QString CaptionText(QString caption) {
  return caption.replace(QStringLiteral("&&"), "&");
}

// The field's text with each line break as one "\n". Unlike toPlainText this
// keeps no-break spaces as they are.
QString PlainTextOf(const QPlainTextEdit& field) {
  // The raw text separates blocks with U+2029 and breaks inside a block with U+2028, so both have
  // to be replaced.
  QString text = field.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

}  // namespace

QtToolkit::Control* QtToolkit::FindControl(int control) {
  const auto found = controls_.find(control);
  return found == controls_.end() ? nullptr : &found->second;
}

// Null for an unknown number and also for a control of another kind, so the cast is reached only
// for entries made by CreateListView. The row and column methods below rely on this to ignore such
// numbers.
ReportListView* QtToolkit::FindListView(int control) {
  Control* found = FindControl(control);
  if (found == nullptr || found->kind != ControlKind::ListView) return nullptr;
  return static_cast<ReportListView*>(found->widget);
}

// Takes ownership of the widget in either case: on success the window becomes its parent, on
// failure it is deleted here. After false the caller must not touch the widget again.
bool QtToolkit::AddControl(int control, ControlKind kind, QWidget* widget, const Rect& box) {
  ToolkitWindow* window = FindWindow(currentWindow_);
  if (window == nullptr) {
    delete widget;
    return false;
  }
  // A number used again replaces the control that had it.
  if (Control* old = FindControl(control)) delete old->widget;
  widget->setParent(window);
  // Lets a shortcut tell which control had the focus.
  widget->setProperty("quillControl", control);
  // Negative sizes become 0; a position may be negative and is kept.
  widget->setGeometry(box.x, box.y, std::max(box.width, 0), std::max(box.height, 0));
  // setParent hides a widget, so it has to be shown explicitly even when its window is already
  // visible.
  widget->show();
  Control& entry = controls_[control];
  // A reused number still has the entry of the old control. Clearing it drops the remembered text,
  // which GetText would otherwise compare with the text of the new widget.
  entry = Control{};
  entry.window = currentWindow_;
  entry.kind = kind;
  entry.widget = widget;
  return true;
}

// The caption goes straight into the frame and not through ShowText, so no set bytes are recorded;
// GetText then converts the caption the frame shows.
void QtToolkit::CreateFrame(int control, const Rect& box, std::string_view caption) {
  auto* frame = new FrameBox(LiteralCaption(caption));
  AddControl(control, ControlKind::Frame, frame, box);
}

void QtToolkit::CreateLabel(int control, const Rect& box, std::string_view text, bool bordered) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (bordered) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(kBorderedLabelIndent);
  }
  // Only after success may controls_[control] be used: with no current window the label is already
  // deleted, and indexing could add an entry without a widget.
  if (AddControl(control, ControlKind::Label, label, box)) {
    ShowText(controls_[control], text);
  }
}

void QtToolkit::CreateButton(int control, const Rect& box, std::string_view caption,
                             bool isDefault) {
  auto* button = new CaptionButton;
  // Outside a QDialog Enter presses no button; the default one only looks so.
  button->setAutoDefault(false);
  button->setDefault(isDefault);
  if (!AddControl(control, ControlKind::Button, button, box)) return;
  ShowText(controls_[control], caption);
  // Held by value, because currentWindow_ may name another window by the time the button is
  // clicked.
  const int window = currentWindow_;
  QObject::connect(button, &QPushButton::clicked, button, [this, window, control] {
    events_.PostControl(window, control, ControlEventType::Changed);
  });
}

void QtToolkit::CreateTextField(int control, const Rect& box, std::string_view text,
                                bool readOnly) {
  const int window = currentWindow_;
  auto* field = new ReportLineEdit([this, window, control](ControlEventType type) {
    events_.PostControl(window, control, type, true);
  });
  field->setReadOnly(readOnly);
  // Qt cuts a field's text at 32767 characters unless told otherwise; a
  // choice of many import files is longer.
  field->setMaxLength(std::numeric_limits<int>::max());
  if (!AddControl(control, ControlKind::TextField, field, box)) return;
  ShowText(controls_[control], text);
  // textEdited is emitted for the user's edits and not for setText, so texts set by the program do
  // not arrive here.
  QObject::connect(field, &QLineEdit::textEdited, field,
                   [this, window] { events_.PostOther(window); });
}

void QtToolkit::CreateMultiLineField(int control, const Rect& box, std::string_view text) {
  auto* field = new QPlainTextEdit;
  field->setLineWrapMode(QPlainTextEdit::NoWrap);
  field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab walks the controls; it never goes into the text.
  field->setTabChangesFocus(true);
  if (!AddControl(control, ControlKind::MultiLineField, field, box)) return;
  ShowText(controls_[control], text);
  const int window = currentWindow_;
  // Unlike textEdited of a line field, textChanged is also emitted when the program sets the text.
  // The first text is set before this connection exists; later ones are covered by the Quiet in
  // ShowText.
  QObject::connect(field, &QPlainTextEdit::textChanged, field,
                   [this, window] { events_.PostOther(window); });
}

void QtToolkit::CreateListView(int control, const Rect& box, std::string_view firstColumnTitle,
                               int firstColumnWidth) {
  const int window = currentWindow_;
  auto* view =
      new ReportListView(nullptr, [this, window, control](ControlEventType type, bool byKeyboard) {
        events_.PostControl(window, control, type, byKeyboard);
      });
  // The first column can be added only once this succeeds, since a failure has deleted the view.
  if (!AddControl(control, ControlKind::ListView, view, box)) return;
  view->AddColumn(0, firstColumnTitle, firstColumnWidth);
}

void QtToolkit::EnableControl(int control, bool enabled) {
  if (Control* found = FindControl(control)) found->widget->setEnabled(enabled);
}

void QtToolkit::SetFocus(int control) {
  const Control* found = FindControl(control);
  if (found == nullptr) return;
  // The focus is given through the window the control was created in, which need not be the
  // current one.
  if (ToolkitWindow* window = FindWindow(found->window)) window->FocusControl(found->widget);
}

int QtToolkit::ControlHeight(int control) {
  const Control* found = FindControl(control);
  return found == nullptr ? 0 : found->widget->height();
}

// A member of -1 keeps the present value. For a control at 10, 5 of size 200 x 50, the box -1, 20,
// -1, 100 gives 10, 20 and 200 x 100. Hence a control cannot be moved to the coordinate -1, while
// other negative sizes, such as -5, become 0.
void QtToolkit::ResizeControl(int control, const Rect& box) {
  const auto [x, y, width, height] = box;
  const Control* found = FindControl(control);
  if (found == nullptr) return;
  const QRect now = found->widget->geometry();
  const auto keepOr = [](int value, int current) { return value == -1 ? current : value; };
  found->widget->setGeometry(keepOr(x, now.x()), keepOr(y, now.y()),
                             std::max(keepOr(width, now.width()), 0),
                             std::max(keepOr(height, now.height()), 0));
}

// What the widget shows now, with captions freed of their doubled "&". Each cast relies on the
// kind stored by AddControl matching the widget's class; a new kind needs its case here and in
// ShowText.
QString QtToolkit::CurrentText(const Control& control) const {
  switch (control.kind) {
    case ControlKind::Frame:
      return CaptionText(static_cast<const FrameBox*>(control.widget)->Caption());
    case ControlKind::Label:
      return static_cast<const QLabel*>(control.widget)->text();
    case ControlKind::Button:
      return CaptionText(static_cast<const QPushButton*>(control.widget)->text());
    case ControlKind::TextField:
      return static_cast<const QLineEdit*>(control.widget)->text();
    case ControlKind::MultiLineField:
    case ControlKind::CodeView:
      return PlainTextOf(*static_cast<const QPlainTextEdit*>(control.widget));
    case ControlKind::ListView:
      break;
  }
  // A list view has no text of its own and gives an empty string.
  return {};
}

// Sets the text according to the control's kind and then records it for GetText. Quiet spans the
// whole change, so that signals caused by the program are not reported as the user's.
void QtToolkit::ShowText(Control& control, std::string_view text) {
  EventQueue::Quiet quiet(events_);
  switch (control.kind) {
    case ControlKind::Frame:
      static_cast<FrameBox*>(control.widget)->SetCaption(LiteralCaption(text));
      break;
    case ControlKind::Label:
      static_cast<QLabel*>(control.widget)->setText(DisplayText(text));
      break;
    case ControlKind::Button:
      static_cast<QPushButton*>(control.widget)->setText(LiteralCaption(text));
      break;
    case ControlKind::TextField: {
      auto* field = static_cast<QLineEdit*>(control.widget);
      // Only the shown text is limited; the full bytes are still recorded below, so GetText can
      // return more than the field displays.
      field->setText(DisplayText(TextForWidget(text, kFieldTextLimit)));
      field->setCursorPosition(0);  // a long path shows its beginning
      break;
    }
    case ControlKind::MultiLineField:
      static_cast<QPlainTextEdit*>(control.widget)
          ->setPlainText(
              DisplayText(LineBreaksForDisplay(TextForWidget(text, kMultiLineTextLimit))));
      break;
    case ControlKind::CodeView:
      // ShowCode takes over for a code view, here with no tokens and no marks, and the recording
      // below is skipped.
      ShowCode(control, text, {}, {});
      return;
    case ControlKind::ListView:
      return;
  }
  control.setBytes = std::string(text);
  // Read back from the widget instead of taken from the input, because the limit, the conversion
  // and the widget itself may change the text. Comparing with the input would make an untouched
  // control look edited.
  control.shownText = CurrentText(control);
}

// Returns the bytes last set if the widget still shows what it showed then, which also holds after
// an edit that was undone. Otherwise the shown text is converted back. The limit applies to the
// result in both cases.
std::string QtToolkit::GetText(int control, std::size_t maxChars) {
  const Control* found = FindControl(control);
  if (found == nullptr) return {};
  const QString shown = CurrentText(*found);
  std::string text;
  if (shown == found->shownText) {
    text = found->setBytes;
  } else if (found->kind == ControlKind::MultiLineField) {
    // Reverses the line break conversion made in ShowText, which only the multi-line field goes
    // through.
    text = LineBreaksFromDisplay(TextFromDisplay(shown));
  } else {
    text = TextFromDisplay(shown);
  }
  return std::string(CutAtCharacter(text, maxChars));
}

void QtToolkit::SetText(int control, std::string_view text) {
  if (Control* found = FindControl(control)) ShowText(*found, text);
}

void QtToolkit::SetReadOnly(int control, bool readOnly) {
  const Control* found = FindControl(control);
  if (found == nullptr) return;
  // The two fields share no Qt base class with setReadOnly, so each needs its own cast; other
  // kinds are left as they are.
  if (found->kind == ControlKind::TextField)
    static_cast<QLineEdit*>(found->widget)->setReadOnly(readOnly);
  if (found->kind == ControlKind::MultiLineField) {
    static_cast<QPlainTextEdit*>(found->widget)->setReadOnly(readOnly);
  }
}

void QtToolkit::AddColumn(int control, int index, std::string_view title, int width) {
  if (ReportListView* view = FindListView(control)) view->AddColumn(index, title, width);
}

void QtToolkit::SetColumnWidth(int control, int column, int width) {
  ReportListView* view = FindListView(control);
  // Unlike control sizes, a negative width is not raised to 0: the call is ignored, as it is for a
  // column the header does not have.
  if (view == nullptr || column < 0 || column >= view->header()->count() || width < 0) return;
  view->header()->resizeSection(column, width);
}

void QtToolkit::ShowFirstColumn(int control) {
  if (ReportListView* view = FindListView(control)) view->horizontalScrollBar()->setValue(0);
}

void QtToolkit::SetRows(int control, std::vector<ListRow> rows) {
  // Replacing the rows can change the selection, which must not be reported as an action of the
  // user.
  EventQueue::Quiet quiet(events_);
  if (ReportListView* view = FindListView(control)) view->Rows().SetRows(std::move(rows));
}

void QtToolkit::SetRowView(int control, std::size_t count, CellText cells) {
  EventQueue::Quiet quiet(events_);
  if (ReportListView* view = FindListView(control))
    view->Rows().SetRowView(count, std::move(cells));
}

void QtToolkit::RepaintRows(int control) {
  if (ReportListView* view = FindListView(control)) view->Rows().RepaintRows();
}

int QtToolkit::RowCount(int control) {
  ReportListView* view = FindListView(control);
  return view == nullptr ? 0 : view->Rows().RowCount();
}

bool QtToolkit::IsRowSelected(int control, int row) {
  ReportListView* view = FindListView(control);
  return view != nullptr && view->IsRowSelected(row);
}

int QtToolkit::SelectedRow(int control) {
  const ReportListView* view = FindListView(control);
  // -1 stands for no list view here, as row 0 is a valid answer.
  return view == nullptr ? -1 : view->SelectedRow();
}

void QtToolkit::SetRowSelected(int control, int row, bool selected) {
  // Keeps a selection made by the program from being posted like one made by the user.
  EventQueue::Quiet quiet(events_);
  if (ReportListView* view = FindListView(control)) view->SetRowSelected(row, selected);
}

void QtToolkit::ScrollRowIntoView(int control, int row) {
  if (ReportListView* view = FindListView(control)) view->ScrollRowIntoView(row);
}

}  // namespace quill
