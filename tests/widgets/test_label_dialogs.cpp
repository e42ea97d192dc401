// "Add Label" and "Destroy/Modify Label" through the real frame's Labels menu on the demo
// ROM: controls, tab order, upper-casing, the sorted list and its selection, the messages,
// and the Code view showing new names at once.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "codeview/code_window.h"
#include "corvo.h"
#include "frame_fixture.h"
#include "modal.h"
#include "widgets/dialog_style.h"

using namespace corvedit;
using corvedit::testing::Click;
using corvedit::testing::Control;
using corvedit::testing::DriveModal;
using corvedit::testing::Retype;
using corvedit::testing::TabWalk;
using corvedit::testing::ShownMessage;

namespace {

// Returns the combo's entries in display order, so one comparison pins both contents and sorting.
// An empty combo gives an empty list.
QStringList Items(QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

}  // namespace

// Every test gets a fresh frame on a copy of the demo ROM, with a new project whose labels and
// notes are cleared and the Code view open. cleanup stops the frame, so labels and host messages
// never carry between tests.
class LabelDialogsTest : public corvedit::testing::FrameFixture {
  Q_OBJECT

 private:
  // A QPointer becomes null if the Code window is destroyed. init fails the test when the view is
  // not a CodeWindow.
  QPointer<CodeWindow> m_code;

  // Looks up the Labels menu action by its exact text, ampersand included.
  QAction* Item(const char* text) { return MenuItem("&Labels", text); }

 private slots:
  void init() {
    StartFrame();
    CopyDemoRom();
    NewProject();
    ClearLabelsAndNotes();
    MenuItem("&View", "&Code")->trigger();
    m_code = qobject_cast<CodeWindow*>(m_frame->CodeViewWindow());
    QVERIFY(m_code);
  }

  void cleanup() { StopFrame(); }

