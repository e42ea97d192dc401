// The width analysis against ca65: programs assembled with .smart, so that ca65 states the
// widths and length of every instruction, are analysed; every reached instruction must have
// ca65's widths and length, and the listing with the added notes must decode every reached
// instruction as ca65 assembled it, whatever widths it brings to the start of a stretch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analyze_widths.h"
#include "analysis/width_analysis.h"
#include "corvo.h"
#include "engine_state.h"
#include "width_analysis_checks.h"
#include "game_program.h"
#include "width_program.h"
#include "width_test_programs.h"

namespace corvedit {
namespace {

using testing::AssembleWidthProgram;
using testing::Ca65Instruction;
using testing::Expect;
using testing::WidthProgram;

uint8_t WidthSet(int bits) { return bits == 8 ? kWidth8 : kWidth16; }

class WidthAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override { corvedit::testing::ResetEngineState(0x20); }
  void TearDown() override { corvedit::testing::ResetEngineState(); }

  // Assembles, adds the program's labels, analyses and checks the analysis against ca65.
  bool Run(const std::string& body, testing::WidthLayout layout = testing::WidthLayout::LoRom32K) {
    if (layout == testing::WidthLayout::HiRom256K) corvedit::testing::ResetEngineState(0x21);
    program = AssembleWidthProgram(body, layout);
    if (!program.ok) {
      ADD_FAILURE() << program.error;
      return false;
    }
    for (size_t i = 0; i < program.labels.size(); ++i)
      AddLGLabel(("L" + std::to_string(i)).c_str(), program.labels[i]);
    analysis = AnalyzeWidths(program.rom);
    CheckWidths();
    return true;
  }

  const ReachedInstruction* Reached(uint32_t offset) const {
    for (const ReachedInstruction& r : analysis.reached)
      if (r.offset == offset) return &r;
    return nullptr;
  }

  // Every instruction ca65 assembled has the widths and length the analysis found, and the
  // analysis reached nothing else.
  void CheckWidths() {
    for (const auto& [offset, ins] : program.instructions) {
      const ReachedInstruction* r = Reached(offset);
      const std::string where = "at " + AnalysisAddress(offset);
      if (ins.expect == Expect::NotReached) {
        EXPECT_EQ(r, nullptr) << where;
        continue;
      }
      if (!r) {
        ADD_FAILURE() << "not reached " << where;
        continue;
      }
      EXPECT_EQ(r->conflict, ins.expect == Expect::Conflict) << where;
      if (ins.expect == Expect::Conflict) {
        EXPECT_EQ(std::popcount(r->lengths), 2) << where;
        continue;
      }
      if (ins.expect == Expect::Decoded) continue;
      EXPECT_EQ(r->lengths, 1 << (ins.length - 1)) << where;
      const uint8_t a = WidthSet(ins.a);
      const uint8_t x = WidthSet(ins.x);
      switch (ins.expect) {
        case Expect::Exact:
          EXPECT_EQ(r->a, a) << where;
          EXPECT_EQ(r->x, x) << where;
          break;
        case Expect::Several:
          EXPECT_TRUE((r->a & a) && (r->x & x) && (r->a != a || r->x != x)) << where;
          break;
        case Expect::Unknown:
          EXPECT_TRUE((r->a == 0 || r->a == a) && (r->x == 0 || r->x == x) && (r->a == 0 || r->x == 0)) << where;
          break;
        default:
          break;
      }
    }
    // Bytes of the instructions ca65 assembled, for a walk that decodes data.
    std::set<uint32_t> code;
    for (const auto& [offset, ins] : program.instructions)
      for (int i = 0; i < ins.length; ++i) code.insert(offset + static_cast<uint32_t>(i));
    dataReached = 0;
    for (const ReachedInstruction& r : analysis.reached) {
      const auto found = program.instructions.find(r.offset);
      if (found != program.instructions.end() && found->second.expect != Expect::NotReached) continue;
      if (!dataDecoded) {
        ADD_FAILURE() << "reached " << AnalysisAddress(r.offset) << ", which ca65 did not assemble as an instruction";
        continue;
      }
      // Where labels name data, the walks from them may decode it, but never across the code.
      ++dataReached;
      for (int i = 0; i < std::bit_width(r.lengths); ++i)
        EXPECT_FALSE(code.count(r.offset + static_cast<uint32_t>(i)))
            << "data decoded at " << AnalysisAddress(r.offset) << " runs into the code";
    }
    std::vector<uint32_t> conflicts;
    for (const auto& [offset, ins] : program.instructions)
      if (ins.expect == Expect::Conflict) conflicts.push_back(offset);
    std::vector<uint32_t> codeConflicts;
    for (uint32_t offset : analysis.conflicts)
      if (!dataDecoded || program.instructions.count(offset)) codeConflicts.push_back(offset);
    EXPECT_EQ(codeConflicts, conflicts);
  }

