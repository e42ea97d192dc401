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
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  rep #$30
  jsr sub16
  sep #$30
  jsr sub8
  sep #$20
  rep #$10
  jsr sub_a8x16
forever:
  bra forever
sub16:
  .a16
  .i16
  lda #$1234
  ldx #$5678
  rts
sub8:
  .a8
  .i8
  lda #$12
  ldy #$34
  rts
sub_a8x16:
  .a8
  .i16
  lda #$12
  ldx #$1234
  rts
)"));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(11) + " a16 x16", At(14) + " a8 x8", At(18) + " a8 x16"}));
  CheckNotes();
}

// PHP saves the widths and PLP restores them within a routine, also nested; the caller goes
// on with the widths the routine returns with.
TEST_F(WidthAnalysisTest, PhpAndPlpRestoreTheWidthsWithinARoutine) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  sep #$30
  jsr keep8
  lda #$12
  rep #$30
  jsr nested
  lda #$1234
  ldx #$5678
  stp
keep8:
  .a8
  .i8
  php
  rep #$30
  lda #$1234
  ldx #$5678
  plp
  .a8
  .i8
  lda #$12
  rts
nested:
  .a16
  .i16
  php
  sep #$20
  php
  sep #$10
  ldx #$12
  plp
  .i16
  ldx #$1234
  plp
  .a16
  lda #$1234
  rts
)"));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  // After each PLP the listing still has the widths of the REP or SEP above it.
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(16) + " a8 x8", At(24) + " a8 x16", At(26) + " a16 x16"}));
  CheckNotes();
}

// JSR (abs,X) calls and JMP (abs,X) jumps through every entry of their tables; the tables
// end where the code they point to begins.
TEST_F(WidthAnalysisTest, JumpTablesThroughJsrAndJmpIndexedIndirect) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  rep #$30
  ldx #$0002
  jsr (calls,x)
  sep #$20
  .a8
  ldx #$0000
  jmp (jumps,x)
calls:
  .word call_a, call_b, call_c
call_a:
  .a16
  .i16
  lda #$1111
  rts
call_b:
  ldx #$2222
  rts
call_c:
  ldy #$3333
  brl done
  .byte $A9, $12, $00
done:
  rts
jumps:
  .word jump_a, jump_b
jump_a:
  .a8
  .i16
  lda #$11
  stp
jump_b:
  ldy #$2222
  stp
)"));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(9) + " a16 x16", At(16) + " a8 x16"}));
  CheckNotes();
}

// A routine called with A at 16 and at 8 bits is walked both ways: its immediate decodes to
// three and to two bytes, a conflict left without a note; both decodings go on.
TEST_F(WidthAnalysisTest, ARoutineReachedWithTwoWidthsIsAConflict) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  rep #$20
  jsr both
  sep #$20
  jsr both
  stp
both:
  .a8
  lda #$EA ;! conflict
  nop
  rts ;! several
)"));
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
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  sep #$30
  jsr sub
  lda #$00
  beq skip + 1
skip:
  .byte $2C ;! decoded
  lda #$01
  sta $10
  stp
sub:
  lda #$01
  rts
data:
  .byte $A9, $12, $C2, $30, $A9, $34, $12, $4C, $00, $80, $20, $00, $80
)"));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  // The hidden LDA starts a stretch of its own, where the listing may bring any widths.
  EXPECT_EQ(Notes(), (std::vector<std::string>{At(8) + " a8 x8"}));
  CheckNotes();
}

