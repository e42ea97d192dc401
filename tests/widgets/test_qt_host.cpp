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
#include <QtTest>

#include "modal.h"
#include "project/project.h"
#include "shell/qt_host.h"

using namespace corvedit;
using corvedit::testing::DriveModal;

class QtHostTest : public QObject {
  Q_OBJECT

 private:
  // Every box and file dialog here is driven from a timer; the guard closes any other.
  std::unique_ptr<corvedit::testing::ModalGuard> m_guard;
  QTemporaryDir m_settings;

  // What a message box showed.
  struct Box {
    QString title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon{};
    QWidget* parent = nullptr;
    Qt::WindowModality modality{};
  };

  // Runs `ask` (a message of the host) and answers the box it shows with `button`.
  static Box AnswerBox(QMessageBox::StandardButton button, const std::function<void()>& ask) {
    Box shown;
    const auto run = DriveModal(ask, [&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      QVERIFY(box);
      shown = {box->windowTitle(), box->text(), box->standardButtons(), box->icon(), box->parentWidget(),
               box->windowModality()};
      box->button(button)->click();
    });
    if (run.leftOpen) shown.title = "left open";
    return shown;
  }

  // Chooses `name` in a file dialog, or cancels it when `name` is empty.
  static void Choose(QFileDialog* dialog, const QString& name) {
    if (name.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(name);
      static_cast<QDialog*>(dialog)->accept();
    }
  }

  // Runs `open` (a file dialog of the host) and, on the dialog it shows, records the folder
  // it opened in, then chooses `choose` or cancels when `choose` is empty.
  static QString FolderOf(const std::function<void()>& open, const QString& choose) {
    QString folder = "no dialog";
    const auto run = DriveModal(open, [&](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      QVERIFY(dialog);
      folder = dialog->directory().absolutePath();
      Choose(dialog, choose);
    });
    return run.leftOpen ? "left open" : folder;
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
    Answer answer{};

    Box box = AnswerBox(QMessageBox::No, [&] {
      answer = host.Message(Owner::Frame, "Saves changes before closing?", "Warning!", Buttons::YesNoCancel);
    });
    QCOMPARE(answer, Answer::No);
    QCOMPARE(box.title, QString("Warning!"));
    QCOMPARE(box.text, QString("Saves changes before closing?"));
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.icon, QMessageBox::NoIcon);

