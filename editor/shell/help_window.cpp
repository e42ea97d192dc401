/*
 * A single top-level window, owned by the frame, whose text browser shows either the help guide
 * from the Qt resources or the generated 65c816 reference HTML; each Show call sets its title and
 * brings it to the front.
 */
#include "shell/help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "help/opcode_reference.h"

namespace corvedit {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)) {
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  m_browser->setOpenExternalLinks(false);
}

void HelpWindow::ShowGuide() {
  setWindowTitle("corvedit Help");
  m_browser->setSource(QUrl("qrc:/help/guide.html"));
  show();
  raise();
}

void HelpWindow::ShowReference() {
  setWindowTitle("65c816 Reference");
  m_browser->setHtml(QString::fromStdString(OpcodeReferenceHtml()));
  show();
  raise();
}

}  // namespace corvedit
