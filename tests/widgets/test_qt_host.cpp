#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "shell/project.h"
#include "shell/qt_host.h"
#include "modal_guard.h"

using namespace corvedit;

class QtHostTest : public QObject {
  Q_OBJECT

 private:
  // Every box and file dialog here is answered from a timer.
  std::unique_ptr<corvedit::testing::ModalGuard> m_guard;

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
  void init() { m_guard = std::make_unique<corvedit::testing::ModalGuard>(); }
  void cleanup() { m_guard.reset(); }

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

  void messageBoxesBlockTheProgramOverTheirOwnerOrNone() {
    QtHost host;
    QWidget frame;
    host.SetOwners([&](Owner) { return &frame; });
    QList<QWidget*> parents;
    QList<Qt::WindowModality> modalities;
    for (Owner owner : {Owner::Frame, Owner::None}) {
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        parents << box->parentWidget();
        modalities << box->windowModality();
        box->button(QMessageBox::Ok)->click();
      });
      QCOMPARE(host.Message(owner, "Out of memory.", "Error"), Answer::Ok);
    }
    QCOMPARE(parents, (QList<QWidget*>{&frame, nullptr}));
    QCOMPARE(modalities, (QList<Qt::WindowModality>{Qt::ApplicationModal, Qt::ApplicationModal}));
  }

  void fileDialogsShowTheTypeListsAndTheProposedName() {
    QtHost host;
    QWidget frame;
    host.SetOwners([&](Owner) { return &frame; });
    QTemporaryDir dir;
    QStringList filters;
    QFileDialog::FileMode mode{};
    QFileDialog::AcceptMode accept{};
    QString suffix = "unset";
    bool confirms = false;
    QString proposed;
    auto inspect = [&](QString choose) {
      QTimer::singleShot(0, [&, choose] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        filters = dialog->nameFilters();
        mode = dialog->fileMode();
        accept = dialog->acceptMode();
        suffix = dialog->defaultSuffix();
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        proposed = dialog->selectedFiles().value(0);
        if (choose.isEmpty()) {
          dialog->reject();
        } else {
          dialog->selectFile(choose);
          static_cast<QDialog*>(dialog)->accept();
        }
      });
    };

    inspect("");
    QCOMPARE(host.OpenFileName(Owner::Frame, RomFileFilters(), ""), std::optional<std::string>());
    QCOMPARE(filters, (QStringList{"SNES Rom (*.smc *.fig *.swc)", "All Files (*)"}));
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(accept, QFileDialog::AcceptOpen);

    // A name typed without extension is used as typed, and an existing file is asked about.
    QString typed = dir.path() + "/noext";
    inspect(typed);
    auto saved = host.SaveFileName(Owner::Frame, ProjectFileFilters(), (dir.path() + "/old.cvj").toStdString());
    // Qt simplifies the blanks of a type's name: the two blanks before "(*.cvj)" show as one.
    QCOMPARE(filters, (QStringList{"Corvo Project File (*.cvj)", "All Files (*)"}));
    QCOMPARE(accept, QFileDialog::AcceptSave);
    QCOMPARE(suffix, QString());
    QVERIFY(confirms);
    QCOMPARE(proposed, dir.path() + "/old.cvj");
    QCOMPARE(saved, std::optional<std::string>(typed.toStdString()));
  }
};

QTEST_MAIN(QtHostTest)
#include "test_qt_host.moc"
