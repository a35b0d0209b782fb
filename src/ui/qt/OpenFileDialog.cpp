#include "ui/qt/OpenFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace quill {

namespace {

// Wide enough for the detail view's name, size, type and date columns.
constexpr QSize kFirstSize(800, 480);

// The size the user last gave the dialog in this run.
QSize& SessionSize() {
  static QSize size;
  return size;
}

QSize FirstSize(const QWidget* owner) {
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return kFirstSize;
  return kFirstSize.boundedTo(screen->availableSize());
}

}  // namespace

OpenFileDialog::OpenFileDialog(QWidget* owner, bool multiSelect,
                               std::function<void(const QString& folder)> reportMissingFolder)
    : QFileDialog(owner), reportMissingFolder_(std::move(reportMissingFolder)) {
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptOpen);
  // Several files must all exist; a single one need not, its folder must.
  setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
  setViewMode(QFileDialog::Detail);
  resize(SessionSize().isValid() ? SessionSize() : FirstSize(owner));
}

void OpenFileDialog::done(int result) {
  SessionSize() = size();
  QFileDialog::done(result);
}

void OpenFileDialog::accept() {
  if (fileMode() == QFileDialog::AnyFile) {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty()) {
      const QFileInfo file(chosen.first());
      if (!file.isDir() && !file.absoluteDir().exists()) {
        reportMissingFolder_(QDir::toNativeSeparators(file.absolutePath()));
        return;
      }
    }
  }
  QFileDialog::accept();
}

}  // namespace quill
