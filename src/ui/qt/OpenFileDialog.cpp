#include "ui/qt/OpenFileDialog.h"

#include <QDir>
#include <QFileInfo>

namespace quill {

OpenFileDialog::OpenFileDialog(QWidget* owner, bool multiSelect,
                               std::function<void(const QString& folder)> reportMissingFolder)
    : QFileDialog(owner), reportMissingFolder_(std::move(reportMissingFolder)) {
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptOpen);
  // Several files must all exist; a single one need not, its folder must.
  setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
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
