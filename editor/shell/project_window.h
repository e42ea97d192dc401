// The project window: a small tool window with the tree ROM file name / "Code" / "Data".
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "model/commands.h"

class QTreeWidget;

namespace corvedit {

class ProjectWindow : public QWidget {
  Q_OBJECT

 public:
  // `send` delivers the tree's commands (114, 115, 116) to the frame; `closing` runs when the
  // user closes the window and closes the project, or returns false when the project stays
  // open (the user cancelled, or a save failed), and the window with it.
  ProjectWindow(const std::string& romFileName, std::function<void(Command)> send,
                std::function<bool()> closing, QWidget* owner);

  QTreeWidget* Tree() const { return m_tree; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Activate();

  QTreeWidget* m_tree;
  std::function<void(Command)> m_send;
  std::function<bool()> m_closing;
};

}  // namespace corvedit