  void addDialogControls() {
    // The first lambda opens the modal dialog and the second drives it. run.opened and
    // run.leftOpen are then checked to show a dialog appeared and was closed.
    const auto run = DriveModal([this] { Item("&Add Label...")->trigger(); }, [](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Add Label"));
      // The template's size, wider only where a text needs it.
      QCOMPARE(d->height(), DialogUnits(0, 0, 195, 59).height());
      // The height is exact, but the width may only grow beyond the template.
      QVERIFY(d->width() >= DialogUnits(0, 0, 195, 59).width());
      QCOMPARE(d->palette().color(QPalette::Window), QColor::fromRgb(kDialogGrey));
      struct Radio {
        const char* id;
        const char* text;
        QRect rect;
      };
      // The radios are listed bottom-up by their y values (25, 15, 5). Position and height are
      // exact, but width may grow to fit the text. Only "1008" starts checked.
      for (const Radio& r : {Radio{"1006", "Direct Page Label", DialogUnits(125, 25, 69, 13)},
                             Radio{"1007", "Absolute Label", DialogUnits(125, 15, 65, 12)},
                             Radio{"1008", "Long Label", DialogUnits(125, 5, 70, 10)}}) {
        auto* radio = Control<QRadioButton>(d, r.id);
        QVERIFY2(radio, r.id);
        QCOMPARE(radio->text(), QString(r.text));
        QCOMPARE(radio->pos(), r.rect.topLeft());
        QCOMPARE(radio->height(), r.rect.height());
        QVERIFY(radio->width() >= std::max(r.rect.width(), radio->sizeHint().width()));
        QVERIFY(d->rect().contains(radio->geometry()));
        QCOMPARE(radio->isChecked(), QString(r.id) == "1008");
      }
      auto* address = Control<QLineEdit>(d, "1009");
      auto* name = Control<QLineEdit>(d, "1021");
      auto* add = Control<QPushButton>(d, "1010");
      auto* cancel = Control<QPushButton>(d, "2");
      QVERIFY(address && name && add && cancel);
      QCOMPARE(address->maxLength(), 6);
      // The name field's limit comes from CORVO_MAX_NAME, not from a number in the dialog.
      QCOMPARE(name->maxLength(), CORVO_MAX_NAME);
      QCOMPARE(add->text(), QString("ADD"));
      QVERIFY(add->isDefault());
      QCOMPARE(cancel->text(), QString("CANCEL"));
      QCOMPARE(add->geometry(), DialogUnits(10, 40, 50, 15));
      QCOMPARE(cancel->geometry(), DialogUnits(125, 40, 50, 15));
      QStringList statics;
      for (QLabel* label : d->findChildren<QLabel*>()) statics << label->text();
      statics.sort();
      // The static texts are sorted, so the order in which the children were created does not
      // matter.
      QCOMPARE(statics, QStringList({"ADDRESS", "LABEL NAME"}));

      // Tab follows the fields in reading order, the address, the name, then ADD and CANCEL;
      // the radio buttons are clicked, not reached with Tab.
      QVERIFY(QTest::qWaitForWindowActive(d));
      // Four Tab steps from the address come back to it, so the radios are outside the tab cycle.
      QCOMPARE(TabWalk(address, 4), (QList<QWidget*>{name, add, cancel, address}));

      // Typed letters come out in capitals, and no more than six characters.
      QTest::keyClicks(address, "c0ffee1");
      // Seven characters are typed. The limit of six drops the final "1" and the rest are
      // upper-cased.
      QCOMPARE(address->text(), QString("C0FFEE"));
      Click(d, "2");
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
    // Cancel added nothing, so the long label count is still zero.
    QCOMPARE(get_LGstack(), 0);
  }

  void addShowsTheNameInTheListingAtOnce() {
    const int32_t top = m_app->code.CodeTop;
    const int steps = m_app->code.StepHistory->Count();
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', 0, 0), QString("008000:"));
    const auto run = DriveModal([this] { Item("&Add Label...")->trigger(); }, [](QDialog* d) {
      Retype(Control<QLineEdit>(d, "1009"), "8000");
      Retype(Control<QLineEdit>(d, "1021"), "Reset");
      Click(d, "1010");
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
    QVERIFY(m_host->messages.empty());
    QCOMPARE(GetLabelValue("Reset"), 0x8000);
    // The five-letter name is padded to six and followed by a colon.
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', 0, 0), QString("Reset :"));
    // Adding a label neither scrolls the listing nor adds a step-history entry.
    QCOMPARE(m_app->code.CodeTop, top);
    QCOMPARE(m_app->code.StepHistory->Count(), steps);
  }

  void addRefusalsKeepTheDialogOpen() {
    AddDPLabel("ZP", 0x10);
    const auto run = DriveModal([this] { Item("&Add Label...")->trigger(); }, [this](QDialog* d) {
      auto* address = Control<QLineEdit>(d, "1009");
      auto* name = Control<QLineEdit>(d, "1021");
      // With both fields empty, the name is checked first, which gives the first message in the
      // list below.
      Click(d, "1010");
      QVERIFY(d->isVisible());
      Retype(name, "ZP");
      // A name with no address gives the "Please enter an address." message.
      Click(d, "1010");
      QVERIFY(d->isVisible());
      Retype(address, "12G");
      // "12G" holds a non-hex character, giving the third message.
      Click(d, "1010");
      QVERIFY(d->isVisible());
      // A name of another kind is a duplicate too; the fields keep their text.
      Retype(address, "7E0010");
      QTest::mouseClick(Control<QRadioButton>(d, "1006"), Qt::LeftButton);
      QTest::keyClick(name, Qt::Key_Return);
      QVERIFY(d->isVisible());
      QCOMPARE(address->text(), QString("7E0010"));
      QCOMPARE(name->text(), QString("ZP"));
      // Enter presses ADD; ZP's address has its direct-page label, which Yes replaces.
      m_host->answers = {Answer::Yes};
      Retype(name, "ZP2");
      QTest::keyClick(name, Qt::Key_Return);
      QVERIFY(!d->isVisible());
      // Four refusals plus the replace question make five messages. The exact list is checked
      // after the dialog closes.
      QCOMPARE(m_host->messages.size(), size_t(5));
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
    const auto error = [](const char* text) { return ShownMessage{Owner::Dialog, text, "Error", Buttons::Ok}; };
    QCOMPARE(m_host->messages, (std::vector<ShownMessage>{
                                   error("Please enter a label name."), error("Please enter an address."),
                                   error("Invalid characters in address."),
                                   {Owner::Dialog, "Duplicate Label Found.", "Can't Add Label", Buttons::Ok},
                                   {Owner::Dialog, "The direct-page label \"ZP\" already names 10.\nReplace it with \"ZP2\"?",
                                    "Replace Label", Buttons::YesNo, Icon::Exclamation}}));
    QCOMPARE(GetLabelValue("ZP2"), 0x10);  // direct page: the low byte, renaming ZP's entry
    // GetLabelValue returns -1 for a name that no longer exists.
    QCOMPARE(GetLabelValue("ZP"), -1);
  }

  // The radio choice is not remembered. Each opening starts on Long, even after Direct Page was
  // chosen and Escape closed the dialog.
  void longLabelIsTheDefaultEachTime() {
    for (int i = 0; i < 2; ++i) {
      const auto run = DriveModal([this] { Item("&Add Label...")->trigger(); }, [](QDialog* d) {
        QVERIFY(Control<QRadioButton>(d, "1008")->isChecked());
        QTest::mouseClick(Control<QRadioButton>(d, "1006"), Qt::LeftButton);
        QVERIFY(Control<QRadioButton>(d, "1006")->isChecked());
        QVERIFY(!Control<QRadioButton>(d, "1008")->isChecked());
        QTest::keyClick(d, Qt::Key_Escape);
      });
      QVERIFY(run.opened);
      QVERIFY(!run.leftOpen);
    }
  }

  void modifyDialogControls() {
    // One label keeps the list non-empty, so the address field starts as "2100".
    AddABLabel("io", 0x2100);
    const auto run = DriveModal([this] { Item("&Modify Label...")->trigger(); }, [](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Destroy/Modify Label"));
      QCOMPARE(d->height(), DialogUnits(0, 0, 197, 66).height());
      QVERIFY(d->width() >= DialogUnits(0, 0, 197, 66).width());
      auto* list = Control<QComboBox>(d, "1022");
      auto* address = Control<QLineEdit>(d, "1024");
      auto* modify = Control<QPushButton>(d, "1023");
      auto* destroy = Control<QPushButton>(d, "1025");
      auto* cancel = Control<QPushButton>(d, "2");
      QVERIFY(list && address && modify && destroy && cancel);
      QVERIFY(!list->isEditable());
      QCOMPARE(modify->text(), QString("OK: Modify"));
      QCOMPARE(destroy->text(), QString("OK: Destroy"));
      QCOMPARE(cancel->text(), QString("Cancel"));
      QCOMPARE(modify->geometry(), DialogUnits(10, 50, 55, 15));
      QCOMPARE(destroy->geometry(), DialogUnits(70, 50, 55, 15));
      QCOMPARE(cancel->geometry(), DialogUnits(130, 50, 55, 15));
      QCOMPARE(address->geometry(), DialogUnits(65, 33, 120, 12));
      QCOMPARE(list->geometry().topLeft(), DialogUnits(65, 15, 120, 31).topLeft());
      QStringList statics;
      for (QLabel* label : d->findChildren<QLabel*>()) statics << label->text();
      statics.sort();
      QCOMPARE(statics, QStringList({"Label Address", "Label Name"}));
      // Tab follows the fields in reading order, then the buttons; none is a default button.
      QVERIFY(QTest::qWaitForWindowActive(d));
      // Five Tab steps from the list come back to it, passing every button.
      QCOMPARE(TabWalk(list, 5), (QList<QWidget*>{address, modify, destroy, cancel, list}));
      for (QPushButton* button : {modify, destroy, cancel}) QVERIFY(!button->isDefault());
      // Six characters when typed.
      address->setFocus();
      address->end(false);
      QTest::keyClicks(address, "9999");
      // The field already holds "2100", so only two of the four typed nines fit under the
      // six-character limit.
      QCOMPARE(address->text(), QString("210099"));
      Click(d, "2");
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
    // Cancel discards the edited text, and the label keeps 0x2100.
    QCOMPARE(GetLabelValue("io"), 0x2100);
  }

  void modifyAndDestroyKeepTheirLabelSelectedAndShowInTheListingAtOnce() {
    AddDPLabel("ZP", 0x10);
    AddABLabel("io", 0x2100);
    AddLGLabel("Reset", 0x8000);
    const int32_t top = m_app->code.CodeTop;
    // Both menu items open the same dialog.
    for (const char* item : {"&Modify Label...", "&Destroy Label..."}) {
      const auto run = DriveModal([this, item] { Item(item)->trigger(); }, [](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Destroy/Modify Label"));
        Click(d, "2");
      });
      QVERIFY(run.opened);
      QVERIFY(!run.leftOpen);
    }
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', 0, 0), QString("Reset :"));

    const auto run = DriveModal([this] { Item("&Destroy Label...")->trigger(); }, [this](QDialog* d) {
      auto* list = Control<QComboBox>(d, "1022");
      auto* address = Control<QLineEdit>(d, "1024");
      const auto label = [this](int line) {
        return QString(m_app->code.LineTable[line].text).section('\t', 0, 0);
      };
      // "io" sorts before "Reset" and "ZP", so the sort ignores case. The first entry is selected
      // and its value fills the field.
      QCOMPARE(Items(list), QStringList({"io", "Reset", "ZP"}));
      QCOMPARE(list->currentIndex(), 0);
      QCOMPARE(address->text(), QString("2100"));
      // The user picks another name: its value shows.
      list->setFocus();
      // Moving the selection refills the address field without pressing any button.
      QTest::keyClick(list, Qt::Key_Down);
      QCOMPARE(list->currentText(), QString("Reset"));
      QCOMPARE(address->text(), QString("8000"));

      // Modify: the label stays selected with the value it now has, and the listing, behind
      // the open dialog, shows it at once.
      Retype(address, "8001");
      Click(d, "1023");
      QVERIFY(d->isVisible());
      QCOMPARE(GetLabelValue("Reset"), 0x8001);
      QCOMPARE(list->currentText(), QString("Reset"));
      QCOMPARE(address->text(), QString("8001"));
      QCOMPARE(label(0), QString("008000:"));
      QCOMPARE(label(1), QString("Reset :"));

      // Modify takes lower-case digits as typed; the field then shows the value the kind keeps.
      QTest::keyClick(list, Qt::Key_Down);
      QCOMPARE(list->currentText(), QString("ZP"));
      Retype(address, "abcd");
      Click(d, "1023");
      // A direct-page label keeps the low byte: 0xABCD becomes 0xCD, and the field is redisplayed
      // as "CD".
      QCOMPARE(GetLabelValue("ZP"), 0xCD);
      QCOMPARE(list->currentText(), QString("ZP"));
      QCOMPARE(address->text(), QString("CD"));

      // Enter in the field, pressed twice, changes nothing: no button is pressed by it.
      Retype(address, "20");
      // There is no default button, so Return in the field or the list presses nothing. The three
      // values are checked unchanged.
      QTest::keyClick(address, Qt::Key_Return);
      QTest::keyClick(address, Qt::Key_Return);
      QTest::keyClick(list, Qt::Key_Return);
      QVERIFY(d->isVisible());
      QCOMPARE(GetLabelValue("ZP"), 0xCD);
      QCOMPARE(GetLabelValue("io"), 0x2100);
      QCOMPARE(GetLabelValue("Reset"), 0x8001);
      // Enter on a button that has the keyboard presses it.
      auto* modify = Control<QPushButton>(d, "1023");
      modify->setFocus();
      QTest::keyClick(modify, Qt::Key_Return);
      // The focused Modify button uses the "20" still in the field.
      QCOMPARE(GetLabelValue("ZP"), 0x20);

      // Choosing the selected name again from the drop-down list shows its value.
      list->showPopup();
      QAbstractItemView* popup = list->view();
      QTRY_VERIFY(popup->isVisible());
      // Row 1 of the sorted list is "Reset". QTRY waits because the popup opens and closes
      // asynchronously.
      QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(popup->model()->index(1, 0)).center());
      QTRY_VERIFY(!popup->isVisible());
      QCOMPARE(list->currentText(), QString("Reset"));
      QCOMPARE(address->text(), QString("8001"));

      // Destroy removes the selected name without asking; the next one is selected, and the
      // listing no longer names the address.
      Click(d, "1025");
      QVERIFY(d->isVisible());
      QCOMPARE(Items(list), QStringList({"io", "ZP"}));
      QCOMPARE(list->currentText(), QString("ZP"));
      // ZP now holds 0x20, shown as "20".
      QCOMPARE(address->text(), QString("20"));
      QCOMPARE(label(1), QString("008001:"));
      // The last one destroyed: the one before it.
      Click(d, "1025");
      QCOMPARE(Items(list), QStringList({"io"}));
      QCOMPARE(list->currentText(), QString("io"));
      QCOMPARE(address->text(), QString("2100"));

      // An empty address and then "$10" are refused. They give the only two messages recorded in
      // this whole test.
      Retype(address, "");
      Click(d, "1023");
      Retype(address, "$10");
      Click(d, "1023");
      QVERIFY(d->isVisible());
      QCOMPARE(address->text(), QString("$10"));  // refused: the text stays for correction
      Click(d, "2");
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
    // Both destroyed names are gone and only io remains.
    QCOMPARE(GetLabelValue("Reset"), -1);
    QCOMPARE(GetLabelValue("ZP"), -1);
    QCOMPARE(GetLabelValue("io"), 0x2100);
    QCOMPARE(m_host->messages, (std::vector<ShownMessage>{
                                   {Owner::Dialog, "Please enter an address.", "Error", Buttons::Ok},
                                   {Owner::Dialog, "Invalid characters in address.", "Error", Buttons::Ok}}));
    // CodeTop is unchanged after every modify and destroy.
    QCOMPARE(m_app->code.CodeTop, top);
  }

  void namesAreWindows1252InBothDialogs() {
    // "€" is 0x80 in Windows-1252; Latin-1 has no such character.
    const QString euro = QString(QChar(0x20AC)) + "uro";
    auto run = DriveModal([this] { Item("&Add Label...")->trigger(); }, [&](QDialog* d) {
      Retype(Control<QLineEdit>(d, "1009"), "8000");
      auto* name = Control<QLineEdit>(d, "1021");
      name->setFocus();
      // insert() goes through the field's input filtering, like typing.
      name->insert(euro);
      name->insert(QString(QChar(0x0101)));  // no code in Windows-1252: refused
      QCOMPARE(name->text(), euro);
      Click(d, "1010");
    });
    QVERIFY(!run.leftOpen);
    // The stored name is the single byte 0x80 followed by "uro".
    QCOMPARE(GetLabelValue("\x80uro"), 0x8000);
    // The line is read as Latin-1 so the byte survives. The four-character name is padded with two
    // spaces to six, then followed by a colon.
    QCOMPARE(QString::fromLatin1(m_app->code.LineTable[0].text).section(QChar(9), 0, 0), QString::fromLatin1("\x80uro  :"));

    run = DriveModal([this] { Item("&Modify Label...")->trigger(); }, [&](QDialog* d) {
      auto* list = Control<QComboBox>(d, "1022");
      // The Modify list decodes the stored byte back to the euro sign.
      QCOMPARE(Items(list), QStringList({euro}));
      QCOMPARE(Control<QLineEdit>(d, "1024")->text(), QString("8000"));
      Retype(Control<QLineEdit>(d, "1024"), "8002");
      Click(d, "1023");
      QCOMPARE(list->currentText(), euro);
      Click(d, "2");
    });
    QVERIFY(!run.leftOpen);
    QCOMPARE(GetLabelValue("\x80uro"), 0x8002);
    QVERIFY(m_host->messages.empty());
  }

  void addAsksBeforeReplacingTheLabelOfTheSameAddress() {
    AddLGLabel("Start", 0x8000);
    AddDPLabel("ZP", 0x10);
    const ShownMessage question{Owner::Dialog,
                                "The long label \"Start\" already names 008000.\nReplace it with \"Reset\"?",
                                "Replace Label", Buttons::YesNo, Icon::Exclamation};
    // No: nothing changes and the dialog stays open with its fields.
    m_host->answers = {Answer::No, Answer::Yes};
    auto run = DriveModal([this] { Item("&Add Label...")->trigger(); }, [](QDialog* d) {
      Retype(Control<QLineEdit>(d, "1009"), "8000");
      Retype(Control<QLineEdit>(d, "1021"), "Reset");
      Click(d, "1010");
      QVERIFY(d->isVisible());
      QCOMPARE(GetLabelValue("Start"), 0x8000);
      QCOMPARE(GetLabelValue("Reset"), -1);
      QCOMPARE(Control<QLineEdit>(d, "1021")->text(), QString("Reset"));
      // Yes: the new name takes the old one's place.
      Click(d, "1010");
      QVERIFY(!d->isVisible());
    });
    QVERIFY(run.opened);
    QCOMPARE(m_host->messages, (std::vector<ShownMessage>{question, question}));
    QCOMPARE(GetLabelValue("Start"), -1);
    QCOMPARE(GetLabelValue("Reset"), 0x8000);
    // The listing shows the new name at once.
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', 0, 0), QString("Reset :"));

    // Another kind with the same value replaces nothing, so nothing is asked.
    m_host->messages.clear();
    run = DriveModal([this] { Item("&Add Label...")->trigger(); }, [](QDialog* d) {
      // An absolute label at 0x10 sits beside the direct-page ZP at 0x10, so no question is asked
      // and ZP keeps its value.
      Retype(Control<QLineEdit>(d, "1009"), "10");
      Retype(Control<QLineEdit>(d, "1021"), "Ten");
      QTest::mouseClick(Control<QRadioButton>(d, "1007"), Qt::LeftButton);
      Click(d, "1010");
      QVERIFY(!d->isVisible());
    });
    QVERIFY(m_host->messages.empty());
    QCOMPARE(GetLabelValue("Ten"), 0x10);
    QCOMPARE(GetLabelValue("ZP"), 0x10);
  }

  void emptyListShowsFFFFFFFF() {
    const auto run = DriveModal([this] { Item("&Modify Label...")->trigger(); }, [](QDialog* d) {
      auto* list = Control<QComboBox>(d, "1022");
      auto* address = Control<QLineEdit>(d, "1024");
      QCOMPARE(list->count(), 0);
      // With no labels, the field shows eight characters, more than the six allowed.
      QCOMPARE(address->text(), QString("FFFFFFFF"));
      // Longer than the limit: it can be shortened, not lengthened.
      address->setFocus();
      address->end(false);
      QTest::keyClick(address, Qt::Key_1);
      QCOMPARE(address->text(), QString("FFFFFFFF"));
      QTest::keyClick(address, Qt::Key_Backspace);
      QTest::keyClick(address, Qt::Key_1);
      QCOMPARE(address->text(), QString("FFFFFFF"));
      // Modify and Destroy on an empty list record no message and keep the dialog open.
      Click(d, "1023");
      Click(d, "1025");
      QVERIFY(d->isVisible());
      QCOMPARE(list->count(), 0);
      Click(d, "2");
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
    QVERIFY(m_host->messages.empty());
    // All three label kinds are still empty after the clicks on an empty list.
    QCOMPARE(get_DPstack() + get_ABstack() + get_LGstack(), 0);
  }
};

QTEST_MAIN(LabelDialogsTest)
#include "test_label_dialogs.moc"
