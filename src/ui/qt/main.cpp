#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/ControlIds.h"
#include "ui/DesktopProgram.h"
#include "ui/FixedCaptions.h"
#include "ui/qt/InterfaceFont.h"
#include "ui/qt/QtToolkit.h"
#include "ui/qt/SessionEnd.h"

namespace {

// Built into the executable, so that a copy of it alone shows its icon too.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/%1/quillstash.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Lets the desktop match the windows with the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("quillstash"));
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setFont(quill::ChooseInterfaceFont(QApplication::font(), quill::FixedCaptions(),
                                                   *QApplication::style()));
  // The interface is German; Qt's own dialogs (the file dialog) follow it.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_de"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }
  quill::QtToolkit toolkit;
  // No one may be there to answer at logout or shutdown: the shutdown writes
  // keep the work without asking.
  quill::CloseOnSessionEnd([&toolkit] {
    toolkit.EndSession();
    toolkit.RequestClose(quill::MainWindow);
  });
  return quill::RunDesktopProgram(toolkit, argc, argv);
}
