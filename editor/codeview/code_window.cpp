#include "codeview/code_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codeview/code_geometry.h"
#include "codeview/flag_status_dialog.h"
#include "codeview/hand_cursor.h"
#include "codeview/line_editor_rules.h"
#include "codeview/line_editor_widget.h"
#include "codeview/shown_line.h"
#include "common/cp1252.h"
#include "common/host.h"
#include "model/command_table.h"
#include "widgets/command_actions.h"
#include "widgets/cp1252_text.h"
#include "widgets/listing_font.h"
#include "widgets/row_updates.h"
#include "widgets/scroll_input.h"

namespace corvedit {
namespace {

constexpr int kCreationHeight = 300;
const QColor kTextColour(0, 0, 0);
const QColor kHoverColour(0, 0, 255);
const QColor kBackground(255, 255, 255);

}  // namespace

CodeWindow::CodeWindow(CodeView& code, Rom& rom, Host& host, CommandActions& actions, QWidget* owner)
    : QWidget(owner, Qt::Window),
      m_code(code),
      m_rom(rom),
      m_host(host),
      m_font(ListingFont()),
      m_ascent(QFontMetrics(m_font).ascent()),
      m_glyphs(m_font) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Code"));
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  QPalette white = palette();
  white.setColor(QPalette::Window, kBackground);
  setPalette(white);

  m_scrollBar = NewScrollBar(this);
  // The smallest page: the thumb keeps its least length, as on a bar of 101 positions
  // without a page, so that there is trough to click above and below it at every position.
  m_scrollBar->setPageStep(1);

  m_editor = new LineEditor(m_code, m_rom, this);
  m_editor->hide();

  connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CodeWindow::OnScrollAction);
  connect(m_scrollBar, &QScrollBar::sliderReleased, this, &CodeWindow::OnSliderReleased);
  connect(m_scrollBar, &QScrollBar::valueChanged, this, &CodeWindow::OnScrollValueChanged);
  connect(m_editor, &LineEditor::enterPressed, this, &CodeWindow::OnEnter);
  connect(m_editor, &LineEditor::escapePressed, this, &CodeWindow::OnEditorEscape);
  connect(m_editor, &LineEditor::moveRequested, this, &CodeWindow::OnEditorMove);
  connect(m_editor, &LineEditor::commandKeyReleased, this, &CodeWindow::HandleCommand);
  m_editor->installEventFilter(this);

  // The Edit items and the Go items from Follow Jump on, with their toolbar buttons.
  for (const CommandInfo& info : CommandTable()) {
    if (!info.codeView) continue;
    QAction* action = actions.Action(info.command);
    if (action) action->setEnabled(true);
    m_actions.emplace_back(action);
  }
  m_aFlag = actions.Action(Command::AFlag16);
  m_xFlag = actions.Action(Command::XFlag16);

  m_code.StepHistory = std::make_unique<ByteStack>();
  m_code.CallTrace = std::make_unique<IntStack>();
  m_code.CallWidths = std::make_unique<ByteStack>();
  // The pointer is over no line of a new window, and no field is being edited in it.
  m_code.HoverLine = -1;
  m_code.EditColumn = kColumnNone;
  m_code.VisibleLines = kCreationHeight / kCodeLineHeight;
  ShowWidths(RefreshCodeLines(m_code, m_rom));
  // The thumb shows where the listing is, also after a search moved it while the view was
  // closed.
  m_thumb = CodeThumb(m_code, m_rom);
  m_scrollBar->setValue(m_thumb);
  resize(600, kCreationHeight);
  // The keys scroll the listing as soon as the window is active.
  setFocus();
}

CodeWindow::~CodeWindow() { TearDown(); }

void CodeWindow::TearDown() {
  if (m_tornDown) return;
  m_tornDown = true;
  for (QPointer<QAction>& action : m_actions)
    if (action) action->setEnabled(false);
  // CodeTop and the line table stay for the next opening; the histories do not.
  m_code.StepHistory.reset();
  m_code.CallTrace.reset();
  m_code.CallWidths.reset();
}

void CodeWindow::closeEvent(QCloseEvent* event) {
  TearDown();
  QWidget::closeEvent(event);
}

void CodeWindow::ShowWidths(ShownWidths widths) {
  m_shown = widths;
  if (m_aFlag) m_aFlag->setChecked(widths.a16);
  if (m_xFlag) m_xFlag->setChecked(widths.x16);
}

void CodeWindow::Show(const CodeUpdate& update) {
  if (update.thumb != kThumbUnchanged) {
    m_thumb = update.thumb;
    m_scrollBar->setValue(update.thumb);
  }
  ShowLines(update.widths);
}

void CodeWindow::ShowLines(ShownWidths widths) {
  ShowWidths(widths);
  RepaintCodeView();
  RefillLineEditor();
  // The line under a pointer that has not moved may have become followable or stopped being.
  const QPoint at = m_pointer.value_or(QPoint(-1, -1));
  ApplyHover(UpdateHover(m_code, m_rom, at.x(), at.y()));
}

CodeWindow::ShownRow CodeWindow::RowAt(int row) const {
  return {ShownCodeLine(m_code, m_rom, row), row == m_code.HoverLine};
}