  // The length an instruction of the program has: ca65's, or the analysis's for the bytes the
  // walk decodes as an instruction ca65 does not know.
  int Length(const ReachedInstruction& r) const {
    const auto found = program.instructions.find(r.offset);
    if (found != program.instructions.end() && found->second.expect != Expect::Decoded) return found->second.length;
    return std::countr_zero(r.lengths) + 1;
  }

  // Runs the listing (Disassemble with tracking, as the Code view and the dump do) from the
  // start of every stretch of reached instructions with each pair of widths, and returns the
  // first place where it decodes a reached instruction with another length; "" for none.
  std::string ListingMismatch() const {
    std::map<uint32_t, const ReachedInstruction*> reached;
    std::set<uint32_t> continued;  // where a reached instruction that is no conflict ends
    for (const ReachedInstruction& r : analysis.reached) {
      reached[r.offset] = &r;
      if (!r.conflict) continued.insert(r.offset + static_cast<uint32_t>(Length(r)));
    }
    const uint8_t* image = program.rom.RomImage.data();
    for (const ReachedInstruction& start : analysis.reached) {
      if (continued.count(start.offset)) continue;
      for (int widths = 0; widths < 4; ++widths) {
        set_aflag(widths & 1);
        set_xflag(widths >> 1);
        uint32_t p = start.offset;
        for (auto it = reached.find(p); it != reached.end() && !it->second->conflict; it = reached.find(p)) {
          char line[CORVO_MAX_LINE];
          uint32_t q = p;
          Disassemble(image, program.rom.RomSize, &q, 1, line);
          if (static_cast<int>(q - p) != Length(*it->second))
            return "from " + AnalysisAddress(start.offset) + " with widths " + std::to_string(widths) + ": " + line;
          p = q;
        }
      }
    }
    return "";
  }

  // Adds the notes; the listing then decodes every reached instruction right, and without any
  // one of the added notes it would not (checked for `sampled` notes spread over all of them).
  void CheckNotes(size_t sampled = SIZE_MAX) {
    const int before = get_FlagCount();
    EXPECT_EQ(AddWidthNotes(analysis), static_cast<int>(analysis.notes.size()));
    EXPECT_EQ(get_FlagCount(), before + static_cast<int>(analysis.notes.size()));
    EXPECT_EQ(ListingMismatch(), "");
    const size_t step = std::max<size_t>(1, analysis.notes.size() / std::max<size_t>(sampled, 1));
    for (size_t i = 0; i < analysis.notes.size(); i += step) {
      const WidthNote& note = analysis.notes[i];
      KillFlag(note.offset);
      EXPECT_NE(ListingMismatch(), "") << "the note at " << AnalysisAddress(note.offset) << " is not needed";
      AddFlagChange(note.offset, note.a, note.x);
    }
  }

  // The notes the analysis places, as (SNES address, A, X) with widths in bits.
  std::vector<std::string> Notes() const {
    std::vector<std::string> notes;
    for (const WidthNote& note : analysis.notes)
      notes.push_back(AnalysisAddress(note.offset) + " a" + (note.a ? "8" : "16") + " x" + (note.x ? "8" : "16"));
    return notes;
  }

