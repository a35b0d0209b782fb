#pragma once

#include <functional>

#include <QFileDialog>

namespace quill {

// Qt's own file dialog (the same on every desktop, unlike the native ones)
// that, choosing one file, takes a name that does not exist yet but refuses
// one in a folder that does not exist. It opens in the detail view at a size
// that shows its columns, and at the size the user last gave it in this run.
class OpenFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // `reportMissingFolder` tells the user; the dialog stays open.
  OpenFileDialog(QWidget* owner, bool multiSelect,
                 std::function<void(const QString& folder)> reportMissingFolder);

 protected:
  void accept() override;
  void done(int result) override;

 private:
  std::function<void(const QString&)> reportMissingFolder_;
};

}  // namespace quill
