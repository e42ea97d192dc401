// Drives a modal dialog from a timer so that a test fails instead of hanging when the code
// regresses: a dialog that does not come is reported, one that stays open after the steps is
// closed and reported.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace corvedit::testing {

struct ModalRun {
  bool opened = false;      // a dialog was shown
  bool stayedOpen = false;  // it was still open after the steps and had to be closed
};

// Calls `open`, which should show a modal dialog, and runs `steps` on that dialog.
inline ModalRun RunModal(const std::function<void()>& open, const std::function<void(QDialog*)>& steps) {
  ModalRun run;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&run, &steps] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    run.opened = true;
    steps(dialog);
    if (dialog->isVisible()) {
      run.stayedOpen = true;
      dialog->reject();
    }
  });
  timer.start(0);
  open();
  return run;
}

}  // namespace corvedit::testing