  // The SNES address of the n-th instruction (0-based) of the program.
  std::string At(size_t n) const {
    auto it = program.instructions.begin();
    std::advance(it, n);
    return AnalysisAddress(it->first);
  }

  WidthProgram program;
  WidthAnalysis analysis;
  bool dataDecoded = false;  // labels name data, which their walks may decode
  size_t dataReached = 0;    // data decoded so
};

// The caller's widths go into the routine it calls: the listing, which runs on from whatever
// was above a routine, needs a note at each routine whose widths differ from those.
TEST_F(WidthAnalysisTest, RoutinesTakeTheWidthsOfTheirCaller) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kRoutinesTakeTheWidthsOfTheirCaller));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(11) + " a16 x16", At(14) + " a8 x8", At(18) + " a8 x16"}));
  CheckNotes();
}

// PHP saves the widths and PLP restores them within a routine, also nested; the caller goes
// on with the widths the routine returns with.
TEST_F(WidthAnalysisTest, PhpAndPlpRestoreTheWidthsWithinARoutine) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kPhpAndPlpRestoreTheWidthsWithinARoutine));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  // After each PLP the listing still has the widths of the REP or SEP above it.
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(16) + " a8 x8", At(24) + " a8 x16", At(26) + " a16 x16"}));
  CheckNotes();
}

// JSR (abs,X) calls and JMP (abs,X) jumps through every entry of their tables; the tables
// end where the code they point to begins.
TEST_F(WidthAnalysisTest, JumpTablesThroughJsrAndJmpIndexedIndirect) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kJumpTablesThroughJsrAndJmpIndexedIndirect));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(9) + " a16 x16", At(16) + " a8 x16"}));
  CheckNotes();
}

// A routine called with A at 16 and at 8 bits is walked both ways: its immediate decodes to
// three and to two bytes, a conflict left without a note; both decodings go on.
TEST_F(WidthAnalysisTest, ARoutineReachedWithTwoWidthsIsAConflict) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kARoutineReachedWithTwoWidthsIsAConflict));
  ASSERT_EQ(analysis.conflicts.size(), 1u);
  EXPECT_EQ(Reached(analysis.conflicts[0])->lengths, 0b110);  // 2 and 3 bytes
  EXPECT_EQ(Reached(analysis.conflicts[0])->a, kWidth8 | kWidth16);
  EXPECT_TRUE(analysis.notes.empty());
  EXPECT_EQ(FirstConflicts(analysis, 3), At(8));
  EXPECT_EQ(WidthAnalysisMessage(analysis, 0),
            "Instructions reached: 11\nWidth notes added: 0\nConflicts left alone: 1\nFirst conflicts at: " + At(8));
  CheckNotes();
}

// The message names at most five conflicts, and says so when the note list took fewer notes
// than the analysis placed.
TEST(WidthAnalysisMessage, FiguresConflictsAndAFullNoteList) {
  corvedit::testing::ResetEngineState(0x20);
  WidthAnalysis analysis;
  analysis.reached.resize(1234);
  analysis.notes.resize(3);
  analysis.conflicts = {0x10, 0x20, 0x30, 0x40, 0x50, 0x8000};
  EXPECT_EQ(WidthAnalysisMessage(analysis, 3),
            "Instructions reached: 1234\nWidth notes added: 3\nConflicts left alone: 6\n"
            "First conflicts at: 008010 008020 008030 008040 008050");
  analysis.conflicts.clear();
  EXPECT_EQ(WidthAnalysisMessage(analysis, 1),
            "Instructions reached: 1234\nWidth notes added: 1 of 3 (2 notes did not fit: the note list is full)\nConflicts left alone: 0");
  analysis.tablesCut = true;
  EXPECT_EQ(WidthAnalysisMessage(analysis, 3),
            "Instructions reached: 1234\nWidth notes added: 3\nConflicts left alone: 0\n"
            "Jump tables not followed: the walk reached its limit");
  corvedit::testing::ResetEngineState();
}

