#include "codeview/line_editor_widget.h"

#include <QKeyEvent>

#include "codeview/code_geometry.h"
#include "codeview/line_editor_rules.h"
#include "model/code_state.h"
#include "model/command_table.h"
#include "widgets/control_ids.h"
#include "widgets/listing_font.h"

namespace corvedit {

LineEditor::LineEditor(const CodeView& view, const Rom& rom, QWidget* parent)
    : QLineEdit(parent), m_view(view), m_rom(rom) {
  setObjectName(ControlName(Control::LineEditor));
  setFont(ListingFont());
  setGeometry(0, 0, 0, 0);
  connect(this, &QLineEdit::textChanged, this, &LineEditor::UpdateTextColour);
}

void LineEditor::UpdateTextColour() {
  const bool fault = LineEditorRefuses(m_view, m_rom, text().toLatin1().toStdString());
  QPalette colours = palette();
  colours.setColor(QPalette::Text, fault ? QColor(255, 0, 0) : QColor(0, 0, 0));
  setPalette(colours);
}

namespace {

bool IsAcceleratorOf(const QKeyEvent* key, Command command) {
  const CommandInfo* info = FindCommand(command);
  return info && info->shortcut[0] &&
         QKeySequence(QString::fromLatin1(info->shortcut)) == QKeySequence(key->keyCombination());
}

// The field's undo and redo keys: the platform's, and the frame's Undo and Redo accelerators
// (the platform may not count Ctrl+Y as a text field's redo).
enum class FieldStep { None, Undo, Redo };

FieldStep FieldStepOf(const QKeyEvent* key) {
  if (key->matches(QKeySequence::Undo) || IsAcceleratorOf(key, Command::Undo)) return FieldStep::Undo;
  if (key->matches(QKeySequence::Redo) || IsAcceleratorOf(key, Command::Redo) ||
      IsAcceleratorOf(key, Command::RedoShiftZ))
    return FieldStep::Redo;
  return FieldStep::None;
}

}  // namespace

bool LineEditor::event(QEvent* event) {
  // The field claims its undo and redo keys before the frame's accelerators see them while it
  // has typing of its own to undo or redo. Otherwise it lets them through, as right after Enter
  // put a commit into effect and refilled it: Ctrl+Z then takes the commit back.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    const FieldStep step = FieldStepOf(key);
    if (step != FieldStep::None) {
      const bool own = step == FieldStep::Undo ? isUndoAvailable() : isRedoAvailable();
      event->setAccepted(own);
      return own;
    }
  }
  return QLineEdit::event(event);
}

void LineEditor::keyPressEvent(QKeyEvent* event) {
  switch (FieldStepOf(event)) {
    case FieldStep::Undo:
      undo();
      event->accept();
      return;
    case FieldStep::Redo:
      redo();
      event->accept();
      return;
    case FieldStep::None:
      break;
  }
  // Ctrl and Meta combinations are the editing shortcuts, not typing (Ctrl+Alt is AltGr on
  // some keyboards, which types).
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool shortcut = (mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier);
  if (m_view.EditColumn == kColumnBytes && !shortcut) {
    for (QChar c : event->text()) {
      if (BytesColumnSwallows(c.unicode())) {
        event->accept();
        return;
      }
    }
  }
  const bool plain = (mods & ~Qt::KeypadModifier) == Qt::NoModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit enterPressed(text());
      break;
    case Qt::Key_Escape:
      event->accept();
      emit escapePressed();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!plain) break;
      event->accept();
      emit moveRequested(event->key() == Qt::Key_Up ? -1 : 1);
      return;
    default:
      break;
  }
  QLineEdit::keyPressEvent(event);
}

void LineEditor::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) {
    switch (event->key()) {
      case Qt::Key_F2:
        emit commandKeyReleased(Command::FollowJump);
        break;
      case Qt::Key_F3:
        emit commandKeyReleased(Command::FollowSubroutine);
        break;
      case Qt::Key_F4:
        emit commandKeyReleased(Command::ReturnFromSubroutine);
        break;
      default:
        break;
    }
  }
  QLineEdit::keyReleaseEvent(event);
}

}  // namespace corvedit
