// A user's session through the real frame on the demo ROM: new project, the Code view from
// the View menu, following a call and returning, typing over a line, saving the project,
// closing it and opening it again.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "codeview/code_window.h"
#include "codeview/line_editor_widget.h"
#include "frame_fixture.h"
#include "shell/frame_window.h"

using namespace corvedit;

using corvedit::testing::MenuItem;
using corvedit::testing::ReadFile;

class EditorSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void demoRomSession() {
    QTemporaryDir dir;
    const QString rom = dir.path() + "/demo.smc";
    const QString project = dir.path() + "/demo.cvj";
    QVERIFY(QFile::copy(CORVO_DEMO_DIR "/demo.smc", rom));
    const std::vector<uint8_t> original = ReadFile(rom.toStdString());

    AppState app;
    corvedit::testing::FakeHost host;
    set_aflag(1);
    set_xflag(1);
    auto frame = std::make_unique<FrameWindow>(app, host, dir.path().toStdString());
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

    host.fileNames = {rom.toStdString()};
    MenuItem(*frame, "&File", "&New Project...")->trigger();
    QCOMPARE(app.project.ProjectOpen, 1);
    QCOMPARE(app.rom.HiRomFlag, 0);
    QVERIFY(host.messages.empty());

    QAction* viewCode = MenuItem(*frame, "&View", "&Code");
    QVERIFY(viewCode->isEnabled());
    QAction* followSub = MenuItem(*frame, "&Go", "Follow &Subroutine...");
    QVERIFY(!followSub->isEnabled());
    viewCode->trigger();
    QPointer<CodeWindow> code = qobject_cast<CodeWindow*>(frame->CodeViewWindow());
    QVERIFY(code);
    QVERIFY(QTest::qWaitForWindowExposed(code));
    QVERIFY(followSub->isEnabled());
    QCOMPARE(QString(app.code.LineTable[0].text), QString("008000:\t\t78\t\t\tSEI"));
    QCOMPARE(QString(app.code.LineTable[11].text), QString("008014:\t\t204780\t\t\tJSR $8047"));

    // Right click on the call's instruction column follows it; Go > Return comes back.
    QTest::mouseClick(code, Qt::RightButton, {}, QPoint(400, 11 * 16 + 8));
    QCOMPARE(app.code.CodeTop, 0x47);
    QCOMPARE(QString(app.code.LineTable[0].text), QString("008047:\t\tC220\t\t\tREP #$20"));
    MenuItem(*frame, "&Go", "&Return from Subroutine...")->trigger();
    QCOMPARE(app.code.CodeTop, 0);

    // F3, F4 and F2 act on their release in the editor, while the frame's accelerators take
    // their key-down; without the editor they act on the selected line at once.
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(400, 11 * 16 + 8));
    LineEditor* editor = code->Editor();
    QCOMPARE(editor->text(), QString("JSR $8047"));
    QTest::keyPress(editor, Qt::Key_F3);
    QCOMPARE(app.code.CodeTop, 0);
    QTest::keyRelease(editor, Qt::Key_F3);
    QCOMPARE(app.code.CodeTop, 0x47);
    QCOMPARE(app.code.CallTrace->Count(), 1);
    QTest::keyClick(editor, Qt::Key_F4);
    QCOMPARE(app.code.CodeTop, 0);
    QTest::keyClick(editor, Qt::Key_F2);
    QCOMPARE(app.code.CodeTop, 0x47);
    QCOMPARE(app.code.CallTrace->Count(), 0);
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(300, 8));  // the editor goes; REP selected
    QTest::keyClick(code, Qt::Key_F4);  // an empty call trace
    QTest::keyClick(code, Qt::Key_F2);  // REP is no jump
    QCOMPARE(app.code.CodeTop, 0x47);
    QCOMPARE(code->GoTo(0), 0);

    // Type an instruction over the first line; the clipboard keys work in the editor although
    // the frame has accelerators on Ctrl+C, Ctrl+X and Ctrl+Z.
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(400, 8));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QString("SEI"));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("SEI"));
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("SEI"));
    editor->selectAll();
    QTest::keyClicks(editor, "NOP");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(app.rom.RomImage[0], uint8_t{0xEA});
    QCOMPARE(QString(app.code.LineTable[0].text), QString("008000:\t\tEA\t\t\tNOP"));

    // Save Project As writes the ROM and the project file.
    host.fileNames = {project.toStdString()};
    MenuItem(*frame, "&File", "&Save Project As...")->trigger();
    std::vector<uint8_t> saved = ReadFile(rom.toStdString());
    QCOMPARE(saved.size(), original.size());
    QCOMPARE(saved[0], uint8_t{0xEA});
    QVERIFY(std::equal(saved.begin() + 1, saved.end(), original.begin() + 1));
    QVERIFY(QFile::exists(project));

    // Close: the Code view goes, its commands gray.
    MenuItem(*frame, "&File", "&Close")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(code.isNull());
    QCOMPARE(app.project.ProjectOpen, 0);
    QVERIFY(!followSub->isEnabled());
    QVERIFY(!viewCode->isEnabled());

    // Open the project again: the edited ROM comes back.
    host.fileNames = {project.toStdString()};
    MenuItem(*frame, "&File", "&Open Project...")->trigger();
    QCOMPARE(app.project.ProjectOpen, 1);
    QCOMPARE(app.rom.RomImage[0], uint8_t{0xEA});
    QCOMPARE(app.project.Paths.ProjectPath, project.toStdString());
    QCOMPARE(host.unexpected, 0);
    QVERIFY(host.messages.empty());
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

QTEST_MAIN(EditorSessionTest)
#include "test_editor_session.moc"
