// The "Code" window: paints the listing of LineTable, turns the scroll bar, the mouse and the
// forwarded Edit and Go commands into the Code view's operations, and lays the line editor
// over the clicked field. While it exists it enables the Edit items and the follow, return
// and increment items of the Go menu (and their toolbar buttons); closing it grays them again.
//
// The frame creates one at most, owns it and learns of its end through QObject::destroyed
// (closing deletes it). AppState, Host and the actions must outlive it: a frame that holds
// them as members deletes the window first.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>

#include "codeview/code_nav.h"
#include "model/commands.h"

class QAction;
class QScrollBar;

namespace corvedit {

struct AppState;
class CommandActions;
class Host;
class LineEditor;

class CodeWindow : public QWidget {
  Q_OBJECT

 public:
  CodeWindow(AppState& app, Host& host, CommandActions& actions, QWidget* owner);
  ~CodeWindow() override;

  // Commands 110, 117 to 124 as the frame forwards them; other commands are ignored.
  void HandleCommand(Command command);

  // Shows file offset `offset` at the top (the go-to and the search): 0, or -1 when the
  // offset is not below RomSize and nothing changed.
  int GoTo(uint32_t offset);

  // The image changed under the listing (the Data view typed over it): the lines are
  // decoded again.
  void ImageChanged();

  QScrollBar* ScrollBar() const { return m_scrollBar; }
  LineEditor* Editor() const { return m_editor; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnScrollAction(int action);
  void OnSliderReleased();
  void OnScrollValueChanged(int value);
  void OnEnter(const QString& text);
  void Show(const CodeUpdate& update);
  void ShowWidths(ShownWidths widths);
  void RepaintCodeView();
  void RepaintLine(int line);
  void PlaceLineEditor();
  void HideLineEditor();
  void PlaceScrollBar();
  void TearDown();

  AppState& m_app;
  Host& m_host;
  QScrollBar* m_scrollBar;
  LineEditor* m_editor;
  QCursor m_handCursor;
  ShownWidths m_shown;
  int m_thumb = 0;  // the scroll-bar position the listing was last shown with
  // The actions this window enables, kept so that it can gray them when it goes even while
  // the frame is being taken down.
  std::array<QPointer<QAction>, 9> m_actions;
  QPointer<QAction> m_aFlag;
  QPointer<QAction> m_xFlag;
  bool m_tornDown = false;
};

}  // namespace corvedit
