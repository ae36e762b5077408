// Draws the window's own pictures: the program icon in the usual theme sizes, the picture of the
// button frame (Image1, 32 x 32), the directory reader's picture (AD, 32 x 32) and the corner
// picture of the result frame (imgE, 60 x 22).
// Run once when the artwork changes:  make-window-pictures resources/window
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

// A sheet of paper with a folded corner and a few text lines, in a 100 x 100 box.
void DrawSheet(QPainter& p, const QRectF& r) {
  const double fold = r.width() * 0.28;
  QPainterPath sheet;
  sheet.moveTo(r.left(), r.top());
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.right(), r.bottom());
  sheet.lineTo(r.left(), r.bottom());
  sheet.closeSubpath();
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, QColor(222, 228, 236));
  p.setPen(QPen(QColor(96, 108, 124), r.width() * 0.035));
  p.setBrush(g);
  p.drawPath(sheet);
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  p.setBrush(QColor(196, 206, 218));
  p.drawPath(corner);
  p.setPen(QPen(QColor(150, 162, 178), r.width() * 0.05, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 4; ++i) {
    double y = r.top() + r.height() * (0.42 + i * 0.14);
    double right = r.right() - r.width() * (i == 3 ? 0.45 : 0.18);
    p.drawLine(QPointF(r.left() + r.width() * 0.16, y), QPointF(right, y));
  }
}

// A magnifying glass whose lens is centred at c with radius rad; the handle points to the lower right.
void DrawGlass(QPainter& p, QPointF c, double rad) {
  const double w = rad * 0.34;
  QPointF a = c + QPointF(rad * 0.72, rad * 0.72);
  QPointF b = c + QPointF(rad * 1.75, rad * 1.75);
  p.setPen(QPen(QColor(92, 58, 24), w * 1.15, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
  p.setPen(QPen(QColor(176, 112, 44), w * 0.7, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
  QRadialGradient lens(c - QPointF(rad * 0.3, rad * 0.3), rad * 1.2);
  lens.setColorAt(0, QColor(236, 246, 255, 235));
  lens.setColorAt(1, QColor(120, 178, 232, 210));
  p.setBrush(lens);
  p.setPen(QPen(QColor(40, 72, 120), w * 0.62));
  p.drawEllipse(c, rad, rad);
  p.setPen(QPen(QColor(255, 255, 255, 200), w * 0.3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - rad * 0.62, c.y() - rad * 0.62, rad * 1.24, rad * 1.24), 100 * 16, 70 * 16);
}

// A transparent square picture of size pixels, drawn by draw in a 100 x 100 box.
template <class Draw>
QImage Square(int size, Draw draw) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 100.0, size / 100.0);
  draw(p);
  return img;
}

// The program icon: a sheet behind a magnifying glass.
QImage Icon(int size) {
  return Square(size, [](QPainter& p) {
    DrawSheet(p, QRectF(10, 4, 60, 78));
    DrawGlass(p, QPointF(52, 50), 22);
  });
}

// Image1 of the button frame: a small stack of sheets with the glass in front.
QImage ButtonFramePicture() {
  return Square(32, [](QPainter& p) {
    DrawSheet(p, QRectF(24, 4, 54, 68));
    DrawSheet(p, QRectF(8, 16, 54, 68));
    DrawGlass(p, QPointF(58, 58), 18);
  });
}

// The directory reader's picture (AD): an open folder with a sheet and the glass in front.
void DrawDirReader(QPainter& p) {
  QPainterPath back;
  back.moveTo(6, 22);
  back.lineTo(34, 22);
  back.lineTo(42, 30);
  back.lineTo(86, 30);
  back.lineTo(86, 82);
  back.lineTo(6, 82);
  back.closeSubpath();
  p.setPen(QPen(QColor(150, 104, 20), 3));
  p.setBrush(QColor(232, 180, 64));
  p.drawPath(back);
  DrawSheet(p, QRectF(22, 14, 46, 56));
  QLinearGradient front(0, 40, 0, 86);
  front.setColorAt(0, QColor(255, 214, 110));
  front.setColorAt(1, QColor(236, 176, 52));
  p.setBrush(front);
  p.drawRect(QRectF(6, 42, 80, 40));
  DrawGlass(p, QPointF(62, 58), 16);
}

// imgE of the result frame: three small glasses on a soft band, fading out to the left.
QImage CornerPicture() {
  QImage img(60, 22, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient band(0, 0, 60, 0);
  band.setColorAt(0, QColor(120, 178, 232, 0));
  band.setColorAt(1, QColor(120, 178, 232, 150));
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRoundedRect(QRectF(0.5, 3.5, 59, 15), 7, 7);
  DrawGlass(p, QPointF(18, 9), 3.2);
  DrawGlass(p, QPointF(31, 9), 4.0);
  DrawGlass(p, QPointF(46, 8.5), 5.0);
  return img;
}

bool Save(const QImage& img, const QString& path) {
  if (img.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-window-pictures OUTPUT-FOLDER\n");
    return 2;
  }
  QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(".")) return 1;
  bool ok = Save(ButtonFramePicture(), out.filePath("Image1.png"));
  ok = Save(CornerPicture(), out.filePath("imgE.png")) && ok;
  ok = Save(Square(32, DrawDirReader), out.filePath("AD.png")) && ok;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    ok = Save(Icon(size), out.filePath(QString("dateisuche-%1.png").arg(size))) && ok;
  return ok ? 0 : 1;
}
