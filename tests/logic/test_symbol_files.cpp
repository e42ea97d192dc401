// Symbol files of other tools: files that ca65 and ld65 write in the test, hand-written files
// of the other formats, where each symbol lands, conflicts, unreadable names, malformed files,
// the one undo step, and export -> import round trips for every format.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "ca65.h"
#include "corvo.h"
#include "engine_state.h"
#include "fake_host.h"
#include "labels/symbol_files.h"
#include "listing_readback.h"
#include "model/edit_history.h"
#include "model/rom.h"

namespace corvedit {
namespace {

using testing::FakeHost;

// A label as the tables hold it, for comparing whole tables.
using Label = std::tuple<LabelKind, std::string, uint32_t>;

// Gathers every label from the three global tables into one list, direct page first, then
// absolute, then long, each in table order, pairing the name array with the address array by index
// up to the table's count. Tests that compare against a vector therefore have to list their
// expected labels in that same order.
std::vector<Label> Tables() {
  std::vector<Label> labels;
  for (int i = 0; i < get_DPstack(); ++i) labels.emplace_back(LabelKind::DirectPage, get_DPlabel()[i], get_DPlabela()[i]);
  for (int i = 0; i < get_ABstack(); ++i) labels.emplace_back(LabelKind::Absolute, get_ABlabel()[i], get_ABlabela()[i]);
  for (int i = 0; i < get_LGstack(); ++i) labels.emplace_back(LabelKind::Long, get_LGlabel()[i], get_LGlabela()[i]);
  return labels;
}

// The same labels as a set, for comparisons where the table order depends on the order an outside
// tool wrote its symbols; identical entries collapse into one.
std::set<Label> TableSet() {
  const std::vector<Label> labels = Tables();
  return {labels.begin(), labels.end()};
}

// Short names for the three label kinds, so the expected tables below stay readable on one line
// each.
constexpr LabelKind DP = LabelKind::DirectPage;
constexpr LabelKind AB = LabelKind::Absolute;
constexpr LabelKind LG = LabelKind::Long;

// Each test starts from reset engine state and empty label tables, and gets its own scratch
// directory for files the importer and exporter read and write.
class SymbolFileTest : public ::testing::Test {
 protected:
  // A 64 KiB LoROM image (banks 00 and 01, $8000-$FFFF) unless a test sets HiROM.
  uint32_t imageSize = 0x10000;
  // Owns the edit history that ApplyImport, Undo and Redo work on; the tests read its undo list to
  // count steps.
  Rom rom;
  // Records every message box the import and export show, and gives back the queued answers in
  // turn, so its messages accumulate across calls within one test.
  FakeHost host;
  // Scratch directory named after the process id, so test processes running at the same time do
  // not share files.
  std::filesystem::path dir;

