// "Dump Code..." from the real frame's "D&ump" > "&Code" on the demo ROM: its controls, the
// file dialog answered through the host, its messages, and a dump that follows a call.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "corvo.h"
#include "frame_fixture.h"
#include "modal.h"
#include "widgets/dialog_style.h"

using namespace corvedit;
using corvedit::testing::Click;
using corvedit::testing::Control;
using corvedit::testing::DriveModal;
using corvedit::testing::Retype;
using corvedit::testing::ShownMessage;

// Drives the "Dump Code..." dialog from the frame's menu: its layout and tab order, a dump that
// follows a call, and every message that keeps it open. The fake host answers file dialogs from
// fileNames and records each dialog and message.
class DumpDialogTest : public corvedit::testing::FrameFixture {
  Q_OBJECT

 private:
  QAction* DumpItem() { return MenuItem("D&ump", "&Code"); }

 private slots:
  void init() {
    StartFrame();
    CopyDemoRom();
    // The menu item stays gray until a project is open.
    QVERIFY(!DumpItem()->isEnabled());
    NewProject();
    QVERIFY(DumpItem()->isEnabled());
    // Project creation used the host too; clearing its records lets each test count only its own
    // dialogs and messages.
    m_host->fileDialogs.clear();
    m_host->messages.clear();
  }

  void cleanup() { StopFrame(); }

  void controlsAndTabOrder() {
    const auto run = DriveModal([this] { DumpItem()->trigger(); }, [](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Dump Code..."));
      // The height matches the dialog-unit size exactly, while the width may only grow, as the
      // check box can widen it.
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

      // Tab follows the fields in reading order, then the buttons from left to right.
      QVERIFY(QTest::qWaitForWindowActive(d));
      QCOMPARE(corvedit::testing::TabWalk(start, 5), (QList<QWidget*>{count, follow, cancel, dump, start}));

      QTest::keyClicks(start, "0080001");
      // The start field keeps six characters and the count field four: "0080001" becomes "008000",
      // "12345" becomes "1234".
      QCOMPARE(start->text(), QString("008000"));
      QTest::keyClicks(count, "12345");
      QCOMPARE(count->text(), QString("1234"));
      Click(d, "2");
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
    // Cancel closes the dialog without asking for a file.
    QVERIFY(m_host->fileDialogs.empty());
  }

  void dumpFollowingACallAndClose() {
    const QString out = Path("dump.txt");
    m_host->fileNames = {out.toStdString()};
    const auto run = DriveModal([this] { DumpItem()->trigger(); }, [](QDialog* d) {
      QTest::keyClicks(Control<QLineEdit>(d, "101"), "8014");
      QTest::keyClicks(Control<QLineEdit>(d, "102"), "2");
      Click(d, "103");
      QVERIFY(Control<QCheckBox>(d, "103")->isChecked());
      // Return in the count field presses Dump, the default button.
      QTest::keyClick(Control<QLineEdit>(d, "102"), Qt::Key_Return);
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
    QCOMPARE(m_host->fileDialogs.size(), size_t(1));
    QVERIFY(m_host->fileDialogs[0].save);
    QCOMPARE(m_host->fileDialogs[0].filters.size(), size_t(2));
    QCOMPARE(m_host->messages, (std::vector<ShownMessage>{{Owner::Dialog, "Code dumped.", "OK", Buttons::Ok}}));
    // With Follow Jumps on, the second of the two lines is the JSR's target, $8047; each line ends
    // in CR LF.
    QCOMPARE(Contents(out), std::string("008014:\t\t204780\t\t\tJSR $8047\r\n008047:\t\tC220\t\t\tREP #$20\r\n"));
    // The REP along the dump leaves the widths as they were.
    QCOMPARE(get_aflag(), 1);
  }

  void messagesKeepTheDialogOpen() {
    // The answers are used in order: the first file dialog is cancelled, the second names a folder
    // that does not exist, the third succeeds.
    m_host->fileNames = {std::nullopt, Path("no/such/folder/out.txt").toStdString(), Path("end.txt").toStdString()};
    const auto run = DriveModal([this] { DumpItem()->trigger(); }, [this](QDialog* d) {
      auto* start = Control<QLineEdit>(d, "101");
      auto* count = Control<QLineEdit>(d, "102");
      // G is not a hex digit, so Dump only shows an error.
      Retype(start, "80G0");
      Click(d, "1");
      QVERIFY(d->isVisible());
      Retype(start, "8000");
      Retype(count, "1.5");
      Click(d, "1");
      QVERIFY(d->isVisible());
      QVERIFY(m_host->fileDialogs.empty());
      Retype(count, "3");
      // A start outside the image: said before any file is asked for.
      Retype(start, QString::number(addr2snes(static_cast<uint32_t>(m_app->rom.RomSize)), 16));
      Click(d, "1");
      QVERIFY(d->isVisible());
      QVERIFY(m_host->fileDialogs.empty());
      Retype(start, "8000");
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
    QVERIFY(!run.leftOpen);
    // Only the three clicks that passed every field check asked for a file.
    QCOMPARE(m_host->fileDialogs.size(), size_t(3));
    QCOMPARE(m_host->messages,
             (std::vector<ShownMessage>{
                 {Owner::Dialog, "Invalid hex characters in address start.", "Error", Buttons::Ok},
                 {Owner::Dialog, "Invalid characters in # of lines.", "Error", Buttons::Ok},
                 {Owner::Dialog, "The start address lies outside the ROM image.", "Error", Buttons::Ok},
                 {Owner::Dialog, "Can't create file.\n\nNo such file or directory", "Error", Buttons::Ok},
                 {Owner::Dialog, "Code dumped: 1 of 3 lines (the end of the ROM image was reached).", "OK", Buttons::Ok}}));
    QVERIFY(QFile::exists(Path("end.txt")));
  }
};

QTEST_MAIN(DumpDialogTest)
#include "test_dump_dialog.moc"
