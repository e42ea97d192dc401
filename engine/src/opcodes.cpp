// The 65c816 instruction table in the engine's own notation: the listing prints these
// columns and the assembler matches typed text against them, so a user types exactly
// what a listing line shows. Opcode numbers and operand sizes are those of the published
// WDC 65C816 set. The long call and jump are spelled JSR ($22) and JMP ($5C, $DC);
// only the operand size tells them from JSR $20 and JMP $4C.
#include "corvo.h"
#include "engine.h"

namespace corvo {
namespace {

constexpr uint8_t Fixed = CORVO_FIXED;
constexpr uint8_t Rel = CORVO_RELATIVE;
constexpr uint8_t ImmA = CORVO_IMM_A;
constexpr uint8_t ImmX = CORVO_IMM_X;

// clang-format off
constexpr CorvoOpcode kOpcodeTable[256] = {
    // op    mnemonic size prefix  suffix     kind
    /* $00 */ {"BRK",  1,   "#$",   "",        Fixed},  // immediate 8 / signature
    /* $01 */ {"ORA",  1,   "($",   ",x)",     Fixed},  // (dp,x)
    /* $02 */ {"COP",  1,   "#$",   "",        Fixed},  // immediate 8 / signature
    /* $03 */ {"ORA",  1,   "$",    ",s",      Fixed},  // sr,s
    /* $04 */ {"TSB",  1,   "$",    "",        Fixed},  // dp
    /* $05 */ {"ORA",  1,   "$",    "",        Fixed},  // dp
    /* $06 */ {"ASL",  1,   "$",    "",        Fixed},  // dp
    /* $07 */ {"ORA",  1,   "[$",   "]",       Fixed},  // [dp]
    /* $08 */ {"PHP",  0,   "",     "",        Fixed},  // implied / stack
    /* $09 */ {"ORA",  1,   "#$",   "",        ImmA},  // immediate, A width
    /* $0A */ {"ASL",  0,   "a",    "",        Fixed},  // accumulator
    /* $0B */ {"PHD",  0,   "",     "",        Fixed},  // implied / stack
    /* $0C */ {"TSB",  2,   "$",    "",        Fixed},  // absolute
    /* $0D */ {"ORA",  2,   "$",    "",        Fixed},  // absolute
    /* $0E */ {"ASL",  2,   "$",    "",        Fixed},  // absolute
    /* $0F */ {"ORA",  3,   "$",    "",        Fixed},  // long
    /* $10 */ {"BPL",  1,   "$",    "",        Rel},  // relative 8
    /* $11 */ {"ORA",  1,   "($",   "),y",     Fixed},  // (dp),y
    /* $12 */ {"ORA",  1,   "($",   ")",       Fixed},  // (dp)
    /* $13 */ {"ORA",  1,   "($",   ",s),y",   Fixed},  // (sr,s),y
    /* $14 */ {"TRB",  1,   "$",    "",        Fixed},  // dp
    /* $15 */ {"ORA",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $16 */ {"ASL",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $17 */ {"ORA",  1,   "[$",   "],y",     Fixed},  // [dp],y
    /* $18 */ {"CLC",  0,   "",     "",        Fixed},  // implied / stack
    /* $19 */ {"ORA",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $1A */ {"INC",  0,   "a",    "",        Fixed},  // accumulator
    /* $1B */ {"TCS",  0,   "",     "",        Fixed},  // implied / stack
    /* $1C */ {"TRB",  2,   "$",    "",        Fixed},  // absolute
    /* $1D */ {"ORA",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $1E */ {"ASL",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $1F */ {"ORA",  3,   "$",    ",x",      Fixed},  // long,x
    /* $20 */ {"JSR",  2,   "$",    "",        Fixed},  // absolute
    /* $21 */ {"AND",  1,   "($",   ",x)",     Fixed},  // (dp,x)
    /* $22 */ {"JSR",  3,   "$",    "",        Fixed},  // long
    /* $23 */ {"AND",  1,   "$",    ",s",      Fixed},  // sr,s
    /* $24 */ {"BIT",  1,   "$",    "",        Fixed},  // dp
    /* $25 */ {"AND",  1,   "$",    "",        Fixed},  // dp
    /* $26 */ {"ROL",  1,   "$",    "",        Fixed},  // dp
    /* $27 */ {"AND",  1,   "[$",   "]",       Fixed},  // [dp]
    /* $28 */ {"PLP",  0,   "",     "",        Fixed},  // implied / stack
    /* $29 */ {"AND",  1,   "#$",   "",        ImmA},  // immediate, A width
    /* $2A */ {"ROL",  0,   "a",    "",        Fixed},  // accumulator
    /* $2B */ {"PLD",  0,   "",     "",        Fixed},  // implied / stack
    /* $2C */ {"BIT",  2,   "$",    "",        Fixed},  // absolute
    /* $2D */ {"AND",  2,   "$",    "",        Fixed},  // absolute
    /* $2E */ {"ROL",  2,   "$",    "",        Fixed},  // absolute
    /* $2F */ {"AND",  3,   "$",    "",        Fixed},  // long
    /* $30 */ {"BMI",  1,   "$",    "",        Rel},  // relative 8
    /* $31 */ {"AND",  1,   "($",   "),y",     Fixed},  // (dp),y
    /* $32 */ {"AND",  1,   "($",   ")",       Fixed},  // (dp)
    /* $33 */ {"AND",  1,   "($",   ",s),y",   Fixed},  // (sr,s),y
    /* $34 */ {"BIT",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $35 */ {"AND",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $36 */ {"ROL",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $37 */ {"AND",  1,   "[$",   "],y",     Fixed},  // [dp],y
    /* $38 */ {"SEC",  0,   "",     "",        Fixed},  // implied / stack
    /* $39 */ {"AND",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $3A */ {"DEC",  0,   "a",    "",        Fixed},  // accumulator
    /* $3B */ {"TSC",  0,   "",     "",        Fixed},  // implied / stack
    /* $3C */ {"BIT",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $3D */ {"AND",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $3E */ {"ROL",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $3F */ {"AND",  3,   "$",    ",x",      Fixed},  // long,x
    /* $40 */ {"RTI",  0,   "",     "",        Fixed},  // implied / stack
    /* $41 */ {"EOR",  1,   "($",   ",x)",     Fixed},  // (dp,x)
    /* $42 */ {"WDM",  1,   "",     "",        Fixed},  // reserved (WDM)
    /* $43 */ {"EOR",  1,   "$",    ",s",      Fixed},  // sr,s
    /* $44 */ {"MVP",  2,   "$",    "",        Fixed},  // absolute
    /* $45 */ {"EOR",  1,   "$",    "",        Fixed},  // dp
    /* $46 */ {"LSR",  1,   "$",    "",        Fixed},  // dp
    /* $47 */ {"EOR",  1,   "[$",   "]",       Fixed},  // [dp]
    /* $48 */ {"PHA",  0,   "",     "",        Fixed},  // implied / stack
    /* $49 */ {"EOR",  1,   "#$",   "",        ImmA},  // immediate, A width
    /* $4A */ {"LSR",  0,   "a",    "",        Fixed},  // accumulator
    /* $4B */ {"PHK",  0,   "",     "",        Fixed},  // implied / stack
    /* $4C */ {"JMP",  2,   "$",    "",        Fixed},  // absolute
    /* $4D */ {"EOR",  2,   "$",    "",        Fixed},  // absolute
    /* $4E */ {"LSR",  2,   "$",    "",        Fixed},  // absolute
    /* $4F */ {"EOR",  3,   "$",    "",        Fixed},  // long
    /* $50 */ {"BVC",  1,   "$",    "",        Rel},  // relative 8
    /* $51 */ {"EOR",  1,   "($",   "),y",     Fixed},  // (dp),y
    /* $52 */ {"EOR",  1,   "($",   ")",       Fixed},  // (dp)
    /* $53 */ {"EOR",  1,   "($",   ",s),y",   Fixed},  // (sr,s),y
    /* $54 */ {"MVN",  2,   "$",    "",        Fixed},  // absolute
    /* $55 */ {"EOR",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $56 */ {"LSR",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $57 */ {"EOR",  1,   "[$",   "],y",     Fixed},  // [dp],y
    /* $58 */ {"CLI",  0,   "",     "",        Fixed},  // implied / stack
    /* $59 */ {"EOR",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $5A */ {"PHY",  0,   "",     "",        Fixed},  // implied / stack
    /* $5B */ {"TCD",  0,   "",     "",        Fixed},  // implied / stack
    /* $5C */ {"JMP",  3,   "$",    "",        Fixed},  // long
    /* $5D */ {"EOR",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $5E */ {"LSR",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $5F */ {"EOR",  3,   "$",    ",x",      Fixed},  // long,x
    /* $60 */ {"RTS",  0,   "",     "",        Fixed},  // implied / stack
    /* $61 */ {"ADC",  1,   "($",   ",x)",     Fixed},  // (dp,x)
    /* $62 */ {"PER",  2,   "$",    "",        Rel},  // relative 16
    /* $63 */ {"ADC",  1,   "$",    ",s",      Fixed},  // sr,s
    /* $64 */ {"STZ",  1,   "$",    "",        Fixed},  // dp
    /* $65 */ {"ADC",  1,   "$",    "",        Fixed},  // dp
    /* $66 */ {"ROR",  1,   "$",    "",        Fixed},  // dp
    /* $67 */ {"ADC",  1,   "[$",   "]",       Fixed},  // [dp]
    /* $68 */ {"PLA",  0,   "",     "",        Fixed},  // implied / stack
    /* $69 */ {"ADC",  1,   "#$",   "",        ImmA},  // immediate, A width
    /* $6A */ {"ROR",  0,   "a",    "",        Fixed},  // accumulator
    /* $6B */ {"RTL",  0,   "",     "",        Fixed},  // implied / stack
    /* $6C */ {"JMP",  2,   "($",   ")",       Fixed},  // (abs)
    /* $6D */ {"ADC",  2,   "$",    "",        Fixed},  // absolute
    /* $6E */ {"ROR",  2,   "$",    "",        Fixed},  // absolute
    /* $6F */ {"ADC",  3,   "$",    "",        Fixed},  // long
    /* $70 */ {"BVS",  1,   "$",    "",        Rel},  // relative 8
    /* $71 */ {"ADC",  1,   "($",   "),y",     Fixed},  // (dp),y
    /* $72 */ {"ADC",  1,   "($",   ")",       Fixed},  // (dp)
    /* $73 */ {"ADC",  1,   "($",   ",s),y",   Fixed},  // (sr,s),y
    /* $74 */ {"STZ",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $75 */ {"ADC",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $76 */ {"ROR",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $77 */ {"ADC",  1,   "[$",   "],y",     Fixed},  // [dp],y
    /* $78 */ {"SEI",  0,   "",     "",        Fixed},  // implied / stack
    /* $79 */ {"ADC",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $7A */ {"PLY",  0,   "",     "",        Fixed},  // implied / stack
    /* $7B */ {"TDC",  0,   "",     "",        Fixed},  // implied / stack
    /* $7C */ {"JMP",  2,   "($",   ",x)",     Fixed},  // (abs,x)
    /* $7D */ {"ADC",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $7E */ {"ROR",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $7F */ {"ADC",  3,   "$",    ",x",      Fixed},  // long,x
    /* $80 */ {"BRA",  1,   "$",    "",        Rel},  // relative 8
    /* $81 */ {"STA",  1,   "($",   ",x)",     Fixed},  // (dp,x)
    /* $82 */ {"BRL",  2,   "$",    "",        Rel},  // relative 16
    /* $83 */ {"STA",  1,   "$",    ",s",      Fixed},  // sr,s
    /* $84 */ {"STY",  1,   "$",    "",        Fixed},  // dp
    /* $85 */ {"STA",  1,   "$",    "",        Fixed},  // dp
    /* $86 */ {"STX",  1,   "$",    "",        Fixed},  // dp
    /* $87 */ {"STA",  1,   "[$",   "]",       Fixed},  // [dp]
    /* $88 */ {"DEY",  0,   "",     "",        Fixed},  // implied / stack
    /* $89 */ {"BIT",  1,   "#$",   "",        ImmA},  // immediate, A width
    /* $8A */ {"TXA",  0,   "",     "",        Fixed},  // implied / stack
    /* $8B */ {"PHB",  0,   "",     "",        Fixed},  // implied / stack
    /* $8C */ {"STY",  2,   "$",    "",        Fixed},  // absolute
    /* $8D */ {"STA",  2,   "$",    "",        Fixed},  // absolute
    /* $8E */ {"STX",  2,   "$",    "",        Fixed},  // absolute
    /* $8F */ {"STA",  3,   "$",    "",        Fixed},  // long
    /* $90 */ {"BCC",  1,   "$",    "",        Rel},  // relative 8
    /* $91 */ {"STA",  1,   "($",   "),y",     Fixed},  // (dp),y
    /* $92 */ {"STA",  1,   "($",   ")",       Fixed},  // (dp)
    /* $93 */ {"STA",  1,   "($",   ",s),y",   Fixed},  // (sr,s),y
    /* $94 */ {"STY",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $95 */ {"STA",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $96 */ {"STX",  1,   "$",    ",y",      Fixed},  // dp,y
    /* $97 */ {"STA",  1,   "[$",   "],y",     Fixed},  // [dp],y
    /* $98 */ {"TYA",  0,   "",     "",        Fixed},  // implied / stack
    /* $99 */ {"STA",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $9A */ {"TXS",  0,   "",     "",        Fixed},  // implied / stack
    /* $9B */ {"TXY",  0,   "",     "",        Fixed},  // implied / stack
    /* $9C */ {"STZ",  2,   "$",    "",        Fixed},  // absolute
    /* $9D */ {"STA",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $9E */ {"STZ",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $9F */ {"STA",  3,   "$",    ",x",      Fixed},  // long,x
    /* $A0 */ {"LDY",  1,   "#$",   "",        ImmX},  // immediate, X width
    /* $A1 */ {"LDA",  1,   "($",   ",x)",     Fixed},  // (dp,x)
    /* $A2 */ {"LDX",  1,   "#$",   "",        ImmX},  // immediate, X width
    /* $A3 */ {"LDA",  1,   "$",    ",s",      Fixed},  // sr,s
    /* $A4 */ {"LDY",  1,   "$",    "",        Fixed},  // dp
    /* $A5 */ {"LDA",  1,   "$",    "",        Fixed},  // dp
    /* $A6 */ {"LDX",  1,   "$",    "",        Fixed},  // dp
    /* $A7 */ {"LDA",  1,   "[$",   "]",       Fixed},  // [dp]
    /* $A8 */ {"TAY",  0,   "",     "",        Fixed},  // implied / stack
    /* $A9 */ {"LDA",  1,   "#$",   "",        ImmA},  // immediate, A width
    /* $AA */ {"TAX",  0,   "",     "",        Fixed},  // implied / stack
    /* $AB */ {"PLB",  0,   "",     "",        Fixed},  // implied / stack
    /* $AC */ {"LDY",  2,   "$",    "",        Fixed},  // absolute
    /* $AD */ {"LDA",  2,   "$",    "",        Fixed},  // absolute
    /* $AE */ {"LDX",  2,   "$",    "",        Fixed},  // absolute
    /* $AF */ {"LDA",  3,   "$",    "",        Fixed},  // long
    /* $B0 */ {"BCS",  1,   "$",    "",        Rel},  // relative 8
    /* $B1 */ {"LDA",  1,   "($",   "),y",     Fixed},  // (dp),y
    /* $B2 */ {"LDA",  1,   "($",   ")",       Fixed},  // (dp)
    /* $B3 */ {"LDA",  1,   "($",   ",s),y",   Fixed},  // (sr,s),y
    /* $B4 */ {"LDY",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $B5 */ {"LDA",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $B6 */ {"LDX",  1,   "$",    ",y",      Fixed},  // dp,y
    /* $B7 */ {"LDA",  1,   "[$",   "],y",     Fixed},  // [dp],y
    /* $B8 */ {"CLV",  0,   "",     "",        Fixed},  // implied / stack
    /* $B9 */ {"LDA",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $BA */ {"TSX",  0,   "",     "",        Fixed},  // implied / stack
    /* $BB */ {"TYX",  0,   "",     "",        Fixed},  // implied / stack
    /* $BC */ {"LDY",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $BD */ {"LDA",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $BE */ {"LDX",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $BF */ {"LDA",  3,   "$",    ",x",      Fixed},  // long,x
    /* $C0 */ {"CPY",  1,   "#$",   "",        ImmX},  // immediate, X width
    /* $C1 */ {"CMP",  1,   "($",   ",x)",     Fixed},  // (dp,x)
    /* $C2 */ {"REP",  1,   "#$",   "",        Fixed},  // immediate 8 / signature
    /* $C3 */ {"CMP",  1,   "$",    ",s",      Fixed},  // sr,s
    /* $C4 */ {"CPY",  1,   "$",    "",        Fixed},  // dp
    /* $C5 */ {"CMP",  1,   "$",    "",        Fixed},  // dp
    /* $C6 */ {"DEC",  1,   "$",    "",        Fixed},  // dp
    /* $C7 */ {"CMP",  1,   "[$",   "]",       Fixed},  // [dp]
    /* $C8 */ {"INY",  0,   "",     "",        Fixed},  // implied / stack
    /* $C9 */ {"CMP",  1,   "#$",   "",        ImmA},  // immediate, A width
    /* $CA */ {"DEX",  0,   "",     "",        Fixed},  // implied / stack
    /* $CB */ {"WAI",  0,   "",     "",        Fixed},  // implied / stack
    /* $CC */ {"CPY",  2,   "$",    "",        Fixed},  // absolute
    /* $CD */ {"CMP",  2,   "$",    "",        Fixed},  // absolute
    /* $CE */ {"DEC",  2,   "$",    "",        Fixed},  // absolute
    /* $CF */ {"CMP",  3,   "$",    "",        Fixed},  // long
    /* $D0 */ {"BNE",  1,   "$",    "",        Rel},  // relative 8
    /* $D1 */ {"CMP",  1,   "($",   "),y",     Fixed},  // (dp),y
    /* $D2 */ {"CMP",  1,   "($",   ")",       Fixed},  // (dp)
    /* $D3 */ {"CMP",  1,   "($",   ",s),y",   Fixed},  // (sr,s),y
    /* $D4 */ {"PEI",  1,   "($",   ")",       Fixed},  // (dp)
    /* $D5 */ {"CMP",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $D6 */ {"DEC",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $D7 */ {"CMP",  1,   "[$",   "],y",     Fixed},  // [dp],y
    /* $D8 */ {"CLD",  0,   "",     "",        Fixed},  // implied / stack
    /* $D9 */ {"CMP",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $DA */ {"PHX",  0,   "",     "",        Fixed},  // implied / stack
    /* $DB */ {"STP",  0,   "",     "",        Fixed},  // implied / stack
    /* $DC */ {"JMP",  2,   "[$",   "]",       Fixed},  // [abs]
    /* $DD */ {"CMP",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $DE */ {"DEC",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $DF */ {"CMP",  3,   "$",    ",x",      Fixed},  // long,x
    /* $E0 */ {"CPX",  1,   "#$",   "",        ImmX},  // immediate, X width
    /* $E1 */ {"SBC",  1,   "($",   ",x)",     Fixed},  // (dp,x)
    /* $E2 */ {"SEP",  1,   "#$",   "",        Fixed},  // immediate 8 / signature
    /* $E3 */ {"SBC",  1,   "$",    ",s",      Fixed},  // sr,s
    /* $E4 */ {"CPX",  1,   "$",    "",        Fixed},  // dp
    /* $E5 */ {"SBC",  1,   "$",    "",        Fixed},  // dp
    /* $E6 */ {"INC",  1,   "$",    "",        Fixed},  // dp
    /* $E7 */ {"SBC",  1,   "[$",   "]",       Fixed},  // [dp]
    /* $E8 */ {"INX",  0,   "",     "",        Fixed},  // implied / stack
    /* $E9 */ {"SBC",  1,   "#$",   "",        ImmA},  // immediate, A width
    /* $EA */ {"NOP",  0,   "",     "",        Fixed},  // implied / stack
    /* $EB */ {"XBA",  0,   "",     "",        Fixed},  // implied / stack
    /* $EC */ {"CPX",  2,   "$",    "",        Fixed},  // absolute
    /* $ED */ {"SBC",  2,   "$",    "",        Fixed},  // absolute
    /* $EE */ {"INC",  2,   "$",    "",        Fixed},  // absolute
    /* $EF */ {"SBC",  3,   "$",    "",        Fixed},  // long
    /* $F0 */ {"BEQ",  1,   "$",    "",        Rel},  // relative 8
    /* $F1 */ {"SBC",  1,   "($",   "),y",     Fixed},  // (dp),y
    /* $F2 */ {"SBC",  1,   "($",   ")",       Fixed},  // (dp)
    /* $F3 */ {"SBC",  1,   "($",   ",s),y",   Fixed},  // (sr,s),y
    /* $F4 */ {"PEA",  2,   "$",    "",        Fixed},  // absolute
    /* $F5 */ {"SBC",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $F6 */ {"INC",  1,   "$",    ",x",      Fixed},  // dp,x
    /* $F7 */ {"SBC",  1,   "[$",   "],y",     Fixed},  // [dp],y
    /* $F8 */ {"SED",  0,   "",     "",        Fixed},  // implied / stack
    /* $F9 */ {"SBC",  2,   "$",    ",y",      Fixed},  // abs,y
    /* $FA */ {"PLX",  0,   "",     "",        Fixed},  // implied / stack
    /* $FB */ {"XCE",  0,   "",     "",        Fixed},  // implied / stack
    /* $FC */ {"JSR",  2,   "($",   ",x)",     Fixed},  // (abs,x)
    /* $FD */ {"SBC",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $FE */ {"INC",  2,   "$",    ",x",      Fixed},  // abs,x
    /* $FF */ {"SBC",  3,   "$",    ",x",      Fixed},  // long,x
};
// clang-format on

}  // namespace

const CorvoOpcode& Row(uint8_t opcode) { return kOpcodeTable[opcode]; }

}  // namespace corvo

CORVO_API const CorvoOpcode* get_OpcodeTable() { return corvo::kOpcodeTable; }
