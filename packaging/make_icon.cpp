// make_icon: draws the program's icon, a cartridge whose label window shows a disassembly
// listing, from one list of shapes into a scalable SVG and PNGs at the usual theme sizes.
//
//   make_icon OUTPUT_DIR NAME
// writes OUTPUT_DIR/hicolor/scalable/apps/NAME.svg and OUTPUT_DIR/hicolor/SxS/apps/NAME.png.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The drawing lives on a 256 x 256 canvas.
constexpr int kCanvas = 256;
// Each size becomes a square PNG under hicolor/SxS/apps; 256 matches the canvas, so that image is
// drawn at scale 1.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// PathOf and Svg both read exactly two points as a rounded rectangle and any other count as a
// polygon. color has no default, so every shape must supply one.
struct Shape {
  std::vector<QPointF> points;  // a polygon, or the two corners of a rectangle
  double radius = 0;            // corner radius of a rectangle
  const char* color;
};

// The corners are (x, y) and (x + w, y + h); for example, the tile Rect(8, 8, 240, 240, ...) spans
// (8, 8) to (248, 248).
Shape Rect(double x, double y, double w, double h, double radius, const char* color) {
  return {{{x, y}, {x + w, y + h}}, radius, color};
}

// Back to front.
std::vector<Shape> Drawing() {
  // Colours of the listing's three columns, shared by all five rows.
  const char* address = "#6FC3FF";
  const char* bytes = "#F5C16C";
  const char* mnemonic = "#8EE08E";
  std::vector<Shape> shapes = {
      Rect(8, 8, 240, 240, 44, "#2E3B55"),         // tile
      Rect(44, 28, 168, 204, 16, "#C4C8D0"),       // cartridge
      Rect(44, 190, 168, 42, 16, "#A9AEB9"),       // its grip
      Rect(70, 42, 116, 8, 4, "#9CA1AD"),          // ridges
      Rect(70, 58, 116, 8, 4, "#9CA1AD"),
      Rect(62, 80, 132, 102, 8, "#1B2233"),        // label window
  };
  // Listing lines: address, bytes and instruction columns of different widths.
  const double widths[5][3] = {{22, 14, 38}, {22, 22, 30}, {22, 8, 46}, {22, 30, 22}, {22, 14, 34}};
  // Rows sit 17.5 apart from y = 90, so the last one starts at 160 and ends at 169, inside the
  // label window (80 to 182).
  for (int row = 0; row < 5; ++row) {
    const double y = 90 + row * 17.5;
    double x = 72;
    const char* colors[3] = {address, bytes, mnemonic};
    for (int column = 0; column < 3; ++column) {
      shapes.push_back(Rect(x, y, widths[row][column], 9, 3, colors[column]));
      // Columns are separated by 8-unit gaps. Row 0 starts its columns at 72, 102 and 124 and ends
      // at 162, short of the window's right edge at 194.
      x += widths[row][column] + 8;
    }
  }
  // A raven perched on the ridges, looking down at the listing.
  const char* raven = "#10141C";
  shapes.push_back(Rect(177, 40, 5, 18, 2, raven));  // legs
  shapes.push_back(Rect(188, 40, 5, 18, 2, raven));
  // The body polygon comes after the legs, so it covers their tops where they overlap. The wing
  // and eye follow so they paint over the body.
  shapes.push_back({{{136, 24}, {150, 15}, {160, 9}, {172, 7}, {181, 11}, {186, 19}, {202, 24}, {216, 32},
                     {234, 46}, {222, 48}, {206, 44}, {192, 46}, {176, 45}, {164, 39}, {158, 30}, {150, 27}},
                    0,
                    raven});
  shapes.push_back({{{176, 24}, {200, 28}, {216, 38}, {198, 40}, {180, 38}}, 0, "#2A3142"});  // wing
  shapes.push_back(Rect(163, 14, 6, 6, 3, "#F5C16C"));                                        // eye
  return shapes;
}

// The scale maps canvas units to pixels. At 16 px it is 16/256 = 0.0625, so the tile becomes (0.5,
// 0.5) to (15.5, 15.5) with a corner radius of 2.75.
QPainterPath PathOf(const Shape& shape, double scale) {
  QPainterPath path;
  if (shape.points.size() == 2) {
    const QPointF a = shape.points[0] * scale;
    const QPointF b = shape.points[1] * scale;
    path.addRoundedRect(QRectF(a, b), shape.radius * scale, shape.radius * scale);
  } else {
    QPolygonF polygon;
    for (const QPointF& p : shape.points) polygon << p * scale;
    path.addPolygon(polygon);
    path.closeSubpath();
  }
  return path;
}

// The SVG keeps canvas units. Because the viewBox matches width and height, the shapes need no
// scaling here.
std::string Svg(const std::vector<Shape>& shapes) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(kCanvas) + "\" height=\"" + std::to_string(kCanvas) + "\" viewBox=\"0 0 " +
                    std::to_string(kCanvas) + " " + std::to_string(kCanvas) + "\">\n";
  // %g drops trailing zeros, so 90 prints as "90" and 17.5 as "17.5".
  const auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  for (const Shape& s : shapes) {
    if (s.points.size() == 2) {
      svg += "  <rect x=\"" + number(s.points[0].x()) + "\" y=\"" + number(s.points[0].y()) + "\" width=\"" +
             number(s.points[1].x() - s.points[0].x()) + "\" height=\"" + number(s.points[1].y() - s.points[0].y()) +
             "\" rx=\"" + number(s.radius) + "\" fill=\"" + s.color + "\"/>\n";
    } else {
      svg += "  <polygon points=\"";
      for (size_t i = 0; i < s.points.size(); ++i)
        svg += (i ? " " : "") + number(s.points[i].x()) + "," + number(s.points[i].y());
      // The colour is wrapped in std::string because the left side is a string literal, and adding
      // two char pointers would not compile.
      svg += "\" fill=\"" + std::string(s.color) + "\"/>\n";
    }
  }
  return svg + "</svg>\n";
}

bool WriteText(const QString& path, const std::string& text) {
  std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose runs before written is tested, so the file is closed even after a short write. An error
  // that only shows up when the buffer is flushed also makes the call fail.
  return std::fclose(file) == 0 && written;
}

}  // namespace

// Exit status: 2 for wrong arguments, 1 when any output cannot be written, 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon OUTPUT_DIR NAME\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor/";
  const QString name = QString::fromLocal8Bit(argv[2]);
  const std::vector<Shape> shapes = Drawing();

  const QString scalable = root + "scalable/apps/";
  if (!QDir().mkpath(scalable) || !WriteText(scalable + name + ".svg", Svg(shapes))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", (scalable + name + ".svg").toLocal8Bit().constData());
    return 1;
  }
  for (int size : kSizes) {
    // Transparent premultiplied ARGB keeps the pixels outside the tile's rounded corners clear in
    // the PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no pen, only fills are drawn. An outline would widen each shape by the pen's width.
    painter.setPen(Qt::NoPen);
    for (const Shape& shape : shapes) painter.fillPath(PathOf(shape, double(size) / kCanvas), QColor(shape.color));
    painter.end();
    // %1 appears twice and is filled by the one argument, so a size of 48 gives "48x48/apps/".
    const QString dir = root + QString("%1x%1/apps/").arg(size);
    if (!QDir().mkpath(dir) || !image.save(dir + name + ".png", "PNG")) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", (dir + name + ".png").toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
