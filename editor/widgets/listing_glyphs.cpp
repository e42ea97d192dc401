/*
 * Batches one listing line into a single glyph run. Add looks up each character through Glyph and
 * queues it either as a glyph index or, when no single glyph fits, as fallback text. Draw paints
 * and empties the queue, so calls alternate: several Adds for a line, then one Draw.
 */
#include "widgets/listing_glyphs.h"

#include <QGlyphRun>
#include <QPainter>

namespace corvedit {

ListingGlyphs::ListingGlyphs(const QFont& font) : m_font(font), m_raw(QRawFont::fromFont(font)) {
  // kUnread marks code points 0–255 not yet looked up. A miss is cached as kNoGlyph, so it is not
  // asked again. Higher code points are looked up on every call.
  m_latin.fill(kUnread);
}

quint32 ListingGlyphs::Glyph(char16_t c) {
  if (c < m_latin.size() && m_latin[c] != kUnread) return m_latin[c];
  quint32 glyph = kNoGlyph;
  // Text drawing shows nothing for a format character such as the soft hyphen; it stays text.
  if (m_raw.isValid() && QChar(c).category() != QChar::Other_Format) {
    const QList<quint32> found = m_raw.glyphIndexesForString(QString(QChar(c)));
    // A character that maps to no glyph, or to several, stays kNoGlyph and is drawn as text.
    if (found.size() == 1) glyph = found[0];
  }
  if (c < m_latin.size()) m_latin[c] = glyph;
  return glyph;
}

void ListingGlyphs::Add(char16_t c, int x, int baseline) {
  const quint32 glyph = Glyph(c);
  if (glyph == kNoGlyph) {
    m_fallback.append(QChar(c));
    m_fallbackPositions.append(QPointF(x, baseline));
    return;
  }
  m_indexes.append(glyph);
  m_positions.append(QPointF(x, baseline));
}

void ListingGlyphs::Draw(QPainter& painter) {
  if (!m_indexes.isEmpty()) {
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_indexes);
    run.setPositions(m_positions);
    // The positions are absolute, so the run is drawn from the origin.
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
  for (qsizetype i = 0; i < m_fallback.size(); ++i) {
    painter.setFont(m_font);
    painter.drawText(m_fallbackPositions[i], QString(m_fallback[i]));
  }
  m_indexes.clear();
  m_positions.clear();
  m_fallback.clear();
  m_fallbackPositions.clear();
}

}  // namespace corvedit