// Data after a return is not walked; a branch into the middle of an instruction decodes the
// instruction hidden there as well as the one around it.
TEST_F(WidthAnalysisTest, DataAfterAReturnAndABranchIntoAnInstruction) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kDataAfterAReturnAndABranchIntoAnInstruction));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  // The hidden LDA starts a stretch of its own, where the listing may bring any widths.
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(8) + " a8 x8"}));
  CheckNotes();
}

// Vectors, calls, jumps, tables and pointers that lead outside the ROM image are not
// followed; a call into work RAM returns with the widths it was called with.
TEST_F(WidthAnalysisTest, PointersOutsideTheImage) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kPointersOutsideTheImage));
  // The IRQ vector points at the image's last byte, where a BRK would run past the end.
  EXPECT_EQ(analysis.entries, 2u);
  EXPECT_EQ(analysis.reached.size(), 12u);
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(10) + " a16 x16"}));
  CheckNotes();
}

// After reset the processor is in emulation mode, where REP cannot widen the registers; XCE
// after CLC leaves it. A long label starts a walk where nothing else reaches, and a native
// interrupt handler starts with the widths unknown.
TEST_F(WidthAnalysisTest, EmulationModeLabelsAndNativeInterrupts) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kEmulationModeLabelsAndNativeInterrupts));
  EXPECT_EQ(analysis.entries, 3u);
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  // The listing follows the REP in emulation mode; after that the notes carry it.
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(2) + " a8 x8"}));
  CheckNotes();
}

// A user's width note wins over the analysis: the walk takes the widths it gives, and the
// analysis neither adds a note there nor needs one after it.
TEST_F(WidthAnalysisTest, AUsersNoteWinsOverTheAnalysis) {
  CORVO_SKIP_WITHOUT_CA65();
  // ca65 is told what the note says: the routine is called with A at 16 bits, but the user
  // states 8 bits at its first instruction.
  const std::string body = testing::kAUsersNoteWinsOverTheAnalysis;
  program = AssembleWidthProgram(body);
  ASSERT_TRUE(program.ok) << program.error;
  const uint32_t sub = std::next(program.instructions.begin(), 6)->first;
  AddFlagChange(sub, 1, 0);
  analysis = AnalyzeWidths(program.rom);
  CheckWidths();
  EXPECT_TRUE(analysis.notes.empty());
  CheckNotes();
  ASSERT_EQ(get_FlagCount(), 1);
  uint32_t key = 0;
  int a = 0;
  int x = 0;
  get_FlagChange(0, &key, &a, &x);
  EXPECT_EQ(key, sub);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(x, 0);
}

// The reset routine calls, early, a routine that copies code into work RAM and jumps there;
// the RAM code's RTL returns to the reset routine, which then runs the whole game. The walk
// cannot follow the jump into RAM, so the call is taken to come back with the widths it was
// made with, and everything after it is reached.
TEST_F(WidthAnalysisTest, CodeCopiedToRamReturnsToItsCaller) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kCodeCopiedToRamReturnsToItsCaller));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_EQ(analysis.callsAssumed, 1u);
  EXPECT_THAT(WidthAnalysisMessage(analysis, static_cast<int>(analysis.notes.size())),
              ::testing::HasSubstr("\nCalls assumed to return: 1 (where the callee goes is out of the walk's reach)"));
  CheckNotes();
}

// Jumps the walk cannot follow end a path without deciding anything about the callers: an
// indirect jump through a pointer in RAM, a long one through the direct page, a return into a
// table of handlers after the routine pushed the handler's address. COP comes back after its
// signature byte (the handler's RTI restores the flags). The handlers are reached through
// their labels.
TEST_F(WidthAnalysisTest, JumpsThroughRamPointersAndComputedReturnsComeBack) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kJumpsThroughRamPointersAndComputedReturnsComeBack));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_EQ(analysis.callsAssumed, 3u);
  EXPECT_TRUE(analysis.conflicts.empty());
  CheckNotes();
}

// A routine whose every path ends in a loop or at STP is not returned from: what follows its
// call is data. One that may return is.
TEST_F(WidthAnalysisTest, OnlyARoutineThatCannotReturnKeepsItsCallerWaiting) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kOnlyARoutineThatCannotReturnKeepsItsCallerWaiting));
  EXPECT_EQ(analysis.callsAssumed, 0u);
  CheckNotes();
}

