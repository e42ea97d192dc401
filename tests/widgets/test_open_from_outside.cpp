// A file dropped on the frame opens as a file named on the command line does: a project file
// as Open Project opens it, any other file as the ROM of a new project.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include "frame_fixture.h"
#include "model/edit_history.h"

using namespace corvedit;

class OpenFromOutsideTest : public corvedit::testing::FrameFixture {
  Q_OBJECT

 private:
  // Drags `urls` over the frame and drops them, as a file manager does; whether the frame took
  // the drag.
  bool Drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(320, 35);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_frame.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_frame.get(), &drop);
    return drop.isAccepted();
  }

 private slots:
  void init() {
    StartFrame();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
  }
  void cleanup() { StopFrame(); }

  void aDroppedRomStartsANewProject() {
    CopyDemoRom();
    QVERIFY(m_frame->acceptDrops());
    QVERIFY(Drop({QUrl::fromLocalFile(m_romPath)}));
    QTRY_COMPARE(m_app->project.ProjectOpen, 1);
    QCOMPARE(QString::fromStdString(m_app->project.Paths.RomPath), m_romPath);
    QVERIFY(m_frame->Project());
    QVERIFY(m_host->fileDialogs.empty());
    QVERIFY(m_host->messages.empty());

    // A project file: the question before the changed project closes, then Open Project's work.
    ChangeLabels(m_app->rom.History, [] { AddDPLabel("changed", 0x42); });
    m_host->answers = {Answer::No};
    QVERIFY(Drop({QUrl::fromLocalFile(CORVO_DEMO_DIR "/demo.cvj")}));
    QTRY_COMPARE(QString::fromStdString(m_app->project.Paths.ProjectPath), QString(CORVO_DEMO_DIR "/demo.cvj"));
    QCOMPARE(m_app->project.ProjectOpen, 1);
    QCOMPARE(m_host->messages.size(), size_t(1));
    QCOMPARE(m_host->messages[0].text, std::string("Saves changes before closing?"));
    QVERIFY(GetLabelValue("Reset") != -1);  // the demo project's labels
  }

  void onlyOneLocalFileIsTaken() {
    CopyDemoRom();
    QVERIFY(!Drop({QUrl::fromLocalFile(m_romPath), QUrl::fromLocalFile(m_romPath)}));
    QVERIFY(!Drop({QUrl("https://example.org/game.smc")}));
    QVERIFY(!Drop({}));
    QCoreApplication::processEvents();
    QCOMPARE(m_app->project.ProjectOpen, 0);
    QVERIFY(m_host->messages.empty());
  }
};

QTEST_MAIN(OpenFromOutsideTest)
#include "test_open_from_outside.moc"
