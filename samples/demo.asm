; The demo ROM: a small LoROM program that sets up the machine, runs a state machine through
; a jump table once per frame and keeps its data in tables. make_demo assembles it with the
; engine's own assembler, one instruction per line, written as the listing shows them.
;
; Directives of make_demo:
;   .title "TEXT"       cartridge title (at most 21 characters)
;   .org $BBHHLL        continue at this SNES address (LoROM)
;   .dp NAME $NN        a direct-page label
;   NAME:               an absolute label for this address (16 bits)
;   NAME::              a long label for this address (24 bits)
;   .db $NN,"text",...  bytes;  .dw NAME|$NNNN,...  little-endian words
;   .nmi NAME  .reset NAME   the interrupt vectors of the header
; Branches name their target as @NAME; make_demo turns it into the displacement.

.title "CORVEDIT DEMO"
.dp frame $10
.dp state $12
.dp pointer $14
.nmi Nmi
.reset Reset

.org $008000
Reset:
SEI
CLC
XCE
REP #$38
LDX #$1FFF
TXS
LDA #$0000
TCD
SEP #$20
LDA #$80
STA $2100
JSR $ClearRam
JSR $InitPpu
JSR $FarInit
LDA #$0F
STA $2100
LDA #$81
STA $4200
CLI
MainLoop:
JSR $WaitVblank
REP #$20
LDA $state
AND #$0003
ASL a
TAX
SEP #$20
JSR ($StateTable,x)
BRA @MainLoop

WaitVblank:
LDA $4212
BPL @WaitVblank
Settle:
LDA $4212
BMI @Settle
RTS

ClearRam:
REP #$20
LDX #$0000
ClearLoop:
STZ $0000,x
INX
INX
CPX #$2000
BNE @ClearLoop
SEP #$20
RTS

InitPpu:
LDX #$0000
PaletteLoop:
LDA $Palette,x
STA $2122
INX
CPX #$0010
BNE @PaletteLoop
LDA #$01
STA $2105
RTS

StateIdle:
INC $state
RTS
StateWalk:
LDA $frame
CMP #$3C
BCC @WalkDone
STZ $frame
INC $state
WalkDone:
RTS
StateJump:
LDA #$03
STA $state
RTS
StateFall:
STZ $state
RTS

Nmi:
REP #$30
PHA
PHX
SEP #$20
INC $frame
REP #$30
PLX
PLA
RTI

StateTable:
.dw StateIdle,StateWalk,StateJump,StateFall
Palette:
.dw $0000,$7FFF,$001F,$03E0,$7C00,$03FF,$7FE0,$4210
Message::
.db "HELLO FROM CORVEDIT",$00

.org $018000
FarInit::
PHB
LDA #$7E
PHA
PLB
LDX #$0000
CopyLoop:
LDA $Message,x
BEQ @CopyDone
STA $0100,x
INX
BRA @CopyLoop
CopyDone:
PLB
RTL
