/*
 * Builds the hand cursor from a 32 x 32 character drawing, one character per pixel, into an image
 * that starts transparent. It then scales the image by the device pixel ratio and tags the pixmap
 * with that ratio, so the cursor covers 32 logical pixels on any screen.
 */
#include "codeview/hand_cursor.h"

#include <QImage>
#include <QPixmap>

namespace corvedit {
namespace {

// '#' black, '.' white, ' ' transparent.
constexpr const char* kHand[32] = {
    " ####                           ",
    "#....#                          ",
    "#....#                          ",
    "#....#                          ",
    "#....#                          ",
    "#....#                          ",
    "#....#####                      ",
    "#....#....#####                 ",
    "#....#....#....####             ",
    "#....#....#....#...#            ",
    "#....#....#....#...#            ",
    "#..................#            ",
    "#..................#            ",
    "#..................#            ",
    "#..................#            ",
    "#..................#            ",
    " #................#             ",
    " #................#             ",
    "  #..............#              ",
    "  #..............#              ",
    "   #............#               ",
    "   #............#               ",
    "   ##############               ",
    "                                ",
    "               #################",
    "               #...............#",
    "               #...#.#...#.##..#",
    "               #...#.##.##.#.#.#",
    "               #...#.#.#.#.##..#",
    "               #.#.#.#...#.#...#",
    "               #..#..#...#.#...#",
    "               #################",
};

}  // namespace

QCursor HandCursor(qreal devicePixelRatio) {
  // A zero or negative ratio is taken as 1, so the scaled side is never zero or negative.
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // A blank stays as the transparent fill.
      const char c = kHand[y][x];
      if (c == '#') image.setPixel(x, y, qRgb(0, 0, 0));
      if (c == '.') image.setPixel(x, y, qRgb(255, 255, 255));
    }
  // Each pixel of the drawing becomes a block of device pixels: no blur on the edges.
  const int side = qRound(32 * ratio);
  // Fast transformation copies the nearest pixel without blending. At ratio 2 the side is 64, and
  // each drawn pixel becomes a 2 x 2 block.
  QPixmap pixmap = QPixmap::fromImage(image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  pixmap.setDevicePixelRatio(ratio);
  return QCursor(pixmap, 0, 0);
}

}  // namespace corvedit