// Vectors, calls, jumps, tables and pointers that lead outside the ROM image are not
// followed; a call into work RAM returns with the widths it was called with.
TEST_F(WidthAnalysisTest, PointersOutsideTheImage) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(R"(
nmi_n = $2000
irq_n = $FFFF
reset:
  sei
  clc
  xce
  rep #$30
  jsr $1234
  lda #$1234
  jsl $7E8000
  ldx #$5678
  ldx #$0002
  jmp (table,x)
table:
  .word good, $1000, never
good:
  .a16
  .i16
  lda #$0001
  jmp ($0010)
after_jump:
  lda #$1234 ;! not reached
  jml $C00000 ;! not reached
never:
  lda #$12 ;! not reached
  stp ;! not reached
)"));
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
  ASSERT_TRUE(Run(R"(
reset:
  sei
  rep #$30
  .a8
  .i8
  lda #$12
  clc
  xce
  lda #$34
  rep #$10
  ldx #$1234
  jmp ($0000)
;! label handler
handler:
  rep #$30 ;! unknown
  .a16
  .i16
  lda #$1234
  sep #$20
  lda #$12
  stp
nmi_n:
  pha ;! unknown
  rep #$20 ;! unknown
  .a16
  lda #$1234 ;! unknown
  pla ;! unknown
  rti ;! unknown
)"));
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
  const std::string body = R"(
reset:
  sei
  clc
  xce
  rep #$30
  jsr sub
  .a8
  stp
sub:
  .a8
  .i16
  lda #$12
  ldx #$1234
  rts
)";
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
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  rep #$30
  jsl run_in_ram
  .a16
  .i16
  lda #$1234
  ldx #$0010
  jsr game
forever:
  bra forever
run_in_ram:
  ldx #ram_end - ram_code - 1
  sep #$20
  .a8
copy:
  lda f:ram_code,x
  sta f:$7E0100,x
  dex
  bpl copy
  rep #$20
  .a16
  jml $7E0100
ram_code:
  .byte $A9, $34, $12, $6B
ram_end:
game:
  sep #$30
  .a8
  .i8
  lda #$12
  ldx #$34
  rep #$30
  .a16
  .i16
  lda #$5678
  rts
)"));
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
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  rep #$30
  jsr via_pointer
  lda #$1111
  jsr via_long_pointer
  lda #$2222
  lda #$0001
  jsr dispatch
  lda #$3333
  cop $05
  ldx #$4444
  sep #$30
  .a8
  .i8
  lda #$55
  stp
via_pointer:
  .a16
  .i16
  lda #target
  sta $00
  jmp ($0000)
via_long_pointer:
  lda #.loword(target)
  sta $10
  sep #$20
  .a8
  lda #^target
  sta $12
  rep #$20
  .a16
  jml [$10]
dispatch:
  asl a
  tax
  lda handlers,x
  pha
  rts
handlers:
  .word handler0 - 1, handler1 - 1
;! label handler0
handler0:
  rep #$30 ;! unknown
  lda #$0AAA
  rts
;! label handler1
handler1:
  rep #$30 ;! unknown
  ldx #$0BBB
  rts
;! label target
target:
  rep #$30 ;! unknown
  lda #$7777
  rts
cop_n:
  rep #$30 ;! unknown
  inc $20
  rti
)"));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_EQ(analysis.callsAssumed, 3u);
  EXPECT_TRUE(analysis.conflicts.empty());
  CheckNotes();
}

// A routine whose every path ends in a loop or at STP is not returned from: what follows its
// call is data. One that may return is.
TEST_F(WidthAnalysisTest, OnlyARoutineThatCannotReturnKeepsItsCallerWaiting) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  sep #$30
  jsr maybe_ram
  lda #$12
  jsr forever
  lda #$34 ;! not reached
  stp ;! not reached
maybe_ram:
  lda $10
  beq to_ram
  rts
to_ram:
  jml $7F0000
forever:
  lda $4212
  bpl forever
  bra forever
)"));
  EXPECT_EQ(analysis.callsAssumed, 0u);
  CheckNotes();
}

