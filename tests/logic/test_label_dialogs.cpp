// The rules of "Add Label" and "Destroy/Modify Label": the checks in order, the kind's value
// width, the sorted list, the value text, Modify and Destroy.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "corvo.h"
#include "engine_state.h"
#include "fake_host.h"
#include "labels/label_rules.h"

namespace corvedit {
namespace {

using corvedit::testing::FakeHost;
using corvedit::testing::ShownMessage;

// Label tables are engine globals, so SetUp resets the engine and TearDown clears labels and notes
// for the next test.
class LabelDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { corvedit::testing::ResetEngineState(0x20); }
  void TearDown() override { ClearLabelsAndNotes(); }

  // Counts labels of all three kinds, adding the direct-page, absolute and long table sizes
  // together.
  int Labels() const { return get_DPstack() + get_ABstack() + get_LGstack(); }

  FakeHost host;
  // Receives the undo records of the dialog actions; CanUndo reads it.
  EditHistory history;
};

// The form every refused field check takes: owned by the dialog, titled Error, with an OK button.
ShownMessage Error(const char* text) { return {Owner::Dialog, text, "Error", Buttons::Ok}; }

// ---- Add ----

struct AddCheckCase {
  const char* name;
  const char* address;
  const char* label;
  const char* message;  // the one message shown
};

class AddChecks : public LabelDialogTest, public ::testing::WithParamInterface<AddCheckCase> {};

// The same message for each kind shows that the field checks run before the kind matters; Labels()
// stays 0 each time.
TEST_P(AddChecks, FirstFailingCheckSpeaksAndNothingIsAdded) {
  for (LabelKind kind : {LabelKind::DirectPage, LabelKind::Absolute, LabelKind::Long}) {
    host.messages.clear();
    EXPECT_FALSE(AddLabelFromDialog(host, history, GetParam().address, GetParam().label, kind));
    EXPECT_EQ(host.messages, std::vector<ShownMessage>{Error(GetParam().message)});
    EXPECT_EQ(Labels(), 0);
  }
}

// The checks run in this order. An empty name is reported first, even when the address is also bad
// ("12G"). An empty address comes next. Last is any character that is not a hex digit, dollar and
// blank included.
INSTANTIATE_TEST_SUITE_P(
    InOrder, AddChecks,
    ::testing::Values(AddCheckCase{"BothEmpty", "", "", "Please enter a label name."},
                      AddCheckCase{"NameBeforeAddress", "12G", "", "Please enter a label name."},
                      AddCheckCase{"EmptyAddress", "", "FOO", "Please enter an address."},
                      AddCheckCase{"NotHex", "12G", "FOO", "Invalid characters in address."},
                      AddCheckCase{"DollarSign", "$1234", "FOO", "Invalid characters in address."},
                      AddCheckCase{"Blank", "12 4", "FOO", "Invalid characters in address."}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddValueCase {
  const char* name;
  LabelKind kind;
  const char* address;
  int value;
  int dp, ab, lg;  // table counts afterwards
};

class AddValues : public LabelDialogTest, public ::testing::WithParamInterface<AddValueCase> {};

TEST_P(AddValues, KindTakesItsBitsOfTheAddress) {
  EXPECT_TRUE(AddLabelFromDialog(host, history, GetParam().address, "NAME", GetParam().kind));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(GetLabelValue("NAME"), GetParam().value);
  EXPECT_EQ(get_DPstack(), GetParam().dp);
  EXPECT_EQ(get_ABstack(), GetParam().ab);
  EXPECT_EQ(get_LGstack(), GetParam().lg);
}

// From "12345", a direct-page label keeps the low byte 0x45, an absolute label the low 16 bits
// 0x2345, and a long label 0x012345. Lower-case digits read as hex.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AddValues,
    ::testing::Values(AddValueCase{"DirectPage", LabelKind::DirectPage, "12345", 0x45, 1, 0, 0},
                      AddValueCase{"Absolute", LabelKind::Absolute, "12345", 0x2345, 0, 1, 0},
                      AddValueCase{"Long", LabelKind::Long, "12345", 0x012345, 0, 0, 1},
                      AddValueCase{"LowerCaseDigits", LabelKind::Long, "80abcd", 0x80ABCD, 0, 0, 1},
                      // The field gives six characters at most.
                      AddValueCase{"SeventhDigitNotRead", LabelKind::Long, "1234567", 0x123456, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelDialogTest, AddReadsAWholeNameOfTheLongestLength) {
  // A name three characters over CORVO_MAX_NAME is cut to that length, and the stored name and its
  // lookup both use the cut form.
  const std::string name(CORVO_MAX_NAME, 'N');
  EXPECT_TRUE(AddLabelFromDialog(host, history, "8000", name + "XYZ", LabelKind::Absolute));
  EXPECT_EQ(GetLabelValue(name.c_str()), 0x8000);
  EXPECT_EQ(get_ABlabel()[0], name);
}

TEST_F(LabelDialogTest, NameOfAnyKindIsADuplicateForEveryKind) {
  const LabelKind kinds[] = {LabelKind::DirectPage, LabelKind::Absolute, LabelKind::Long};
  for (LabelKind first : kinds) {
    for (LabelKind second : kinds) {
      // Each of the nine kind pairs starts from empty tables and a clean message log.
      ClearLabelsAndNotes();
      host.messages.clear();
      ASSERT_TRUE(AddLabelFromDialog(host, history, "10", "FOO", first));
      // The second FOO is refused whatever its kind, with the title Can't Add Label, and the first
      // keeps its value 0x10.
      EXPECT_FALSE(AddLabelFromDialog(host, history, "2000", "FOO", second));
      EXPECT_EQ(host.messages,
                std::vector<ShownMessage>({{Owner::Dialog, "Duplicate Label Found.", "Can't Add Label", Buttons::Ok}}));
      EXPECT_EQ(Labels(), 1);
      EXPECT_EQ(GetLabelValue("FOO"), 0x10);
    }
  }
}

TEST_F(LabelDialogTest, FullTableSaysSoAndOtherKindsStillAdd) {
  char name[16];
  // Fills the absolute table through the engine directly, each label with its own name and a value
  // counting up from 0x8000.
  for (int i = 0; i < CORVO_MAX_LABELS; ++i) {
    std::snprintf(name, sizeof name, "L%d", i);
    ASSERT_EQ(AddABLabel(name, static_cast<uint16_t>(0x8000 + i)), 0);
  }
  const ShownMessage full{Owner::Dialog, "Label table is full.", "Can't Add Label", Buttons::Ok};
  EXPECT_FALSE(AddLabelFromDialog(host, history, "1234", "NEW", LabelKind::Absolute));
  // The engine finds the table full before it looks at the name.
  EXPECT_FALSE(AddLabelFromDialog(host, history, "1234", "L7", LabelKind::Absolute));
  EXPECT_EQ(host.messages, std::vector<ShownMessage>({full, full}));
  EXPECT_EQ(get_ABstack(), CORVO_MAX_LABELS);
  // GetLabelValue returns -1 for a name it does not know, so NEW was not added.
  EXPECT_EQ(GetLabelValue("NEW"), -1);

  host.messages.clear();
  // Only the absolute table is full, so a long label still goes in, with value 0x1234.
  EXPECT_TRUE(AddLabelFromDialog(host, history, "1234", "NEW", LabelKind::Long));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(GetLabelValue("NEW"), 0x1234);
}

struct ReplaceCase {
  const char* name;
  LabelKind kind;
  const char* address;  // the new label's, cut to the kind's bits it is the old one's value
  const char* question;
};

class Replacing : public LabelDialogTest, public ::testing::WithParamInterface<ReplaceCase> {
 protected:
  // Adds one label of each kind, plus a second long label, for the new labels to collide with by
  // value.
  void SetUp() override {
    LabelDialogTest::SetUp();
    AddDPLabel("ZP", 0x10);
    AddABLabel("Io", 0x2100);
    AddLGLabel("Start", 0x008000);
    AddLGLabel("Other", 0x008001);
  }
};

TEST_P(Replacing, AsksFirstAndNoChangesNothing) {
  const ReplaceCase& c = GetParam();
  // The question is a Yes/No with an exclamation icon, titled Replace Label.
  const ShownMessage question{Owner::Dialog, c.question, "Replace Label", Buttons::YesNo, Icon::Exclamation};
  const std::vector<std::string> before = LabelListNames();
  // The host answers the question from this queue.
  host.answers = {Answer::No};
  EXPECT_FALSE(AddLabelFromDialog(host, history, c.address, "New", c.kind));
  EXPECT_EQ(host.messages, std::vector<ShownMessage>{question});
  EXPECT_EQ(LabelListNames(), before);
  // Declining changes neither the list nor the undo history.
  EXPECT_FALSE(CanUndo(history));

  // Yes: the new name in the old one's place, the table's size unchanged.
  host.messages.clear();
  host.answers = {Answer::Yes};
  const int count = Labels();
  EXPECT_TRUE(AddLabelFromDialog(host, history, c.address, "New", c.kind));
  EXPECT_EQ(host.messages, std::vector<ShownMessage>{question});
  // Accepting replaces rather than adds, so the count is unchanged and New has a value.
  EXPECT_EQ(Labels(), count);
  EXPECT_NE(GetLabelValue("New"), -1);
  EXPECT_EQ(host.unexpected, 0);
}

// The address is cut to the kind's bits before comparing, so 7E0010 as direct page is 0x10, ZP's
// value. The long value is shown with six digits, leading zeros kept, as 008000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Replacing,
    ::testing::Values(
        ReplaceCase{"DirectPage", LabelKind::DirectPage, "7E0010",
                    "The direct-page label \"ZP\" already names 10.\nReplace it with \"New\"?"},
        ReplaceCase{"Absolute", LabelKind::Absolute, "2100",
                    "The absolute label \"Io\" already names 2100.\nReplace it with \"New\"?"},
        ReplaceCase{"Long", LabelKind::Long, "8000",
                    "The long label \"Start\" already names 008000.\nReplace it with \"New\"?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelDialogTest, NothingIsAskedWhereTheLabelCouldNotBeAddedAnyway) {
  AddLGLabel("Start", 0x008000);
  AddDPLabel("ZP", 0x10);
  // Another kind's label at the same value is not replaced.
  EXPECT_TRUE(AddLabelFromDialog(host, history, "8000", "Abs", LabelKind::Absolute));
  EXPECT_TRUE(AddLabelFromDialog(host, history, "8000", "Dp", LabelKind::DirectPage));
  EXPECT_TRUE(host.messages.empty());
  // A duplicate name is refused before the address is looked at.
  EXPECT_FALSE(AddLabelFromDialog(host, history, "8000", "ZP", LabelKind::Long));
  EXPECT_EQ(host.messages,
            std::vector<ShownMessage>({{Owner::Dialog, "Duplicate Label Found.", "Can't Add Label", Buttons::Ok}}));
  EXPECT_EQ(host.unexpected, 0);
  // A name in Windows-1252 shows in the question as the user typed it.
  host.messages.clear();
  host.answers = {Answer::No};
  // Answering No leaves Start in place; the byte 0x80 appears in the question as the euro sign.
  EXPECT_FALSE(AddLabelFromDialog(host, history, "8000", "\x80uro", LabelKind::Long));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "The long label \"Start\" already names 008000.\nReplace it with \"\u20ACuro\"?");
}

TEST(NameAfterDestroy, TheNextNameOrTheOneBeforeTheLast) {
  // NameAfterDestroy picks the name after the destroyed one, or the one before when the last is
  // destroyed. It gives an empty name when none remains, and the first name when the given name is
  // not in the list.
  const std::vector<std::string> names = {"a", "B", "c"};
  EXPECT_EQ(NameAfterDestroy(names, "a"), "B");
  EXPECT_EQ(NameAfterDestroy(names, "B"), "c");
  EXPECT_EQ(NameAfterDestroy(names, "c"), "B");
  EXPECT_EQ(NameAfterDestroy({"only"}, "only"), "");
  EXPECT_EQ(NameAfterDestroy({}, ""), "");
  EXPECT_EQ(NameAfterDestroy(names, "gone"), "a");
}

// ---- The list and the value shown ----

TEST_F(LabelDialogTest, ListHoldsEveryKindSortedWithoutRegardToCase) {
  // Labels of every kind are merged into one list.
  AddDPLabel("zeta", 1);
  AddDPLabel("Beta", 2);
  AddABLabel("alpha", 3);
  AddABLabel("Gamma", 4);
  AddLGLabel("delta", 5);
  AddLGLabel("abc", 6);
  AddDPLabel("ABC", 7);
  AddLGLabel("Alpha2", 8);
  // The list is ordered ignoring case, with the shorter prefix first (alpha before Alpha2). Of the
  // case-equal pair, ABC comes before abc, though it was added after it.
  EXPECT_EQ(LabelListNames(),
            (std::vector<std::string>{"ABC", "abc", "alpha", "Alpha2", "Beta", "delta", "Gamma", "zeta"}));
}

TEST_F(LabelDialogTest, ValueTextIsUpperHexWithoutLeadingZeros) {
  AddDPLabel("ZP", 0x05);
  AddABLabel("IO", 0x00FF);
  AddLGLabel("START", 0x808000);
  AddLGLabel("ZERO", 0);
  EXPECT_EQ(LabelValueText("ZP"), "5");
  EXPECT_EQ(LabelValueText("IO"), "FF");
  EXPECT_EQ(LabelValueText("START"), "808000");
  EXPECT_EQ(LabelValueText("ZERO"), "0");
  // An unknown name shows FFFFFFFF, which is -1 in 32-bit hex, the value GetLabelValue gives for
  // an unknown name.
  EXPECT_EQ(LabelValueText("NONE"), "FFFFFFFF");
}

// ---- Modify and Destroy ----

TEST_F(LabelDialogTest, ModifyKeepsTheBitsOfTheKind) {
  AddDPLabel("ZP", 0x10);
  AddABLabel("IO", 0x2100);
  AddLGLabel("START", 0x808000);
  // Each new value is cut to the label's kind: ABCD gives 0xCD for direct page, abcdef gives
  // 0xCDEF for absolute, and a long label keeps all six digits.
  EXPECT_TRUE(ModifyLabelFromDialog(host, history, "ZP", "ABCD"));
  EXPECT_TRUE(ModifyLabelFromDialog(host, history, "IO", "abcdef"));
  EXPECT_TRUE(ModifyLabelFromDialog(host, history, "START", "C0FFEE"));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(GetLabelValue("ZP"), 0xCD);
  EXPECT_EQ(GetLabelValue("IO"), 0xCDEF);
  EXPECT_EQ(GetLabelValue("START"), 0xC0FFEE);
  // Modify changes values in place; no label is added or lost.
  EXPECT_EQ(Labels(), 3);
}

TEST_F(LabelDialogTest, ModifyRefusesEmptyAndNonHexText) {
  AddDPLabel("ZP", 0x10);
  // Empty text and a 0x prefix give the same two messages as Add's address checks, and the value
  // stays 0x10.
  EXPECT_FALSE(ModifyLabelFromDialog(host, history, "ZP", ""));
  EXPECT_FALSE(ModifyLabelFromDialog(host, history, "ZP", "0x12"));
  EXPECT_EQ(host.messages,
            std::vector<ShownMessage>({Error("Please enter an address."), Error("Invalid characters in address.")}));
  EXPECT_EQ(GetLabelValue("ZP"), 0x10);
}

TEST_F(LabelDialogTest, DestroyRemovesOnlyTheSelectedLabel) {
  AddABLabel("ONE", 1);
  AddABLabel("TWO", 2);
  AddABLabel("THREE", 3);
  // Destroy takes no host and shows nothing. It removes TWO by name and leaves the others' values.
  DestroyLabelFromDialog(history, "TWO");
  EXPECT_EQ(LabelListNames(), (std::vector<std::string>{"ONE", "THREE"}));
  EXPECT_EQ(GetLabelValue("THREE"), 3);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(LabelDialogTest, EmptyListShowsFFFFFFFFAndChangesNothing) {
  EXPECT_TRUE(LabelListNames().empty());
  // With no labels the name field is empty, and its value text is FFFFFFFF, as for any unknown
  // name.
  const std::string shown = LabelValueText("");
  EXPECT_EQ(shown, "FFFFFFFF");
  // The field gives its first six characters, which parse; there is no label to change.
  EXPECT_TRUE(ModifyLabelFromDialog(host, history, "", shown));
  // Destroying with an empty name changes nothing either.
  DestroyLabelFromDialog(history, "");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(Labels(), 0);

  AddDPLabel("ZP", 0x10);
  // With a label present, an empty name still selects nothing, so ZP keeps 0x10.
  EXPECT_TRUE(ModifyLabelFromDialog(host, history, "", "20"));
  DestroyLabelFromDialog(history, "");
  EXPECT_EQ(GetLabelValue("ZP"), 0x10);
}

}  // namespace
}  // namespace corvedit
