// Disassemble, then assemble the instruction column at the line's address: every opcode and
// operand form gives back its bytes, on single instructions, on random images with labels and
// width notes, and on programs assembled by ca65.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ca65.h"
#include "engine_fixture.h"
#include "listing_readback.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The instruction column: the text after the last tab of a listing line.
std::string InstructionColumn(const char* line) {
  const char* tab = std::strrchr(line, '\t');
  return tab ? tab + 1 : line;
}

// Disassembles `bytes` (an image of exactly their size) and returns the instruction column.
std::string ListingText(const Bytes& bytes) {
  char line[CORVO_MAX_LINE] = {};
  uint32_t offset = 0;
  Disassemble(bytes.data(), static_cast<uint32_t>(bytes.size()), &offset, 0, line);
  EXPECT_EQ(offset, bytes.size());
  return InstructionColumn(line);
}

struct Result {
  int code;
  Bytes bytes;
};

Result AssembleText(const std::string& text) {
  unsigned char out[8] = {};
  const int code = ParseASM(text.c_str(), out);
  return {code, code == 0 ? Bytes(out + 1, out + 1 + out[0]) : Bytes{}};
}

// At the address of file offset 0, where ListingText disassembles.
Result AssembleTextAtZero(const std::string& text) {
  unsigned char out[8] = {};
  const int code = ParseASMAt(text.c_str(), addr2snes(0), out);
  return {code, code == 0 ? Bytes(out + 1, out + 1 + out[0]) : Bytes{}};
}

const uint8_t kOperands[][3] = {
    {0x00, 0x00, 0x00}, {0x12, 0x34, 0x56}, {0xAB, 0xCD, 0xEF},
    {0xFF, 0xFF, 0xFF}, {0x80, 0x0A, 0xF0}, {0x01, 0x9B, 0x7E},
};

// Every opcode with every operand, at both widths and in both mappings (the branches' targets
// differ): the instruction column reads back at its address. Without the address (Find) the
// branches alone do not, as their listing shows the target.
TEST_F(EngineTest, EveryOpcodeAssemblesBackFromItsListing) {
  std::set<int> needAddress;
  int checked = 0;
  for (int mapping : {0x20, 0x21}) {
    set_mapping(mapping);
    for (int width : {1, 0}) {
      for (int op = 0; op < 256; ++op) {
        for (const auto& operand : kOperands) {
          set_aflag(width);
          set_xflag(width);
          const unsigned char probe[4] = {static_cast<uint8_t>(op), operand[0], operand[1], operand[2]};
          const int length = next_bytes(probe, 4, 0);
          const Bytes bytes(probe, probe + length);
          const std::string text = ListingText(bytes);
          SCOPED_TRACE(text + (width ? " (8-bit widths)" : " (16-bit widths)"));

          const Result result = AssembleTextAtZero(text);
          ASSERT_EQ(result.code, 0);
          EXPECT_EQ(result.bytes, bytes);
          ++checked;
          const Result plain = AssembleText(text);
          if (plain.code != 0) needAddress.insert(op);
          else EXPECT_EQ(plain.bytes, bytes);
        }
      }
    }
  }
  EXPECT_EQ(needAddress, (std::set<int>{0x10, 0x30, 0x50, 0x62, 0x70, 0x80, 0x82, 0x90, 0xB0, 0xD0, 0xF0}));
  EXPECT_EQ(checked, 2 * 2 * 256 * static_cast<int>(std::size(kOperands)));
}

TEST_F(EngineTest, RelativeOperandsAssembleFromTheirDisplacement) {
  const CorvoOpcode* table = get_OpcodeTable();
  for (int op = 0; op < 256; ++op) {
    if (table[op].kind != CORVO_RELATIVE) continue;
    for (const auto& operand : kOperands) {
      char text[32];
      if (table[op].sizeClass == 1)
        std::snprintf(text, sizeof text, "%s $%.02X", table[op].mnemonic, operand[0]);
      else
        std::snprintf(text, sizeof text, "%s $%.02X%.02X", table[op].mnemonic, operand[1], operand[0]);
      SCOPED_TRACE(text);
      const Result result = AssembleText(text);
      ASSERT_EQ(result.code, 0);
      Bytes expected{static_cast<uint8_t>(op), operand[0]};
      if (table[op].sizeClass == 2) expected.push_back(operand[1]);
      EXPECT_EQ(result.bytes, expected);
    }
  }
}

