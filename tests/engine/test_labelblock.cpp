/*
 * Checks how the engine writes its three label tables and its width notes as one block, and how it
 * reads them back. The layout is four little-endian 4-byte counts (direct page, absolute, long,
 * notes). Each label follows as a length byte equal to the name length plus one, the name, a zero,
 * and a value of 1, 2 or 4 bytes depending on the table. Each note follows as a, x and key, 4
 * bytes each. Expected bytes are either written out literally or built with BlockBuilder, and
 * loaded state is read back through the table getters. A failing load must return -1 and leave
 * labels and notes as they were.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "block_builder.h"
#include "engine_fixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

// Pairs each name with its value in table order so whole tables compare with ==; the count comes
// from the table's stack getter.
template <typename Value>
Entries Table(char** names, const Value* values, int count) {
  Entries entries;
  for (int i = 0; i < count; ++i) entries.emplace_back(names[i], values[i]);
  return entries;
}

Entries DirectPage() { return Table(get_DPlabel(), get_DPlabela(), get_DPstack()); }
Entries Absolute() { return Table(get_ABlabel(), get_ABlabela(), get_ABstack()); }
Entries Long() { return Table(get_LGlabel(), get_LGlabela(), get_LGstack()); }

// Labels in every table and notes whose order differs from their keys' order.
void AddSampleProject() {
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  ASSERT_EQ(AddDPLabel("PTR", 0xFE), 0);
  ASSERT_EQ(AddABLabel("LOOP", 0xBEEF), 0);
  // Exactly 12 characters, the longest name older versions allowed.
  ASSERT_EQ(AddABLabel("TWELVECHARSX", 0x0001), 0);
  ASSERT_EQ(AddABLabel("A", 0x8000), 0);
  ASSERT_EQ(AddLGLabel("START", 0x808000), 0);
  ASSERT_EQ(AddLGLabel("FAR", 0xC0FFEE), 0);
  // Keys are added out of ascending order, so a save that sorted the notes would not reproduce the
  // block.
  AddFlagChange(0x300, 0, 1);
  AddFlagChange(0x100, 1, 0);
  AddFlagChange(0x200000, 0, 0);
}

// Trace: counts 1, 0, 0, 1; then 03 'Z' 'P' 00 10, where the length byte covers the name and its
// zero; then the note as a = 0, x = 1 and key 34 12 00 00.
TEST_F(EngineTest, SaveLabelWritesTheWorkedExample) {
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  AddFlagChange(0x1234, 0, 1);
  // -2 is neither possible result, so the check proves that SaveBlock wrote one.
  int result = -2;
  const Block block = SaveBlock(&result);
  EXPECT_EQ(result, 0);
  const Block expected = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x5A, 0x50, 0x00, 0x10, 0x00,
                          0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x34, 0x12, 0x00, 0x00};
  EXPECT_EQ(block, expected);
}

TEST_F(EngineTest, LoadLabelReadsTheWorkedExample) {
  const Block block = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x5A, 0x50, 0x00, 0x10, 0x00,
                       0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x34, 0x12, 0x00, 0x00};
  ASSERT_EQ(LoadBlock(block), 0);
  EXPECT_EQ(DirectPage(), (Entries{{"ZP", 0x10}}));
  EXPECT_TRUE(Absolute().empty());
  EXPECT_TRUE(Long().empty());
  ASSERT_EQ(get_FlagCount(), 1);
  // The current flags are set opposite to the note, so the values read back can only come from the
  // loaded note.
  set_aflag(1);
  set_xflag(0);
  EXPECT_EQ(GetAstatus(0x1234), 0);
  EXPECT_EQ(GetXstatus(0x1234), 1);
}

TEST_F(EngineTest, EmptyTablesSaveAsFourZeroCounts) {
  int result = -2;
  // Sixteen zero bytes: four 4-byte counts and no records.
  EXPECT_EQ(SaveBlock(&result), Block(16, 0));
  EXPECT_EQ(result, 0);
}

TEST_F(EngineTest, SaveLabelWritesValuesInOneTwoAndFourBytes) {
  ASSERT_EQ(AddDPLabel("D", 0xAB), 0);
  ASSERT_EQ(AddABLabel("B", 0x1234), 0);
  ASSERT_EQ(AddLGLabel("L", 0x7E5678), 0);
  const Block expected = BlockBuilder()
                             .Counts(1, 1, 1, 0)
                             .Raw({0x02, 'D', 0x00, 0xAB})
                             .Raw({0x02, 'B', 0x00, 0x34, 0x12})
                             .Raw({0x02, 'L', 0x00, 0x78, 0x56, 0x7E, 0x00})
                             .Bytes();
  EXPECT_EQ(SaveBlock(), expected);
}

TEST_F(EngineTest, SaveThenLoadReproducesEveryEntryAndNote) {
  AddSampleProject();
  const Entries dp = DirectPage(), ab = Absolute(), lg = Long();
  const Block saved = SaveBlock();

  // A different project before loading shows that LoadBlock replaces the tables and notes rather
  // than merging into them.
  ClearLabelsAndNotes();
  ASSERT_EQ(AddABLabel("OTHER", 0x1111), 0);
  AddFlagChange(0x55, 0, 0);
  ASSERT_EQ(LoadBlock(saved), 0);

  EXPECT_EQ(DirectPage(), dp);
  EXPECT_EQ(Absolute(), ab);
  EXPECT_EQ(Long(), lg);
  EXPECT_EQ(GetLabelValue("OTHER"), -1);
  EXPECT_EQ(get_FlagCount(), 3);
  // With aflag at 7, key 0x55 reading 7 means it has no note.
  set_aflag(7);
  EXPECT_EQ(GetAstatus(0x55), 7);  // the note added before loading is gone
  EXPECT_EQ(GetAstatus(0x300), 0);
  EXPECT_EQ(GetXstatus(0x100), 0);
  EXPECT_EQ(GetAstatus(0x200000), 0);
  // Saving again gives the same bytes: same entries and notes in the same order.
  EXPECT_EQ(SaveBlock(), saved);
}

TEST_F(EngineTest, LoadingZeroCountsEmptiesEverything) {
  AddSampleProject();
  ASSERT_EQ(LoadBlock(Block(16, 0)), 0);
  EXPECT_EQ(get_DPstack(), 0);
  EXPECT_EQ(get_ABstack(), 0);
  EXPECT_EQ(get_LGstack(), 0);
  EXPECT_EQ(get_FlagCount(), 0);
  EXPECT_EQ(GetLabelValue("ZP"), -1);
}

TEST_F(EngineTest, LoadLabelIgnoresBytesAfterTheBlock) {
  const Block block = BlockBuilder().Counts(0, 1, 0, 0).Label("LOOP", 0x8123, 2).Bytes();
  Block padded = block;
  padded.insert(padded.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  long consumed = 0;
  // consumed stops at the end of the block's own records; the five trailing bytes are never read.
  ASSERT_EQ(LoadBlock(padded, &consumed), 0);
  EXPECT_EQ(consumed, static_cast<long>(block.size()));
  EXPECT_EQ(Absolute(), (Entries{{"LOOP", 0x8123}}));
}

// A project within the limits older versions had (500 labels a table, names of at most 12
// characters, 50,000 notes) is written exactly as they wrote it. The expected bytes are put
// together here from the layout: counts, then length byte, name, zero and value for each
// label, then a, x and key for each note, all little-endian.
TEST_F(EngineTest, SaveLabelWritesAProjectWithinTheOldLimitsAsBefore) {
  Block expected;
  auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) expected.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put(500, 4);
  put(500, 4);
  put(500, 4);
  put(50000, 4);
  const int valueBytes[3] = {1, 2, 4};
  for (int kind = 0; kind < 3; ++kind) {
    for (int i = 0; i < 500; ++i) {
      // Names of 2 to 12 characters, unique across the tables.
      std::string name = std::string(1, static_cast<char>('A' + kind)) + std::to_string(i);
      name.resize(std::max<std::size_t>(name.size(), 1 + i % 12), '_');
      const uint32_t value = kind == 0 ? static_cast<uint32_t>(i % 250) : kind == 1 ? 0x8000u + i : 0x808000u + 4u * i;
      int added = -1;
      // The second 250 direct-page labels start at 0xFF and get their value through ModifyLabel,
      // so the save must write the modified value, e.g. 10 for i = 260.
      if (kind == 0 && i >= 250) {
        added = AddDPLabel(name.c_str(), 0xFF);
        ModifyLabel(name.c_str(), value);
      } else if (kind == 0) {
        added = AddDPLabel(name.c_str(), static_cast<uint8_t>(value));
      } else if (kind == 1) {
        added = AddABLabel(name.c_str(), static_cast<uint16_t>(value));
      } else {
        added = AddLGLabel(name.c_str(), value);
      }
      ASSERT_EQ(added, 0) << name;
      // The length byte is the name length plus one for the zero.
      expected.push_back(static_cast<uint8_t>(name.size() + 1));
      expected.insert(expected.end(), name.begin(), name.end());
      expected.push_back(0);
      put(value, valueBytes[kind]);
    }
  }
  for (int i = 0; i < 50000; ++i) {
    // Key 7i, with a from bit 0 and x from bit 1 of i; e.g. i = 3 gives a = 1, x = 1 and key 21,
    // written as a, x, key.
    AddFlagChange(static_cast<uint32_t>(i) * 7, i & 1, (i >> 1) & 1);
    put(static_cast<uint32_t>(i & 1), 4);
    put(static_cast<uint32_t>((i >> 1) & 1), 4);
    put(static_cast<uint32_t>(i) * 7, 4);
  }
  int result = -2;
  EXPECT_EQ(SaveBlock(&result), expected);
  EXPECT_EQ(result, 0);

  // The same in a few literal bytes: a 12-character name in each table.
  ClearLabelsAndNotes();
  ASSERT_EQ(AddDPLabel("DIRECTPAGE12", 0x7F), 0);
  ASSERT_EQ(AddABLabel("ABSOLUTE__12", 0xCDEF), 0);
  ASSERT_EQ(AddLGLabel("LONGLABEL_12", 0x7E1234), 0);
  AddFlagChange(0x00ABCDEF, 0, 1);
  // 0x0D is 12 + 1; the note is written as a = 0, x = 1, key EF CD AB 00.
  const Block literal = {
      0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
      0x0D, 'D',  'I',  'R',  'E',  'C',  'T',  'P',  'A',  'G',  'E',  '1',  '2',  0x00, 0x7F,
      0x0D, 'A',  'B',  'S',  'O',  'L',  'U',  'T',  'E',  '_',  '_',  '1',  '2',  0x00, 0xEF, 0xCD,
      0x0D, 'L',  'O',  'N',  'G',  'L',  'A',  'B',  'E',  'L',  '_',  '1',  '2',  0x00, 0x34, 0x12, 0x7E, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xEF, 0xCD, 0xAB, 0x00,
  };
  EXPECT_EQ(SaveBlock(), literal);
}

// A project beyond the old limits: 2,000 labels of 40-character names and 200,000 notes,
// written in the same layout and read back exactly.
TEST_F(EngineTest, LargeProjectSavesAndLoadsByteForByte) {
  BlockBuilder builder;
  const int counts[3] = {200, 900, 900};
  builder.Counts(counts[0], counts[1], counts[2], 200000);
  const int valueBytes[3] = {1, 2, 4};
  int serial = 0;
  for (int kind = 0; kind < 3; ++kind) {
    for (int i = 0; i < counts[kind]; ++i) {
      // The running serial keeps names unique across the tables; each name is padded to 40
      // characters with one letter.
      std::string name = "Subroutine_" + std::to_string(serial++) + "_";
      name.resize(40, static_cast<char>('a' + i % 26));
      const uint32_t value = kind == 0 ? static_cast<uint32_t>(i) : kind == 1 ? 0x2000u + 3u * i : 0xC00000u + 17u * i;
      builder.Label(name, value, valueBytes[kind]);
    }
  }
  // Note takes (a, x, key) where AddFlagChange below takes (key, a, x); both halves build the same
  // notes.
  for (int i = 0; i < 200000; ++i) builder.Note(i % 3 == 0 ? 0 : 1, i % 5 == 0 ? 0 : 1, static_cast<uint32_t>(i) * 19 + 3);
  const Block block = builder.Bytes();

  // This label must be gone after loading, since loading replaces everything.
  ASSERT_EQ(AddDPLabel("BEFORE", 1), 0);
  ASSERT_EQ(LoadBlock(block), 0);
  EXPECT_EQ(get_DPstack(), 200);
  EXPECT_EQ(get_ABstack(), 900);
  EXPECT_EQ(get_LGstack(), 900);
  EXPECT_EQ(get_FlagCount(), 200000);
  EXPECT_EQ(GetLabelValue("BEFORE"), -1);
  EXPECT_EQ(std::string(get_LGlabel()[899]).size(), 40u);
  EXPECT_EQ(GetLabelValue(get_LGlabel()[899]), static_cast<int>(0xC00000u + 17u * 899));
  // i = 199999 is not a multiple of 3, so a = 1; i = 199995 is a multiple of 5, so x = 0.
  EXPECT_EQ(GetAstatus(199999u * 19 + 3), 1);
  EXPECT_EQ(GetXstatus(199995u * 19 + 3), 0);
  int result = -2;
  EXPECT_EQ(SaveBlock(&result), block);
  EXPECT_EQ(result, 0);

  // Saved by the engine from labels added one by one, the same bytes again.
  ClearLabelsAndNotes();
  ASSERT_EQ(LoadBlock(Block(16, 0)), 0);
  serial = 0;
  for (int kind = 0; kind < 3; ++kind) {
    for (int i = 0; i < counts[kind]; ++i) {
      std::string name = "Subroutine_" + std::to_string(serial++) + "_";
      name.resize(40, static_cast<char>('a' + i % 26));
      // The same names and values as the builder's, added in the same order, so a byte-equal save
      // shows that additions keep insertion order.
      const int added = kind == 0   ? AddDPLabel(name.c_str(), static_cast<uint8_t>(i))
                        : kind == 1 ? AddABLabel(name.c_str(), static_cast<uint16_t>(0x2000 + 3 * i))
                                    : AddLGLabel(name.c_str(), 0xC00000u + 17u * i);
      ASSERT_EQ(added, 0);
    }
  }
  for (int i = 0; i < 200000; ++i) AddFlagChange(static_cast<uint32_t>(i) * 19 + 3, i % 3 == 0 ? 0 : 1, i % 5 == 0 ? 0 : 1);
  EXPECT_EQ(SaveBlock(), block);
}

TEST_F(EngineTest, LoadLabelAcceptsFullTables) {
  BlockBuilder builder;
  builder.Counts(CORVO_MAX_LABELS, 0, 0, CORVO_MAX_NOTES);
  char name[16];
  for (int i = 0; i < CORVO_MAX_LABELS; ++i) {
    std::snprintf(name, sizeof name, "L%d", i);
    builder.Label(name, i & 0xFF, 1);
  }
  for (int i = 0; i < CORVO_MAX_NOTES; ++i) builder.Note(i & 1, 1, static_cast<uint32_t>(i) * 3);
  ASSERT_EQ(LoadBlock(builder.Bytes()), 0);
  EXPECT_EQ(get_DPstack(), CORVO_MAX_LABELS);
  EXPECT_EQ(get_FlagCount(), CORVO_MAX_NOTES);
  // Index 49999 is odd, so a = 1.
  EXPECT_EQ(GetAstatus(3 * 49999), 1);
  EXPECT_EQ(GetAstatus(3 * (CORVO_MAX_NOTES - 1)), 1);
  EXPECT_EQ(GetAstatus(3 * (CORVO_MAX_NOTES - 2)), 0);
  // L65535 was built with the value 65535 & 0xFF = 0xFF.
  EXPECT_EQ(GetLabelValue("L65535"), 0xFF);
}

struct BadBlock {
  const char* why;
  Block bytes;
};

// Together these cases set the reader's rules: counts from 0 to capacity that the records fill
// exactly, no length byte 0, each name ending in a single zero exactly where its length byte says,
// and names of at most 64 characters.
std::vector<BadBlock> BadBlocks() {
  // A valid direct-page record, so the capacity cases fail on the count and not on a broken
  // record.
  const Block zpRecord = {0x03, 'Z', 'P', 0x00, 0x10};
  return {
      {"negative DP count", BlockBuilder().Counts(-1, 0, 0, 0).Bytes()},
      {"negative AB count", BlockBuilder().Counts(0, -1, 0, 0).Bytes()},
      {"negative LG count", BlockBuilder().Counts(0, 0, -5, 0).Bytes()},
      {"negative note count", BlockBuilder().Counts(0, 0, 0, INT32_MIN).Bytes()},
      {"DP count above capacity", BlockBuilder().Counts(CORVO_MAX_LABELS + 1, 0, 0, 0).Raw(zpRecord).Bytes()},
      {"AB count above capacity", BlockBuilder().Counts(0, CORVO_MAX_LABELS + 1, 0, 0).Bytes()},
      {"LG count above capacity", BlockBuilder().Counts(0, 0, CORVO_MAX_LABELS + 1, 0).Bytes()},
      {"note count above capacity", BlockBuilder().Counts(0, 0, 0, CORVO_MAX_NOTES + 1).Bytes()},
      {"counts at capacity without the records",
       BlockBuilder().Counts(CORVO_MAX_LABELS, CORVO_MAX_LABELS, CORVO_MAX_LABELS, CORVO_MAX_NOTES).Raw(zpRecord).Bytes()},
      {"note count at capacity with one note",
       BlockBuilder().Counts(0, 0, 0, CORVO_MAX_NOTES).Note(1, 1, 5).Bytes()},
      {"length byte 0", BlockBuilder().Counts(1, 0, 0, 0).Raw({0x00, 0x10, 0x00}).Bytes()},
      {"name not ended by zero", BlockBuilder().Counts(1, 0, 0, 0).Raw({0x02, 'Z', 'P', 0x10}).Bytes()},
      {"zero inside the name", BlockBuilder().Counts(1, 0, 0, 0).Raw({0x03, 'Z', 0x00, 0x00, 0x10}).Bytes()},
      {"empty name with a zero too many",
       BlockBuilder().Counts(0, 1, 0, 0).Raw({0x02, 0x00, 0x00, 0x10, 0x00}).Bytes()},
      {"name of 65 characters", BlockBuilder().Counts(0, 0, 1, 0).Label(std::string(65, 'N'), 1, 4).Bytes()},
      {"65 characters after a name of 64",
       BlockBuilder().Counts(0, 2, 0, 0).Label(std::string(64, 'N'), 1, 2).Label(std::string(65, 'M'), 2, 2).Bytes()},
      {"length byte 65 for a name of 63 and two zeros",
       BlockBuilder().Counts(1, 0, 0, 0).Raw({65}).Raw(Block(63, 'N')).Raw({0x00, 0x00, 0x10}).Bytes()},
      {"name of 64 without its zero",
       BlockBuilder().Counts(1, 0, 0, 0).Raw({65}).Raw(Block(65, 'N')).Raw({0x10}).Bytes()},
      {"name of 254 characters",
       BlockBuilder().Counts(1, 0, 0, 0).Label(std::string(254, 'N'), 1, 1).Bytes()},
      {"fewer records than counted",
       BlockBuilder().Counts(2, 0, 0, 0).Label("ZP", 0x10, 1).Bytes()},
      {"counts cut short", Block{0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"empty file", Block{}},
  };
}

TEST_F(EngineTest, BadBlocksAreRefusedAndChangeNothing) {
  AddSampleProject();
  const Entries dp = DirectPage(), ab = Absolute(), lg = Long();
  const Block before = SaveBlock();
  for (const BadBlock& bad : BadBlocks()) {
    SCOPED_TRACE(bad.why);
    // Each bad block returns -1, and the save that follows matches the earlier one byte for byte,
    // so nothing was partly loaded.
    EXPECT_EQ(LoadBlock(bad.bytes), -1);
    EXPECT_EQ(SaveBlock(), before);
    EXPECT_EQ(DirectPage(), dp);
    EXPECT_EQ(Absolute(), ab);
    EXPECT_EQ(Long(), lg);
  }
}

TEST_F(EngineTest, BlockCutAtAnyPointIsRefused) {
  AddSampleProject();
  const Block whole = SaveBlock();
  ClearLabelsAndNotes();
  ASSERT_EQ(AddDPLabel("KEEP", 0x42), 0);
  AddFlagChange(9, 0, 0);
  const Block before = SaveBlock();
  // Every shorter prefix is tried, from empty through cuts inside the counts, the records and the
  // notes.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(LoadBlock(Block(whole.begin(), whole.begin() + static_cast<long>(size))), -1);
    ASSERT_EQ(SaveBlock(), before);
  }
  // The whole block still loads, so each refusal came from the cut.
  EXPECT_EQ(LoadBlock(whole), 0);
}

TEST_F(EngineTest, SaveLabelReportsAFailedWrite) {
  AddSampleProject();
  // The file is created first so that it can then be opened for reading.
  const char* path = "labelblock_readonly.tmp";
  std::FILE* create = std::fopen(path, "wb");
  ASSERT_NE(create, nullptr);
  std::fclose(create);
  // A stream opened for reading only refuses every write.
  std::FILE* readOnly = std::fopen(path, "rb");
  ASSERT_NE(readOnly, nullptr);
  // SaveLabel writes straight to the given stream and returns -1 when the write fails.
  EXPECT_EQ(SaveLabel(readOnly), -1);
  std::fclose(readOnly);
  std::remove(path);
}

TEST_F(EngineTest, SaveLabelRefusesNamesTheReaderWouldRefuse) {
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  // A name of exactly CORVO_MAX_NAME characters saves normally.
  const std::string longest(CORVO_MAX_NAME, 'N');
  ASSERT_EQ(AddABLabel(longest.c_str(), 0x1234), 0);
  int result = -2;
  const Block block = SaveBlock(&result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(block, BlockBuilder().Counts(1, 1, 0, 0).Label("ZP", 0x10, 1).Label(longest, 0x1234, 2).Bytes());

  // A name one character longer is accepted by AddLGLabel, but it makes the save write nothing and
  // return -1.
  ASSERT_EQ(AddLGLabel((longest + "N").c_str(), 0x123456), 0);
  // Reset to 0 so that -1 can only come from this save.
  result = 0;
  EXPECT_TRUE(SaveBlock(&result).empty());  // nothing written
  EXPECT_EQ(result, -1);
}

}  // namespace