void CodeWindow::RepaintCodeView() {
  const int rows = std::min((height() + kCodeLineHeight - 1) / kCodeLineHeight, kMaxCodeLines);
  std::vector<ShownRow> next;
  next.reserve(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) next.push_back(RowAt(row));
  UpdateChangedRows(*this, QRect(0, 0, width() - kCodeRightMargin, height()), kCodeLineHeight, m_rows, std::move(next));
}

void CodeWindow::RepaintAll() {
  m_rows.clear();
  RepaintCodeView();
}

void CodeWindow::RepaintLine(int line) {
  UpdateRowBand(*this, QRect(0, 0, width() - kCodeRightMargin, height()), kCodeLineHeight, line);
}

void CodeWindow::HandleCommand(Command command) {
  if (!HandledByCodeView(command)) return;
  CodeView& view = m_code;
  const Rom& rom = m_rom;
  switch (command) {
    case Command::AFlag16:
      Show(ToggleAWidth(view, rom, m_shown.a16));
      break;
    case Command::XFlag16:
      Show(ToggleXWidth(view, rom, m_shown.x16));
      break;
    case Command::FollowJump:
      Show(FollowSelectedLine(view, rom, m_host, 0));
      break;
    case Command::FollowSubroutine:
      Show(FollowSelectedLine(view, rom, m_host, 1));
      break;
    case Command::ReturnFromSubroutine:
      Show(ReturnFromSubroutine(view, rom));
      break;
    case Command::ClearCallTrace:
      ClearCallTrace(view);
      break;
    case Command::IncrementCode:
      Show(IncrementCode(view, rom));
      break;
    case Command::DecrementCode:
      Show(DecrementCode(view, rom));
      break;
    case Command::InsertFlagStatus: {
      const FlagStatus now = CurrentFlagStatus();
      FlagStatusDialog dialog(now.a8, now.x8, this);
      ShownWidths widths;
      if (InsertFlagStatus(view, m_rom, dialog.exec(), &widths)) ShowLines(widths);
      break;
    }
    default:
      break;
  }
}

void CodeWindow::FunctionKeyDown(Command key) {
  if (!isActiveWindow() || focusWidget() == m_editor) return;
  HandleCommand(FunctionKeyCommand(key));
}

int CodeWindow::GoTo(uint32_t offset) {
  CodeUpdate update;
  if (CodeViewGoTo(m_code, m_rom, offset, &update) != 0) return -1;
  // The go-to and the searches run while another window is active (the frame, a dialog's
  // owner): focusing alone would leave the view behind it, so it comes forward first, and
  // the keyboard goes to the editor where it shows.
  raise();
  activateWindow();
  setFocus();
  Show(update);
  if (m_editor->isVisible()) m_editor->setFocus();
  return 0;
}

void CodeWindow::RefreshLines() { ShowLines(RefreshCodeLines(m_code, m_rom)); }

void CodeWindow::OnScrollAction(int action) {
  const ScrollRequest request = ScrollRequestFor(action);
  const CodeUpdate update = ScrollCode(m_code, m_rom, request, m_scrollBar->sliderPosition());
  // Inside the action the bar takes its final value from the slider position.
  m_thumb = update.thumb;
  m_scrollBar->setSliderPosition(update.thumb);
  ShowLines(update.widths);
}

void CodeWindow::ScrollByWheel(QWheelEvent* event) {
  event->accept();
  // Qt would turn a notch over the bar into a slider move, that is a thumb jump; here every
  // notch, over the listing or the bar, is three line requests, so that the arrows or the
  // opposite notch step back exactly.
  const int notches = m_wheel.Take(event);
  const ScrollRequest request = notches > 0 ? ScrollRequest::LineUp : ScrollRequest::LineDown;
  for (int i = 0; i < std::abs(notches) * kWheelLines; ++i) Show(ScrollCode(m_code, m_rom, request));
}

void CodeWindow::wheelEvent(QWheelEvent* event) { ScrollByWheel(event); }

void CodeWindow::keyPressEvent(QKeyEvent* event) {
  const std::optional<ScrollRequest> request = ScrollRequestForKey(event);
  if (!request) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  Show(ScrollCode(m_code, m_rom, *request));
}

