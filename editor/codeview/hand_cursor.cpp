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

QCursor HandCursor() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const char c = kHand[y][x];
      if (c == '#') image.setPixel(x, y, qRgb(0, 0, 0));
      if (c == '.') image.setPixel(x, y, qRgb(255, 255, 255));
    }
  return QCursor(QPixmap::fromImage(image), 0, 0);
}

}  // namespace corvedit
