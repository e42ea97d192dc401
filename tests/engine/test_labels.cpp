// The three label tables and the value-to-text lookups.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

// resolve_label's block as a string, released as callers must.
std::string Text(char* block) {
  std::string text = block;
  std::free(block);
  return text;
}

std::string Name(char** names, int i) { return names[i]; }

std::string Hex4(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value & 0xFFFF));
  return text;
}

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

// Each table takes CORVO_MAX_LABELS entries and then refuses every add with 2. The
// direct-page table has 256 values only, so its entries are added on the one free value and
// moved onto the others.
struct TableCase {
  const char* kind;
  int (*add)(const char* name, uint32_t value);
  int (*count)();
  char** (*names)();
  uint32_t (*valueOf)(int i);  // distinct in the absolute and long tables
  uint32_t spare;              // no entry holds it once L0 is gone
};

const TableCase kTableCases[] = {
    {"direct page", [](const char* n, uint32_t v) { return AddDPLabel(n, static_cast<uint8_t>(v)); }, get_DPstack,
     get_DPlabel, [](int i) { return static_cast<uint32_t>(i % 255); }, 0xFF},
    {"absolute", [](const char* n, uint32_t v) { return AddABLabel(n, static_cast<uint16_t>(v)); }, get_ABstack,
     get_ABlabel, [](int i) { return static_cast<uint32_t>(i); }, 0},
    {"long", [](const char* n, uint32_t v) { return AddLGLabel(n, v); }, get_LGstack, get_LGlabel,
     [](int i) { return 0xC00000u + static_cast<uint32_t>(i) * 3; }, 0x7777},
};

