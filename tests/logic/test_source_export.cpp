// The source export against ca65 and ld65: every instruction form of the 65c816 with operands
// named and unnamed, the demo ROM, the width analysis's test programs (built from known
// source), and random images of every size and mapping must build back into the image byte
// for byte by the build line the source names; a program built from known source keeps its
// instructions as instruction lines and its routines' names at their addresses. Also the name
// rule, the folder rules and the menu command's flow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/width_analysis.h"
#include "corvo.h"
#include "dump/link_layout.h"
#include "dump/source_export.h"
#include "dump/source_export_action.h"
#include "dump/source_folder.h"
#include "dump/source_names.h"
#include "engine_state.h"
#include "fake_host.h"
#include "game_program.h"
#include "model/control_flow.h"
#include "project/project_file.h"
#include "project/rom_loader.h"
#include "rom_builder.h"
#include "source_build.h"
#include "width_program.h"
#include "width_test_programs.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;
using testing::SourceBuild;

Rom MakeRom(std::vector<uint8_t> image, int hirom) {
  Rom rom;
  rom.RomImage = std::move(image);
  rom.RomSize = static_cast<uint32_t>(rom.RomImage.size());
  rom.HiRomFlag = hirom;
  return rom;
}

// Builds the export and compares the result with the image; keeps the folder when they differ.
void ExpectRebuilds(const SourceExport& source, const Rom& rom, const std::string& what) {
  SourceBuild build(source);
  ASSERT_TRUE(build.Ok()) << what << ": " << build.Error();
  const std::vector<uint8_t> expected(rom.RomImage.begin(), rom.RomImage.begin() + ImageSize(rom));
  if (build.Image() != expected) {
    build.Keep();
    size_t at = 0;
    while (at < expected.size() && at < build.Image().size() && build.Image()[at] == expected[at]) ++at;
    ADD_FAILURE() << what << ": the build differs from the image at file offset " << at << " (" << build.Image().size()
                  << " bytes built, " << expected.size() << " expected); kept in " << build.Folder();
  }
}

class SourceExportTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetEngineState(); }
  void TearDown() override { testing::ResetEngineState(); }
};

// ---- The name rule ----

struct NameCase {
  const char* name;
  const char* written;
};

class NameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRule, MakesANameCa65Takes) {
  EXPECT_EQ(AcceptableName(GetParam().name), GetParam().written);
  EXPECT_TRUE(IsAcceptableName(AcceptableName(GetParam().name)));
  EXPECT_EQ(IsAcceptableName(GetParam().name), std::string(GetParam().name) == GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NameRule,
    ::testing::Values(NameCase{"Reset", "Reset"}, NameCase{"main_loop2", "main_loop2"}, NameCase{"_x", "_x"},
                      NameCase{"L_C08000", "L_C08000"}, NameCase{"bbr0", "bbr0"}, NameCase{"ldax", "ldax"},
                      NameCase{"lda", "_lda"}, NameCase{"LDA", "_LDA"}, NameCase{"Jsl", "_Jsl"}, NameCase{"jml", "_jml"},
                      NameCase{"tad", "_tad"}, NameCase{"swa", "_swa"}, NameCase{"a", "_a"}, NameCase{"X", "_X"},
                      NameCase{"y", "_y"}, NameCase{"S", "_S"}, NameCase{"z", "_z"}, NameCase{"f", "_f"},
                      NameCase{"1st", "_1st"}, NameCase{"foo.bar", "foo_bar"}, NameCase{"x y", "x_y"},
                      NameCase{"Ma\xF1" "ana", "Ma_ana"}, NameCase{"$10", "_10"}, NameCase{"", "_"},
                      NameCase{"s.a", "s_a"}, NameCase{"9", "_9"}));

TEST(NamePool, GivesEachNameOnce) {
  NamePool pool;
  EXPECT_EQ(pool.Claim("loop"), "loop");
  EXPECT_EQ(pool.Claim("loop"), "loop_2");
  EXPECT_EQ(pool.Claim("loop_2"), "loop_2_2");
  EXPECT_EQ(pool.Claim("loop"), "loop_3");
  EXPECT_TRUE(pool.Taken("loop_3"));
  EXPECT_FALSE(pool.Taken("Loop"));
}

TEST(SourceBaseName, TheRomsNameWithoutExtensionInSafeCharacters) {
  EXPECT_EQ(SourceBaseName("/roms/game.smc"), "game");
  EXPECT_EQ(SourceBaseName("C:\\roms\\Super Game (E).sfc"), "Super_Game__E_");
  EXPECT_EQ(SourceBaseName("demo.v1.fig"), "demo.v1");
  EXPECT_EQ(SourceBaseName("/roms/-x.smc"), "_x");
  EXPECT_EQ(SourceBaseName("/roms/.smc"), "_smc");
  EXPECT_EQ(SourceBaseName(""), "rom");
}

// ---- Every instruction form ----

// Every opcode with operands of each kind of value (zero, below $100, a full word, a long
// address, values that labels name), the immediates in both widths, all of them instruction
// lines one after another in bank 0, with labels of every kind whose names the rule changes.
struct FormLayout {
  const char* name;
  int mapping;
  int fastrom;
};

class EveryForm : public SourceExportTest, public ::testing::WithParamInterface<FormLayout> {};

TEST_P(EveryForm, EveryOpcodeAndOperandKindBuildsBackAsAnInstructionLine) {
  CORVO_SKIP_WITHOUT_CA65();
  const FormLayout& layout = GetParam();
  testing::ResetEngineState(layout.mapping);
  set_fastrom(layout.fastrom);
  const bool hirom = layout.mapping == 0x21;
  std::vector<uint8_t> image(0x10000, 0xEA);
  const uint8_t operands[][3] = {{0x00, 0x00, 0x00}, {0x12, 0x00, 0x00}, {0xFF, 0xFF, 0x00}, {0x34, 0x12, 0x00},
                                 {0x56, 0x34, 0x12}, {0xFE, 0xFF, 0xFF}, {0x00, 0x80, 0x00}, {0x10, 0x80, 0x80},
                                 {0x04, 0x00, 0x7E}, {0x20, 0x80, 0xC0}};
  std::vector<InstructionLine> code;
  uint32_t at = 0;
  const CorvoOpcode* rows = get_OpcodeTable();
  for (int op = 0; op < 256; ++op) {
    const bool immediate = rows[op].kind == CORVO_IMM_A || rows[op].kind == CORVO_IMM_X;
    for (const auto& operand : operands) {
      for (int wide = 0; wide < (immediate ? 2 : 1); ++wide) {
        const int length = rows[op].sizeClass + 1 + wide;
        image[at] = static_cast<uint8_t>(op);
        for (int i = 1; i < length; ++i) image[at + i] = operand[i - 1];
        code.push_back({at, static_cast<uint8_t>(length)});
        at += static_cast<uint32_t>(length);
      }
    }
  }
  ASSERT_LT(at, 0x7FC0u);
  const Rom rom = MakeRom(image, hirom ? 1 : 0);
  // Names the rule changes and names it keeps, on values the operands hold; long labels at
  // instructions, inside one and outside the image.
  AddDPLabel("x", 0x12);
  AddDPLabel("frame", 0xFF);
  AddABLabel("lda", 0x0012);
  AddABLabel("9lives", 0x1234);
  AddABLabel("A", 0xFFFF);
  AddLGLabel("f", 0x123456);
  AddLGLabel("ram.buffer", 0x7E0004);
  AddLGLabel("_lda", 0x000012);
  for (size_t i = 0; i < code.size(); i += 97)
    AddLGLabel(("R" + std::to_string(i)).c_str(), addr2snes(code[i].offset));
  AddLGLabel("inside", addr2snes(code[700].offset + 1));
  AddLGLabel("mid_table", addr2snes(0x7000));
  // Names of the longest length a project holds, kept, made longer by the rule, and both.
  const std::string longest(CORVO_MAX_NAME, 'q');
  const std::string digits = "9" + std::string(CORVO_MAX_NAME - 1, 'n');
  const std::string dotted = std::string(CORVO_MAX_NAME - 1, 'w') + ".";
  const std::string underscored = std::string(CORVO_MAX_NAME - 1, 'w') + "_";
  ASSERT_EQ(AddDPLabel(longest.c_str(), 0x00), 0);
  ASSERT_EQ(AddABLabel(digits.c_str(), 0x8000), 0);
  ASSERT_EQ(AddABLabel(dotted.c_str(), 0x1010), 0);
  ASSERT_EQ(AddLGLabel(underscored.c_str(), addr2snes(code[300].offset)), 0);

  const SourceExport source = ExportSource(rom, code, "forms");
  EXPECT_EQ(source.instructions, code.size());
  EXPECT_NE(source.source.find("\n_x = $12 ; was \"x\""), std::string::npos);
  EXPECT_NE(source.source.find("\n_lda_2 = $0012 ; was \"lda\""), std::string::npos);
  EXPECT_NE(source.source.find("\n" + longest + " = $00\n"), std::string::npos);
  EXPECT_NE(source.source.find("\n        lda " + longest + "\n"), std::string::npos) << "the long name in an operand";
  EXPECT_NE(source.source.find("\n_" + digits + " = $8000 ; was \"" + digits + "\""), std::string::npos);
  EXPECT_NE(source.source.find("\n" + underscored + "_2 = $1010 ; was \"" + dotted + "\""), std::string::npos);
  EXPECT_NE(source.source.find("\n" + underscored + ":"), std::string::npos);
  SourceBuild build(source);
  ASSERT_TRUE(build.Ok()) << build.Error();
  EXPECT_EQ(build.Image(), image);
  std::set<uint32_t> expected;
  for (const InstructionLine& line : code) expected.insert(line.offset);
  EXPECT_EQ(build.InstructionOffsets(), expected);
  if (build.Image() != image) build.Keep();
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryForm,
                         ::testing::Values(FormLayout{"LoRom", 0x20, 0}, FormLayout{"FastLoRom", 0x20, 1},
                                           FormLayout{"HiRom", 0x21, 0}),
                         [](const ::testing::TestParamInfo<FormLayout>& info) { return info.param.name; });

// ---- Where an instruction cannot be a line ----

// An instruction that would run over the end of its bank (the processor would wrap within the
// bank, the file goes on into the next) or into the internal header is written as bytes,
// whether the analysis reached it or a list of lines names it; its neighbours stay lines, the
// header stays named data, and the image builds back.
struct EdgeLayout {
  const char* name;
  int mapping;
  uint32_t size;
  uint32_t bankEnd;  // file offset of the last byte of a bank inside the image
};

class Edges : public SourceExportTest, public ::testing::WithParamInterface<EdgeLayout> {};

TEST_P(Edges, AnInstructionOverABankEndOrIntoTheHeaderIsBytes) {
  CORVO_SKIP_WITHOUT_CA65();
  const EdgeLayout& layout = GetParam();
  testing::ResetEngineState(layout.mapping);
  std::vector<uint8_t> image(layout.size, 0x00);
  const uint32_t header = snes2addr(0xFFC0);
  const uint32_t reset = snes2addr(0xFF00);
  // NOP NOP LDA $1234 with the LDA's last byte on the header's first, and one with the LDA's
  // last byte one past the bank's end; the reset code calls the second and jumps to the first.
  const uint32_t starts[] = {header - 4, layout.bankEnd - 3};
  std::vector<InstructionLine> code = {{reset, 4}, {reset + 4, 4}};
  std::set<uint32_t> lines = {reset, reset + 4};
  for (uint32_t at : starts) {
    const uint8_t bytes[] = {0xEA, 0xEA, 0xAD, 0x34, 0x12};
    std::copy(std::begin(bytes), std::end(bytes), image.begin() + at);
    code.push_back({at, 1});
    code.push_back({at + 1, 1});
    code.push_back({at + 2, 3});
    lines.insert({at, at + 1});
    AddLGLabel(("edge" + std::to_string(at)).c_str(), addr2snes(at));
  }
  std::sort(code.begin(), code.end(), [](const InstructionLine& a, const InstructionLine& b) { return a.offset < b.offset; });
  const auto put = [&image](uint32_t at, uint8_t opcode, uint32_t address) {
    image[at] = opcode;
    for (int i = 1; i < 4; ++i) image[at + i] = static_cast<uint8_t>(address >> (8 * (i - 1)));
  };
  put(reset, 0x22, addr2snes(layout.bankEnd - 3));
  put(reset + 4, 0x5C, addr2snes(header - 4));
  image[header + 0x3C] = static_cast<uint8_t>(addr2snes(reset));
  image[header + 0x3D] = static_cast<uint8_t>(addr2snes(reset) >> 8);
  const Rom rom = MakeRom(image, layout.mapping == 0x21 ? 1 : 0);

  const WidthAnalysis analysis = AnalyzeWidths(rom);
  for (const SourceExport& source : {ExportSource(rom, code, "edges"), ExportSource(rom, analysis, "edges")}) {
    EXPECT_NE(source.source.find(" ; title\n"), std::string::npos);
    EXPECT_NE(source.source.find("\nRESET:\n        jsl edge" + std::to_string(starts[1]) + "\n"), std::string::npos);
    EXPECT_NE(source.source.find("        .addr RESET ; emulation RESET vector\n"), std::string::npos);
    SourceBuild build(source);
    ASSERT_TRUE(build.Ok()) << build.Error();
    EXPECT_EQ(build.Image(), image);
    const std::set<uint32_t> written = build.InstructionOffsets();
    for (uint32_t at : lines) EXPECT_TRUE(written.count(at)) << "no line at file offset " << at;
    for (uint32_t at : starts) EXPECT_FALSE(written.count(at + 2)) << "a line at file offset " << at + 2;
    if (HasFailure()) build.Keep();
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Edges,
                         ::testing::Values(EdgeLayout{"LoRom", 0x20, 0x18000, 0xFFFF},
                                           EdgeLayout{"HiRom", 0x21, 0x30000, 0x1FFFF}),
                         [](const ::testing::TestParamInfo<EdgeLayout>& info) { return info.param.name; });

// ---- The demo ROM ----

// The demo ROM with its project's labels: it builds back by the source's own build line and by
// make, and the source carries the project's names and the header as named data.
TEST_F(SourceExportTest, TheDemoRomWithItsProjectBuildsBack) {
  CORVO_SKIP_WITHOUT_CA65();
  const std::vector<uint8_t> file = testing::ReadFile(CORVO_DEMO_DIR "/demo.smc");
  Rom rom;
  testing::FakeHost host;
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), 0);
  std::FILE* project = std::fopen(CORVO_DEMO_DIR "/demo.cvj", "rb");
  ASSERT_TRUE(project);
  std::string romPath;
  const bool read = ReadProjectFile(project, &romPath);
  std::fclose(project);
  ASSERT_TRUE(read);

