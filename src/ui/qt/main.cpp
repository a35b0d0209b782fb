#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/DesktopProgram.h"
#include "ui/qt/QtToolkit.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Lets the desktop match the windows with the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("quillstash"));
  // The interface is German; Qt's own dialogs (the file dialog) follow it.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_de"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }
  quill::QtToolkit toolkit;
  return quill::RunDesktopProgram(toolkit, argc, argv);
}
