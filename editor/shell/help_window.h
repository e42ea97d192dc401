// The help window: the user guide shipped in the program's resources, and the 65c816
// reference generated from the engine's instruction table.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace corvedit {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* owner);
  void ShowGuide();
  void ShowReference();
  QTextBrowser* Browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser;
};

}  // namespace corvedit