    box = AnswerBox(QMessageBox::Yes, [&] {
      answer = host.Message(Owner::Frame, "Bad Checksum. Continue anyways?", "Warning!", Buttons::YesNo,
                            Icon::Exclamation);
    });
    QCOMPARE(answer, Answer::Yes);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.icon, QMessageBox::Warning);

    box = AnswerBox(QMessageBox::Cancel, [&] {
      answer = host.Message(Owner::Frame, "/roms/game.smc", "Save to file...", Buttons::YesNoCancel);
    });
    QCOMPARE(answer, Answer::Cancel);
    QCOMPARE(box.text, QString("/roms/game.smc"));

    box = AnswerBox(QMessageBox::Ok, [&] { answer = host.Message(Owner::Frame, "Can't open file.", "Error"); });
    QCOMPARE(answer, Answer::Ok);
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
  }

  void messageBoxesBlockTheProgramOverTheirOwnerOrNone() {
    QtHost host;
    QWidget frame;
    host.SetOwners([&](Owner) { return &frame; });
    QList<QWidget*> parents;
    QList<Qt::WindowModality> modalities;
    for (Owner owner : {Owner::Frame, Owner::None}) {
      Answer answer{};
      const Box box = AnswerBox(QMessageBox::Ok, [&] { answer = host.Message(owner, "Out of memory.", "Error"); });
      QCOMPARE(answer, Answer::Ok);
      parents << box.parent;
      modalities << box.modality;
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
    // Runs `open`, records what its file dialog shows, then chooses `choose` or cancels.
    auto inspect = [&](const QString& choose, const std::function<void()>& open) {
      const auto run = DriveModal(open, [&](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        mode = dialog->fileMode();
        accept = dialog->acceptMode();
        suffix = dialog->defaultSuffix();
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        proposed = dialog->selectedFiles().value(0);
        Choose(dialog, choose);
      });
      QVERIFY(!run.leftOpen);
    };

    std::optional<std::string> opened = "unset";
    inspect("", [&] { opened = host.OpenFileName(Owner::Frame, FileKind::Rom, RomFileFilters(), ""); });
    QCOMPARE(opened, std::optional<std::string>());
    QCOMPARE(filters, (QStringList{"SNES Rom (*.smc *.sfc *.fig *.swc)", "All Files (*)"}));
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(accept, QFileDialog::AcceptOpen);

    // A name typed without extension gets the kind's, and an existing file is asked about.
    QString typed = dir.path() + "/noext";
    std::optional<std::string> saved;
    inspect(typed, [&] {
      saved = host.SaveFileName(Owner::Frame, FileKind::Project, ProjectFileFilters(),
                                (dir.path() + "/old.cvj").toStdString());
    });
    // Qt simplifies the blanks of a type's name: the two blanks before "(*.cvj)" show as one.
    QCOMPARE(filters, (QStringList{"Corvo Project File (*.cvj)", "All Files (*)"}));
    QCOMPARE(accept, QFileDialog::AcceptSave);
    QCOMPARE(suffix, QString("cvj"));
    QVERIFY(confirms);
    QCOMPARE(proposed, dir.path() + "/old.cvj");
    QCOMPARE(saved, std::optional<std::string>((typed + ".cvj").toStdString()));
    inspect(dir.path() + "/dump", [&] { saved = host.SaveFileName(Owner::Dialog, FileKind::Dump, {}, ""); });
    QCOMPARE(suffix, QString("txt"));
    QCOMPARE(saved, std::optional<std::string>((dir.path() + "/dump.txt").toStdString()));
  }

  // The first dialog of a kind opens in the home folder; every later one, also in the next
  // run, in the folder of the last file of its kind that was opened or written (FileUsed),
  // never in one a dialog cannot list safely. Choosing a file alone, or cancelling, keeps nothing.
  void fileDialogsOpenInTheFolderOfTheLastFileOfTheirKind() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path() + "/first");
    QTemporaryDir roms, projects;
    const QString rom = roms.path() + "/game.sfc";
    QFile(rom).open(QIODevice::WriteOnly);
    auto host = std::make_unique<QtHost>();
    QWidget frame;
    host->SetOwners([&](Owner) { return &frame; });
    auto openRom = [&] { host->OpenFileName(Owner::Frame, FileKind::Rom, RomFileFilters(), ""); };
    auto saveProject = [&] { host->SaveFileName(Owner::Frame, FileKind::Project, ProjectFileFilters(), ""); };
    auto saveDump = [&] { host->SaveFileName(Owner::Dialog, FileKind::Dump, {}, ""); };
    const QString romFolder = QFileInfo(roms.path()).absoluteFilePath();
    const QString projectFolder = QFileInfo(projects.path()).absoluteFilePath();

    QCOMPARE(FolderOf(openRom, rom), QDir::homePath());
    // Chosen but not (yet) opened: nothing is kept.
    QCOMPARE(FolderOf(openRom, ""), QDir::homePath());
    host->FileUsed(FileKind::Rom, rom.toStdString());
    host->FileUsed(FileKind::Project, (projects.path() + "/game.cvj").toStdString());
    QCOMPARE(FolderOf(openRom, ""), romFolder);
    QCOMPARE(FolderOf(saveProject, ""), projectFolder);
    QCOMPARE(FolderOf(saveDump, ""), QDir::homePath());

    // Folders a dialog may not list are never kept, nor used when an earlier run kept them.
    for (const char* unsafe : {"/proc/x.txt", "/proc/self/fd/1", "/sys/kernel/x.txt", "/dev/x.txt"})
      host->FileUsed(FileKind::Dump, unsafe);
    QCOMPARE(FolderOf(saveDump, ""), QDir::homePath());
    {
      QSettings settings(QSettings::IniFormat, QSettings::UserScope, "corvedit", "corvedit");
      settings.setValue("FileDialogs/DumpFolder", "/proc");
    }
    QCOMPARE(FolderOf(saveDump, ""), QDir::homePath());
    // Nor a proposed name's folder that may not be listed.
    auto saveAs = [&](const std::string& proposed) {
      return [&, proposed] { host->SaveFileName(Owner::Frame, FileKind::Project, ProjectFileFilters(), proposed); };
    };
    QCOMPARE(FolderOf(saveAs("/proc/old.cvj"), ""), projectFolder);

    // The next run: a new host reads the folders back from the settings file.
    host = std::make_unique<QtHost>();
    host->SetOwners([&](Owner) { return &frame; });
    QCOMPARE(FolderOf(openRom, ""), romFolder);
    QVERIFY(QFile::exists(m_settings.path() + "/first/corvedit/corvedit.ini"));

    // A proposed name with a folder opens there; one without opens in the folder kept.
    QCOMPARE(FolderOf(saveAs((roms.path() + "/old.cvj").toStdString()), ""), romFolder);
    QCOMPARE(FolderOf(saveAs("old.cvj"), ""), projectFolder);

    // A folder that went away gives the home folder again.
    projects.remove();
    QCOMPARE(FolderOf(saveProject, ""), QDir::homePath());
  }
};

QTEST_MAIN(QtHostTest)
#include "test_qt_host.moc"
