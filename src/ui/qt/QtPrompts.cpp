/*
 * Asks the user through modal message boxes and file dialogs and turns the result into the
 * program's own answers, button indexes and path bytes. Each request first checks CanAsk and
 * returns a fixed answer without a dialog when that fails. Otherwise it sets up the Qt dialog over
 * the foreground window, lets prompts_ run it, and reads the outcome from the dialog object
 * afterwards. Running is left to the responder so that another one can take the place of the modal
 * default. Paths are converted separately from displayed text, in the encoding of file names.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "ui/qt/NameFilters.h"
#include "ui/qt/OpenFileDialog.h"
#include "ui/qt/PromptIcons.h"
#include "ui/qt/QtToolkit.h"
#include "ui/qt/TextConversion.h"

namespace quill {

namespace {

// Runs each dialog in an event loop of its own, so the call returns only when the dialog is
// closed. A message box keeps its clicked button for the caller to read; a file dialog reports
// whether it was accepted.
class ModalPromptResponder final : public PromptResponder {
 public:
  void RunMessageBox(QMessageBox& box) override { box.exec(); }
  bool RunFileDialog(QFileDialog& dialog) override { return dialog.exec() == QDialog::Accepted; }
};

QMessageBox::Icon BoxIcon(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Information:
      return QMessageBox::Information;
  }
  // Reached only for a value outside the enumeration; the switch has no default, so that a
  // compiler can warn about a new Icon without a case.
  return QMessageBox::NoIcon;
}

// Ties a Qt button to its caption and to the answer it stands for. The caption is UTF-8, and its
// "&" marks the access key.
struct Choice {
  QMessageBox::StandardButton button;
  const char* caption;
  Answer answer;
};

// The buttons of a set, the last the one that closing the box stands for.
std::vector<Choice> ChoicesOf(Buttons buttons) {
  // The access keys of German programs; Alt is not needed in a message box.
  const Choice ok{QMessageBox::Ok, "&OK", Answer::Ok};
  const Choice yes{QMessageBox::Yes, "&Ja", Answer::Yes};
  const Choice no{QMessageBox::No, "&Nein", Answer::No};
  const Choice cancel{QMessageBox::Cancel, "&Abbrechen", Answer::Cancel};
  switch (buttons) {
    case Buttons::Ok:
      return {ok};
    case Buttons::YesNo:
    // Both sets have the same buttons in the same order; which one is preselected is decided in
    // MessageBox through DefaultAnswer.
    case Buttons::YesNoDefaultNo:
      return {yes, no};
    case Buttons::YesNoCancel:
      return {yes, no, cancel};
  }
  return {ok};
}

// The style's picture, drawn again for the pixels of the screen the box
// opens on, so that it is sharp at any scale. Put into the box's own label:
// setIconPixmap would make the box's icon NoIcon, its kind for the system
// (the sound, the screen reader's role).
void ShowSharpIcon(QMessageBox& box, Icon icon) {
  // The name belongs to Qt's own label inside the box. If it is not found, the picture put there
  // by setIcon simply stays.
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
  if (label == nullptr) return;
  const QWidget* owner = box.parentWidget();
  // Without an owner the box's screen is not known yet, so the application's ratio is used.
  const qreal ratio = owner != nullptr ? owner->devicePixelRatioF() : qApp->devicePixelRatio();
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  label->setPixmap(PromptIcon(icon, size, ratio));
}

// Decodes by the rules for file names, not by those for displayed text, so that PathBytes can turn
// a chosen path back into bytes that open the file. The size is passed because a string_view need
// not end in a zero.
QString PathText(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathBytes(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

// The responder is created on the first call and lives until the program ends, so a toolkit can
// keep a plain pointer to it.
PromptResponder& ModalPrompts() {
  static ModalPromptResponder responder;
  return responder;
}

Answer QtToolkit::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                             Icon icon) {
  if (!CanAsk()) return LeastChangingAnswer(buttons);
  QMessageBox box(ForegroundWindow());
  box.setWindowTitle(WindowTitleText(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  box.setIcon(BoxIcon(icon));
  // Has to follow setIcon, which puts its own picture into the same label and would replace this
  // one.
  ShowSharpIcon(box, icon);

  const std::vector<Choice> choices = ChoicesOf(buttons);
  // Runs parallel to choices: shown[i] is the button for choices[i], which the loops below depend
  // on.
  std::vector<QPushButton*> shown;
  for (const Choice& choice : choices) {
    QPushButton* button = box.addButton(choice.button);
    // Replaces the caption Qt gives its standard button; the button's role, and with it its place
    // in the box, stays.
    button->setText(QString::fromUtf8(choice.caption));
    shown.push_back(button);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (choices[i].answer == DefaultAnswer(buttons)) box.setDefaultButton(shown[i]);
  }
  // Esc and the close button of the box now count as the last choice, such as "Nein" for a yes/no
  // question. ChoicesOf returns at least one choice, so back() is valid.
  box.setEscapeButton(shown.back());

  prompts_->RunMessageBox(box);
  const QAbstractButton* clicked = box.clickedButton();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (clicked == shown[i]) return choices[i].answer;
  }
  // If no button is reported as clicked, the answer is the one for closing the box.
  return choices.back().answer;
}

// Returns the index of the clicked caption, or kNoButton if none of them was clicked. With no
// captions Qt adds an OK button by itself, and its click gives kNoButton too.
int QtToolkit::ChooseButton(std::string_view title, std::string_view text,
                            const std::vector<std::string>& captions, int defaultButton,
                            Icon icon) {
  if (!CanAsk()) return Dialogs::kNoButton;
  QMessageBox box(ForegroundWindow());
  box.setWindowTitle(WindowTitleText(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  box.setIcon(BoxIcon(icon));
  ShowSharpIcon(box, icon);
  std::vector<QPushButton*> shown;
  shown.reserve(captions.size());
  for (const std::string& caption : captions) {
    // The captions keep their "&" as access key marks. The role gives Qt no hint which button
    // cancels, so with two or more captions Esc has no effect.
    shown.push_back(box.addButton(DisplayText(caption), QMessageBox::ActionRole));
  }
  // An index outside the captions, such as -1, leaves the default button to Qt.
  if (defaultButton >= 0 && defaultButton < static_cast<int>(shown.size())) {
    box.setDefaultButton(shown[static_cast<std::size_t>(defaultButton)]);
  }
  prompts_->RunMessageBox(box);
  const QAbstractButton* clicked = box.clickedButton();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (clicked == shown[i]) return static_cast<int>(i);
  }
  return Dialogs::kNoButton;
}

// Qt's own question about an existing file is left out: the caller asks in
// the program's words.
std::string QtToolkit::SaveFileRequester(std::string_view title, std::string_view folder,
                                         std::string_view fileName, std::string_view filter) {
  // An empty path also stands for a cancelled dialog, so the caller cannot tell the two apart.
  if (!CanAsk()) return {};
  QFileDialog dialog(ForegroundWindow());
  dialog.setWindowTitle(WindowTitleText(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = NameFilters(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
  }
  if (!folder.empty()) dialog.setDirectory(PathText(folder));
  // The folder is set first, because a name without a path is selected in the dialog's current
  // folder.
  if (!fileName.empty()) dialog.selectFile(PathText(fileName));
  if (!prompts_->RunFileDialog(dialog)) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : PathBytes(chosen.first());
}

std::vector<std::string> QtToolkit::OpenFileRequester(std::string_view title,
                                                      std::string_view folder,
                                                      std::string_view fileName,
                                                      std::string_view filter, bool multiSelect) {
  if (!CanAsk()) return {};
  // The callback below holds this by reference, so it is declared before the dialog and outlives
  // it.
  const std::string dialogTitle(title);
  OpenFileDialog dialog(ForegroundWindow(), multiSelect, [&](const QString& missing) {
    // Goes through MessageBox of this toolkit, so CanAsk and prompts_ apply to this notice as
    // well, while the file dialog is still running.
    MessageBox(dialogTitle, "Der Ordner \"" + PathBytes(missing) + "\" existiert nicht.",
               Buttons::Ok, Icon::Error);
  });
  dialog.setWindowTitle(WindowTitleText(title));
  const QStringList filters = NameFilters(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
  }
  if (!folder.empty()) dialog.setDirectory(PathText(folder));
  if (!fileName.empty()) dialog.selectFile(PathText(fileName));

  // Cancelling gives an empty list; otherwise the paths keep the order in which the dialog returns
  // them.
  if (!prompts_->RunFileDialog(dialog)) return {};
  std::vector<std::string> chosen;
  for (const QString& path : dialog.selectedFiles()) chosen.push_back(PathBytes(path));
  return chosen;
}

}  // namespace quill
