#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "shell/qt_host.h"

using namespace corvedit;

class QtHostTest : public QObject {
  Q_OBJECT

 private:
  // Answers the next message box with `button` after recording what it showed.
  void AnswerNext(QMessageBox::StandardButton button, QString* title, QString* text,
                  QMessageBox::StandardButtons* buttons, QMessageBox::Icon* icon) {
    QTimer::singleShot(0, [=] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      *title = box->windowTitle();
      *text = box->text();
      *buttons = box->standardButtons();
      *icon = box->icon();
      box->button(button)->click();
    });
  }

 private slots:
  void messageShowsTheExactTextCaptionAndButtons() {
    QtHost host;
    QWidget frame;
    host.SetOwners([&](Owner) { return &frame; });
    QString title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;

    AnswerNext(QMessageBox::No, &title, &text, &buttons, &icon);
    QCOMPARE(host.Message(Owner::Frame, "Saves changes before closing?", "Warning!", Buttons::YesNoCancel),
             Answer::No);
    QCOMPARE(title, QString("Warning!"));
    QCOMPARE(text, QString("Saves changes before closing?"));
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(icon, QMessageBox::NoIcon);

    AnswerNext(QMessageBox::Yes, &title, &text, &buttons, &icon);
    QCOMPARE(host.Message(Owner::Frame, "Bad Checksum. Continue anyways?", "Warning!", Buttons::YesNo,
                          Icon::Exclamation),
             Answer::Yes);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(icon, QMessageBox::Warning);

    AnswerNext(QMessageBox::Cancel, &title, &text, &buttons, &icon);
    QCOMPARE(host.Message(Owner::Frame, "/roms/game.smc", "Save to file...", Buttons::YesNoCancel), Answer::Cancel);
    QCOMPARE(text, QString("/roms/game.smc"));

    AnswerNext(QMessageBox::Ok, &title, &text, &buttons, &icon);
    QCOMPARE(host.Message(Owner::Frame, "Can't open file.", "Error"), Answer::Ok);
    QCOMPARE(title, QString("Error"));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(icon, QMessageBox::NoIcon);
  }
};

QTEST_MAIN(QtHostTest)
#include "test_qt_host.moc"
