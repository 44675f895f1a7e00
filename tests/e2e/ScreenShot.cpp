// Screenshots for the end-to-end tests, taken from the X server the test
// started (DISPLAY), and the counts the tests check them by.
//
//   qp_e2e_shot grab WINDOW_ID OUT.png   grab a window (0: the whole screen), then measure it
//   qp_e2e_shot clipboard OUT.png        save the clipboard's image, then measure it
//   qp_e2e_shot measure IMAGE.png        print what the image shows
//   qp_e2e_shot differ A.png B.png       print how many pixels differ
//
// Measures are printed as lines "key=value" for the shell to read.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/FigurePixels.h"

namespace {

void Print(const FigurePixels& m) {
  std::printf("width=%d\nheight=%d\nred=%d\ngreen=%d\nblue=%d\nnavy=%d\nlime=%d\nlongest_dark_row=%d\nlongest_dark_column=%d\n",
              m.width, m.height, m.red, m.green, m.blue, m.navy, m.lime, m.longestDarkRow, m.longestDarkColumn);
  std::printf("longest_dark_row_y=%d\nlongest_dark_row_end=%d\n", m.longestDarkRowY, m.longestDarkRowEnd);
}

int Usage() {
  std::fprintf(stderr, "usage: qp_e2e_shot grab WINDOW_ID OUT.png | clipboard OUT.png | measure IMAGE.png | differ A.png B.png\n");
  return 2;
}

QImage Load(const char* path) {
  QImage image(QString::fromLocal8Bit(path));
  if (image.isNull()) {
    std::fprintf(stderr, "qp_e2e_shot: cannot read %s\n", path);
    std::exit(1);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "grab" && argc == 4) {
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const WId window = static_cast<WId>(std::strtoull(argv[2], nullptr, 0));
    const QImage image = screen ? screen->grabWindow(window).toImage() : QImage();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[3]))) {
      std::fprintf(stderr, "qp_e2e_shot: cannot grab window %s into %s\n", argv[2], argv[3]);
      return 1;
    }
    Print(MeasureFigure(image));
    return 0;
  }
  if (command == "clipboard" && argc == 3) {
    // The image another program holds on the clipboard, as a paste would get it.
    QGuiApplication app(argc, argv);
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]))) {
      std::fprintf(stderr, "qp_e2e_shot: no image on the clipboard\n");
      return 1;
    }
    Print(MeasureFigure(image));
    return 0;
  }
  if (command == "measure" && argc == 3) {
    Print(MeasureFigure(Load(argv[2])));
    return 0;
  }
  if (command == "differ" && argc == 4) {
    std::printf("differing=%ld\n", CountDifferingPixels(Load(argv[2]), Load(argv[3])));
    return 0;
  }
  return Usage();
}
