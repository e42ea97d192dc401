// The instruction table, instruction lengths, register widths and width notes.
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ca65.h"
#include "engine_fixture.h"

namespace {

// One instruction in ca65's syntax for the opcode's row, with operand bytes $12 $34 $56.
std::string Ca65Line(int op, bool wide) {
  // The row's mnemonic, prefix and suffix are turned back into assembler text, so a wrong field
  // shows up as ca65 emitting a different opcode byte.
  const CorvoOpcode& row = get_OpcodeTable()[op];
  std::string mnemonic = row.mnemonic;
  for (char& c : mnemonic) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // These three rows are written with the mnemonic ca65 expects for them; the rest of the line is
  // still built from the row.
  if (op == 0x22) mnemonic = "jsl";
  if (op == 0x5C || op == 0xDC) mnemonic = "jml";
  const std::string prefix = row.prefix;
  const std::string suffix = row.suffix;

  // A size class of 0 means no operand bytes; a non-empty prefix is then the whole operand text.
  if (row.sizeClass == 0) return prefix.empty() ? mnemonic : mnemonic + " " + prefix;
  // Branches target their own address, since only the opcode byte and the length are compared, not
  // the offset ca65 computes.
  if (row.kind == CORVO_RELATIVE) return mnemonic + " *";
  // 0x44 and 0x54 take two one-byte operands, which the prefix and suffix scheme below cannot
  // express.
  if (op == 0x44 || op == 0x54) return mnemonic + " $12,$34";
  if (op == 0x00 || op == 0x02 || op == 0x42) return mnemonic + " $12";

  int bytes = row.sizeClass;
  // Immediate rows follow the widths: their operand grows to two bytes when wide, matching the
  // .a16/.i16 directives.
  if ((row.kind == CORVO_IMM_A || row.kind == CORVO_IMM_X) && wide) bytes = 2;
  // The operand bytes in memory are $12 $34 $56, so the value is written high byte first, e.g. two
  // bytes give "$3412".
  const std::string value = bytes == 1 ? "$12" : bytes == 2 ? "$3412" : "$563412";
  // A bare "$" operand gets ca65's z:, a: or f: size override, so the assembler uses the row's
  // width instead of choosing one from the value; stack-relative rows are left as they are.
  if (prefix == "$" && suffix != ",s") {
    const char* force = bytes == 1 ? "z:" : bytes == 2 ? "a:" : "f:";
    return mnemonic + " " + force + value + suffix;
  }
  // Other prefixes end in "$", which is replaced by the value's own "$", e.g. a prefix of "($"
  // with one byte gives "($12" followed by the suffix.
  return mnemonic + " " + prefix.substr(0, prefix.size() - 1) + value + suffix;  // drop the "$"
}

// An independent assembler agrees with the table on every opcode: its mnemonic and
// addressing mode give this opcode byte, and its length is what next_bytes says.
TEST_F(EngineTest, EveryOpcodeMatchesCa65InBothWidths) {
  CORVO_SKIP_WITHOUT_CA65();
  for (bool wide : {false, true}) {
    // All 256 rows in order, under 8-bit or 16-bit widths.
    std::ostringstream source;
    source << ".p816\n" << (wide ? ".a16\n.i16\n" : ".a8\n.i8\n");
    for (int op = 0; op < 256; ++op) source << Ca65Line(op, wide) << "\n";
    corvedit::testing::Ca65Run ca65(source.str());
    ASSERT_TRUE(ca65.Ok()) << ca65.Error();
    const std::vector<unsigned char>& bin = ca65.Image();
    ASSERT_FALSE(bin.empty());
    // A flag of 0 means 16-bit and 1 means 8-bit, so next_bytes measures immediates the way ca65
    // assembled them.
    set_aflag(wide ? 0 : 1);
    set_xflag(wide ? 0 : 1);
    // One wrong length misaligns every later opcode, so the check on bin[at] fails at the very
    // next row.
    uint32_t at = 0;
    for (int op = 0; op < 256; ++op) {
      ASSERT_LT(at, bin.size()) << "opcode " << op;
      EXPECT_EQ(bin[at], op) << "line: " << Ca65Line(op, wide);
      const int length = next_bytes(bin.data(), static_cast<uint32_t>(bin.size()), at);
      at += static_cast<uint32_t>(length);
    }
    // Lengths that sum short would leave bytes unread, so the walk must end exactly at the image
    // size.
    EXPECT_EQ(at, bin.size()) << (wide ? "16-bit" : "8-bit") << " lengths disagree";
  }
}

TEST(InstructionTable, RowsAreUniqueForTheAssembler) {
  const CorvoOpcode* table = get_OpcodeTable();
  std::set<std::tuple<std::string, std::string, std::string, int>> seen;
  for (int op = 0; op < 256; ++op) {
    const CorvoOpcode& row = table[op];
    EXPECT_TRUE(seen.insert({row.mnemonic, row.prefix, row.suffix, row.sizeClass}).second) << op;
  }
  // An immediate row gains one byte when wide, so no other row may match it with sizeClass + 1, or
  // the wide form would read as that row.
  for (int op = 0; op < 256; ++op) {
    const CorvoOpcode& row = table[op];
    if (row.kind != CORVO_IMM_A && row.kind != CORVO_IMM_X) continue;
    EXPECT_EQ(seen.count({row.mnemonic, row.prefix, row.suffix, row.sizeClass + 1}), 0u) << op;
  }
}

struct LengthCase {
  uint8_t opcode;
  int aflag;
  int xflag;
  int length;
};

class NextBytesTest : public EngineTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(NextBytesTest, LengthFollowsWidths) {
  const LengthCase& c = GetParam();
  set_aflag(c.aflag);
  set_xflag(c.xflag);
  // The operand bytes lie inside the 4-byte image, so the measured length never depends on where
  // the buffer ends.
  const unsigned char image[4] = {c.opcode, 0, 0, 0};
  EXPECT_EQ(next_bytes(image, 4, 0), c.length);
}

// 0xA9 follows aflag and 0xA2 follows xflag, where any nonzero flag such as 7 counts as 8-bit;
// 0xC2 and 0xE2 stay at 2 bytes even at 16-bit widths.
INSTANTIATE_TEST_SUITE_P(
    Widths, NextBytesTest,
    ::testing::Values(LengthCase{0xA9, 1, 1, 2}, LengthCase{0xA9, 0, 1, 3}, LengthCase{0xA9, 7, 0, 2},
                      LengthCase{0xA2, 1, 0, 3}, LengthCase{0xA2, 0, 1, 2}, LengthCase{0xC2, 0, 0, 2},
                      LengthCase{0xE2, 0, 0, 2}, LengthCase{0x22, 1, 1, 4}, LengthCase{0x5C, 1, 1, 4},
                      LengthCase{0xDC, 1, 1, 3}, LengthCase{0x54, 1, 1, 3}, LengthCase{0x42, 1, 1, 2},
                      LengthCase{0xEA, 0, 0, 1}, LengthCase{0x82, 1, 1, 3}));

TEST_F(EngineTest, NextBytesAdoptsANoteAndKeepsItsWidths) {
  const unsigned char image[] = {0xEA, 0xA9, 0x34, 0x12};
  AddFlagChange(1, 0, 1);
  EXPECT_EQ(next_bytes(image, 4, 0), 1);
  EXPECT_EQ(get_aflag(), 1);
  // Measuring at offset 1 adopts that note first, so 0xA9 has a 16-bit immediate: 1 + 2 = 3 bytes.
  EXPECT_EQ(next_bytes(image, 4, 1), 3);
  EXPECT_EQ(get_aflag(), 0);  // stays adopted after the call
  EXPECT_EQ(get_xflag(), 1);
}

TEST_F(EngineTest, NextBytesAtOrPastTheEndReadsNothing) {
  const unsigned char image[] = {0x22};
  AddFlagChange(1, 0, 0);
  EXPECT_EQ(next_bytes(image, 1, 1), 1);
  EXPECT_EQ(next_bytes(image, 1, 1000), 1);
  EXPECT_EQ(get_aflag(), 1);  // no note adopted past the end
  // 0x22 measures 4 although the image holds one byte: the length comes from the opcode, not the
  // buffer.
  EXPECT_EQ(next_bytes(image, 1, 0), 4);  // the last byte still measures as the opcode says
}

TEST_F(EngineTest, NotesKeepFirstAddedOrder) {
  AddFlagChange(0x30, 0, 0);
  AddFlagChange(0x10, 1, 0);
  AddFlagChange(0x20, 0, 1);
  // Adding an existing key rewrites its widths instead of adding a note, so the count stays at 3.
  AddFlagChange(0x30, 1, 1);  // overwrite in place
  EXPECT_EQ(get_FlagCount(), 3);
  EXPECT_EQ(GetAstatus(0x30), 1);
  EXPECT_EQ(GetXstatus(0x30), 1);

  KillFlag(0x30);
  EXPECT_EQ(get_FlagCount(), 2);
  // With the note removed, the getters fall back to the current flags; the values 5 and 6 make
  // that visible.
  set_aflag(5);
  set_xflag(6);
  EXPECT_EQ(GetAstatus(0x30), 5);  // no note: the current flag
  EXPECT_EQ(GetXstatus(0x30), 6);
  EXPECT_EQ(GetAstatus(0x10), 1);
  EXPECT_EQ(GetXstatus(0x10), 0);
  EXPECT_EQ(GetAstatus(0x20), 0);
  EXPECT_EQ(GetXstatus(0x20), 1);
  KillFlag(0x999);  // absent: nothing changes
  EXPECT_EQ(get_FlagCount(), 2);
}

TEST_F(EngineTest, GetFlagChangeListsTheNotesInListOrder) {
  AddFlagChange(0x30, 0, 0);
  AddFlagChange(0x10, 1, 0);
  AddFlagChange(0x20, 0, 1);
  AddFlagChange(0x30, 1, 1);  // overwritten in place: keeps its position
  // Removing 0x10 closes the gap without reordering, leaving 0x30 then 0x20.
  KillFlag(0x10);
  struct Note {
    uint32_t key;
    int a, x;
    bool operator==(const Note&) const = default;
  };
  std::vector<Note> listed;
  for (int i = 0; i < get_FlagCount(); ++i) {
    Note note{};
    ASSERT_EQ(get_FlagChange(i, &note.key, &note.a, &note.x), 0);
    listed.push_back(note);
  }
  EXPECT_EQ(listed, (std::vector<Note>{{0x30, 1, 1}, {0x20, 0, 1}}));

  Note untouched{7, 8, 9};
  // -1, an index equal to the count and a far index all return -1 and leave the outputs as they
  // were.
  for (int index : {-1, 2, 1000}) {
    EXPECT_EQ(get_FlagChange(index, &untouched.key, &untouched.a, &untouched.x), -1) << index;
    EXPECT_EQ(untouched, (Note{7, 8, 9}));
  }
}

TEST_F(EngineTest, GetStatusReadsWithoutAdopting) {
  AddFlagChange(4, 0, 0);
  // Reading a note does not make its widths current: the flags stay at their default 1.
  EXPECT_EQ(GetAstatus(4), 0);
  EXPECT_EQ(GetXstatus(4), 0);
  EXPECT_EQ(get_aflag(), 1);
  EXPECT_EQ(get_xflag(), 1);
  EXPECT_EQ(GetXstatus(5), 1);
}

TEST_F(EngineTest, FullNoteListRefusesNewKeysButUpdatesOldOnes) {
  for (uint32_t key = 0; key < CORVO_MAX_NOTES; ++key) AddFlagChange(key * 2, 1, 1);
  ASSERT_EQ(get_FlagCount(), CORVO_MAX_NOTES);
  // With the list full, a new key is dropped without an error, so key 1 still reads the current
  // flag 1.
  AddFlagChange(1, 0, 0);  // new key: no room
  EXPECT_EQ(get_FlagCount(), CORVO_MAX_NOTES);
  EXPECT_EQ(GetAstatus(1), 1);
  AddFlagChange(2 * (CORVO_MAX_NOTES - 1), 0, 0);  // existing key: updated
  EXPECT_EQ(GetAstatus(2 * (CORVO_MAX_NOTES - 1)), 0);
  // Removing one note frees a slot, so key 1 is then stored with its own widths.
  KillFlag(0);
  AddFlagChange(1, 0, 1);  // room again
  EXPECT_EQ(get_FlagCount(), CORVO_MAX_NOTES);
  EXPECT_EQ(GetXstatus(1), 1);
  EXPECT_EQ(GetAstatus(1), 0);
}

}  // namespace