// Labels name data as well as code. One whose first instructions hold a BRK is no entry point;
// one that reads as code is walked, but where it meets code the vectors' walk found it ends,
// and a label's walk never walks that code again with other widths.
TEST_F(WidthAnalysisTest, ALabelNeverChangesWhatTheVectorsWalkFound) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(testing::kALabelNeverChangesWhatTheVectorsWalkFound));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_TRUE(analysis.conflicts.empty());
  EXPECT_EQ(analysis.entries, 5u);  // reset, sub8, nmi_e, looks_like_code, wide: not zeros
  CheckNotes();
}

// Instructions a straight tracked listing from the image's first byte, starting with 8-bit
// widths, decodes where ca65 put them and with ca65's length.
int StraightRunHits(const WidthProgram& program) {
  set_aflag(1);
  set_xflag(1);
  int hits = 0;
  uint32_t p = 0;
  while (p < program.rom.RomSize) {
    uint32_t q = p;
    char line[CORVO_MAX_LINE];
    Disassemble(program.rom.RomImage.data(), program.rom.RomSize, &q, 1, line);
    const auto found = program.instructions.find(p);
    hits += found != program.instructions.end() && found->second.length == static_cast<int>(q - p);
    p = q;
  }
  return hits;
}

struct Generated {
  unsigned seed;
  int ramJumps;  // percentage of directly called routines that end in a jump into RAM
};

class GeneratedProgramTest : public WidthAnalysisTest, public ::testing::WithParamInterface<Generated> {};

// Every instruction is reached, also after calls to routines that end in a jump into RAM,
// with ca65's widths, and the listing decodes it.
TEST_P(GeneratedProgramTest, EveryInstructionHasTheAssemblersWidthsAndTheListingDecodesIt) {
  CORVO_SKIP_WITHOUT_CA65();
  const Generated param = GetParam();
  const std::string source = testing::GeneratedProgram(param.seed, param.ramJumps).Source(260);
  ASSERT_TRUE(Run(source));
  EXPECT_TRUE(analysis.conflicts.empty());
  EXPECT_FALSE(analysis.tablesCut);
  EXPECT_EQ(analysis.callsAssumed > 0, param.ramJumps > 0);
  const int before = StraightRunHits(program);
  CheckNotes(20);
  const int after = StraightRunHits(program);
  std::printf("generated program %u (%d%% jumps into RAM): %zu instructions, %zu reached, %zu notes, %zu conflicts, "
              "%u calls assumed to return; a straight run decodes %d right before the notes, %d after\n",
              param.seed, param.ramJumps, program.instructions.size(), analysis.reached.size(), analysis.notes.size(),
              analysis.conflicts.size(), analysis.callsAssumed, before, after);
  EXPECT_GT(after, before);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedProgramTest,
                         ::testing::Values(Generated{1, 0}, Generated{2, 0}, Generated{3, 0}, Generated{4, 0},
                                           Generated{5, 15}, Generated{6, 15}, Generated{7, 40}),
                         [](const ::testing::TestParamInfo<Generated>& info) {
                           return "Seed" + std::to_string(info.param.seed) + "RamJumps" +
                                  std::to_string(info.param.ramJumps);
                         });