  const WidthAnalysis analysis = AnalyzeWidths(rom);
  const SourceExport source = ExportSource(rom, analysis, SourceBaseName(CORVO_DEMO_DIR "/demo.smc"));
  EXPECT_EQ(source.base, "demo");
  ExpectRebuilds(source, rom, "demo");
  const std::string& text = source.source;
  for (const char* expected :
       {"\nframe = $10\n", "\nstate = $12\n", "\nMessage:\n", "\nFarInit:\n", "        .byte \"CORVEDIT DEMO        \" ; title\n",
        "        .addr RESET ; emulation RESET vector\n", "\nRESET: ; Reset\n", "\nL_00803C: ; WaitVblank\n", "        jsr ClearRam\n", "        jsl FarInit\n",
        "        jsr (StateTable,x)\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // Every instruction the analysis reached is an instruction line.
  EXPECT_EQ(source.instructions, analysis.reached.size());
}

// The Makefile builds the same image, where make is installed.
TEST_F(SourceExportTest, TheMakefileBuildsTheImage) {
  CORVO_SKIP_WITHOUT_CA65();
  if (std::system("command -v make >/dev/null 2>&1") != 0) GTEST_SKIP() << "make is not installed";
  testing::ResetEngineState(0x20);
  std::vector<uint8_t> image(0x8000, 0);
  const uint8_t program[] = {0x78, 0x18, 0xFB, 0xC2, 0x30, 0xA9, 0x34, 0x12, 0x80, 0xFE};
  std::copy(std::begin(program), std::end(program), image.begin());
  image[0x7FFC] = 0x00;
  image[0x7FFD] = 0x80;
  const Rom rom = MakeRom(image, 0);
  const SourceExport source = ExportSource(rom, AnalyzeWidths(rom), "game");
  EXPECT_EQ(source.instructions, 6u);
  SourceBuild build(source);
  ASSERT_TRUE(build.Run("make", "make.log")) << build.Error();
  EXPECT_EQ(build.File("game.sfc"), image);
}

// ---- Programs built from known source ----

// Each width analysis test program, assembled by ca65, with its long labels: the export builds
// back, every instruction ca65 assembled and the analysis reached with one length is an
// instruction line, and each label is a symbol at its address.
struct KnownProgram {
  std::string name;
  std::string body;
  testing::WidthLayout layout;
  int noteAt;
  int noteA;
  int noteX;
};

std::vector<KnownProgram> KnownPrograms() {
  std::vector<KnownProgram> programs;
  for (const testing::NamedWidthProgram& p : testing::kWidthTestPrograms)
    programs.push_back({p.name, p.body, testing::WidthLayout::LoRom32K, p.noteAt, p.noteA, p.noteX});
  programs.push_back({"GameProgram", testing::kGameProgram, testing::WidthLayout::HiRom256K, -1, 1, 1});
  const std::pair<unsigned, int> generated[] = {{1, 0}, {2, 0}, {3, 0}, {5, 15}, {7, 40}};
  for (const auto& [seed, ramJumps] : generated)
    programs.push_back({"Generated" + std::to_string(seed), testing::GeneratedProgram(seed, ramJumps).Source(260),
                        testing::WidthLayout::LoRom32K, -1, 1, 1});
  return programs;
}

class KnownSource : public SourceExportTest, public ::testing::WithParamInterface<KnownProgram> {};

TEST_P(KnownSource, BuildsBackWithItsInstructionsAsLinesAndItsLabelsInPlace) {
  CORVO_SKIP_WITHOUT_CA65();
  const KnownProgram& known = GetParam();
  const bool hirom = known.layout == testing::WidthLayout::HiRom256K;
  testing::ResetEngineState(hirom ? 0x21 : 0x20);
  const testing::WidthProgram program = testing::AssembleWidthProgram(known.body, known.layout);
  ASSERT_TRUE(program.ok) << program.error;
  ASSERT_EQ(program.labels.size(), program.labelNames.size());
  for (size_t i = 0; i < program.labels.size(); ++i)
    ASSERT_EQ(AddLGLabel(program.labelNames[i].c_str(), program.labels[i]), 0) << program.labelNames[i];
  if (known.noteAt >= 0)
    AddFlagChange(std::next(program.instructions.begin(), known.noteAt)->first, known.noteA, known.noteX);

  const WidthAnalysis analysis = AnalyzeWidths(program.rom);
  const SourceExport source = ExportSource(program.rom, analysis, "program");
  SourceBuild build(source);
  ASSERT_TRUE(build.Ok()) << build.Error();
  EXPECT_EQ(build.Image(), program.rom.RomImage);

  // An instruction that starts inside one reached before it cannot be a line of its own (a
  // branch into an instruction, as past the BIT of a skip).
  std::map<uint32_t, const ReachedInstruction*> reached;
  std::set<uint32_t> inside;
  for (const ReachedInstruction& r : analysis.reached) {
    reached[r.offset] = &r;
    if (!r.conflict && !inside.count(r.offset))
      for (int i = 1; i <= std::countr_zero(r.lengths); ++i) inside.insert(r.offset + static_cast<uint32_t>(i));
  }
  const std::set<uint32_t> lines = build.InstructionOffsets();
  size_t checked = 0;
  for (const auto& [offset, ins] : program.instructions) {
    if (ins.expect == testing::Expect::NotReached || ins.expect == testing::Expect::Decoded) continue;
    const auto r = reached.find(offset);
    ASSERT_NE(r, reached.end()) << AnalysisAddress(offset);
    if (r->second->conflict || inside.count(offset)) continue;
    EXPECT_TRUE(lines.count(offset)) << "no instruction line at " << AnalysisAddress(offset);
    ++checked;
  }
  EXPECT_GT(checked, 0u);
  const std::map<std::string, uint32_t> labels = build.Labels();
  for (size_t i = 0; i < program.labels.size(); ++i) {
    const auto found = labels.find(program.labelNames[i]);
    ASSERT_NE(found, labels.end()) << program.labelNames[i];
    EXPECT_EQ(found->second, program.labels[i]) << program.labelNames[i];
  }
  if (HasFailure()) build.Keep();
}

INSTANTIATE_TEST_SUITE_P(Programs, KnownSource, ::testing::ValuesIn(KnownPrograms()),
                         [](const ::testing::TestParamInfo<KnownProgram>& info) { return info.param.name; });

// ---- Random images ----

// Random bytes with routines planted in them (REP and SEP, immediates of the widths they set,
// any other instruction with random operands, a return, a loop or a jump at the end), the
// vectors on some of them, and random labels of every kind (names the rule must change among
// them), on routines, on data and outside the image, and random width notes.
struct RandomLayout {
  const char* name;
  uint32_t size;
  int mapping;
  int fastrom;
  unsigned seeds;
  uint32_t filled = 0;  // when not 0: only so many bytes at the start and as many at the end
                        // are random, the rest is padding, as in a ROM whose program fills
                        // its first banks and keeps data in its last
};

// The padding is STP: a walk that jumps into it ends there at once. Padding that reads as
// longer instructions would be walked to the end of each bank, and the lines would make
// ca65 slow.
constexpr uint8_t kPadding = 0xDB;

class RandomImages : public SourceExportTest, public ::testing::WithParamInterface<RandomLayout> {};

std::vector<uint32_t> PlantRoutines(std::vector<uint8_t>& image, std::mt19937& random) {
  const CorvoOpcode* rows = get_OpcodeTable();
  const uint32_t size = static_cast<uint32_t>(image.size());
  std::vector<uint32_t> starts;
  if (size < 128) return starts;
  const auto pick = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  for (uint32_t count = size / 2048 + 2; count > 0; --count) {
    uint32_t at = pick(size - 120);
    starts.push_back(at);
    const uint32_t start = at;
    int a8 = static_cast<int>(pick(2));
    int x8 = static_cast<int>(pick(2));
    image[at++] = 0xC2;
    image[at++] = static_cast<uint8_t>((a8 ? 0 : 0x20) | (x8 ? 0 : 0x10));
    image[at++] = 0xE2;
    image[at++] = static_cast<uint8_t>((a8 ? 0x20 : 0) | (x8 ? 0x10 : 0));
    for (uint32_t n = 4 + pick(24); n > 0; --n) {
      const uint8_t op = static_cast<uint8_t>(random());
      const CorvoOpcode& row = rows[op];
      int length = row.sizeClass + 1;
      if (row.kind == CORVO_IMM_A && !a8) ++length;
      if (row.kind == CORVO_IMM_X && !x8) ++length;
      image[at] = op;
      for (int i = 1; i < length; ++i) image[at + i] = static_cast<uint8_t>(random());
      if (op == 0xC2 || op == 0xE2) corvo_width_step(op, image[at + 1], &a8, &x8);
      at += static_cast<uint32_t>(length);
    }
    switch (pick(5)) {
      case 0: image[at] = 0x60; break;
      case 1: image[at] = 0x6B; break;
      case 2: image[at] = 0x80, image[at + 1] = 0xFE; break;
      case 3: {
        const uint32_t address = addr2snes(start);
        image[at] = 0x4C, image[at + 1] = static_cast<uint8_t>(address), image[at + 2] = static_cast<uint8_t>(address >> 8);
        break;
      }
      default: image[at] = 0xDB; break;
    }
  }
  return starts;
}

TEST_P(RandomImages, BuildBackByteForByte) {
  CORVO_SKIP_WITHOUT_CA65();
  const RandomLayout& layout = GetParam();
  size_t instructions = 0;
  size_t dataBytes = 0;
  for (unsigned seed = 1; seed <= layout.seeds; ++seed) {
    testing::ResetEngineState(layout.mapping);
    set_fastrom(layout.fastrom);
    std::mt19937 random(seed * 7919u + layout.size);
    // The random parts: the whole image, or its first and last `filled` bytes.
    std::vector<std::pair<uint32_t, uint32_t>> parts = {{0, layout.size}};
    if (layout.filled) parts = {{0, layout.filled}, {layout.size - layout.filled, layout.filled}};
    std::vector<uint8_t> image(layout.size, kPadding);
    std::vector<uint32_t> routines;
    for (const auto& [start, length] : parts) {
      std::vector<uint8_t> part(length);
      for (uint8_t& byte : part) byte = static_cast<uint8_t>(random());
      for (uint32_t at : PlantRoutines(part, random)) routines.push_back(start + at);
      std::copy(part.begin(), part.end(), image.begin() + start);
    }
    const auto pick = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const auto randomOffset = [&] {
      const auto& [start, length] = parts[pick(static_cast<uint32_t>(parts.size()))];
      return start + pick(length);
    };
    const auto padding = [&](uint32_t at) { return layout.filled && at >= layout.filled && at < layout.size - layout.filled; };
    // The vectors, where the image holds the header, point at routines of bank 0.
    const std::optional<uint32_t> header = snes2addr(0xFFC0) + 64 <= layout.size ? std::optional(snes2addr(0xFFC0)) : std::nullopt;
    if (header && !routines.empty())
      for (uint32_t vector = 0x24; vector < 0x40; vector += 2) {
        const uint32_t target = routines[pick(static_cast<uint32_t>(routines.size()))];
        const uint32_t address = addr2snes(target);
        if ((address & 0x7F0000) != 0 || (address & 0xFFFF) < 0x8000 || (target >= *header && target < *header + 64)) continue;
        image[*header + vector] = static_cast<uint8_t>(address);
        image[*header + vector + 1] = static_cast<uint8_t>(address >> 8);
      }
    const char* const names[] = {"lda", "A", "x", "1st", "foo bar", "main", "Ma\xF1" "ana", "L_C08000", "_lda",
                                 "s", "Z", "jml", "loop", "RESET", "table.ptr", "f", "NMI_native"};
    int named = 0;
    const auto name = [&] {
      const std::string base = names[named % std::size(names)];
      return named++ < static_cast<int>(std::size(names)) ? base : base + std::to_string(named);
    };
    for (int i = 0; i < 240; ++i) {
      uint32_t value = random() & 0xFFFFFF;
      if (i % 3 == 0 && !routines.empty()) value = addr2snes(routines[pick(static_cast<uint32_t>(routines.size()))]);
      if (i % 3 == 1) value = addr2snes(randomOffset());
      // Labels stay off the padding, so that it stays data but for the STPs jumped to.
      const uint32_t at = snes2addr(value);
      if (at < layout.size && padding(at) && addr2snes(at) == value) value = 0x7E0000 | (value & 0x1FFFF);
      AddLGLabel(name().c_str(), value);
    }
    for (int i = 0; i < 12; ++i) AddDPLabel(name().c_str(), static_cast<uint8_t>(random()));
    for (int i = 0; i < 24; ++i) AddABLabel(name().c_str(), static_cast<uint16_t>(random()));
    for (int i = 0; i < 16; ++i) AddFlagChange(randomOffset(), static_cast<int>(random() & 1), static_cast<int>(random() & 1));

    const Rom rom = MakeRom(image, layout.mapping == 0x21 ? 1 : 0);
    const SourceExport source = ExportSource(rom, AnalyzeWidths(rom), "random");
    EXPECT_EQ(source.instructions > 0, layout.size > 1) << "seed " << seed;
    ExpectRebuilds(source, rom, std::string(layout.name) + " seed " + std::to_string(seed));
    instructions += source.instructions;
    dataBytes += source.dataBytes;
  }
  std::printf("%s: %u images of %u bytes built back; %zu instruction lines, %zu bytes as data\n", layout.name,
              layout.seeds, layout.size, instructions, dataBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RandomImages,
    ::testing::Values(RandomLayout{"LoRomOneByte", 1, 0x20, 0, 2}, RandomLayout{"HiRomOneByte", 1, 0x21, 0, 1},
                      RandomLayout{"LoRom32KiB", 0x8000, 0x20, 0, 32}, RandomLayout{"FastLoRom32KiB", 0x8000, 0x20, 1, 8},
                      RandomLayout{"HiRom64KiB", 0x10000, 0x21, 0, 4}, RandomLayout{"LoRomOddSize", 0x18001, 0x20, 0, 6},
                      RandomLayout{"HiRomOddSize", 0x2A345, 0x21, 0, 3}, RandomLayout{"FastLoRom512KiB", 0x80000, 0x20, 1, 1},
                      // ca65's time grows with the square of the source's lines, and random
                      // bytes walked from many labels become up to 25,000 instruction lines a
                      // bank: the largest images are random only in their first and last banks.
                      RandomLayout{"HiRom1MiBPadded", 1u << 20, 0x21, 0, 1, 0x20000},
                      RandomLayout{"FastLoRom4MiBPadded", 4u << 20, 0x20, 1, 1, 0x10000},
                      RandomLayout{"HiRom4MiBPadded", 4u << 20, 0x21, 0, 1, 0x10000}),
    [](const ::testing::TestParamInfo<RandomLayout>& info) { return info.param.name; });

// ---- Where the export writes ----

class SourceFolder : public SourceExportTest {
 protected:
  void SetUp() override {
    SourceExportTest::SetUp();
    dir = fs::temp_directory_path() /
          ("corvo_folder_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "roms");
    rom = (dir / "roms" / "game.smc").string();
    project = (dir / "roms" / "game.cvj").string();
    testing::WriteFile(rom, RomImage());
    testing::WriteFile(project, {1, 2, 3});
  }
  void TearDown() override {
    fs::remove_all(dir);
    SourceExportTest::TearDown();
  }

  // 32 KiB of LoROM: SEI; CLC; XCE; REP #$30; LDA #$1234; BRA to itself, from the reset vector.
  static std::vector<uint8_t> RomImage() {
    std::vector<uint8_t> image(0x8000, 0);
    const uint8_t program[] = {0x78, 0x18, 0xFB, 0xC2, 0x30, 0xA9, 0x34, 0x12, 0x80, 0xFE};
    std::copy(std::begin(program), std::end(program), image.begin());
    image[0x7FFC] = 0x00;
    image[0x7FFD] = 0x80;
    return image;
  }

  std::string Problem(const fs::path& folder) const {
    return SourceFolderProblem(folder.string(), "game", {rom, project});
  }

  fs::path dir;
  std::string rom;
  std::string project;
};

TEST_F(SourceFolder, StatesOfAFolder) {
  EXPECT_EQ(InspectFolder((dir / "none").string()), FolderState::Missing);
  fs::create_directories(dir / "empty");
  EXPECT_EQ(InspectFolder((dir / "empty").string()), FolderState::Empty);
  EXPECT_EQ(InspectFolder((dir / "roms").string()), FolderState::NotEmpty);
  EXPECT_EQ(InspectFolder(rom), FolderState::NotAFolder);
}

// The ROM's and the project's folder, reached directly or through a link, and the files
// themselves are refused; so are files of the export or the build in the folder that are the
// ROM or the project, or links.
TEST_F(SourceFolder, NeverTheRomOrTheProjectNorThroughALink) {
  EXPECT_EQ(Problem(dir / "roms"), "it holds the ROM or the project file");
  EXPECT_EQ(Problem(dir / "roms" / "."), "it holds the ROM or the project file");
  fs::create_directory_symlink(dir / "roms", dir / "linked");
  EXPECT_EQ(Problem(dir / "linked"), "it holds the ROM or the project file");
  EXPECT_EQ(Problem(rom), "it is the ROM or the project file");
  EXPECT_EQ(Problem(project), "it is the ROM or the project file");
  EXPECT_EQ(SourceFolderProblem((dir / "roms").string(), "game", {"", project}), "it holds the ROM or the project file");
  EXPECT_EQ(SourceFolderProblem("", "game", {rom}), "no folder was named");

  const fs::path out = dir / "out";
  fs::create_directories(out);
  EXPECT_EQ(Problem(out), "");
  EXPECT_EQ(Problem(dir / "roms" / "src"), "") << "a folder inside the ROM's folder holds neither";
  fs::create_symlink(rom, out / "game.s");
  EXPECT_EQ(Problem(out), "game.s in it is the ROM or the project file");
  fs::remove(out / "game.s");
  fs::create_hard_link(rom, out / "game.sfc");
  EXPECT_EQ(Problem(out), "game.sfc in it is the ROM or the project file") << "make would write over the ROM";
  fs::remove(out / "game.sfc");
  testing::WriteFile(dir / "elsewhere.txt", {1});
  fs::create_symlink(dir / "elsewhere.txt", out / "game.cfg");
  EXPECT_EQ(Problem(out), "game.cfg in it is a link; it is not written through");
  fs::remove(out / "game.cfg");
  fs::create_directories(out / "Makefile");
  EXPECT_EQ(Problem(out), "Makefile in it is not a regular file");
  fs::remove(out / "Makefile");
  testing::WriteFile(dir / "file", {1});
  EXPECT_EQ(Problem(dir / "file"), "it is not a folder");
}

TEST_F(SourceFolder, WritingMakesTheFolderAndReplacesOnlyItsOwnFiles) {
  testing::ResetEngineState(0x20);
  const Rom image = MakeRom(RomImage(), 0);
  const SourceExport source = ExportSource(image, AnalyzeWidths(image), "game");
  const fs::path out = dir / "new" / "deeper";
  ASSERT_EQ(WriteSourceFiles(out.string(), source), "");
  const auto text = [](const fs::path& path) {
    const std::vector<uint8_t> bytes = testing::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(text(out / "game.s"), source.source);
  EXPECT_EQ(text(out / "game.cfg"), source.linkConfig);
  EXPECT_EQ(text(out / "Makefile"), source.makefile);
  testing::WriteFile(out / "game.s", {'o', 'l', 'd'});
  testing::WriteFile(out / "notes.txt", {'k', 'e', 'e', 'p'});
  ASSERT_EQ(WriteSourceFiles(out.string(), source), "");
  EXPECT_EQ(text(out / "game.s"), source.source);
  EXPECT_EQ(text(out / "notes.txt"), "keep");
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 4);
  EXPECT_EQ(testing::ReadFile(rom), RomImage());
}

// Dump > Source... as the frame runs it: the folder dialog, the question before a folder that
// is not empty, the refusals and the figures.
class SourceCommand : public SourceFolder {
 protected:
  void SetUp() override {
    SourceFolder::SetUp();
    testing::ResetEngineState(0x20);
    image = MakeRom(RomImage(), 0);
    paths.RomPath = rom;
    paths.ProjectPath = project;
    paths.RomFileName = "game.smc";
  }

  Rom image;
  ProjectPaths paths;
  testing::FakeHost host;
};

TEST_F(SourceCommand, IntoANewFolderWithoutQuestionThenTheFigures) {
  const fs::path out = dir / "src";
  host.folderNames = {out.string()};
  std::vector<bool> busy;
  EXPECT_TRUE(ExportSourceCommand(image, paths, host, [&busy](bool on) { busy.push_back(on); }));
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  ASSERT_EQ(host.messages.size(), 1u);
  const std::vector<uint8_t> written = testing::ReadFile(out / "game.s");
  const size_t lines = static_cast<size_t>(std::count(written.begin(), written.end(), '\n'));
  EXPECT_EQ(host.messages[0], (testing::ShownMessage{Owner::Frame,
                                                     "Source written to " + out.string() + ":\ngame.s (" +
                                                         std::to_string(lines) +
                                                         " lines), game.cfg (1 area), Makefile (builds game.sfc)\n"
                                                         "Instructions: 6\nBytes as data: 32758 of 32768",
                                                     "Export Source", Buttons::Ok}));
  EXPECT_TRUE(fs::exists(out / "game.cfg") && fs::exists(out / "Makefile"));
  // The folder dialog is of its own kind, and the next one starts where the source went.
  ASSERT_EQ(host.folderDialogs.size(), 1u);
  EXPECT_EQ(host.folderDialogs[0].kind, FileKind::Source);
  EXPECT_EQ(host.usedFiles, (std::vector<testing::UsedFile>{{FileKind::Source, (out / "game.s").string()}}));
  EXPECT_EQ(host.unexpected, 0);
}

TEST_F(SourceCommand, AsksBeforeAFolderThatIsNotEmpty) {
  const fs::path out = dir / "busy";
  fs::create_directories(out);
  testing::WriteFile(out / "game.s", {'m', 'i', 'n', 'e'});
  const std::string question = "The folder " + out.string() +
                               " is not empty. game.s, game.cfg and Makefile in it will be replaced.\n"
                               "Write the source there?";
  host.folderNames = {out.string(), out.string()};
  host.answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(ExportSourceCommand(image, paths, host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], (testing::ShownMessage{Owner::Frame, question, "Export Source", Buttons::YesNo,
                                                     Icon::Exclamation}));
  EXPECT_EQ(testing::ReadFile(out / "game.s"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
  EXPECT_FALSE(fs::exists(out / "Makefile"));

  EXPECT_TRUE(ExportSourceCommand(image, paths, host));
  ASSERT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(host.messages[1].text, question);
  EXPECT_EQ(host.messages[2].caption, "Export Source");
  EXPECT_TRUE(fs::exists(out / "Makefile"));
  EXPECT_EQ(host.unexpected, 0);
}

TEST_F(SourceCommand, RefusesTheRomsFolderAnEmptyImageAndACancelledDialog) {
  host.folderNames = {std::nullopt, (dir / "roms").string(), (dir / "empty").string()};
  EXPECT_FALSE(ExportSourceCommand(image, paths, host));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(ExportSourceCommand(image, paths, host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], (testing::ShownMessage{Owner::Frame,
                                                     "Can't export the source to " + (dir / "roms").string() +
                                                         ": it holds the ROM or the project file.",
                                                     "Error", Buttons::Ok}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "roms"), fs::directory_iterator()), 2);
  const Rom empty;
  EXPECT_FALSE(ExportSourceCommand(empty, paths, host));
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1].text,
            "Can't export the source to " + (dir / "empty").string() + ": the ROM image is empty.");
  EXPECT_FALSE(fs::exists(dir / "empty"));
  EXPECT_TRUE(host.usedFiles.empty()) << "a refused folder is not where the next dialog starts";
  EXPECT_EQ(testing::ReadFile(rom), RomImage());
}

}  // namespace
}  // namespace corvedit