TEST_F(EngineTest, FullTableRefusesEveryAdd) {
  static_assert(CORVO_MAX_LABELS >= 65536);
  for (const TableCase& table : kTableCases) {
    SCOPED_TRACE(table.kind);
    ClearLabelsAndNotes();
    char name[16];
    for (int i = 0; i < CORVO_MAX_LABELS; ++i) {
      std::snprintf(name, sizeof name, "L%d", i);
      if (table.add == kTableCases[0].add) {
        ASSERT_EQ(table.add(name, table.spare), 0);
        ModifyLabel(name, table.valueOf(i));
      } else {
        ASSERT_EQ(table.add(name, table.valueOf(i)), 0);
      }
    }
    ASSERT_EQ(table.count(), CORVO_MAX_LABELS);
    EXPECT_EQ(table.add("NEW", 0x7777), 2);
    EXPECT_EQ(table.add("RENAME", table.valueOf(5)), 2);  // even a value that already has a name
    EXPECT_EQ(table.add("L3", table.valueOf(5)), 2);      // fullness is tested before the name
    EXPECT_EQ(Name(table.names(), 5), "L5");
    EXPECT_EQ(Name(table.names(), CORVO_MAX_LABELS - 1), "L65535");
    EXPECT_EQ(GetLabelValue("L65535"), static_cast<int>(table.valueOf(CORVO_MAX_LABELS - 1)));
    // The other tables are not full.
    EXPECT_EQ(kTableCases[table.add == kTableCases[1].add ? 2 : 1].add("OTHER", 1), 0);
    // A removal makes room for one more.
    ASSERT_EQ(KillLabel("L0"), 0);
    EXPECT_EQ(table.add("NEW", table.spare), 0);
    EXPECT_EQ(table.count(), CORVO_MAX_LABELS);
    EXPECT_EQ(table.add("NEWER", table.spare + 1), 2);
  }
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

// Names of any length are taken; resolve_label shows at most CORVO_MAX_NAME characters of
// them, in a block of CORVO_LABEL_TEXT bytes.
TEST_F(EngineTest, NamesShowWholeUpToTheLongestName) {
  static_assert(CORVO_MAX_NAME == 64 && CORVO_LABEL_TEXT == CORVO_MAX_NAME + 1);
  struct Case {
    int length;
    std::string shown;  // the long label's text; the others show the same without padding
  };
  const Case cases[] = {
      {1, "N     "},
      {12, std::string(12, 'N')},
      {13, std::string(13, 'N')},
      {63, std::string(63, 'N')},
      {CORVO_MAX_NAME, std::string(CORVO_MAX_NAME, 'N')},
      {CORVO_MAX_NAME + 1, std::string(CORVO_MAX_NAME, 'N')},
      {300, std::string(CORVO_MAX_NAME, 'N')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ClearLabelsAndNotes();
    const std::string name(static_cast<std::size_t>(c.length), 'N');
    ASSERT_EQ(AddLGLabel(name.c_str(), 0x123456), 0);  // any name is accepted
    ASSERT_EQ(AddABLabel((name + "A").c_str(), 0x3456), 0);
    ASSERT_EQ(AddDPLabel((name + "D").c_str(), 0x12), 0);
    EXPECT_EQ(Name(get_LGlabel(), 0), name);  // the table keeps the whole name
    EXPECT_EQ(GetLabelValue(name.c_str()), 0x123456);
    EXPECT_EQ(Text(resolve_label(0x12, 0x34, 0x56)), c.shown);
    const std::string unpadded = (name + "A").substr(0, CORVO_MAX_NAME);
    EXPECT_EQ(Text(resolve_label(0x34, 0x56)), unpadded);
    EXPECT_EQ(Text(resolve_label(0x12)), (name + "D").substr(0, CORVO_MAX_NAME));
  }
}

// The value look-ups of large tables against one scan of the accessors, after many values
// were shared, moved and given up: the last entry holding a value is shown, and a name's
// value is that of its first entry.
TEST_F(EngineTest, LargeTablesLookUpWhatAScanFinds) {
  std::mt19937 random(77);
  constexpr uint32_t kBase = 0x7E0000, kSpan = 30000;
  std::vector<std::string> names;
  for (int i = 0; i < 20000; ++i) {
    names.push_back("ROUTINE_" + std::to_string(i) + std::string(i % 40, 'X'));
    const uint32_t value = kBase + random() % kSpan;
    ASSERT_EQ(AddLGLabel(names.back().c_str(), value), 0);
    ASSERT_EQ(AddABLabel(("AB_" + names.back()).c_str(), static_cast<uint16_t>(value)), 0);
  }
  for (int step = 0; step < 20000; ++step) {
    const std::string& name = names[random() % names.size()];
    const uint32_t value = kBase + random() % kSpan;
    ModifyLabel(name.c_str(), value);
    ModifyLabel(("AB_" + name).c_str(), value);
    if (step % 50 == 0) {
      KillLabel(name.c_str());
      KillLabel(("AB_" + name).c_str());
    }
  }
  ASSERT_LT(get_LGstack(), 20000);
  ASSERT_GT(get_LGstack(), 10000);

  std::map<uint32_t, std::string> lastLong, lastAbsolute;
  int shared = 0;  // entries whose value an earlier entry holds too
  for (int i = 0; i < get_LGstack(); ++i) {
    shared += lastLong.count(get_LGlabela()[i]) > 0;
    lastLong[get_LGlabela()[i]] = get_LGlabel()[i];
  }
  EXPECT_GT(shared, 2000);
  for (int i = 0; i < get_ABstack(); ++i) lastAbsolute[get_ABlabela()[i]] = get_ABlabel()[i];
  for (uint32_t value = kBase; value < kBase + kSpan; ++value) {
    const auto bank = static_cast<uint8_t>(value >> 16), high = static_cast<uint8_t>(value >> 8),
               low = static_cast<uint8_t>(value);
    const auto longName = lastLong.find(value);
    std::string expected = longName == lastLong.end() ? "7E" + Hex4(value) : longName->second;
    if (expected.size() < 6) expected.resize(6, ' ');
    ASSERT_EQ(Text(resolve_label(bank, high, low)), expected) << std::hex << value;
    const auto absoluteName = lastAbsolute.find(value & 0xFFFF);
    ASSERT_EQ(Text(resolve_label(high, low)),
              absoluteName == lastAbsolute.end() ? Hex4(value) : absoluteName->second)
        << std::hex << value;
  }
  for (int i = 0; i < get_LGstack(); ++i)
    ASSERT_EQ(GetLabelValue(get_LGlabel()[i]), static_cast<int>(get_LGlabela()[i])) << get_LGlabel()[i];
}

// Every look-up gives what a scan of the tables gives: by value the last entry holding it
// (absolute and long tables), by name the first entry carrying it, and each note's widths.
void ExpectLookupsMatchScan() {
  std::map<uint32_t, std::string> lastLong, lastAbsolute;
  std::map<std::string, int> firstValue;
  for (int i = 0; i < get_ABstack(); ++i) {
    lastAbsolute[get_ABlabela()[i]] = get_ABlabel()[i];
    firstValue.emplace(get_ABlabel()[i], get_ABlabela()[i]);
  }
  for (int i = 0; i < get_LGstack(); ++i) {
    lastLong[get_LGlabela()[i]] = get_LGlabel()[i];
    firstValue.emplace(get_LGlabel()[i], static_cast<int>(get_LGlabela()[i]));
  }
  for (const auto& [value, name] : lastLong)
    ASSERT_EQ(Text(resolve_label(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                                 static_cast<uint8_t>(value))).substr(0, name.size()),
              name);
  for (const auto& [value, name] : lastAbsolute)
    ASSERT_EQ(Text(resolve_label(static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value))), name);
  for (const auto& [name, value] : firstValue) ASSERT_EQ(GetLabelValue(name.c_str()), value) << name;
  std::map<uint32_t, std::pair<int, int>> firstNote;
  for (int i = 0; i < get_FlagCount(); ++i) {
    uint32_t key = 0;
    int a = 0, x = 0;
    get_FlagChange(i, &key, &a, &x);
    firstNote.emplace(key, std::make_pair(a, x));
  }
  for (const auto& [key, widths] : firstNote) {
    ASSERT_EQ(GetAstatus(key), widths.first) << key;
    ASSERT_EQ(GetXstatus(key), widths.second) << key;
  }
}

// Changes recorded and then taken back and made again, one recording at a time, leave the
// indexes by value and by name and the notes' index as a scan of the entries gives them.
TEST_F(EngineTest, UndoneAndRedoneChangesKeepTheLookUps) {
  std::mt19937 random(5);
  const auto name = [&] { return "R" + std::to_string(random() % 400); };
  for (int i = 0; i < 300; ++i) {
    AddABLabel(name().c_str(), static_cast<uint16_t>(random() % 200));
    AddLGLabel(name().c_str(), 0x808000 + random() % 200);
    AddFlagChange(random() % 300, 0, 1);
  }
  std::vector<CorvoLabelChanges*> steps;
  for (int step = 0; step < 200; ++step) {
    RecordLabelChanges();
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
      switch (random() % 6) {
        case 0: AddABLabel(name().c_str(), static_cast<uint16_t>(random() % 200)); break;
        case 1: AddLGLabel(name().c_str(), 0x808000 + random() % 200); break;
        case 2: ModifyLabel(name().c_str(), 0x808000 + random() % 200); break;
        case 3: KillLabel(name().c_str()); break;
        case 4: AddFlagChange(random() % 300, static_cast<int>(random() % 2), 0); break;
        default: KillFlag(random() % 300); break;
      }
    }
    if (CorvoLabelChanges* changes = TakeLabelChanges()) steps.push_back(changes);
  }
  ASSERT_GT(steps.size(), 150u);
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    ASSERT_EQ(UndoLabelChanges(*step), 0);
    if ((steps.rend() - step) % 40 == 0) ExpectLookupsMatchScan();
  }
  ExpectLookupsMatchScan();
  for (CorvoLabelChanges* step : steps) ASSERT_EQ(RedoLabelChanges(step), 0);
  ExpectLookupsMatchScan();
  for (CorvoLabelChanges* step : steps) FreeLabelChanges(step);
}