TEST_F(EngineTest, WdmReadsBackItsBareByte) {
  EXPECT_EQ(ListingText({0x42, 0x12}), "WDM 12");
  EXPECT_EQ(AssembleText("WDM 12").bytes, (Bytes{0x42, 0x12}));
  EXPECT_EQ(AssembleText("WDM $12").bytes, (Bytes{0x42, 0x12}));
  ASSERT_EQ(AddDPLabel("ZP", 0x12), 0);
  EXPECT_EQ(ListingText({0x42, 0x12}), "WDM ZP");
  EXPECT_EQ(AssembleText("WDM ZP").bytes, (Bytes{0x42, 0x12}));
}

TEST_F(EngineTest, LongLabelsRoundTripWithTheirPadding) {
  ASSERT_EQ(AddLGLabel("INIT", 0x808000), 0);
  ASSERT_EQ(AddLGLabel("RESETS", 0x809000), 0);
  const Bytes padded = {0x22, 0x00, 0x80, 0x80};
  EXPECT_EQ(ListingText(padded), "JSR $INIT  ");
  EXPECT_EQ(AssembleText("JSR $INIT  ").bytes, padded);
  const Bytes paddedIndexed = {0xBF, 0x00, 0x80, 0x80};
  EXPECT_EQ(ListingText(paddedIndexed), "LDA $INIT  ,x");
  EXPECT_EQ(AssembleText("LDA $INIT  ,x").bytes, paddedIndexed);

  const Bytes sixLetters = {0x5C, 0x00, 0x90, 0x80};
  EXPECT_EQ(ListingText(sixLetters), "JMP $RESETS");
  EXPECT_EQ(AssembleText("JMP $RESETS").bytes, sixLetters);

  const Bytes indexed = {0xBF, 0x00, 0x90, 0x80};
  EXPECT_EQ(ListingText(indexed), "LDA $RESETS,x");
  EXPECT_EQ(AssembleText("LDA $RESETS,x").bytes, indexed);
}

TEST_F(EngineTest, NamedOperandsRoundTrip) {
  ASSERT_EQ(AddDPLabel("ZP", 0x10), 0);
  ASSERT_EQ(AddABLabel("LOOP", 0x8123), 0);
  const Bytes cases[] = {
      {0xA5, 0x10}, {0xB1, 0x10}, {0xA3, 0x10}, {0xAD, 0x23, 0x81},
      {0x7C, 0x23, 0x81}, {0x54, 0x23, 0x81}, {0xC2, 0x10},
  };
  for (const Bytes& bytes : cases) {
    const std::string text = ListingText(bytes);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find_first_of("ZL"), std::string::npos);
    EXPECT_EQ(AssembleText(text).bytes, bytes);
  }
}

// A branch shows its target's absolute label (an 8-bit one, by the target's low 16 bits) or
// long label (BRL, PER); the name reads back as the target.
TEST_F(EngineTest, NamedBranchTargetsRoundTrip) {
  set_mapping(0x20);  // file offset 0 is 008000
  ASSERT_EQ(AddABLabel("LOOP", 0x8010), 0);
  ASSERT_EQ(AddLGLabel("BACK", 0x007F00), 0);
  const struct {
    Bytes bytes;
    const char* text;
  } cases[] = {
      {{0xD0, 0x0E}, "BNE $LOOP"},
      {{0x82, 0xFD, 0xFE}, "BRL $BACK  "},
      {{0x62, 0x0D, 0x00}, "PER $008010"},  // LOOP is no long label: a 16-bit target is not named by it
  };
  for (const auto& c : cases) {
    const std::string text = ListingText(c.bytes);
    SCOPED_TRACE(text);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(AssembleTextAtZero(text).bytes, c.bytes);
  }
}

