/*
 * Drives HexValueDialog against a FakeHost that records messages instead of showing them, so each
 * test can assert exactly what was reported. One test pins the title, the length limit, the
 * control object names, the default button and the tab cycle. Another checks that Cancel rejects
 * and reports nothing. The last sends empty, non-hex and over-long text through Return. Every test
 * builds its own host and dialog, so recorded messages never carry from one test to the next.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/hex_value_dialog.h"
#include "fake_host.h"
#include "modal.h"

using namespace corvedit;
using corvedit::testing::FakeHost;

class HexValueDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void editIsLimitedAndOkIsDefault() {
    FakeHost host;
    // The third argument becomes the edit's maxLength, as the next checks confirm.
    HexValueDialog dialog(host, "Enter X Value", 6, nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Enter X Value"));
    QCOMPARE(dialog.Edit()->maxLength(), 6);
    // Controls are looked up by object name, so the names "101", "1" and "2" must be kept by the
    // dialog.
    QCOMPARE(dialog.findChild<QLineEdit*>("101"), dialog.Edit());
    auto* ok = dialog.findChild<QPushButton*>("1");
    auto* cancel = dialog.findChild<QPushButton*>("2");
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(cancel->text(), QString("Cancel"));
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());
    // Tab: the field, then the buttons from left to right.
    dialog.show();
    // Focus and geometry checks are made only after the window is shown and active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(cancel->geometry().left() < ok->geometry().left());
    // Three Tab steps from the edit come back to it, so the cycle holds exactly the edit and the
    // two buttons.
    QCOMPARE(corvedit::testing::TabWalk(dialog.Edit(), 3), (QList<QWidget*>{cancel, ok, dialog.Edit()}));
  }

  void cancelGivesNothing() {
    FakeHost host;
    HexValueDialog dialog(host, "Enter X Value", 4, nullptr);
    dialog.show();
    // Valid pending text is typed first, so the Rejected result cannot come from empty input.
    QTest::keyClicks(dialog.Edit(), "12");
    QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QVERIFY(host.messages.empty());
  }

  void emptyTextIsIgnoredAndBadTextWarns() {
    FakeHost host;
    HexValueDialog dialog(host, "Enter X Value", 4, nullptr);
    dialog.show();
    dialog.Edit()->setFocus();
    // Return on an empty field neither closes the dialog nor records a message.
    QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(host.messages.empty());

    QTest::keyClicks(dialog.Edit(), "12g");
    QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(host.messages.size(), size_t(1));
    QCOMPARE(host.messages[0].text, std::string("Hex characters only."));
    QCOMPARE(host.messages[0].caption, std::string("Invalid Input"));

    dialog.Edit()->clear();
    // With maxLength 4, "7fFf9" keeps "7fFf". Mixed case is accepted and parses as 0x7FFF.
    QTest::keyClicks(dialog.Edit(), "7fFf9");  // the fifth digit does not fit
    QCOMPARE(dialog.Edit()->text(), QString("7fFf"));
    QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Value(), 0x7FFFu);
  }
};

QTEST_MAIN(HexValueDialogTest)
#include "test_hex_value_dialog.moc"
