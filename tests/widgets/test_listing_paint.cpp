// The Code and Data views draw their text in glyph runs; every pixel must be what drawing each
// character on its own cell gives, over whole windows: labels, long operands, the hover line,
// the selected line, every byte value in the Data view's character column.
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>
#include <cstring>

#include "code_window_harness.h"
#include "codeview/code_geometry.h"
#include "dataview/data_geometry.h"
#include "dataview/data_nav.h"
#include "dataview/data_window.h"
#include "widgets/cp1252_text.h"
#include "widgets/listing_font.h"

using namespace corvedit;

namespace {

// What the window paints (Painted: over magenta, without children), drawn one character at a
// time: the listing area white, then each character of each line at its cell.
template <typename DrawLines>
QImage CharacterByCharacter(QWidget* window, int rightMargin, DrawLines drawLines) {
  QImage image(window->size(), QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  QPainter painter(&image);
  painter.fillRect(QRect(0, 0, window->width() - rightMargin, window->height()), Qt::white);
  painter.setClipRect(QRect(0, 0, window->width() - rightMargin, window->height()));
  const QFont font = ListingFont();
  painter.setFont(font);
  drawLines(painter, QFontMetrics(font).ascent());
  return image;
}

// Pixels that differ between two images of the same size.
int Differences(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      count += a.pixel(x, y) != b.pixel(x, y);
    }
  return count;
}

}  // namespace

class ListingPaintTest : public QObject {
  Q_OBJECT

 private slots:
  void codeViewLinesAsCharacterByCharacter() {
    CodeWindowHarness h;
    // Labels on lines and operands, a long label padded, long operands, a width change.
    h.Put(0x0000, {0x20, 0x10, 0x80, 0x22, 0x00, 0x90, 0x01, 0xC2, 0x30, 0xA9, 0x34, 0x12,
                   0xBF, 0x56, 0x34, 0x12, 0x5C, 0x00, 0x80, 0x00, 0x54, 0x7E, 0x7F, 0xA5, 0x10});
    AddLGLabel("Start", 0x008000);
    AddLGLabel("Far", 0x019000);
    AddLGLabel("Gr\xFC\xDF" "e\x80", 0x008003);  // Windows-1252 letters and the euro sign
    AddABLabel("Handler", 0x8010);
    AddDPLabel("zp", 0x10);
    CodeWindow* w = h.Open();
    QVERIFY(w);
    w->resize(w->width(), 50 * kCodeLineHeight);
    w->RefreshLines();
    QTest::mouseMove(w, QPoint(10, 300));
    QTest::mouseMove(w, QPoint(400, 8));  // the hover over the first line's call
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 3 * kCodeLineHeight + 8));  // a selected line
    QCoreApplication::processEvents();
    QVERIFY(h.app.code.HoverLine == 0);

    const CodeView& view = h.app.code;
    const QImage expected = CharacterByCharacter(w, kCodeRightMargin, [&](QPainter& p, int ascent) {
      for (int i = 0; i < kMaxCodeLines; ++i) {
        p.setPen(i == view.HoverLine ? QColor(0, 0, 255) : QColor(0, 0, 0));
        const char* text = view.LineTable[i].text;
        int x = 0;
        for (size_t k = 0; k < strnlen(text, sizeof view.LineTable[i].text); ++k) {
          const auto c = static_cast<unsigned char>(text[k]);
          if (c == '\t') {
            x = (x / kCodeTabWidth + 1) * kCodeTabWidth;
            continue;
          }
          if (c != ' ') p.drawText(x, kCodeLineHeight * i + ascent, FromWindows1252(std::string(1, static_cast<char>(c))));
          x += kCodeCharWidth;
        }
      }
    });
    QCOMPARE(Differences(h.Painted(), expected), 0);
  }

  void dataViewRowsAsCharacterByCharacter() {
    AppState app;
    corvedit::testing::ResetEngineState(0x20);
    app.rom.RomImage.resize(0x8000);
    // Every byte value, so that the character column shows all of Windows-1252.
    for (uint32_t i = 0; i < app.rom.RomImage.size(); ++i) app.rom.RomImage[i] = static_cast<uint8_t>(i * 7);
    app.rom.RomSize = static_cast<uint32_t>(app.rom.RomImage.size());
    ResetViews(app);
    auto* w = new DataWindow(app.data, app.rom, nullptr);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->resize(w->width(), 50 * kDataRowHeight);
    QCoreApplication::processEvents();

    const QImage expected = CharacterByCharacter(w, kDataRightMargin, [&](QPainter& p, int ascent) {
      p.setPen(QColor(0, 0, 255));
      for (int row = 0; row * kDataRowHeight < w->height(); ++row) {
        const DataRowText text = DataRow(app.data, app.rom, row);
        for (int i = 0; i < kDataRowChars; ++i)
          if (text[i] != u' ') p.drawText(kDataCharWidth * i, kDataRowHeight * row + ascent, QString(QChar(text[i])));
      }
      if (const std::optional<CaretPoint> at = PlaceDataCaret(app.data); at && w->hasFocus())
        p.fillRect(QRect(at->x, at->y, kCaretWidth, kCaretHeight), Qt::black);
    });
    QCOMPARE(Differences(corvedit::testing::Painted(w), expected), 0);
    delete w;
  }
};

QTEST_MAIN(ListingPaintTest)
#include "test_listing_paint.moc"
