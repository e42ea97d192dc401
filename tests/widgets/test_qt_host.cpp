#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <memory>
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
  QTemporaryDir m_settings;

  // Runs `open` (a file dialog of the host) and, on the dialog it shows, records the folder
  // it opened in, then chooses `choose` or cancels when `choose` is empty.
  QString FolderOf(const std::function<void()>& open, const QString& choose) {
    QString folder = "no dialog";
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      folder = dialog->directory().absolutePath();
      if (choose.isEmpty()) {
        dialog->reject();
      } else {
        dialog->selectFile(choose);
        static_cast<QDialog*>(dialog)->accept();
      }
    });
    open();
    return folder;
  }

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
  // The file dialogs keep their folder in the user's settings: here in a folder of the test's
  // own, never in the real ones.
  void initTestCase() {
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
  }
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
    QCOMPARE(filters, (QStringList{"SNES Rom (*.smc *.sfc *.fig *.swc)", "All Files (*)"}));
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

  // The first dialog opens in the home folder; every later one, also in the next run, in the
  // folder of the last file chosen, opened or saved; Cancel changes nothing.
  void fileDialogsOpenInTheFolderOfTheLastFileChosen() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path() + "/first");
    QTemporaryDir roms, projects;
    const QString rom = roms.path() + "/game.sfc";
    QFile(rom).open(QIODevice::WriteOnly);
    auto host = std::make_unique<QtHost>();
    QWidget frame;
    host->SetOwners([&](Owner) { return &frame; });
    auto openRom = [&] { host->OpenFileName(Owner::Frame, RomFileFilters(), ""); };
    auto saveProject = [&] { host->SaveFileName(Owner::Frame, ProjectFileFilters(), ""); };

    QCOMPARE(FolderOf(openRom, ""), QDir::homePath());
    QCOMPARE(FolderOf(openRom, rom), QDir::homePath());
    QCOMPARE(FolderOf(saveProject, ""), QFileInfo(roms.path()).absoluteFilePath());
    QCOMPARE(FolderOf(saveProject, projects.path() + "/game.cvj"), QFileInfo(roms.path()).absoluteFilePath());
    QCOMPARE(FolderOf(openRom, ""), QFileInfo(projects.path()).absoluteFilePath());

    // The next run: a new host reads the folder back from the settings file.
    host = std::make_unique<QtHost>();
    host->SetOwners([&](Owner) { return &frame; });
    QCOMPARE(FolderOf(openRom, ""), QFileInfo(projects.path()).absoluteFilePath());
    QVERIFY(QFile::exists(m_settings.path() + "/first/corvedit/corvedit.ini"));

    // A proposed name with a folder opens there; one without opens in the folder kept.
    auto saveAs = [&](const std::string& proposed) {
      return [&, proposed] { host->SaveFileName(Owner::Frame, ProjectFileFilters(), proposed); };
    };
    QCOMPARE(FolderOf(saveAs((roms.path() + "/old.cvj").toStdString()), ""), QFileInfo(roms.path()).absoluteFilePath());
    QCOMPARE(FolderOf(saveAs("old.cvj"), ""), QFileInfo(projects.path()).absoluteFilePath());

    // A folder that went away gives the home folder again.
    projects.remove();
    QCOMPARE(FolderOf(openRom, ""), QDir::homePath());
  }
};

QTEST_MAIN(QtHostTest)
#include "test_qt_host.moc"
