// The edit field the Code view lays over one column of a listing line. It filters the keys of
// the bytes column, shows an instruction that does not assemble in red, asks the window to
// commit on Enter, to cancel on Escape and to move it on Up and Down, and passes F2, F3 and F4
// released in it on as Follow Jump, Follow Subroutine and Return from Subroutine. Everything
// else is an ordinary text field; Page Up and Page Down go on to the window, which scrolls,
// and its undo and redo keys give way to the program's Undo and Redo once it has no typing of
// its own to take back.
// Its rules are in line_editor_rules.h.
#pragma once

#include <QLineEdit>

#include "model/commands.h"

namespace corvedit {

struct CodeView;
struct Rom;

class LineEditor : public QLineEdit {
  Q_OBJECT

 public:
  LineEditor(const CodeView& view, const Rom& rom, QWidget* parent);

  // Black text, or red while Enter would refuse the text (an instruction that does not
  // assemble, bytes that run past the end of the image).
  void UpdateTextColour();

 signals:
  void enterPressed(const QString& text);
  void escapePressed();
  // -1 for Up, +1 for Down.
  void moveRequested(int step);
  void commandKeyReleased(corvedit::Command command);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  const CodeView& m_view;
  const Rom& m_rom;
};

}  // namespace corvedit
