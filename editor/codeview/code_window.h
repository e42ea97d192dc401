// The "Code" window: paints the listing of LineTable, turns the scroll bar, the mouse and the
// forwarded Edit and Go commands into the Code view's operations, and lays the line editor
// over the clicked field. While it exists it enables the Edit items and the follow, return
// and increment items of the Go menu (and their toolbar buttons); closing it grays them again.
//
// The frame creates one at most, owns it and learns of its end through QObject::destroyed
// (closing deletes it). The Code view state, the ROM, the Host and the actions must outlive
// it: a frame that holds them as members deletes the window first.
#pragma once

#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codeview/code_nav.h"
#include "model/commands.h"
#include "widgets/listing_glyphs.h"
#include "widgets/scroll_input.h"

class QAction;
class QScrollBar;

namespace corvedit {

class CommandActions;
class Host;
class LineEditor;

class CodeWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows and changes `code` over the image of `rom`; `actions` are the frame's, enabled
  // while the window exists.
  CodeWindow(CodeView& code, Rom& rom, Host& host, CommandActions& actions, QWidget* owner);
  ~CodeWindow() override;

  // The commands the table marks as the Code view's (110, 117 to 124), as the frame forwards
  // them; other commands are ignored.
  void HandleCommand(Command command);

  // The key-down of F2, F3 or F4 (commands 125 to 127, which reach the frame from every
  // window): with this window active and its line editor without the keyboard, the command
  // the key stands for, on the selected line. In the line editor the key acts on its release.
  void FunctionKeyDown(Command key);

  // Shows file offset `offset` at the top (the go-to and the search), raises and activates
  // the window and gives it the keyboard: 0, or -1 when the offset is not below RomSize and
  // nothing changed.
  int GoTo(uint32_t offset);

  // Recomputes the lines from the same CodeTop, as after a label was added, changed or
  // removed or the Data view typed over the image; the step history and the call trace are
  // left as they are. The keyboard stays where it is.
  void RefreshLines();

  QScrollBar* ScrollBar() const { return m_scrollBar; }
  LineEditor* Editor() const { return m_editor; }

 protected:
  // The tooltip: a label or an instruction drawn cut, shown whole.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Takes the wheel events of the scroll bar and the line editor: a notch there scrolls by
  // lines, as over the listing.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnScrollAction(int action);
  void ScrollByWheel(QWheelEvent* event);
  void OnSliderReleased();
  void OnScrollValueChanged(int value);
  void OnEnter(const QString& text);
  void OnEditorEscape();
  void OnEditorMove(int step);
  // After every operation that recomputed the lines: the thumb (unless unchanged), then
  // ShowLines.
  void Show(const CodeUpdate& update);
  // The widths in the Edit menu and the toolbar, the listing repainted, the line editor
  // refilled from the line now under it and the hover taken again where the pointer rests.
  void ShowLines(ShownWidths widths);
  void ShowWidths(ShownWidths widths);
  // What a row of the listing area shows: its pixels follow from these alone.
  struct ShownRow {
    std::string text;  // the line as drawn
    bool hover = false;
    bool operator==(const ShownRow&) const = default;
  };
  ShownRow RowAt(int row) const;
  // Paints the rows whose look changed since the last request, moving the shown pixels first
  // when the lines moved (a line step paints one row).
  void RepaintCodeView();
  // Paints every row, whatever they showed before.
  void RepaintAll();
  void RepaintLine(int line);
  void RefillLineEditor();
  void HideLineEditor();
  void ApplyHover(const HoverUpdate& hover);
  QCursor HandCursorForScreen();
  void TearDown();

  CodeView& m_code;
  Rom& m_rom;
  Host& m_host;
  QFont m_font;  // the listing font
  int m_ascent;  // its baseline below the top of a line
  ListingGlyphs m_glyphs;
  // What each row of the listing area shows once the paints asked for are done; empty when
  // that is not known (every row is painted next).
  std::vector<ShownRow> m_rows;
  QScrollBar* m_scrollBar;
  LineEditor* m_editor;
  QCursor m_handCursor;
  qreal m_handCursorRatio = 0;  // the device pixel ratio m_handCursor was drawn for
  // Where the pointer rests over the listing, for the hover after the lines change; none
  // once it has left the window.
  std::optional<QPoint> m_pointer;
  ShownWidths m_shown;
  int m_thumb = 0;  // the scroll-bar position the listing was last shown with
  WheelNotches m_wheel;
  // The actions this window enables, kept so that it can gray them when it goes even while
  // the frame is being taken down.
  std::vector<QPointer<QAction>> m_actions;
  QPointer<QAction> m_aFlag;
  QPointer<QAction> m_xFlag;
  bool m_tornDown = false;
};

}  // namespace corvedit