bool CodeWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == m_scrollBar || watched == m_editor) && event->type() == QEvent::Wheel) {
    ScrollByWheel(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void CodeWindow::OnSliderReleased() { Show(ScrollCode(m_code, m_rom, ScrollRequest::ThumbPosition)); }

void CodeWindow::OnScrollValueChanged(int value) {
  // The bar's "Scroll here" sets a value without a scroll action; like a released thumb, it
  // snaps back to where the listing is.
  if (value == m_thumb || m_scrollBar->isSliderDown()) return;
  OnSliderReleased();
}

void CodeWindow::OnEnter(const QString& text) {
  ShownWidths widths;
  switch (EnterLineEditor(m_code, m_rom, ToWindows1252(text), &widths)) {
    case CommitResult::Refused:
      m_host.Beep();
      return;
    case CommitResult::Nothing:
      return;
    case CommitResult::Written:
      break;
  }
  ShowLines(widths);
}

void CodeWindow::OnEditorEscape() {
  CancelLineEditor(m_code);
  HideLineEditor();
  RepaintCodeView();
}

void CodeWindow::OnEditorMove(int step) { Show(MoveLineEditor(m_code, m_rom, step)); }

void CodeWindow::RefillLineEditor() {
  const EditorPlacement placement = LineEditorPlacement(m_code, m_rom);
  if (!placement.shown) {
    HideLineEditor();
    return;
  }
  m_editor->setText(FromWindows1252(placement.text));
  m_editor->selectAll();
  m_editor->setGeometry(placement.x, placement.y, placement.width, placement.height);
  m_editor->UpdateTextColour();
  m_editor->show();
  // The Code view's own keyboard passes to its editor when the editor comes back; the
  // keyboard of another window is never taken.
  if (isActiveWindow() && focusWidget() == this) m_editor->setFocus();
}

void CodeWindow::HideLineEditor() {
  m_editor->setGeometry(0, 0, 0, 0);
  m_editor->hide();
  // The field is gone, so typing must not go on into it: the keys scroll the listing again.
  if (focusWidget() == m_editor || !focusWidget()) setFocus();
}

QCursor CodeWindow::HandCursorForScreen() {
  const qreal ratio = devicePixelRatioF();
  if (ratio != m_handCursorRatio) {
    m_handCursor = HandCursor(ratio);
    m_handCursorRatio = ratio;
  }
  return m_handCursor;
}

void CodeWindow::ApplyHover(const HoverUpdate& hover) {
  if (hover.cursor == CursorChange::Hand) setCursor(HandCursorForScreen());
  if (hover.cursor == CursorChange::Arrow) setCursor(Qt::ArrowCursor);
  for (const int line : {hover.oldLine, hover.newLine}) {
    if (line >= 0 && line < static_cast<int>(m_rows.size())) m_rows[static_cast<size_t>(line)].hover = line == m_code.HoverLine;
    RepaintLine(line);
  }
}

void CodeWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceScrollBar(m_scrollBar, kCodeRightMargin);
  m_code.VisibleLines = height() / kCodeLineHeight;
  m_rows.clear();
  ShowLines(RefreshCodeLines(m_code, m_rom));
}

void CodeWindow::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  RepaintAll();
}

void CodeWindow::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect().intersected(QRect(0, 0, width() - kCodeRightMargin, height()));
  if (area.isEmpty()) return;
  QPainter painter(this);
  painter.setClipRect(area);
  painter.fillRect(area, kBackground);
  painter.setFont(m_font);

  // The lines beside the area too: a glyph's edge may reach into it.
  const int first = std::max(area.top() / kCodeLineHeight - 1, 0);
  const int last = area.bottom() / kCodeLineHeight + 1;
  for (int i = first; i <= last && i < kMaxCodeLines; ++i) {
    // One character per cell; a tab moves on to the next tab stop. Fields wider than their
    // columns are drawn cut.
    const ShownRow shown = RowAt(i);
    const char* text = shown.text.c_str();
    const size_t length = shown.text.size();
    const int y = kCodeLineHeight * i + m_ascent;
    int x = 0;
    for (size_t k = 0; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      if (c == '\t') {
        x = (x / kCodeTabWidth + 1) * kCodeTabWidth;
        continue;
      }
      // The listing's text is Windows-1252, as the label names typed into it; the five codes
      // the code page leaves undefined show as the replacement character.
      if (c != ' ') {
        const char32_t unicode = Windows1252ToUnicode(c);
        m_glyphs.Add(unicode ? static_cast<char16_t>(unicode) : u'\uFFFD', x, y);
      }
      x += kCodeCharWidth;
    }
    painter.setPen(shown.hover ? kHoverColour : kTextColour);
    m_glyphs.Draw(painter);
  }
}

bool CodeWindow::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  // A field drawn cut shows whole beside the pointer.
  auto* help = static_cast<QHelpEvent*>(event);
  const std::string whole = CutFieldAt(m_code, help->pos().x(), help->pos().y());
  if (whole.empty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), FromWindows1252(whole), this);
  }
  return true;
}

void CodeWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  m_pointer = at;
  ApplyHover(UpdateHover(m_code, m_rom, at.x(), at.y()));
}

void CodeWindow::leaveEvent(QEvent* event) {
  // The hover line stays until the pointer comes back or the lines change.
  m_pointer.reset();
  QWidget::leaveEvent(event);
}

void CodeWindow::mousePressEvent(QMouseEvent* event) {
  CodeView& view = m_code;
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (!SelectCodeField(view, m_rom, at.x(), at.y())) return;
    RefillLineEditor();
    // A click on a field is the user's choice to type there.
    if (m_editor->isVisible()) m_editor->setFocus();
    RepaintCodeView();
  } else if (event->button() == Qt::RightButton) {
    CodeUpdate update;
    if (!RightClickFollow(view, m_rom, m_host, at.x(), at.y(), &update)) return;
    setCursor(Qt::ArrowCursor);
    Show(update);
  }
}

}  // namespace corvedit