// Label names as the random tests make them: 1 to 12 characters, the first never a hex digit
// (a name written like a number of another width would read as that name), then letters,
// digits and characters the listing form does not cut names on. No blanks, commas or brackets,
// which the listing would not tell from its own notation.
std::string RandomName(std::mt19937& random) {
  static const char kFirst[] = "ghijklmnopqrstuvwxyzGHIJKLMNOPQRSTUVWXYZ_.@";
  static const char kRest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.:@";
  std::string name(1, kFirst[random() % (sizeof kFirst - 1)]);
  const int length = 1 + static_cast<int>(random() % 12);
  while (static_cast<int>(name.size()) < length) name += kRest[random() % (sizeof kRest - 1)];
  return name;
}

// Random images with random widths, width notes and labels, in both mappings: every listing
// line reads back at its address. The listing windows start at the image's beginning, across
// a LoROM bank's end (offset 8000) and a HiROM bank's end (offset 10000), and run to the end of
// the image, where the last instruction may be cut off (those lines are excluded: they show
// "MNE ?", which is not an instruction). Labels take values the listing meets: addresses of
// the windows (line addresses and branch targets) and operand bytes of the image.
TEST_F(EngineTest, RandomImagesReadBackAtTheirAddresses) {
  constexpr uint32_t kSeeds = 120;
  constexpr uint32_t kSize = 0x10400;
  constexpr uint32_t kWindow = 0x600;
  const uint32_t windows[] = {0, 0x8000 - kWindow / 2, kSize - kWindow};
  corvedit::testing::ReadBackCount total;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    corvedit::testing::ResetEngineState(seed % 2 ? 0x20 : 0x21);
    set_fastrom(static_cast<int>(seed / 2 % 2));
    std::vector<uint8_t> image(kSize);
    for (uint8_t& byte : image) byte = static_cast<uint8_t>(random());
    const auto anywhere = [&] {
      const uint32_t window = windows[random() % 3] + static_cast<uint32_t>(random() % kWindow);
      return window < kSize ? window : kSize - 1;
    };
    for (int i = 0; i < 60; ++i) {
      const uint32_t at = anywhere();
      const uint32_t address = addr2snes(at);
      const uint32_t operand = image[at] | image[(at + 1) % kSize] << 8 | image[(at + 2) % kSize] << 16;
      const uint32_t value = random() % 2 ? address : operand;
      switch (random() % 3) {
        case 0: AddDPLabel(RandomName(random).c_str(), static_cast<uint8_t>(value)); break;
        case 1: AddABLabel(RandomName(random).c_str(), static_cast<uint16_t>(value)); break;
        default: AddLGLabel(RandomName(random).c_str(), value & 0xFFFFFF); break;
      }
    }
    for (int i = 0; i < 8; ++i) AddFlagChange(anywhere(), static_cast<int>(random() % 2), static_cast<int>(random() % 2));
    for (const uint32_t begin : windows) {
      set_aflag(static_cast<int>(random() % 2));
      set_xflag(static_cast<int>(random() % 2));
      const corvedit::testing::ReadBackCount count =
          corvedit::testing::ExpectListingReadsBack(image.data(), kSize, begin, begin + kWindow);
      total.lines += count.lines;
      total.cutOff += count.cutOff;
    }
    if (HasFailure()) break;
  }
  RecordProperty("lines", total.lines);
  std::printf("random images: %d lines read back, %d cut-off lines excluded\n", total.lines, total.cutOff);
  EXPECT_GT(total.lines, 100000);
  EXPECT_GT(total.cutOff, 0);
}

}  // namespace

