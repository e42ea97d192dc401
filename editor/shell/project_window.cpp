/*
 * Shows a tool window holding one tree, with the ROM file name over "Code" and "Data". A double
 * click or Return/Enter on the tree becomes a command sent through the frame's callback. The close
 * callback decides whether a close goes through.
 */
#include "shell/project_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/command_table.h"

namespace corvedit {

ProjectWindow::ProjectWindow(const std::string& romFileName, std::function<void(Command)> send,
                             std::function<bool()> closing, QWidget* owner)
    : QWidget(owner, Qt::Tool), m_tree(new QTreeWidget(this)), m_send(std::move(send)),
      m_closing(std::move(closing)) {
  setWindowTitle("Project Window");
  resize(200, 125);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_tree);

  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  auto* root = new QTreeWidgetItem(m_tree, {QString::fromLocal8Bit(romFileName.c_str())});
  new QTreeWidgetItem(root, {"Code"});
  new QTreeWidgetItem(root, {"Data"});
  root->setExpanded(true);

  m_tree->installEventFilter(this);
  // Mouse events reach the viewport rather than the tree, so double clicks are watched there,
  // while key presses are watched on the tree itself.
  m_tree->viewport()->installEventFilter(this);
}

void ProjectWindow::Activate() {
  // The current item decides, as the tree's caret does: a click on empty space clears
  // Qt's selection but leaves the item last chosen current.
  QTreeWidgetItem* item = m_tree->currentItem();
  std::string text = item ? item->text(0).toLocal8Bit().toStdString() : "";
  m_send(ProjectTreeCommand(text));
}

bool ProjectWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    Activate();
    // Returning true swallows the double click, so the tree does not also expand or collapse the
    // item.
    return true;
  }
  if (watched == m_tree && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Activate();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ProjectWindow::closeEvent(QCloseEvent* event) {
  // With no callback the close is always accepted; a false answer ignores the event and leaves the
  // window shown.
  if (m_closing && !m_closing()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace corvedit
