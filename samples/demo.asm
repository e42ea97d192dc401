; The corvedit demo ROM: LoROM, 256 KiB, program in bank 0 from $8000.
;
; One instruction per line, written exactly as corvedit's listing shows it and its
; assembler takes it. Directives of make_demo:
;   .org $8000        the SNES address of what follows
;   name:             a label at the current address
;   {name}            in an operand: the label's address as four hex digits (after a "$")
;   {name:long}       in an operand: the label's address as six hex digits
;   .db $12,$34       data bytes
;   .dw {name}        a 16-bit little-endian word (here: jump table entries)
;   .ascii "TEXT"     the characters of the text
; Branches take the raw displacement, counted from the end of the branch; a comment
; "; -> name" after a branch names its target, and make_demo checks that it lands there.
; The project file make_demo writes names routines with long labels (they name their
; listing lines), branch targets and data with absolute labels (they name operands), and
; the two counters $14 and $15 of the direct page.

.org $8000
reset:
SEI
CLC
XCE
REP #$10
SEP #$20
LDX #$1FFF
TXS
LDA #$80
STA $2100
JSR ${init}
JSR ${setpalette}
LDA #$0F
STA $2100
LDA #$81
STA $4200
CLI
mainloop:
WAI
JSR ${readpad}
AND #$03
ASL a
TAX
JSR (${jumptable},x)
BRA $F3             ; -> mainloop

; Clears the direct page and copies the greeting to $7E0200.
init:
LDX #$0000
clearloop:
STZ $00,x
INX
CPX #$0100
BNE $F8             ; -> clearloop
LDX #$0000
copyloop:
LDA ${message},x
BEQ $06             ; -> copydone
STA $0200,x
INX
BRA $F5             ; -> copyloop
copydone:
RTS

; Waits for the automatic joypad read to end and returns pad 1's low byte.
readpad:
LDA $4212
AND #$01
BNE $F9             ; -> readpad
LDA $4218
RTS

; The four actions of the jump table, chosen by the two low pad bits.
action0:
INC $14
RTS
action1:
DEC $14
RTS
action2:
STZ $14
RTS
action3:
JSR ${farcolor:long}
RTS

; Writes the four palette bytes to CGRAM colour 0 and 1.
setpalette:
STZ $2121
LDX #$0000
palloop:
LDA ${palette},x
STA $2122
INX
CPX #$0004
BNE $F4             ; -> palloop
RTS

; Called with a long call: sets the backdrop colour from the counter at $14.
farcolor:
PHB
PHK
PLB
STZ $2121
LDA $14
STA $2122
STZ $2122
PLB
RTL

nmi:
PHA
LDA $4210
INC $15
PLA
RTI

unused:
RTI

jumptable:
.dw {action0}
.dw {action1}
.dw {action2}
.dw {action3}

message:
.ascii "HELLO FROM CORVEDIT"
.db $00

palette:
.db $00,$00,$FF,$7F
