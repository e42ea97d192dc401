// "Dump Code..." from the real frame's "D&ump" > "&Code" on the demo ROM: its controls, the
// file dialog answered through the host, its messages, and a dump that follows a call.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "corvo.h"
#include "engine_state.h"
#include "fake_host.h"
#include "modal_run.h"
#include "rom_builder.h"
#include "shell/frame_window.h"
#include "widgets/dialog_style.h"

using namespace corvedit;
using corvedit::testing::FakeHost;
using corvedit::testing::RunModal;
using corvedit::testing::ShownMessage;

namespace {

QAction* MenuItem(QMainWindow& frame, const QString& popup, const QString& item) {
  for (QAction* menu : frame.menuBar()->actions()) {
    if (menu->text() != popup || !menu->menu()) continue;
    for (QAction* action : menu->menu()->actions())
      if (action->text().section('\t', 0, 0) == item) return action;
  }
  return nullptr;
}

template <typename T>
T* Control(QDialog* dialog, const char* id) {
  return dialog->findChild<T*>(QString::fromLatin1(id), Qt::FindDirectChildrenOnly);
}

void Click(QDialog* dialog, const char* id) {
  auto* button = Control<QAbstractButton>(dialog, id);
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton);
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

std::string Contents(const QString& path) {
  const std::vector<uint8_t> bytes = corvedit::testing::ReadFile(path.toStdString());
  return {bytes.begin(), bytes.end()};
}

}  // namespace

class DumpDialogTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<AppState> m_app;
  std::unique_ptr<FakeHost> m_host;
  std::unique_ptr<FrameWindow> m_frame;

  QAction* DumpItem() { return MenuItem(*m_frame, "D&ump", "&Code"); }
  QString Path(const char* name) const { return m_dir->path() + "/" + name; }

 private slots:
  void init() {
    corvedit::testing::ResetEngineState();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString rom = Path("demo.smc");
    QVERIFY(QFile::copy(CORVO_DEMO_DIR "/demo.smc", rom));
    m_app = std::make_unique<AppState>();
    m_host = std::make_unique<FakeHost>();
    m_frame = std::make_unique<FrameWindow>(*m_app, *m_host, m_dir->path().toStdString());
    m_frame->show();
    QVERIFY(!DumpItem()->isEnabled());
    m_host->fileNames = {rom.toStdString()};
    MenuItem(*m_frame, "&File", "&New Project...")->trigger();
    QCOMPARE(m_app->project.ProjectOpen, 1);
    QVERIFY(DumpItem()->isEnabled());
    m_host->fileDialogs.clear();
    m_host->messages.clear();
  }

  void cleanup() {
    m_frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_host.reset();
    m_app.reset();
    m_dir.reset();
    ClearLabelsAndNotes();
  }

  void controlsAndTabOrder() {
    const auto run = RunModal([this] { DumpItem()->trigger(); }, [](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Dump Code..."));
      QCOMPARE(d->height(), DialogUnits(0, 0, 131, 74).height());
      QVERIFY(d->width() >= DialogUnits(0, 0, 131, 74).width());
      QCOMPARE(d->palette().color(QPalette::Window), QColor::fromRgb(kDialogGrey));
      auto* start = Control<QLineEdit>(d, "101");
      auto* count = Control<QLineEdit>(d, "102");
      auto* follow = Control<QCheckBox>(d, "103");
      auto* dump = Control<QPushButton>(d, "1");
      auto* cancel = Control<QPushButton>(d, "2");
      QVERIFY(start && count && follow && dump && cancel);
      QCOMPARE(start->geometry(), DialogUnits(75, 6, 49, 12));
      QCOMPARE(count->geometry(), DialogUnits(75, 23, 25, 12));
      QCOMPARE(follow->pos(), DialogUnits(9, 37, 60, 12).topLeft());
      QVERIFY(follow->width() >= std::max(DialogUnits(9, 37, 60, 12).width(), follow->sizeHint().width()));
      QCOMPARE(dump->geometry(), DialogUnits(70, 55, 50, 14));
      QCOMPARE(cancel->geometry(), DialogUnits(8, 55, 50, 14));
      QCOMPARE(start->text(), QString());
      QCOMPARE(count->text(), QString());
      QCOMPARE(follow->text(), QString("Follow Jumps"));
      QVERIFY(!follow->isChecked());
      QCOMPARE(dump->text(), QString("Dump"));
      QVERIFY(dump->isDefault());
      QCOMPARE(cancel->text(), QString("Cancel"));
      QStringList statics;
      for (QLabel* label : d->findChildren<QLabel*>()) statics << label->text();
      statics.sort();
      QCOMPARE(statics, QStringList({"# of lines to dump", "Start Dump"}));

      QVERIFY(QTest::qWaitForWindowActive(d));
      start->setFocus();
      QList<QWidget*> walk;
      for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget();
      }
      QCOMPARE(walk, (QList<QWidget*>{count, follow, dump, cancel, start}));

      QTest::keyClicks(start, "0080001");
      QCOMPARE(start->text(), QString("008000"));
      QTest::keyClicks(count, "12345");
      QCOMPARE(count->text(), QString("1234"));
      Click(d, "2");
    });
    QVERIFY(run.opened);
    QVERIFY(!run.stayedOpen);
    QVERIFY(m_host->fileDialogs.empty());
  }

  void dumpFollowingACallAndClose() {
    const QString out = Path("dump.txt");
    m_host->fileNames = {out.toStdString()};
    const auto run = RunModal([this] { DumpItem()->trigger(); }, [](QDialog* d) {
      QTest::keyClicks(Control<QLineEdit>(d, "101"), "8014");
      QTest::keyClicks(Control<QLineEdit>(d, "102"), "2");
      Click(d, "103");
      QVERIFY(Control<QCheckBox>(d, "103")->isChecked());
      QTest::keyClick(Control<QLineEdit>(d, "102"), Qt::Key_Return);
    });
    QVERIFY(run.opened);
    QVERIFY(!run.stayedOpen);
    QCOMPARE(m_host->fileDialogs.size(), size_t(1));
    QVERIFY(m_host->fileDialogs[0].save);
    QCOMPARE(m_host->fileDialogs[0].filters.size(), size_t(2));
    QCOMPARE(m_host->messages, (std::vector<ShownMessage>{{Owner::Dialog, "Code dumped.", "OK", Buttons::Ok}}));
    QCOMPARE(Contents(out), std::string("008014:\t\t204780\t\t\tJSR $8047\r\n008047:\t\tC220\t\t\tREP #$20\r\n"));
    // The REP along the dump leaves the widths as they were.
    QCOMPARE(get_aflag(), 1);
  }

  void messagesKeepTheDialogOpen() {
    m_host->fileNames = {std::nullopt, Path("no/such/folder/out.txt").toStdString(), Path("end.txt").toStdString()};
    const auto run = RunModal([this] { DumpItem()->trigger(); }, [this](QDialog* d) {
      auto* start = Control<QLineEdit>(d, "101");
      auto* count = Control<QLineEdit>(d, "102");
      Retype(start, "80G0");
      Click(d, "1");
      QVERIFY(d->isVisible());
      Retype(start, "8000");
      Retype(count, "1.5");
      Click(d, "1");
      QVERIFY(d->isVisible());
      QVERIFY(m_host->fileDialogs.empty());
      Retype(count, "3");
      Click(d, "1");  // the file dialog is cancelled
      QVERIFY(d->isVisible());
      Click(d, "1");  // the file cannot be created
      QVERIFY(d->isVisible());
      // Past the end of the image: the dump stops there and says so.
      Retype(start, QString::number(addr2snes(static_cast<uint32_t>(m_app->rom.RomSize - 1)), 16));
      Click(d, "1");
      QVERIFY(!d->isVisible());
    });
    QVERIFY(run.opened);
    QVERIFY(!run.stayedOpen);
    QCOMPARE(m_host->fileDialogs.size(), size_t(3));
    QCOMPARE(m_host->messages,
             (std::vector<ShownMessage>{
                 {Owner::Dialog, "Invalid hex characters in address start.", "Error", Buttons::Ok},
                 {Owner::Dialog, "Invalid characters in # of lines.", "Error", Buttons::Ok},
                 {Owner::Dialog, "Can't create file.", "Error", Buttons::Ok},
                 {Owner::Dialog, "Code dumped: 1 of 3 lines (the end of the ROM image was reached).", "OK", Buttons::Ok}}));
    QVERIFY(QFile::exists(Path("end.txt")));
  }
};

QTEST_MAIN(DumpDialogTest)
#include "test_dump_dialog.moc"
