#include <memory>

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

// Only the source file's name, or nothing: no word for Qt to take out of the
// command line before the program reads it.
bool IsOnlyASourceFile(int argc, char** argv) {
  return argc == 1 || (argc == 2 && argv[1][0] != '-');
}

// The application with the program's look: its icon, its font, Qt's own
// dialogs in German.
struct Application {
  Application(int& argc, char** argv) : qt(argc, argv) {
    // Lets the desktop match the windows with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillstash"));
    QApplication::setWindowIcon(ProgramIcon());
    QApplication::setFont(quill::ChooseInterfaceFont(QApplication::font(), quill::FixedCaptions(),
                                                     *QApplication::style()));
    if (qtTexts.load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QApplication::installTranslator(&qtTexts);
    }
  }
  QApplication qt;
  QTranslator qtTexts;
};

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<Application> application;
  // Made when the program first shows something: where the command line names
  // a source that can be read, that is the main window, which is built while
  // the files load, so that they load while Qt starts.
  quill::QtToolkit toolkit([&application, &argc, argv](quill::QtToolkit& started) {
    application = std::make_unique<Application>(argc, argv);
    // No one may be there to answer at logout or shutdown: the shutdown
    // writes keep the work without asking.
    quill::CloseOnSessionEnd([&started] {
      started.EndSession();
      started.RequestClose(quill::MainWindow);
    });
  });
  // Qt takes its own options out of the command line first.
  if (!IsOnlyASourceFile(argc, argv)) toolkit.Start();
  return quill::RunDesktopProgram(toolkit, argc, argv);
}