// Changes that no longer fit the tables are refused whole: what was put back is taken again.
TEST_F(EngineTest, ChangesThatNoLongerFitChangeNothing) {
  AddLGLabel("KEEP", 0x808000);
  RecordLabelChanges();
  AddLGLabel("FIRST", 0x808010);
  AddLGLabel("SECOND", 0x808020);
  CorvoLabelChanges* changes = TakeLabelChanges();
  ASSERT_NE(changes, nullptr);
  RecordLabelChanges();
  EXPECT_EQ(TakeLabelChanges(), nullptr);  // nothing changed
  ModifyLabel("FIRST", 0x808099);          // outside the recording
  // SECOND goes, then FIRST does not hold what the changes left: SECOND comes back.
  EXPECT_EQ(UndoLabelChanges(changes), -1);
  ASSERT_EQ(get_LGstack(), 3);
  EXPECT_STREQ(get_LGlabel()[2], "SECOND");
  EXPECT_EQ(GetLabelValue("SECOND"), 0x808020);
  EXPECT_EQ(GetLabelValue("FIRST"), 0x808099);
  EXPECT_EQ(Text(resolve_label(0x80, 0x80, 0x20)), "SECOND");
  ModifyLabel("FIRST", 0x808010);
  EXPECT_EQ(UndoLabelChanges(changes), 0);
  EXPECT_EQ(get_LGstack(), 1);
  FreeLabelChanges(changes);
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