// A program written as games are (see game_program.h), with every routine and table named by a
// long label as an assembler's symbols name them: every instruction is reached with ca65's
// widths, the walks from labels on data never run into the code, and the listing with the
// added notes decodes every instruction as ca65 assembled it.
TEST_F(WidthAnalysisTest, AProgramWrittenLikeAGame) {
  CORVO_SKIP_WITHOUT_CA65();
  dataDecoded = true;
  ASSERT_TRUE(Run(testing::kGameProgram, testing::WidthLayout::HiRom256K));
  size_t code = 0;
  for (const auto& [offset, ins] : program.instructions) code += ins.expect != Expect::NotReached;
  EXPECT_EQ(analysis.reached.size() - dataReached, code);
  EXPECT_TRUE(analysis.conflicts.empty());
  // Calls, counted once each: the sound upload's (a jump into RAM), the state table's (the pause
  // state's callback through RAM, the menu's return into its handlers) and the objects' (a long
  // pointer on the direct page).
  EXPECT_EQ(analysis.callsAssumed, 3u);
  const int before = StraightRunHits(program);
  CheckNotes();
  const int after = StraightRunHits(program);
  std::printf("game program: %zu instructions, %zu reached (%zu of them in data named by labels), %zu notes, %u calls "
              "assumed to return; a straight listing from the start decodes %d right without the notes, %d with "
              "them\n",
              code, analysis.reached.size(), dataReached, analysis.notes.size(), analysis.callsAssumed, before, after);
  EXPECT_GT(after, before);

  // From the vectors alone, without the labels, everything but what only a label reaches.
  ClearLabelsAndNotes();
  const WidthAnalysis vectorsOnly = AnalyzeWidths(program.rom);
  std::printf("game program without labels: %zu reached, %zu notes\n", vectorsOnly.reached.size(),
              vectorsOnly.notes.size());
  EXPECT_GE(vectorsOnly.reached.size(), code - 40);
}

// Random bytes, random vectors and long labels anywhere: the walk stays inside the image,
// ends, and returns a consistent analysis, the same each time.
struct RandomImage {
  const char* name;
  uint32_t size;
  bool hirom;
  unsigned seed;
  bool budgetReached;  // walks from the labels meet table after table in the random bytes
};

class RandomImageTest : public ::testing::TestWithParam<RandomImage> {
 protected:
  void TearDown() override { corvedit::testing::ResetEngineState(); }
};

TEST_P(RandomImageTest, AnalysesConsistentlyInsideTheImage) {
  const RandomImage& param = GetParam();
  corvedit::testing::ResetEngineState(param.hirom ? 0x21 : 0x20);
  std::mt19937 random(param.seed);
  Rom rom;
  rom.HiRomFlag = param.hirom ? 1 : 0;
  rom.RomImage.resize(param.size);
  for (uint8_t& byte : rom.RomImage) byte = static_cast<uint8_t>(random());
  rom.RomSize = param.size;
  for (int i = 0; i < 64; ++i) {
    const uint32_t address = random() & 0xFFFFFF;
    char name[16];
    std::snprintf(name, sizeof name, "R%d", i);
    AddLGLabel(name, param.hirom ? address | 0xC00000 : address | 0x8000);
  }
  for (int i = 0; i < 32; ++i) AddFlagChange(random() % (param.size + 1), random() & 1, random() & 1);

  const WidthAnalysis analysis = AnalyzeWidths(rom);
  EXPECT_EQ(corvedit::testing::CheckAnalysis(analysis, ImageSize(rom)), "");
  EXPECT_EQ(analysis.tablesCut, param.budgetReached);
  const WidthAnalysis again = AnalyzeWidths(rom);
  EXPECT_EQ(again.notes, analysis.notes);
  EXPECT_EQ(again.conflicts, analysis.conflicts);
  EXPECT_EQ(again.reached.size(), analysis.reached.size());
  const int before = get_FlagCount();
  EXPECT_EQ(AddWidthNotes(analysis), static_cast<int>(analysis.notes.size()));
  EXPECT_EQ(get_FlagCount(), before + static_cast<int>(analysis.notes.size()));
}

INSTANTIATE_TEST_SUITE_P(Images, RandomImageTest,
                         ::testing::Values(RandomImage{"LoRom1MiB", 1u << 20, false, 1, false},
                                           RandomImage{"HiRom1MiB", 1u << 20, true, 2, true},
                                           RandomImage{"LoRomOddSize", 0x18001, false, 3, false},
                                           RandomImage{"HiRomOneBankCut", 0xFFFF, true, 4, false},
                                           RandomImage{"OneByte", 1, false, 5, false},
                                           RandomImage{"Empty", 0, false, 6, false}),
                         [](const ::testing::TestParamInfo<RandomImage>& info) { return info.param.name; });

}  // namespace
}  // namespace corvedit
