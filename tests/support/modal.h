// Widget tests drive modal dialogs and popup menus from timers: a dialog runs its own event
// loop, and if the code regresses (a dialog that never comes, one that stays open, a second
// one over the first) nothing would end that loop. DriveModal drives one dialog and fails the
// test that saw the wrong ones; ModalGuard closes whatever else stays open and fails the test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <source_location>

namespace corvedit::testing {

// Lives for one test: closes any modal dialog or popup menu that stays open too long, which
// nothing drives, and fails the test that left it there.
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

// What DriveModal saw.
struct ModalRun {
  bool opened = false;    // a modal dialog showed and the steps ran on it
  bool leftOpen = false;  // it was still open after the steps and was rejected
  int others = 0;         // further modal dialogs that showed, rejected unseen
};

// Calls `open`, which should show one modal dialog, and runs `steps` on that dialog from
// inside its own event loop. A dialog still open after the steps is rejected and reported in
// `leftOpen`, for the test to judge (some dialogs must stay open on bad input). A dialog that
// never showed, or any further one, fails the running test; further ones are rejected at once.
[[nodiscard]] inline ModalRun DriveModal(const std::function<void()>& open,
                                         const std::function<void(QDialog*)>& steps,
                                         std::source_location where = std::source_location::current()) {
  ModalRun run;
  QPointer<QDialog> driven;  // set while the steps run
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == driven.data()) return;
    if (run.opened) {
      ++run.others;
      dialog->reject();
      return;
    }
    run.opened = true;
    driven = dialog;
    steps(dialog);
    if (driven && driven->isVisible()) {
      run.leftOpen = true;
      driven->reject();
    }
    driven = nullptr;
  });
  poll.start(5);
  open();
  poll.stop();
  if (QTest::currentTestFailed()) return run;
  if (!run.opened)
    QTest::qFail("no modal dialog showed", where.file_name(), int(where.line()));
  else if (run.others > 0)
    QTest::qFail("another modal dialog showed", where.file_name(), int(where.line()));
  return run;
}

// A dialog's control by its id, which the object name carries.
template <typename T>
T* Control(QWidget* dialog, const char* id) {
  return dialog->findChild<T*>(QString::fromLatin1(id), Qt::FindDirectChildrenOnly);
}

// Clicks the dialog's button with this id.
inline void Click(QWidget* dialog, const char* id) {
  auto* button = Control<QAbstractButton>(dialog, id);
  QVERIFY2(button, id);
  QTest::mouseClick(button, Qt::LeftButton);
}

// Where Tab takes the keyboard from `from`, `count` presses in a row. The window's own focus
// child is followed, so that the walk does not depend on the offscreen platform having made
// the dialog the active window yet.
inline QList<QWidget*> TabWalk(QWidget* from, int count) {
  QList<QWidget*> walk;
  QWidget* window = from->window();
  from->setFocus();
  for (int i = 0; i < count; ++i) {
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    walk << window->focusWidget();
  }
  return walk;
}

// Types into a field as the user does: select everything, erase it, then the keys.
inline void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

}  // namespace corvedit::testing
