// The three label tables and the value-to-text lookups.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_fixture.h"

namespace {

// resolve_label's block as a string, released as callers must.
std::string Text(char* block) {
  std::string text = block;
  std::free(block);
  return text;
}

std::string Name(char** names, int i) { return names[i]; }

TEST_F(EngineTest, ANameStandsOnceAcrossAllTables) {
  EXPECT_EQ(AddDPLabel("FOO", 0x10), 0);
  EXPECT_EQ(AddLGLabel("FOO", 0x808000), 1);
  EXPECT_EQ(AddABLabel("FOO", 0x1234), 1);
  EXPECT_EQ(get_DPstack(), 1);
  EXPECT_EQ(get_ABstack(), 0);
  EXPECT_EQ(get_LGstack(), 0);
  EXPECT_EQ(AddDPLabel("foo", 0x11), 0);  // names compare case-sensitively
}

TEST_F(EngineTest, ANewNameForAValueRenamesInPlace) {
  AddABLabel("FIRST", 0x1000);
  AddABLabel("OLD", 0x2100);
  AddABLabel("LAST", 0x3000);
  EXPECT_EQ(AddABLabel("BAR", 0x2100), 0);
  ASSERT_EQ(get_ABstack(), 3);
  EXPECT_EQ(Name(get_ABlabel(), 1), "BAR");
  EXPECT_EQ(get_ABlabela()[1], 0x2100);
  EXPECT_EQ(GetLabelValue("OLD"), -1);
  EXPECT_EQ(Name(get_ABlabel(), 0), "FIRST");
  EXPECT_EQ(Name(get_ABlabel(), 2), "LAST");
}

TEST_F(EngineTest, OneValueMayHaveANameInEachTable) {
  EXPECT_EQ(AddDPLabel("D", 0x10), 0);
  EXPECT_EQ(AddABLabel("A", 0x0010), 0);
  EXPECT_EQ(AddLGLabel("L", 0x000010), 0);
  EXPECT_EQ(Text(resolve_label(0x10)), "D");
  EXPECT_EQ(Text(resolve_label(0x00, 0x10)), "A");
  EXPECT_EQ(Text(resolve_label(0x00, 0x00, 0x10)), "L     ");
}

TEST_F(EngineTest, FullTableRefusesEveryAdd) {
  char name[16];
  for (int i = 0; i < CORVO_MAX_LABELS; ++i) {
    std::snprintf(name, sizeof name, "L%d", i);
    ASSERT_EQ(AddABLabel(name, static_cast<uint16_t>(i)), 0);
  }
  EXPECT_EQ(AddABLabel("NEW", 0x7777), 2);
  EXPECT_EQ(AddABLabel("RENAME", 5), 2);  // even a value that already has a name
  EXPECT_EQ(AddABLabel("L3", 5), 2);      // fullness is tested before the name
  EXPECT_EQ(Name(get_ABlabel(), 5), "L5");
  EXPECT_EQ(AddDPLabel("OTHER", 1), 0);  // the other tables are not full
}

TEST_F(EngineTest, SharedValuesShowTheLastAndRenameTheLast) {
  AddABLabel("ONE", 0x1111);
  AddABLabel("TWO", 0x2222);
  ModifyLabel("ONE", 0x8000);
  ModifyLabel("TWO", 0x8000);
  EXPECT_EQ(Text(resolve_label(0x80, 0x00)), "TWO");
  EXPECT_EQ(AddABLabel("THREE", 0x8000), 0);
  ASSERT_EQ(get_ABstack(), 2);
  EXPECT_EQ(Name(get_ABlabel(), 0), "ONE");  // the earlier one keeps its name
  EXPECT_EQ(Name(get_ABlabel(), 1), "THREE");
  EXPECT_EQ(GetLabelValue("ONE"), 0x8000);
  EXPECT_EQ(GetLabelValue("TWO"), -1);
}

TEST_F(EngineTest, ModifyCutsToTheTableWidth) {
  AddDPLabel("ZP", 0x10);
  AddABLabel("AB", 0x10);
  AddLGLabel("LG", 0x10);
  ModifyLabel("ZP", 0x1234);
  ModifyLabel("AB", 0x123456);
  ModifyLabel("LG", 0x12345678);
  ModifyLabel("NONE", 1);
  EXPECT_EQ(GetLabelValue("ZP"), 0x34);
  EXPECT_EQ(GetLabelValue("AB"), 0x3456);
  EXPECT_EQ(GetLabelValue("LG"), 0x12345678);
  EXPECT_EQ(GetLabelValue("NONE"), -1);
}

TEST_F(EngineTest, KillClosesTheGapInOrder) {
  AddLGLabel("A", 1);
  AddLGLabel("B", 2);
  AddLGLabel("C", 3);
  EXPECT_EQ(KillLabel("A"), 0);
  EXPECT_NE(KillLabel("A"), 0);
  ASSERT_EQ(get_LGstack(), 2);
  EXPECT_EQ(Name(get_LGlabel(), 0), "B");
  EXPECT_EQ(get_LGlabela()[0], 2u);
  EXPECT_EQ(Name(get_LGlabel(), 1), "C");
  EXPECT_EQ(get_LGlabela()[1], 3u);
}

TEST_F(EngineTest, ResolveFormatsHexOrNames) {
  EXPECT_EQ(Text(resolve_label(0x0A)), "0A");
  EXPECT_EQ(Text(resolve_label(0x81, 0x23)), "8123");
  EXPECT_EQ(Text(resolve_label(0x80, 0x81, 0x23)), "808123");
  AddLGLabel("START", 0x808123);
  AddABLabel("LOOP", 0x8123);
  EXPECT_EQ(Text(resolve_label(0x80, 0x81, 0x23)), "START ");
  EXPECT_EQ(Text(resolve_label(0x81, 0x23)), "LOOP");
  AddLGLabel("TWELVECHARSX", 0x7E0000);
  EXPECT_EQ(Text(resolve_label(0x7E, 0x00, 0x00)), "TWELVECHARSX");
}

TEST_F(EngineTest, OverlongNamesAreCutToTheTextBlock) {
  const std::string longName(300, 'N');
  EXPECT_EQ(AddLGLabel(longName.c_str(), 0x123456), 0);  // any name is accepted
  EXPECT_EQ(AddDPLabel((longName + "D").c_str(), 0x12), 0);
  EXPECT_EQ(Text(resolve_label(0x12, 0x34, 0x56)), std::string(CORVO_LABEL_TEXT - 1, 'N'));
  EXPECT_EQ(Text(resolve_label(0x12)), std::string(CORVO_LABEL_TEXT - 1, 'N'));
}

TEST_F(EngineTest, ClearEmptiesTablesAndNotes) {
  AddDPLabel("A", 1);
  AddABLabel("B", 2);
  AddLGLabel("C", 3);
  AddFlagChange(9, 0, 0);
  ClearLabelsAndNotes();
  EXPECT_EQ(get_DPstack() + get_ABstack() + get_LGstack() + get_FlagCount(), 0);
  EXPECT_EQ(AddDPLabel("A", 1), 0);  // the name is free again
}

}  // namespace
