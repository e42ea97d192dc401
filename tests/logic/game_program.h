// A program written as SNES games are, for the width analysis and the tests that read its
// listing: a 256 KiB HiROM FastROM image (WidthLayout::HiRom256K) with a reset routine that
// leaves emulation mode, jumps to the fast banks, uploads code to RAM and runs it there, a main
// loop that waits for the NMI and runs the game's state through a table of routines; state
// routines that call long routines in other banks, call the system through COP, jump through a
// callback pointer kept in RAM and through an RTS into a table of handlers; objects run through
// a long pointer on the direct page; an NMI handler that saves every register; data tables and
// texts between the routines; and every routine and table named by a long label, as an
// assembler's symbol file names them. The instruction lines carry the markers of
// width_program.h.
#pragma once

namespace corvedit::testing {

inline constexpr const char* kGameProgram = R"(
reset:
  sei
  clc
  xce
  rep #$38
  .a16
  .i16
  ldx #$1FFF
  txs
  jml fast_start
;! label fast_start
fast_start:
  phk
  plb
  lda #$0000
  tcd
  sep #$20
  .a8
  lda #$80
  sta $2100
  stz $4200
  jsr init_ppu
  jsl upload_sound
  jsr clear_wram
  lda #$81
  sta $4200
  cli
;! label main_loop
main_loop:
  wai
  jsr read_joypad
  rep #$30
  .a16
  lda $0100
  and #$0003
  asl a
  tax
  jsr (.loword(state_table),x)
  sep #$20
  .a8
  bra main_loop

;! label state_table
state_table:
  .word .loword(state_title), .loword(state_play), .loword(state_pause), .loword(state_menu)

;! label init_ppu
init_ppu:
  php
  sep #$30
  .a8
  .i8
  ldx #$00
init_ppu_loop:
  stz $2101,x
  inx
  cpx #$0D
  bne init_ppu_loop
  lda #$0F
  sta $2100
  plp
  .a8
  .i16
  rts

;! label clear_wram
clear_wram:
  ldx #$8008
  stx $4300
  ldx #.loword(zero_byte)
  stx $4302
  lda #^zero_byte
  sta $4304
  ldx #$0000
  stx $4305
  stz $2181
  stz $2182
  stz $2183
  lda #$01
  sta $420B
  rts
;! label zero_byte
zero_byte:
  .byte $00

;! label read_joypad
read_joypad:
  lda $4212
  and #$01
  bne read_joypad
  rep #$20
  .a16
  lda $4218
  sta $0102
  sep #$20
  .a8
  rts

;! label state_title
state_title:
  .a16
  .i16
  lda $0102
  and #$1000
  beq state_title_draw
  lda #$0001
  sta $0100
state_title_draw:
  jsl draw_text
  rts

;! label state_play
state_play:
  jsr update_objects
  cop $01
  lda #$0000
  ldx #$0002
  rts

;! label state_pause
state_pause:
  lda $0104
  sta $00
  jmp ($0000)

;! label state_menu
state_menu:
  lda $0106
  and #$0001
  asl a
  tax
  lda menu_handlers,x
  pha
  rts
;! label menu_handlers
menu_handlers:
  .word .loword(menu_up - 1), .loword(menu_down - 1)
;! label menu_up
menu_up:
  rep #$30 ;! unknown
  dec $0108
  lda #$0001
  rts
;! label menu_down
menu_down:
  rep #$30 ;! unknown
  inc $0108
  ldy #$0002
  rts

;! label update_objects
update_objects:
  ldx #$000E
update_objects_next:
  lda $0300,x
  beq update_objects_skip
  phx
  jsl run_object
  plx
update_objects_skip:
  dex
  dex
  bpl update_objects_next
  rts

;! label run_object
run_object:
  asl a
  tay
  lda object_routines,y
  sta $20
  sep #$20
  .a8
  lda #^object_walk
  sta $22
  rep #$20
  .a16
  jml [$0020]
;! label object_routines
object_routines:
  .word .loword(object_walk), .loword(object_jump)

;! label nmi_n
nmi_n:
  rep #$30 ;! unknown
  pha
  phx
  phy
  phb
  phd
  phk
  plb
  lda #$0000
  tcd
  sep #$20
  .a8
  lda $4210
  rep #$20
  .a16
  jsr copy_oam
  pld
  plb
  ply
  plx
  pla
  rti

;! label copy_oam
copy_oam:
  lda #$0400
  sta $4300
  lda #$0200
  sta $4302
  sep #$20
  .a8
  stz $4304
  lda #$02
  sta $4305
  stz $4306
  lda #$01
  sta $420B
  rep #$20
  .a16
  rts

;! label irq_n
irq_n:
  sep #$20 ;! unknown
  .a8
  lda $4211 ;! unknown
  rti ;! unknown

;! label cop_n
cop_n:
  rep #$30 ;! unknown
  .a16
  .i16
  inc $010A
  rti

;! label title_text
title_text:
  .byte "PRESS START", 0
;! label sine_table
sine_table:
  .byte $00, $0C, $19, $25, $31, $3C, $47, $51, $5A, $62, $6A, $70, $75, $7A, $7D, $7E
;! label palette
palette:
  .word $0000, $7FFF, $001F, $03E0, $7C00, $4210, $6318, $0421

.segment "BANK1"
;! label upload_sound
upload_sound:
  .a8
  .i16
  php
  rep #$30
  .a16
  .i16
  ldx #sound_loader_end - sound_loader - 1
upload_sound_copy:
  lda f:sound_loader,x
  sta f:$7E0200,x
  dex
  bpl upload_sound_copy
  plp
  .a8
  .i16
  jml $7E0200
;! label sound_loader
sound_loader:
  .byte $E2, $20, $A9, $AA, $CD, $40, $21, $D0, $FB, $6B
sound_loader_end:

;! label draw_text
draw_text:
  .a16
  .i16
  phb
  phk
  plb
  ldx #$0000
  sep #$20
  .a8
draw_text_loop:
  lda f:title_text,x
  beq draw_text_done
  sta $2118
  inx
  bra draw_text_loop
draw_text_done:
  rep #$20
  .a16
  plb
  rtl

;! label object_walk
object_walk:
  php ;! unknown
  rep #$30 ;! unknown
  .a16
  .i16
  lda $0310,x
  clc
  adc #$0001
  sta $0310,x
  jsl object_animate
  plp
  rtl ;! unknown
;! label object_jump
object_jump:
  php ;! unknown
  sep #$20 ;! unknown
  .a8
  lda $0320,x ;! unknown
  eor #$FF ;! unknown
  sta $0320,x ;! unknown
  plp ;! unknown
  rtl ;! unknown
;! label object_animate
object_animate:
  .a16
  .i16
  lda $0330,x
  inc a
  and #$0007
  sta $0330,x
  rtl
)";

}  // namespace corvedit::testing