// Labels name data as well as code. One whose first instructions hold a BRK is no entry point;
// one that reads as code is walked, but where it meets code the vectors' walk found it ends,
// and a label's walk never walks that code again with other widths.
TEST_F(WidthAnalysisTest, ALabelNeverChangesWhatTheVectorsWalkFound) {
  CORVO_SKIP_WITHOUT_CA65();
  ASSERT_TRUE(Run(R"(
reset:
  sei
  clc
  xce
  sep #$30
  jsr sub8
  stp
sub8:
  lda #$12
  rts
;! label zeros
zeros:
  .byte $10, $00, $00, $00
;! label looks_like_code
looks_like_code:
  .byte $EA ;! decoded
  .byte $EA ;! decoded
  .byte $8D, $00, $21 ;! decoded
nmi_e:
  lda #$12
  rti
;! label wide
wide:
  rep #$30 ;! unknown
  .a16
  .i16
  lda #$1234
  jsr sub8
  lda #$5678
  stp
)"));
  EXPECT_EQ(analysis.reached.size(), program.instructions.size());
  EXPECT_TRUE(analysis.conflicts.empty());
  EXPECT_EQ(analysis.entries, 5u);  // reset, sub8, nmi_e, looks_like_code, wide: not zeros
  CheckNotes();
}

// A program made by chance: routines with their own entry and exit widths, called directly
// and through tables, with REP and SEP, PHP and PLP blocks, branches over code and loops.
// ca65 is told each routine's widths at its entry and after each call.
// With `ramJumps` (a percentage), routines called directly end, by that chance, in a jump into
// work RAM instead of RTS, as routines that run code copied there do; the RAM code returns with
// the widths the routine was called with.
class GeneratedProgram {
 public:
  explicit GeneratedProgram(unsigned seed, int ramJumps = 0) : m_random(seed), m_ramJumps(ramJumps) {}

  std::string Source(int routines) {
    struct Routine {
      int entryA, entryX, exitA, exitX;
      std::vector<std::string> calls;  // call sequences placed in its body
      bool grouped = false;            // called through a table
      bool ramJump = false;
    };
    std::vector<Routine> all(routines);
    for (Routine& r : all) {
      r.entryA = Bits();
      r.entryX = Bits();
      r.exitA = Bits();
      r.exitX = Bits();
    }
    std::string tables;
    for (int j = 1; j < routines;) {
      const int caller = Pick(j);
      if (Chance(15) && j + 1 < routines) {
        // A group of routines with the same widths, called through a table.
        const int count = std::min(2 + Pick(3), routines - j);
        const std::string table = "table" + std::to_string(j);
        tables += table + ":\n  .word ";
        for (int k = 0; k < count; ++k) {
          all[j + k].entryA = all[j].entryA;
          all[j + k].entryX = all[j].entryX;
          all[j + k].exitA = all[j].exitA;
          all[j + k].exitX = all[j].exitX;
          all[j + k].grouped = true;
          tables += (k ? ", r" : "r") + std::to_string(j + k);
        }
        tables += "\n";
        all[caller].calls.push_back("T" + std::to_string(j) + " " + table);
        j += count;
      } else {
        all[caller].calls.push_back("C" + std::to_string(j));
        if (Chance(30) && j + 1 < routines) all[Pick(j)].calls.push_back("C" + std::to_string(j));
        ++j;
      }
    }
    if (m_ramJumps) {
      for (Routine& r : all) {
        if (r.grouped || !Chance(m_ramJumps)) continue;
        r.ramJump = true;
        r.exitA = r.entryA;
        r.exitX = r.entryX;
      }
    }

    m_out = "reset:\n  sei\n  clc\n  xce\n";
    m_a = m_x = 8;
    SetWidths(all[0].entryA, all[0].entryX);
    m_out += "  jsr r0\n";
    m_a = all[0].exitA;
    m_x = all[0].exitX;
    Directives();
    m_out += "forever:\n  bra forever\n";
    for (int i = 0; i < routines; ++i) {
      const Routine& r = all[i];
      m_out += "r" + std::to_string(i) + ":\n";
      m_a = r.entryA;
      m_x = r.entryX;
      Directives();
      std::vector<std::string> calls = r.calls;
      const int segments = 3 + Pick(6);
      for (int s = 0; s < segments || !calls.empty(); ++s) {
        if (!calls.empty() && (s >= segments || Chance(40))) {
          Call(calls.back(), all);
          calls.pop_back();
          continue;
        }
        Segment();
      }
      SetWidths(r.exitA, r.exitX);
      m_out += r.ramJump ? "  jml $7E8000\n" : "  rts\n";
    }
    return m_out + tables;
  }

 private:
  int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }
  int Bits() { return Chance(50) ? 8 : 16; }
  std::string Byte() {
    char text[8];
    std::snprintf(text, sizeof text, "$%02X", Pick(256));
    return text;
  }
  void Line(const std::string& text) { m_out += "  " + text + m_marker + "\n"; }
  void Directives() {
    Line(m_a == 8 ? ".a8" : ".a16");
    Line(m_x == 8 ? ".i8" : ".i16");
  }
  void SetWidths(int a, int x) {
    int rep = 0;
    int sep = 0;
    (a == 16 ? rep : sep) |= a != m_a ? 0x20 : 0;
    (x == 16 ? rep : sep) |= x != m_x ? 0x10 : 0;
    char text[16];
    if (rep) std::snprintf(text, sizeof text, "rep #$%02X", rep), Line(text);
    if (sep) std::snprintf(text, sizeof text, "sep #$%02X", sep), Line(text);
    m_a = a;
    m_x = x;
  }
  void Immediate() {
    static const char* const kOps[] = {"lda", "ldx", "ldy", "cmp", "cpx", "cpy", "and", "ora", "eor", "adc", "sbc", "bit"};
    Line(std::string(kOps[Pick(12)]) + " #" + Byte());
  }
  void Plain() {
    static const char* const kOps[] = {"sta $10",   "stx $12",     "inx",         "iny",       "tax",     "tay",
                                       "txa",       "nop",         "asl a",       "lsr a",     "sta $1234", "lda $10,x",
                                       "sta ($20),y", "xba",       "pha",         "pla",       "inc a",   "dec $10",
                                       "tsb $10",   "sta f:$7E2000", "lda [$10],y", "clc",       "sec",     "adc $10",
                                       "mvn #$7E,#$7F", "pea $1234", "per forever", "wdm $00", "lda $03,s", "cop $00"};
    const std::string op = kOps[Pick(30)];
    // COP's handler is not part of the program.
    if (op == "cop $00") {
      Line("nop");
      return;
    }
    Line(op);
    // What a push puts on the stack is pulled again before the routine returns, as in any real
    // program: a return with bytes of the routine's own on the stack is a computed jump.
    if (op == "pha") Line("pla");
    if (op == "pla") Line("pha");
    if (op == "pea $1234" || op == "per forever") Line("pld");
  }
  void Segment() {
    const int kind = Pick(100);
    if (kind < 30) {
      Immediate();
    } else if (kind < 55) {
      Plain();
    } else if (kind < 70) {
      SetWidths(Bits(), Bits());
    } else if (kind < 80) {
      // PHP, other widths, PLP: the widths come back.
      const int a = m_a;
      const int x = m_x;
      Line("php");
      SetWidths(Bits(), Bits());
      Immediate();
      Plain();
      Line("plp");
      m_a = a;
      m_x = x;
      Directives();
    } else if (kind < 92) {
      static const char* const kBranches[] = {"bne", "beq", "bcc", "bcs", "bpl", "bmi", "bvc", "bvs", "bra", "brl"};
      const std::string label = "skip" + std::to_string(m_labels++);
      const int branch = Pick(10);
      Line(std::string(kBranches[branch]) + " " + label);
      // BRA and BRL always branch: what they skip is never run.
      if (branch >= 8) m_marker = " ;! not reached";
      for (int n = 1 + Pick(4); n > 0; --n) Chance(50) ? Immediate() : Plain();
      m_marker.clear();
      m_out += label + ":\n";
    } else {
      const std::string label = "loop" + std::to_string(m_labels++);
      m_out += label + ":\n";
      Immediate();
      Line("dex");
      Line("bne " + label);
    }
  }
  template <typename Routines>
  void Call(const std::string& call, const Routines& all) {
    if (call[0] == 'C') {
      const auto& callee = all[std::stoi(call.substr(1))];
      SetWidths(callee.entryA, callee.entryX);
      Line("jsr r" + call.substr(1));
      m_a = callee.exitA;
      m_x = callee.exitX;
    } else {
      const size_t blank = call.find(' ');
      const auto& callee = all[std::stoi(call.substr(1, blank - 1))];
      SetWidths(callee.entryA, callee.entryX);
      Line("ldx #$00");
      Line("jsr (" + call.substr(blank + 1) + ",x)");
      m_a = callee.exitA;
      m_x = callee.exitX;
    }
    Directives();
  }

  std::mt19937 m_random;
  int m_ramJumps;
  std::string m_out;
  std::string m_marker;  // the marker comment of the lines being written
  int m_a = 8;
  int m_x = 8;
  int m_labels = 0;
};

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
  const std::string source = GeneratedProgram(param.seed, param.ramJumps).Source(260);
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
