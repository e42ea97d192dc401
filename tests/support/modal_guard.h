// Widget tests that open modal dialogs or popup menus drive them from a timer. If the code
// regresses, a dialog may open that nothing drives (a second ROM Info over the first, a step
// that found no dialog), and its event loop would never end. The guard closes any modal
// dialog or popup that stays open too long and fails the test that left it there.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace corvedit::testing {

class ModalGuard {
 public:
  // A dialog or popup still open `limitMs` after it showed is stray.
  explicit ModalGuard(int limitMs = 5000) : m_limitMs(limitMs) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
    m_timer.start(50);
  }

  ModalGuard(const ModalGuard&) = delete;
  ModalGuard& operator=(const ModalGuard&) = delete;

  // Fails the running test when a stray dialog or popup was closed.
  ~ModalGuard() {
    m_timer.stop();
    if (m_closed.isEmpty() || QTest::currentTestFailed()) return;
    const QByteArray message = "stray modal dialog or popup closed: " + m_closed.join(", ").toUtf8();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
  }

  const QStringList& Closed() const { return m_closed; }

 private:
  void Check() {
    QWidget* open = QApplication::activePopupWidget();
    if (!open) open = QApplication::activeModalWidget();
    if (open != m_seen) {
      m_seen = open;
      m_since.start();
      return;
    }
    if (!open || m_since.elapsed() < m_limitMs) return;
    m_closed << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(open->metaObject()->className()),
                                                 open->windowTitle());
    if (auto* dialog = qobject_cast<QDialog*>(open))
      dialog->reject();
    else
      open->close();
    m_seen = nullptr;
  }

  int m_limitMs;
  QTimer m_timer;
  QPointer<QWidget> m_seen;
  QElapsedTimer m_since;
  QStringList m_closed;
};

// Runs `step` on the modal dialog the next exec() shows, as soon as it shows. Without a
// modal dialog the test fails; the dialog that then shows is left to a ModalGuard.
inline void OnNextModal(std::function<void(QWidget*)> step) {
  QTimer::singleShot(0, [step] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      QTest::qFail("no modal dialog showed", __FILE__, __LINE__);
      return;
    }
    step(modal);
  });
}

}  // namespace corvedit::testing
