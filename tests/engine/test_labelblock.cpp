#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "block_builder.h"
#include "engine_fixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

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
  ASSERT_EQ(AddABLabel("TWELVECHARSX", 0x0001), 0);
  ASSERT_EQ(AddABLabel("A", 0x8000), 0);
  ASSERT_EQ(AddLGLabel("START", 0x808000), 0);
  ASSERT_EQ(AddLGLabel("FAR", 0xC0FFEE), 0);
  AddFlagChange(0x300, 0, 1);
  AddFlagChange(0x100, 1, 0);
  AddFlagChange(0x200000, 0, 0);
}

TEST_F(EngineTest, SaveLabelWritesTheWorkedExample) {
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  AddFlagChange(0x1234, 0, 1);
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
  set_aflag(1);
  set_xflag(0);
  EXPECT_EQ(GetAstatus(0x1234), 0);
  EXPECT_EQ(GetXstatus(0x1234), 1);
}

TEST_F(EngineTest, EmptyTablesSaveAsFourZeroCounts) {
  int result = -2;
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

  ClearLabelsAndNotes();
  ASSERT_EQ(AddABLabel("OTHER", 0x1111), 0);
  AddFlagChange(0x55, 0, 0);
  ASSERT_EQ(LoadBlock(saved), 0);

  EXPECT_EQ(DirectPage(), dp);
  EXPECT_EQ(Absolute(), ab);
  EXPECT_EQ(Long(), lg);
  EXPECT_EQ(GetLabelValue("OTHER"), -1);
  EXPECT_EQ(get_FlagCount(), 3);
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
  ASSERT_EQ(LoadBlock(padded, &consumed), 0);
  EXPECT_EQ(consumed, static_cast<long>(block.size()));
  EXPECT_EQ(Absolute(), (Entries{{"LOOP", 0x8123}}));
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
  EXPECT_EQ(GetAstatus(3 * 49999), 1);
}

struct BadBlock {
  const char* why;
  Block bytes;
};

std::vector<BadBlock> BadBlocks() {
  const Block zpRecord = {0x03, 'Z', 'P', 0x00, 0x10};
  return {
      {"negative DP count", BlockBuilder().Counts(-1, 0, 0, 0).Bytes()},
      {"negative AB count", BlockBuilder().Counts(0, -1, 0, 0).Bytes()},
      {"negative LG count", BlockBuilder().Counts(0, 0, -5, 0).Bytes()},
      {"negative note count", BlockBuilder().Counts(0, 0, 0, INT32_MIN).Bytes()},
      {"DP count above capacity", BlockBuilder().Counts(501, 0, 0, 0).Raw(zpRecord).Bytes()},
      {"AB count above capacity", BlockBuilder().Counts(0, 501, 0, 0).Bytes()},
      {"LG count above capacity", BlockBuilder().Counts(0, 0, 501, 0).Bytes()},
      {"note count above capacity", BlockBuilder().Counts(0, 0, 0, 50001).Bytes()},
      {"length byte 0", BlockBuilder().Counts(1, 0, 0, 0).Raw({0x00, 0x10, 0x00}).Bytes()},
      {"name not ended by zero", BlockBuilder().Counts(1, 0, 0, 0).Raw({0x02, 'Z', 'P', 0x10}).Bytes()},
      {"zero inside the name", BlockBuilder().Counts(1, 0, 0, 0).Raw({0x03, 'Z', 0x00, 0x00, 0x10}).Bytes()},
      {"empty name with a zero too many",
       BlockBuilder().Counts(0, 1, 0, 0).Raw({0x02, 0x00, 0x00, 0x10, 0x00}).Bytes()},
      {"name of 13 characters", BlockBuilder().Counts(0, 0, 1, 0).Label("THIRTEENCHARS", 1, 4).Bytes()},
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
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(LoadBlock(Block(whole.begin(), whole.begin() + static_cast<long>(size))), -1);
    ASSERT_EQ(SaveBlock(), before);
  }
  EXPECT_EQ(LoadBlock(whole), 0);
}

TEST_F(EngineTest, SaveLabelReportsAFailedWrite) {
  AddSampleProject();
  const char* path = "labelblock_readonly.tmp";
  std::FILE* create = std::fopen(path, "wb");
  ASSERT_NE(create, nullptr);
  std::fclose(create);
  // A stream opened for reading only refuses every write.
  std::FILE* readOnly = std::fopen(path, "rb");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(SaveLabel(readOnly), -1);
  std::fclose(readOnly);
  std::remove(path);
}

TEST_F(EngineTest, SaveLabelRefusesNamesTheReaderWouldRefuse) {
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  ASSERT_EQ(AddABLabel("THIRTEENCHARS", 0x1234), 0);
  int result = 0;
  EXPECT_TRUE(SaveBlock(&result).empty());  // nothing written
  EXPECT_EQ(result, -1);
}

}  // namespace
