/*
 * Builds the fixed-pitch listing font, sized in pixels so that its cells do not follow screen dpi.
 */
#include "widgets/listing_font.h"

namespace corvedit {

QFont ListingFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(14);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace corvedit