namespace {

// A program in ca65's syntax, two LoROM banks ($008000 and $018000, each filled to its end
// with zeros), written as a game is: start-up, a main loop over a jump table, subroutines in
// both banks, data tables, and every addressing mode with names and numbers. LBL defines a
// label and records it for the test (kind 0 direct page, 1 absolute, 2 long) in a separate
// output of the link: its value as three bytes, its kind, its name and a zero.
constexpr const char* kProgramConfig =
    "MEMORY {\n"
    "  B0: start = $8000, size = $8000, file = %O, fill = yes;\n"
    "  B1: start = $018000, size = $8000, file = %O, fill = yes;\n"
    "  L: start = 0, size = $10000, file = \"labels.bin\";\n"
    "}\n"
    "SEGMENTS {\n"
    "  CODE: load = B0, type = ro;\n"
    "  FAR: load = B1, type = ro;\n"
    "  LABELS: load = L, type = ro;\n"
    "}\n";

constexpr const char* kProgram = R"(.p816
.smart
.macro REC name, kind
  .pushseg
  .segment "LABELS"
  .faraddr name
  .byte kind
  .asciiz .string(name)
  .popseg
.endmacro
.macro LBL name, kind
name:
  REC name, kind
.endmacro
.macro DP name, value
  name = value
  REC name, 0
.endmacro

DP frame, $10
DP state, $12
DP ptr, $14
DP z, $20
DP _tmp, $22

.segment "CODE"
LBL Reset, 2
  sei
  clc
  xce
  rep #$38
  ldx #$1FFF
  txs
  lda #$0000
  tcd
  sep #$20
  lda #$80
  sta $2100
  jsr ClearRam
  jsl FarInit
  jsr _init
  lda #$81
  sta $4200
  cli
LBL MainLoop, 1
  jsr WaitVblank
  rep #$20
  lda state
  and #$0003
  asl a
  tax
  sep #$20
  jsr (StateTable,x)
  bra MainLoop

LBL WaitVblank, 1
  lda $4212
  bpl WaitVblank
LBL Settle, 1
  lda $4212
  bmi Settle
  rts

LBL ClearRam, 1
  rep #$20
  ldx #$0000
LBL ClearLoop, 1
  stz $0000,x
  inx
  inx
  cpx #$2000
  bne ClearLoop
  sep #$20
  rts

LBL _init, 1
  ldy #$00
LBL loop_, 1
  lda Table,y
  sta (ptr),y
  iny
  cpy #$10
  bne loop_
  rep #$10
  ldy #$1234
  ldx #$8000
  lda #$00
  mvn #$7E,#$00
  mvp #$00,#$7E
  sep #$10
  rts

LBL Modes, 2
  lda (ptr,x)
  lda ptr,x
  lda (ptr),y
  lda (ptr)
  lda [ptr]
  lda [ptr],y
  lda 3,s
  lda (3,s),y
  ldx z,y
  stx z
  sta a:Table,y
  sta a:Table,x
  lda f:FarData
  lda f:FarData,x
  lda a:z
  asl ptr
  asl Table
  asl a:Table,x
  rol a
  ror frame,x
  lsr
  inc
  dec a
  inc _tmp
  dec Table,x
  bit #$80
  bit ptr
  bit Table,x
  tsb ptr
  trb Table
  pea Table
  pea $1234
  pei (ptr)
  per Table
  jmp (Vector)
  jml [Vector]
  jmp (StateTable,x)
  jml Far
  jmp Modes
  brl Modes
  brl MainLoop
  cop $05
  brk $00
  wdm $12
  rep #$30
  ldy #$0000
  cpy #$1234
  cpx #$FFFF
  sep #$30
  cpx #$12
  xba
  wai
  phk
  plb
  phd
  pld
  phy
  ply
LBL Near, 1
  txy
  tyx
  bvc Near
  bvs Forward
  bcc Forward
  bcs Near
  beq Forward
  nop
LBL Forward, 1
  rtl

LBL StateIdle, 1
  inc state
  rts
LBL StateWalk, 1
  lda frame
  cmp #60
  bcc WalkDone
  stz frame
  inc state
LBL WalkDone, 1
  rts

LBL StateTable, 1
  .addr StateIdle, StateWalk, StateIdle, StateWalk
LBL Table, 1
  .byte $00, $1F, $E0, $03, $1C, $7C, $FF, $7F, "TEXT", 0
LBL Vector, 1
  .addr Reset
LBL VeryLongName, 1
  .byte $42, $FF

.segment "FAR"
LBL FarInit, 2
  phb
  lda #$7E
  pha
  plb
  ldx #$0000
LBL CopyLoop, 1
  lda f:Message,x
  beq CopyDone
  sta $0100,x
  inx
  bra CopyLoop
LBL CopyDone, 1
  plb
  rtl
LBL Far, 2
  per FarInit
  brl CopyLoop
  jsr .loword(VeryFar)
  jsl VeryFar
  jml FarInit
  rtl
LBL VeryFar, 2
  lda VeryLongName
  sta f:VeryLongName
  rts
LBL FarData, 2
  .byte $01, $02, $03, $04
LBL Message, 2
  .byte "HELLO FROM CA65", 0
)";

