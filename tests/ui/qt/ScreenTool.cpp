// The eyes of the desktop smoke tests:
//   screen-tool grab WINDOW OUT.png
//       saves what the X window WINDOW (a decimal or 0x id) shows, client area
//       only, in physical pixels.
//   screen-tool crop SHOT.png SCALE OUTDIR NAME X Y WIDTH HEIGHT [NAME X Y W H]...
//       cuts each rectangle (96-DPI layout pixels, multiplied by SCALE) out of
//       SHOT.png and writes OUTDIR/NAME.png enlarged to four times the layout
//       size, and OUTDIR/NAME-contrast.png with its greys stretched to black
//       and white, so that OCR reads small and disabled captions alike.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEnlargement = 4;

int Grab(const QStringList& args) {
  if (args.size() != 2) return 2;
  bool ok = false;
  const WId window = static_cast<WId>(args[0].toULongLong(&ok, 0));
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!ok || screen == nullptr) return 2;
  const QPixmap shot = screen->grabWindow(window);
  if (shot.isNull() || !shot.save(args[1])) {
    std::fprintf(stderr, "screen-tool: could not grab window %s\n", qPrintable(args[0]));
    return 1;
  }
  return 0;
}

// Darkest to black, lightest to white, linearly between.
QImage Stretched(const QImage& image) {
  QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  int darkest = 255;
  int lightest = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      darkest = std::min<int>(darkest, line[x]);
      lightest = std::max<int>(lightest, line[x]);
    }
  }
  const int range = std::max(lightest - darkest, 1);
  for (int y = 0; y < grey.height(); ++y) {
    uchar* line = grey.scanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      line[x] = static_cast<uchar>((line[x] - darkest) * 255 / range);
    }
  }
  return grey;
}

int Crop(const QStringList& args) {
  if (args.size() < 3 || (args.size() - 3) % 5 != 0) return 2;
  const QImage shot(args[0]);
  const double scale = args[1].toDouble();
  const QString& folder = args[2];
  if (shot.isNull() || scale <= 0) return 2;
  for (qsizetype i = 3; i < args.size(); i += 5) {
    const QString& name = args[i];
    const QRect layout(args[i + 1].toInt(), args[i + 2].toInt(), args[i + 3].toInt(),
                       args[i + 4].toInt());
    const QRect physical(qRound(layout.x() * scale), qRound(layout.y() * scale),
                         qRound(layout.width() * scale), qRound(layout.height() * scale));
    const QImage piece = shot.copy(physical).scaled(
        layout.size() * kEnlargement, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!piece.save(folder + "/" + name + ".png") ||
        !Stretched(piece).save(folder + "/" + name + "-contrast.png")) {
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QStringList args = QGuiApplication::arguments().mid(1);
  if (args.isEmpty()) return 2;
  const QString command = args.takeFirst();
  if (command == "grab") return Grab(args);
  if (command == "crop") return Crop(args);
  return 2;
}