  // Mapping 0x20 is LoROM, the mapping most tests place symbols by; tests that need HiROM reset it
  // again to 0x21.
  void SetUp() override {
    testing::ResetEngineState(0x20);
    dir = std::filesystem::temp_directory_path() / ("corvo_symbols_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  // The label tables are global state rather than fixture members, so they must be cleared here or
  // the next test would start with this one's labels. remove_all takes an error_code so a failing
  // cleanup does not throw.
  void TearDown() override {
    ClearLabelsAndNotes();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Writes in binary mode so CRLF line ends reach the parser exactly as given. The temporary
  // stream is closed at the end of its statement, so the file is complete before the path is
  // returned.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Reads, plans and applies `text`, keeping or taking on conflicts.
  ImportOutcome Import(const std::string& text, ConflictChoice choice = ConflictChoice::KeepProject) {
    // EXPECT rather than ASSERT because this helper returns a value; on a parse failure it gives
    // back an empty outcome after the failure has been recorded.
    SymbolFileError error;
    const std::optional<SymbolFile> file = ParseSymbolFile(text, &error);
    EXPECT_TRUE(file) << error.text;
    if (!file) return {};
    // PlanImport places each symbol for an image of imageSize bytes and finds the conflicts;
    // ApplyImport then changes the tables and records the change in rom.History.
    return ApplyImport(rom.History, PlanImport(*file, imageSize), choice);
  }
};

// The outcome counts skipped symbols in an array indexed by SkipReason.
int Skipped(const ImportOutcome& outcome, SkipReason reason) { return outcome.skipped[static_cast<int>(reason)]; }

// ---- Files that ca65 and ld65 write ----

// A HiROM program of 128 KiB with symbols in every place a game has them: the direct page,
// work RAM in bank 0 and in banks 7E and 7F, the PPU registers, and routines in two banks,
// one of them with a cheap local label and one with a name of 40 characters.
constexpr const char* kHiRomConfig =
    "MEMORY {\n"
    "  ZP: start = $0000, size = $100, type = rw;\n"
    "  RAM: start = $0200, size = $1E00, type = rw;\n"
    "  PPU: start = $2100, size = $80, type = rw;\n"
    "  HIRAM: start = $7E2000, size = $6000, type = rw;\n"
    "  EXRAM: start = $7F0000, size = $10000, type = rw;\n"
    "  ROM0: start = $C00000, size = $10000, file = %O, fill = yes;\n"
    "  ROM1: start = $C10000, size = $10000, file = %O, fill = yes;\n"
    "}\n"
    "SEGMENTS {\n"
    "  ZEROPAGE: load = ZP, type = zp;\n"
    "  BSS: load = RAM, type = bss;\n"
    "  PPU: load = PPU, type = bss;\n"
    "  HIRAM: load = HIRAM, type = bss;\n"
    "  EXRAM: load = EXRAM, type = bss;\n"
    "  CODE: load = ROM0, type = ro, start = $C08000;\n"
    "  BANK1: load = ROM1, type = ro;\n"
    "}\n";

// A 65816 program whose layout fixes the addresses in kHiRomLabels: .res sizes set the RAM
// addresses, and the instruction lengths in CODE set the labels after reset.
constexpr const char* kHiRomProgram = R"(.p816
.segment "ZEROPAGE"
zp_ptr: .res 2
zp_count: .res 1
.segment "BSS"
ram_buffer: .res 16
ram_flags: .res 2
.segment "PPU"
INIDISP: .res 1
OBSEL: .res 1
.segment "HIRAM"
wram_table: .res 32
.segment "EXRAM"
far_buffer: .res 64
.segment "CODE"
reset:
  sei
  clc
  xce
@loop:
  lda zp_ptr
  sta ram_buffer
  jsl far_routine
  bra @loop
routine_with_a_name_of_forty_characters_:
  rts
.segment "BANK1"
far_routine:
  nop
  rtl
)";

// Worked addresses: zp_ptr reserves 2 bytes, so zp_count is at 2; ram_buffer reserves 16 bytes
// from $0200, so ram_flags is at $0210. In CODE, sei, clc and xce are one byte each, so @loop is
// at C08003; lda zp (2), sta abs (3), jsl (4) and bra (2) add 11 bytes, putting the
// forty-character routine at C0800E. wram_table at 7E2000 becomes absolute $2000, while far_buffer
// in bank 7F stays long.
const std::set<Label> kHiRomLabels = {
    {DP, "zp_ptr", 0x00},         {DP, "zp_count", 0x02},
    {AB, "ram_buffer", 0x0200},   {AB, "ram_flags", 0x0210},
    {AB, "INIDISP", 0x2100},      {AB, "OBSEL", 0x2101},
    {AB, "wram_table", 0x2000},   {LG, "far_buffer", 0x7F0000},
    {LG, "reset", 0xC08000},      {LG, "@loop", 0xC08003},
    {LG, "routine_with_a_name_of_forty_characters_", 0xC0800E},
    {LG, "far_routine", 0xC10000},
};

// Assembles and links the program, then imports both the ld65 label file and the ca65 debug file,
// and expects the same tables from each.
TEST_F(SymbolFileTest, Ca65LabelsAndDebugInformationLandInTheirTables) {
  CORVO_SKIP_WITHOUT_CA65();
  // The program is HiROM, so placement must follow the HiROM mapping for C0/C1 addresses.
  testing::ResetEngineState(0x21);
  testing::Ca65Run run(kHiRomProgram, kHiRomConfig, "-g", "-Ln labels.txt --dbgfile debug.dbg");
  ASSERT_TRUE(run.Ok()) << run.Error();
  imageSize = static_cast<uint32_t>(run.Image().size());
  // Two 64 KiB ROM areas with fill = yes make an image of exactly 0x20000 bytes; the import needs
  // that size to tell code in the image from addresses past it.
  ASSERT_EQ(imageSize, 0x20000u);
  for (const char* name : {"labels.txt", "debug.dbg"}) {
    SCOPED_TRACE(name);
    // Each file is imported into empty tables, so the second file is not compared against labels
    // left by the first.
    ClearLabelsAndNotes();
    const std::vector<uint8_t> bytes = run.File(name);
    const std::string text(bytes.begin(), bytes.end());
    SymbolFileError error;
    const std::optional<SymbolFile> file = ParseSymbolFile(text, &error);
    ASSERT_TRUE(file) << error.text;
    // The format is found from the file's content, not from its name.
    EXPECT_EQ(file->format, std::string(name) == "labels.txt" ? SymbolFormat::Ld65Labels : SymbolFormat::Ca65Debug);
    const ImportOutcome outcome = ApplyImport(rom.History, PlanImport(*file, imageSize), ConflictChoice::KeepProject);
    EXPECT_EQ(TableSet(), kHiRomLabels);
    EXPECT_EQ(outcome.added, static_cast<int>(kHiRomLabels.size()));
    // No symbol of either file is skipped for any reason.
    for (int count : outcome.skipped) EXPECT_EQ(count, 0);
    // A second import of the same file finds every label in place.
    const ImportOutcome again = Import(text);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.unchanged, static_cast<int>(kHiRomLabels.size()));
  }
}

// ---- Where a symbol goes ----

struct PlaceCase {
  // Test name, used by the name generator of the instantiation below.
  const char* name;
  // The mapping the engine is reset to before placing; placement of addresses and offsets depends
  // on it.
  int mapping;  // 0x20 LoROM, 0x21 HiROM
  // Image size, which decides whether a ROM offset lies inside the image.
  uint32_t imageSize;
  // The single symbol to place.
  FileSymbol symbol;
  // The label expected, or nullopt when the symbol must be skipped.
  std::optional<Label> expected;
};

class PlaceSymbolTest : public ::testing::TestWithParam<PlaceCase> {};

// PlaceSymbol decides the kind and value of one symbol without touching the tables; an empty
// result means the symbol would be skipped.
TEST_P(PlaceSymbolTest, FollowsTheRules) {
  const PlaceCase& c = GetParam();
  // Each case resets the engine to its own mapping, since placement reads the current one.
  testing::ResetEngineState(c.mapping);
  const std::optional<PlannedLabel> placed = PlaceSymbol(c.symbol, c.imageSize);
  ASSERT_EQ(placed.has_value(), c.expected.has_value());
  if (placed) {
    EXPECT_EQ(Label(placed->kind, placed->name, placed->value), *c.expected);
  }
}

// A symbol given by SNES address (third field false).
FileSymbol At(uint32_t address) { return {"N", address, false, 1}; }
// A symbol given as an offset into the ROM image (third field true).
FileSymbol Offset(uint32_t offset) { return {"N", offset, true, 1}; }

// Worked cases: in LoROM, the fast mirror 81:8123 folds to 01:8123, and ROM offset 0x8100 is 0x100
// into the second 32 KiB bank, so 01:8100; offset 0x10000 equals the image size and is skipped. In
// HiROM, 00:8000 and 81:8000 fold to C0:8000 and C1:8000. Outside ROM, banks 00-3F, 80-BF and 7E
// give direct page below $100 and absolute below $8000, and everything else stays long, even
// addresses past the image when they are given as addresses rather than offsets.
INSTANTIATE_TEST_SUITE_P(
    Rules, PlaceSymbolTest,
    ::testing::Values(
        // In the image: a long label at the address the listing shows, mirrors included.
        PlaceCase{"LoRomCode", 0x20, 0x10000, At(0x008123), Label{LG, "N", 0x008123}},
        PlaceCase{"LoRomFastMirror", 0x20, 0x10000, At(0x818123), Label{LG, "N", 0x018123}},
        PlaceCase{"HiRomCode", 0x21, 0x20000, At(0xC18000), Label{LG, "N", 0xC18000}},
        PlaceCase{"HiRomBank0Mirror", 0x21, 0x20000, At(0x008000), Label{LG, "N", 0xC08000}},
        PlaceCase{"HiRomBank81Mirror", 0x21, 0x20000, At(0x818000), Label{LG, "N", 0xC18000}},
        PlaceCase{"RomOffset", 0x20, 0x10000, Offset(0x8100), Label{LG, "N", 0x018100}},
        PlaceCase{"RomOffsetPastTheEnd", 0x20, 0x10000, Offset(0x10000), std::nullopt},
        // Elsewhere, by the low 16 bits in banks 00-3F, 80-BF and 7E.
        PlaceCase{"DirectPage", 0x20, 0x10000, At(0x000010), Label{DP, "N", 0x10}},
        PlaceCase{"DirectPageBank80", 0x20, 0x10000, At(0x8000FF), Label{DP, "N", 0xFF}},
        PlaceCase{"AbsoluteAt100", 0x20, 0x10000, At(0x000100), Label{AB, "N", 0x0100}},
        PlaceCase{"Register", 0x20, 0x10000, At(0x004200), Label{AB, "N", 0x4200}},
        PlaceCase{"AbsoluteBank3F", 0x20, 0x10000, At(0x3F7FFF), Label{AB, "N", 0x7FFF}},
        PlaceCase{"WorkRamDirectPage", 0x20, 0x10000, At(0x7E0034), Label{DP, "N", 0x34}},
        PlaceCase{"WorkRamAbsolute", 0x20, 0x10000, At(0x7E1234), Label{AB, "N", 0x1234}},
        PlaceCase{"WorkRamHighHalf", 0x20, 0x10000, At(0x7E8000), Label{LG, "N", 0x7E8000}},
        PlaceCase{"WorkRamBank7F", 0x20, 0x10000, At(0x7F0010), Label{LG, "N", 0x7F0010}},
        PlaceCase{"Bank40", 0x20, 0x10000, At(0x400010), Label{LG, "N", 0x400010}},
        PlaceCase{"SaveRam", 0x20, 0x10000, At(0x700000), Label{LG, "N", 0x700000}},
        PlaceCase{"BankPastTheImage", 0x20, 0x10000, At(0x028000), Label{LG, "N", 0x028000}},
        PlaceCase{"HiRomPastTheImage", 0x21, 0x20000, At(0xC30000), Label{LG, "N", 0xC30000}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Hand-written files of the other two formats ----

TEST_F(SymbolFileTest, WlaSymbolFile) {
  // The WLA file uses CRLF ends and both the bank:address and the six-digit forms. Only the
  // [labels] section makes labels: the [definitions] constant does not appear in the tables.
  const ImportOutcome outcome = Import(
      "; wla symbolic information file\r\n"
      "[information]\r\n"
      "version 1\r\n"
      "[labels]\r\n"
      "00:8000 Reset\r\n"
      "80:8100 FastMirror\r\n"
      "7e0010 wram_zp\r\n"
      "7e:1234 wram_var\r\n"
      "00:2100 INIDISP\r\n"
      "7f:8000 far_ram\r\n"
      "7e:9000 high_wram\r\n"
      "028000 past_the_image\r\n"
      "[definitions]\r\n"
      "00000010 SOME_CONSTANT\r\n");
  // 80:8100 folds to 00:8100 as the fast mirror, and 7e0010 gives a direct-page label by its low
  // bits, as in the placement cases.
  EXPECT_EQ(Tables(), (std::vector<Label>{{DP, "wram_zp", 0x10},
                                          {AB, "wram_var", 0x1234},
                                          {AB, "INIDISP", 0x2100},
                                          {LG, "Reset", 0x008000},
                                          {LG, "FastMirror", 0x008100},
                                          {LG, "far_ram", 0x7F8000},
                                          {LG, "high_wram", 0x7E9000},
                                          {LG, "past_the_image", 0x028000}}));
  EXPECT_EQ(outcome.added, 8);
}

TEST_F(SymbolFileTest, EmulatorLabelFile) {
  // Emulator lines name a memory and an offset into it. A PRG ROM offset maps into LoROM banks
  // (0000 to 00:8000, 8100 to 01:8100), a range keeps only its start (0200-020F to 00:8200), work
  // RAM 10000 lands in bank 7F, save RAM 8010 lands at 71:0010, and text after the name is a
  // comment. Three lines are skipped: one has no name, one is SPC memory, and 20000 is past the 64
  // KiB image.
  const ImportOutcome outcome = Import(
      "SnesPrgRom:0000:Reset\n"
      "SnesPrgRom:8100:Main:the main loop: waits for the NMI\n"
      "SnesPrgRom:0200-020F:Table\n"
      "SnesWorkRam:0010:zp_temp\n"
      "SnesWorkRam:0200:buffer\n"
      "SnesWorkRam:10000:far_buffer\n"
      "SnesSaveRam:0000:save_slot\n"
      "SnesSaveRam:8010:save_slot_2\n"
      "SnesRegister:2100:INIDISP\n"
      "SnesRegister:4200:NMITIMEN\n"
      "SnesPrgRom:1000::a comment without a name\n"
      "SpcRam:0010:spc_var\n"
      "SnesPrgRom:20000:too_far\n");
  EXPECT_EQ(Tables(), (std::vector<Label>{{DP, "zp_temp", 0x10},
                                          {AB, "buffer", 0x0200},
                                          {AB, "INIDISP", 0x2100},
                                          {AB, "NMITIMEN", 0x4200},
                                          {LG, "Reset", 0x008000},
                                          {LG, "Main", 0x018100},
                                          {LG, "Table", 0x008200},
                                          {LG, "far_buffer", 0x7F0000},
                                          {LG, "save_slot", 0x700000},
                                          {LG, "save_slot_2", 0x710010}}));
  EXPECT_EQ(outcome.added, 10);
  EXPECT_EQ(Skipped(outcome, SkipReason::NoName), 1);
  EXPECT_EQ(Skipped(outcome, SkipReason::OtherMemory), 1);
  EXPECT_EQ(Skipped(outcome, SkipReason::OutsideImage), 1);
  const std::string message = ImportMessage(outcome);
  // The first line of the message sums the counts; the lines after it give one reason each.
  EXPECT_EQ(message.substr(0, message.find('\n')), "Labels imported: 10 added, 0 replaced, 3 skipped.");
  EXPECT_NE(message.find("1 skipped: the ROM offset lies outside the image"), std::string::npos) << message;
  EXPECT_NE(message.find("1 skipped: the line has no name"), std::string::npos) << message;
}

// In HiROM, a save RAM offset becomes an absolute label in the $6000 window (0010 to $6010), and
// PRG ROM offset 10000 is C1:0000.
TEST_F(SymbolFileTest, HiRomSaveRamIsTheBankWindowAt6000) {
  testing::ResetEngineState(0x21);
  imageSize = 0x20000;
  Import("SnesSaveRam:0010:save_flag\nSnesPrgRom:10000:bank1\n");
  EXPECT_EQ(Tables(), (std::vector<Label>{{AB, "save_flag", 0x6010}, {LG, "bank1", 0xC10000}}));
}

// ---- Names ----

TEST_F(SymbolFileTest, UnreadableAndTooLongNamesAreSkippedAndNamed) {
  // A name of exactly CORVO_MAX_NAME characters is taken; one more character makes it too long.
  const std::string tooLong(CORVO_MAX_NAME + 1, 'n');
  const std::string longest(CORVO_MAX_NAME, 'n');
  // The names with a blank, a '-' and a leading digit are counted as unreadable; "_ok.name@1"
  // shows that '.', '@', '_' and digits inside a name are accepted.
  const ImportOutcome outcome = Import("[labels]\n00:8000 has blank\n00:8001 bad-char\n00:8002 1digit\n00:8003 " +
                                       tooLong + "\n00:8004 " + longest + "\n00:8005 _ok.name@1\n");
  EXPECT_EQ(Tables(), (std::vector<Label>{{LG, longest, 0x008004}, {LG, "_ok.name@1", 0x008005}}));
  EXPECT_EQ(Skipped(outcome, SkipReason::Unreadable), 3);
  EXPECT_EQ(Skipped(outcome, SkipReason::TooLong), 1);
  const std::string message = ImportMessage(outcome);
  EXPECT_NE(message.find("3 skipped: the listing's assembler could not read the name back"), std::string::npos)
      << message;
  // The message quotes each unreadable name in file order.
  EXPECT_NE(message.find("(\"has blank\", \"bad-char\", \"1digit\")"), std::string::npos) << message;
  EXPECT_NE(message.find("1 skipped: the name is longer than 64 characters"), std::string::npos) << message;
}

// Every name the import takes reads back: each kind of label, named with the characters of
// the alphabet first, inside and last, and every instruction that names it, typed back from
// the listing, gives the bytes it came from.
TEST_F(SymbolFileTest, ReadableNamesReadBackInEveryInstruction) {
  // The longest accepted name, beginning with a letter and otherwise made of underscores.
  const std::string longest = "Z" + std::string(CORVO_MAX_NAME - 1, '_');
  for (const std::string& name : {std::string("_init"), std::string(".local"), std::string("@loop"),
                                  std::string("a.b@c_d"), std::string("x"), std::string("A"), std::string("BEEF"),
                                  std::string("end_"), longest}) {
    // Every name of this loop must pass the readability check the import uses.
    ASSERT_TRUE(LabelNameReadable(name)) << name;
    for (LabelKind kind : {DP, AB, LG}) {
      SCOPED_TRACE(name + " as kind " + std::to_string(static_cast<int>(kind)));
      ClearLabelsAndNotes();
      // The label values 12, 3412 and 563412 equal the operand bytes 12 34 56 read as one, two and
      // three little-endian bytes, so instructions whose operands hit them show the label's name.
      if (kind == DP) AddDPLabel(name.c_str(), 0x12);
      if (kind == AB) AddABLabel(name.c_str(), 0x3412);
      if (kind == LG) AddLGLabel(name.c_str(), 0x563412);
      // Every opcode with the operand bytes 12 34 56, as long as the widths make it.
      std::vector<uint8_t> image;
      // next_bytes gives the length of the instruction at offset 0 of the four bytes, and only
      // that many are appended, so the image holds each opcode in turn followed by its own
      // operand.
      for (int op = 0; op < 256; ++op) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(op), 0x12, 0x34, 0x56};
        const int length = next_bytes(bytes, 4, 0);
        image.insert(image.end(), bytes, bytes + length);
      }
      // Pads with NOPs to 32 KiB so the listing has bytes to decode past the last opcode.
      image.resize(0x8000, 0xEA);
      // Lists the first 0x400 bytes and types each line back; each must give the bytes it was
      // listed from.
      const testing::ReadBackCount count =
          testing::ExpectListingReadsBack(image.data(), static_cast<uint32_t>(image.size()), 0, 0x400);
      // More than 200 lines makes sure the listing reached most of the 256 opcodes rather than
      // stopping early.
      EXPECT_GT(count.lines, 200);
    }
  }
  // Names that must be refused: empty, with a blank, with a comma, parenthesis, '$' or ':', with a
  // leading digit, or with a byte outside ASCII.
  for (const char* name : {"", "has blank", "a,x", "a(b", "a$b", "a:b", "1abc", "caf\xE9"})
    EXPECT_FALSE(LabelNameReadable(name)) << name;
}

// In ld65 label files the leading '.' is not part of the name. The first line for a name or a
// value wins: the exact repeat of Reset adds nothing and is not counted as skipped, Reset at
// 008010 is skipped as a name given twice, and Start at 008000 as a value given twice.
TEST_F(SymbolFileTest, TheFileGivingANameOrALabelTwiceKeepsTheFirst) {
  const ImportOutcome outcome = Import(
      "al 008000 .Reset\n"
      "al 008000 .Reset\n"   // the same label again: one label
      "al 008010 .Reset\n"   // the name for another value
      "al 008000 .Start\n"   // another name for the same label
      "al 008020 .Next\n");
  EXPECT_EQ(Tables(), (std::vector<Label>{{LG, "Reset", 0x008000}, {LG, "Next", 0x008020}}));
  EXPECT_EQ(Skipped(outcome, SkipReason::NameTwice), 1);
  EXPECT_EQ(Skipped(outcome, SkipReason::ValueTwice), 1);
}

// ---- Conflicts and the undo step ----

class ConflictTest : public SymbolFileTest {
 protected:
  // Five lines against the labels added in SetUp: three conflicts (FOO moved, BAZ on BAR's place,
  // FOO2 on FOO's place), one new label and one already present.
  static constexpr const char* kFile =
      "al 008100 .FOO\n"   // FOO is the project's long label at 008000
      "al 000010 .BAZ\n"   // the project's BAR names direct page 10
      "al 002000 .NEW\n"
      "al 008000 .FOO2\n"  // FOO's place, while the file moves FOO
      "al 000020 .KEEP\n"; // exactly as the project has it

  // MarkLabelsSaved makes these three labels the saved state, so LabelsChanged starts false and an
  // undo back to them makes it false again.
  void SetUp() override {
    SymbolFileTest::SetUp();
    AddLGLabel("FOO", 0x008000);
    AddDPLabel("BAR", 0x10);
    AddDPLabel("KEEP", 0x20);
    MarkLabelsSaved(rom.History);
  }
};

// The plan counts the three conflicts and the one unchanged label before any change; the question
// lists each conflict in file order.
TEST_F(ConflictTest, ThePlanNamesEachConflict) {
  SymbolFileError error;
  const ImportPlan plan = PlanImport(*ParseSymbolFile(kFile, &error), imageSize);
  EXPECT_EQ(plan.conflicts, 3);
  EXPECT_EQ(plan.unchanged, 1);
  const std::string question = ConflictQuestion(plan);
  EXPECT_EQ(question,
            "3 labels of the file conflict with the project's labels:\n"
            "  FOO (long 008100): the project's FOO is long 008000\n"
            "  BAZ (direct-page 10): direct-page 10 is the project's BAR\n"
            "  FOO2 (long 008000): long 008000 is the project's FOO\n"
            "\nTake the file's labels (Yes), keep the project's (No), or import nothing (Cancel)?");
}

// Keeping the project's labels leaves all three conflicting labels as they are and adds only NEW;
// KEEP is neither added nor skipped.
TEST_F(ConflictTest, KeepingTheProjectsLabelsAddsOnlyTheNewOnes) {
  const ImportOutcome outcome = Import(kFile, ConflictChoice::KeepProject);
  EXPECT_EQ(Tables(), (std::vector<Label>{{DP, "BAR", 0x10}, {DP, "KEEP", 0x20}, {AB, "NEW", 0x2000}, {LG, "FOO", 0x008000}}));
  EXPECT_EQ(outcome.added, 1);
  EXPECT_EQ(Skipped(outcome, SkipReason::KeptProject), 3);
  EXPECT_NE(ImportMessage(outcome).find("3 skipped: the project's label was kept"), std::string::npos);
}

// Taking the file's labels replaces BAR with BAZ, moves FOO to 008100 and gives 008000 to FOO2,
// all recorded as one undo step.
TEST_F(ConflictTest, TakingTheFilesLabelsIsOneUndoStep) {
  const std::vector<Label> before = Tables();
  const ImportOutcome outcome = Import(kFile, ConflictChoice::TakeFile);
  EXPECT_EQ(Tables(), (std::vector<Label>{{DP, "BAZ", 0x10}, {DP, "KEEP", 0x20}, {AB, "NEW", 0x2000}, {LG, "FOO", 0x008100},
                                          {LG, "FOO2", 0x008000}}));
  EXPECT_EQ(outcome.added, 1);
  EXPECT_EQ(outcome.replaced, 3);
  const std::string message = ImportMessage(outcome);
  EXPECT_EQ(message, "Labels imported: 1 added, 3 replaced, 0 skipped.\n1 label was in the project already.");
  ASSERT_EQ(rom.History.undo.size(), 1u);
  EXPECT_TRUE(LabelsChanged(rom.History));
  ASSERT_TRUE(Undo(rom));
  // Undo brings back exactly the saved tables, so LabelsChanged is false again; Redo brings back
  // the five labels.
  EXPECT_EQ(Tables(), before);
  EXPECT_FALSE(LabelsChanged(rom.History));
  ASSERT_TRUE(Redo(rom));
  EXPECT_EQ(Tables().size(), 5u);
}

// The host is asked once; Cancel changes neither the tables nor the undo list.
TEST_F(ConflictTest, TheHostIsAskedAndCancelChangesNothing) {
  const std::string path = Write("conflicts.lbl", kFile);
  const std::vector<Label> before = Tables();
  host.answers = {Answer::Cancel};
  EXPECT_FALSE(ImportLabelsFromFile(host, Owner::Frame, rom.History, imageSize, path));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Import Labels");
  EXPECT_EQ(host.messages[0].buttons, Buttons::YesNoCancel);
  EXPECT_EQ(Tables(), before);
  EXPECT_TRUE(rom.History.undo.empty());

  // The host keeps its first message, so after the second import it holds three: the first
  // question, the second question and the result.
  host.answers = {Answer::Yes};
  EXPECT_TRUE(ImportLabelsFromFile(host, Owner::Frame, rom.History, imageSize, path));
  ASSERT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(host.messages[2].text, "Labels imported: 1 added, 3 replaced, 0 skipped.\n1 label was in the project already.");
  EXPECT_EQ(rom.History.undo.size(), 1u);
}

// ---- Malformed files ----

struct MalformedCase {
  // Test name, used by the name generator.
  const char* name;
  // The whole file text to parse.
  std::string text;
  const char* message;  // the start of the error
};

class MalformedTest : public SymbolFileTest, public ::testing::WithParamInterface<MalformedCase> {};

// Each malformed file must fail to parse, and the whole import must fail too, even with TakeFile,
// leaving the tables, the undo list and the saved state as they were.
TEST_P(MalformedTest, GivesAClearMessageAndChangesNothing) {
  AddLGLabel("OLD", 0x008000);
  MarkLabelsSaved(rom.History);
  const std::vector<Label> before = Tables();
  SymbolFileError error;
  EXPECT_FALSE(ParseSymbolFile(GetParam().text, &error));
  // Only the start of the error is compared, so the rest of its wording may say more.
  EXPECT_EQ(error.text.substr(0, std::string(GetParam().message).size()), GetParam().message) << error.text;

  const std::string path = Write("bad.txt", GetParam().text);
  EXPECT_FALSE(ImportLabelsFromFile(host, Owner::Frame, rom.History, imageSize, path, ConflictChoice::TakeFile));
  ASSERT_EQ(host.messages.size(), 1u);
  // The host message is a fixed sentence, a blank line, then the parser's error.
  EXPECT_EQ(host.messages[0].text, "The labels could not be imported.\n\n" + error.text);
  EXPECT_EQ(host.messages[0].caption, "Import Labels");
  EXPECT_EQ(Tables(), before);
  EXPECT_TRUE(rom.History.undo.empty());
  EXPECT_FALSE(LabelsChanged(rom.History));
}

// Builds count ld65 label lines with distinct names; i & 0xFFFFFF keeps each address within 24
// bits, so the only fault is the number of lines.
std::string ManyLines(int count) {
  std::string text;
  char line[40];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "al %06X .L%d\n", i & 0xFFFFFF, i);
    text += line;
  }
  return text;
}

// At least one failure for each of the four formats, plus a file in none of them and an empty
// file. The debug format checks a declared symbol count on its info line and again at the end
// against the sym lines read.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedTest,
    ::testing::Values(
        MalformedCase{"Ld65Truncated", "al 008000 .Reset\nal 0080", "Line 2: not an ld65 label line"},
        MalformedCase{"Ld65BadHex", "al 00G000 .Reset\n", "Line 1: '00G000' is not a hexadecimal address."},
        MalformedCase{"Ld65Beyond24Bits", "al 1000000 .Reset\n", "Line 1: the address 1000000 is beyond the 24 bits"},
        MalformedCase{"Ld65TooManySymbols", ManyLines(kMaxFileSymbols + 1), "Line 262145: the file holds more than"},
        MalformedCase{"DebugHugeCount",
                      "version\tmajor=2,minor=0\ninfo\tcsym=0,file=0,sym=4000000000,type=0\n",
                      "Line 2: the file declares 4000000000 symbols"},
        MalformedCase{"DebugCutInAName",
                      "version\tmajor=2,minor=0\ninfo\tsym=2\nsym\tid=0,name=\"Reset\",val=0x8000,type=lab\n"
                      "sym\tid=1,name=\"Ma",
                      "Line 4: a debug information line cut short"},
        MalformedCase{"DebugFewerThanDeclared",
                      "version\tmajor=2,minor=0\ninfo\tsym=3\nsym\tid=0,name=\"Reset\",val=0x8000,type=lab\n",
                      "The file holds 1 of the 3 symbols its info line declares"},
        MalformedCase{"DebugBadValue",
                      "version\tmajor=2,minor=0\nsym\tid=0,name=\"Reset\",val=0x80Q0,type=lab\n",
                      "Line 2: the label's value '0x80Q0' is not a number."},
        MalformedCase{"DebugSymWithoutType", "version\tmajor=2,minor=0\nsym\tid=0,name=\"Reset\",val=0x8000\n",
                      "Line 2: a sym line without its name or type."},
        MalformedCase{"WlaBadHex", "[labels]\n00:80G0 Reset\n", "Line 2: '00:80G0' is not a hexadecimal bank:address."},
        MalformedCase{"WlaNoName", "[labels]\n00:8000 Reset\n00:8010\n", "Line 3: an address without a name"},
        MalformedCase{"WlaBankBeyondFF", "[labels]\n100:8000 Reset\n", "Line 2: the bank 100 is beyond $FF."},
        MalformedCase{"WlaSectionCut", "[lab", "Line 1: a section name without its closing ]."},
        MalformedCase{"EmulatorCut", "SnesPrgRom:0000:Reset\nSnesPrgRom:12", "Line 2: not a label line"},
        MalformedCase{"EmulatorBadHex", "SnesPrgRom:XYZ:Reset\n", "Line 1: 'XYZ' is not a hexadecimal offset."},
        MalformedCase{"EmulatorBeyondWorkRam", "SnesWorkRam:20000:far\n", "Line 1: the offset 20000 is beyond work RAM."},
        MalformedCase{"NotASymbolFile", "Hello, world\n", "The file is not a symbol file this program reads"},
        MalformedCase{"Empty", "", "The file is not a symbol file this program reads"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is grown past kMaxSymbolFileSize after writing, so the read is refused by its size
// alone; a path that does not exist gives the system's reason in the message.
TEST_F(SymbolFileTest, AFileLargerThanTheLimitIsNotRead) {
  const std::string path = (dir / "huge.dbg").string();
  std::filesystem::resize_file(Write("huge.dbg", "al 008000 .Reset\n"), kMaxSymbolFileSize + 1);
  SymbolFileError error;
  EXPECT_FALSE(ReadSymbolFile(path, &error));
  EXPECT_EQ(error.text, "The file is too large for a symbol file: at most 64 MiB (67,108,864 bytes) are read.");
  EXPECT_FALSE(ReadSymbolFile((dir / "missing.lbl").string(), &error));
  EXPECT_EQ(error.text, "The file cannot be opened: No such file or directory.");
}

// ---- Export, and import of what was exported ----

// Labels of every kind that the import makes, at the addresses it gives them, in the order
// it gives them (direct page, absolute, long, as the file lists them).
void AddRoundTripLabels(bool addressFormats) {
  AddDPLabel("zp_ptr", 0x00);
  AddDPLabel("zp_count", 0xFF);
  AddABLabel("ram_buffer", 0x0100);
  AddABLabel("INIDISP", 0x2100);
  AddABLabel("sram_window", 0x7FFF);
  AddLGLabel("reset", 0x008000);
  AddLGLabel("routine_with_a_name_of_forty_characters_", 0x01FFFF);
  AddLGLabel("far_buffer", 0x7F0000);
  AddLGLabel("high_wram", 0x7E8000);
  AddLGLabel("save_slot", 0x710010);
  AddLGLabel("@loop", 0x008123);
  if (addressFormats) AddLGLabel("bank40", 0x400000);  // no emulator memory holds it
}

// Runs once for each of the four formats.
class RoundTripTest : public SymbolFileTest, public ::testing::WithParamInterface<SymbolFormat> {};

// Export, clear, parse and import must give back the same tables in the same order; bank40 is left
// out for the emulator format because that format has no memory to hold it.
TEST_P(RoundTripTest, ImportingAnExportGivesBackTheSameTables) {
  const bool addressFormat = GetParam() != SymbolFormat::EmulatorLabels;
  AddRoundTripLabels(addressFormat);
  const std::vector<Label> tables = Tables();
  const ExportedSymbols exported = ExportSymbols(GetParam(), imageSize);
  EXPECT_EQ(exported.written, static_cast<int>(tables.size()));
  // Every label must be written and must read back as its own kind and value.
  EXPECT_EQ(exported.readBackOtherwise, 0);
  EXPECT_EQ(exported.notWritten, 0);

  ClearLabelsAndNotes();
  SymbolFileError error;
  const std::optional<SymbolFile> file = ParseSymbolFile(exported.text, &error);
  ASSERT_TRUE(file) << error.text << "\n" << exported.text;
  EXPECT_EQ(file->format, GetParam());
  const ImportOutcome outcome = ApplyImport(rom.History, PlanImport(*file, imageSize), ConflictChoice::KeepProject);
  EXPECT_EQ(Tables(), tables) << exported.text;
  EXPECT_EQ(outcome.added, static_cast<int>(tables.size()));
}

// Each case takes its name from SymbolFormatName.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest,
                         ::testing::Values(SymbolFormat::Ld65Labels, SymbolFormat::Ca65Debug, SymbolFormat::WlaSymbols,
                                           SymbolFormat::EmulatorLabels),
                         [](const auto& info) { return std::string(SymbolFormatName(info.param)); });

// Exact text for each format. The emulator format writes the long label 00:8000 as PRG ROM offset
// 0000, the reverse of the import; the debug format's info line declares sym=3 for the three sym
// lines, which have ids 0 to 2.
TEST_F(SymbolFileTest, ExportWritesEachFormatAsItsToolsDo) {
  AddDPLabel("zp", 0x10);
  AddABLabel("INIDISP", 0x2100);
  AddLGLabel("Reset", 0x008000);
  EXPECT_EQ(ExportSymbols(SymbolFormat::Ld65Labels, imageSize).text,
            "al 000010 .zp\nal 002100 .INIDISP\nal 008000 .Reset\n");
  EXPECT_EQ(ExportSymbols(SymbolFormat::WlaSymbols, imageSize).text,
            "; wla symbolic information file\n[labels]\n00:0010 zp\n00:2100 INIDISP\n00:8000 Reset\n");
  EXPECT_EQ(ExportSymbols(SymbolFormat::EmulatorLabels, imageSize).text,
            "SnesWorkRam:0010:zp\nSnesRegister:2100:INIDISP\nSnesPrgRom:0000:Reset\n");
  EXPECT_EQ(ExportSymbols(SymbolFormat::Ca65Debug, imageSize).text,
            "version\tmajor=2,minor=0\n"
            "info\tcsym=0,file=0,lib=0,line=0,mod=0,scope=0,seg=0,span=0,sym=3,type=0\n"
            "sym\tid=0,name=\"zp\",addrsize=zeropage,val=0x10,type=lab\n"
            "sym\tid=1,name=\"INIDISP\",addrsize=absolute,val=0x2100,type=lab\n"
            "sym\tid=2,name=\"Reset\",addrsize=far,val=0x8000,type=lab\n");
}

// An absolute label at $8123 would come back as a long ROM label, and a long label at 7E0010 as a
// direct-page one: both are written, but counted as reading back otherwise.
TEST_F(SymbolFileTest, ExportSaysWhatWouldReadBackOtherwise) {
  AddABLabel("rom_word", 0x8123);   // an absolute label in the ROM's half of the bank
  AddLGLabel("ram_long", 0x7E0010);  // a long label where the import puts direct-page ones
  AddLGLabel("Reset", 0x008000);
  const ExportedSymbols ld65 = ExportSymbols(SymbolFormat::Ld65Labels, imageSize);
  EXPECT_EQ(ld65.written, 3);
  EXPECT_EQ(ld65.readBackOtherwise, 2);
  EXPECT_EQ(ExportMessage(ld65), "3 labels written to the file.\n2 of them are read back as another kind of label or "
                                 "at another address (the import places labels by address).");
  const ExportedSymbols emulator = ExportSymbols(SymbolFormat::EmulatorLabels, imageSize);
  // One of the three labels has no memory in the emulator format, so it is left out, not written.
  EXPECT_EQ(emulator.written, 2);
  EXPECT_EQ(emulator.notWritten, 1);
  EXPECT_EQ(ExportMessage(emulator).substr(ExportMessage(emulator).rfind('\n') + 1),
            "1 label was left out: the format has no place for their addresses.");
}

// The .sym extension selects the WLA format; a path in a directory that does not exist makes the
// export fail and show why.
TEST_F(SymbolFileTest, ExportGoesThroughTheSafeWriterAndSaysWhyItFailed) {
  AddLGLabel("Reset", 0x008000);
  const std::string path = (dir / "out.sym").string();
  EXPECT_TRUE(ExportLabelsToFile(host, Owner::Frame, imageSize, path));
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "; wla symbolic information file\n[labels]\n00:8000 Reset\n");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "1 label written to the file.");

  EXPECT_FALSE(ExportLabelsToFile(host, Owner::Frame, imageSize, (dir / "no" / "such" / "x.lbl").string()));
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1].text.substr(0, 33), "The labels could not be exported.");
  EXPECT_EQ(host.messages[1].caption, "Export Labels");
}

// Each format's name maps back to it, and a file name built from its filter pattern, with the
// pattern's first character dropped, maps back to it by extension. Extensions match in any case,
// and an extension on a directory name does not count.
TEST_F(SymbolFileTest, FormatsByNameAndByExtension) {
  for (int i = 0; i < kSymbolFormats; ++i) {
    const auto format = static_cast<SymbolFormat>(i);
    EXPECT_EQ(SymbolFormatNamed(SymbolFormatName(format)), format);
    EXPECT_EQ(SymbolFormatOfPath("/x/game" + SymbolFormatFilter(format).pattern.substr(1)), format);
  }
  EXPECT_EQ(SymbolFormatOfPath("/x/GAME.SYM"), SymbolFormat::WlaSymbols);
  EXPECT_EQ(SymbolFormatOfPath("/x.sym/game"), std::nullopt);
  EXPECT_EQ(SymbolFormatNamed("vice"), std::nullopt);
}

}  // namespace
}  // namespace corvedit
