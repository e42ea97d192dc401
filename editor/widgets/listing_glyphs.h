// The listings' text drawn in runs: each character's glyph in the listing font is looked up once,
// and a line's glyphs, placed on the views' fixed cells, go to the painter in one call. A
// character the listing font has no glyph for, or one that text drawing treats specially (a
// format character such as the soft hyphen, which it does not show), is drawn as text, so that
// the pixels are those of drawing each character as text.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>

class QPainter;

namespace corvedit {

class ListingGlyphs {
 public:
  explicit ListingGlyphs(const QFont& font);

  // Adds character `c` with its pen position at (x, baseline) to the line being built.
  void Add(char16_t c, int x, int baseline);
  // Draws the line built so far with the painter's pen, and starts a new one.
  void Draw(QPainter& painter);

 private:
  static constexpr quint32 kUnread = UINT32_MAX;
  static constexpr quint32 kNoGlyph = 0;

  quint32 Glyph(char16_t c);

  QFont m_font;
  QRawFont m_raw;
  std::array<quint32, 256> m_latin;  // the glyphs of 0-255, looked up when first drawn
  QList<quint32> m_indexes;
  QList<QPointF> m_positions;
  QString m_fallback;  // characters without a glyph, drawn as text
  QList<QPointF> m_fallbackPositions;
};

}  // namespace corvedit