struct Ca65Label {
  uint32_t value;
  int kind;
  std::string name;
};

std::vector<Ca65Label> ReadLabels(const Bytes& records) {
  std::vector<Ca65Label> labels;
  for (std::size_t at = 0; at + 4 < records.size();) {
    Ca65Label label{records[at] | records[at + 1] << 8 | uint32_t{records[at + 2]} << 16, records[at + 3], ""};
    at += 4;
    while (at < records.size() && records[at] != 0) label.name += static_cast<char>(records[at++]);
    ++at;
    labels.push_back(label);
  }
  return labels;
}

}  // namespace

// The listing of a program ca65 assembled, with the program's labels in the tables, reads
// back line after line: the code as the program runs it (the widths its REP and SEP give),
// its data and the zeros after it, read as instructions. Then once more without labels.
TEST_F(EngineTest, Ca65ProgramsReadBackAtTheirAddresses) {
  CORVO_SKIP_WITHOUT_CA65();
  corvedit::testing::Ca65Run ca65(kProgram, kProgramConfig);
  ASSERT_TRUE(ca65.Ok()) << ca65.Error();
  const Bytes& image = ca65.Image();
  ASSERT_EQ(image.size(), 0x10000u);
  const std::vector<Ca65Label> labels = ReadLabels(ca65.File("labels.bin"));
  ASSERT_GE(labels.size(), 30u);

  int lines = 0;
  int programLines = 0;
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "with labels" : "without labels");
    corvedit::testing::ResetEngineState(0x20);
    if (named) {
      for (const Ca65Label& label : labels) {
        const int added = label.kind == 0   ? AddDPLabel(label.name.c_str(), static_cast<uint8_t>(label.value))
                          : label.kind == 1 ? AddABLabel(label.name.c_str(), static_cast<uint16_t>(label.value))
                                            : AddLGLabel(label.name.c_str(), label.value);
        ASSERT_EQ(added, 0) << label.name;
      }
    }
    // The listing shows names where the program used them.
    char line[CORVO_MAX_LINE];
    uint32_t call = 0x14;  // after SEI, CLC, XCE, REP, LDX, TXS, LDA, TCD, SEP, LDA, STA
    Disassemble(image.data(), static_cast<uint32_t>(image.size()), &call, 1, line);
    EXPECT_STREQ(std::strrchr(line, '\t') + 1, named ? "JSR $ClearRam" : "JSR $8042");

    // The program's own lines in each bank (up to its last label), then the whole image with
    // the zeros after the program. The listing ends where the image ends: its last
    // instruction may be cut off there.
    std::vector<std::string> texts;
    for (const uint32_t bank : {0u, 0x8000u}) {
      uint32_t last = bank;
      for (const Ca65Label& label : labels)
        if (label.kind != 0 && snes2addr(label.value) >= bank && snes2addr(label.value) < bank + 0x8000)
          last = std::max(last, snes2addr(label.value));
      programLines += corvedit::testing::ExpectListingReadsBack(image.data(), static_cast<uint32_t>(image.size()), bank,
                                                                last + 16, &texts)
                          .lines;
    }
    if (named) {
      for (const char* shown : {"BNE $ClearLoop", "LDA ($ptr),y", "LDX $z,y", "INC $_tmp", "LDA $Table,y",
                                "JMP ($StateTable,x)", "JMP $Far   ", "BRL $Modes ", "BCS $Near",
                                "PER $FarInit", "JSR $VeryFar", "LDA $VeryLongName", "BPL $WaitVblank",
                                "JMP [$Vector]", "BNE $loop_", "JSR $_init", "MVN $7E00"}) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), shown), 1) << shown;
      }
    }
    const corvedit::testing::ReadBackCount count = corvedit::testing::ExpectListingReadsBack(
        image.data(), static_cast<uint32_t>(image.size()), 0, static_cast<uint32_t>(image.size()));
    EXPECT_LE(count.cutOff, 1);
    lines += count.lines;
  }
  std::printf("ca65 program: %d lines of the program and %d of the whole image read back\n", programLines, lines);
  if (HasFailure()) ca65.Keep();
}
