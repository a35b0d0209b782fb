#include "ui/qt/OpenFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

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

// Qt sizes the columns after size, type and date from sample texts, which a
// date in the user's language can outgrow; widens them to what they hold,
// never narrowing one the user widened.
void WidenToContents(QTreeView& files) {
  QHeaderView& columns = *files.header();
  for (int column = 1; column < columns.count(); ++column) {
    // Public in the base class; the tree view measures the rows it shows.
    const int needed = static_cast<const QAbstractItemView&>(files).sizeHintForColumn(column);
    if (needed > columns.sectionSize(column)) columns.resizeSection(column, needed);
  }
}

// Room for the places' names beside the files.
constexpr int kPlacesWidth = 150;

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

  auto* files = findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = findChild<QFileSystemModel*>();
  if (files != nullptr && model != nullptr) {
    connect(model, &QFileSystemModel::directoryLoaded, files, [files] { WidenToContents(*files); });
  }
  if (auto* panes = findChild<QSplitter*>(QStringLiteral("splitter"))) {
    panes->setSizes({kPlacesWidth, width() - kPlacesWidth});
  }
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
