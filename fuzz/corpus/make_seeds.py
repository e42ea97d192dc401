#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzz targets into corpus/<target>/."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(here, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def label(name, value, size):
    raw = name.encode() + b"\0"
    return bytes([len(raw)]) + raw + value.to_bytes(size, "little")


def note(a, x, key):
    return struct.pack("<iiI", a, x, key)


# parse_asm: one typed line each.
for i, line in enumerate([
    "LDA #$12", "lda ($12),Y", "LDA $123456,x", "LDA #%11110000", "LDA #1000",
    "JMP [$1234]", "MVN $1234", "JSR $INIT", "LDA ($ZP,s),y", "ASL a", "CLC",
    "BNE $FE", "LDA#$12", "BNE $8148", "BRL $808003", "JML [$1234]", "MVN #$12,#$34",
    "ASL A", "BRK", "WDM 12", "LDA $INIT  ,x", "JSR $_init", "PER $LOOP",
]):
    write("parse_asm", "line%02d" % i, line.encode())
# resolve_address view of the same input: length byte, 4-byte prefix field, operand.
write("parse_asm", "resolve", b"\x03#%\0\x0011110000")

# load_label: whole blocks.
write("load_label", "empty", struct.pack("<iiii", 0, 0, 0, 0))
write("load_label", "example",
      struct.pack("<iiii", 1, 0, 0, 1) + label("ZP", 0x10, 1) + note(0, 1, 0x1234))
write("load_label", "all_kinds",
      struct.pack("<iiii", 2, 2, 2, 2)
      + label("ZP", 0x10, 1) + label("PTR", 0xFE, 1)
      + label("LOOP", 0x8123, 2) + label("TWELVECHARSX", 0x0001, 2)
      + label("START", 0x808000, 4) + label("", 0xC0FFEE, 4)
      + note(0, 0, 0x300) + note(1, 0, 0x100))
# Names of the longest length a block holds (64 characters), one a character longer, and
# counts at the capacities (65,536 labels a table, 1,000,000 notes) that the data does not back.
write("load_label", "longest_names",
      struct.pack("<iiii", 1, 2, 2, 1)
      + label("D" * 64, 0x10, 1)
      + label("Absolute_" + "a" * 55, 0x8000, 2) + label("B" * 40, 0x1234, 2)
      + label("Long_" + "L" * 59, 0x808000, 4) + label("C" * 63, 0x7E0000, 4)
      + note(1, 0, 0x8000))
write("load_label", "name_too_long",
      struct.pack("<iiii", 0, 0, 1, 0) + label("N" * 65, 0x808000, 4))
write("load_label", "capacity_counts",
      struct.pack("<iiii", 65536, 65536, 65536, 1000000) + label("ZP", 0x10, 1))

# disassemble: switches, counts (labels << 4 | notes), notes, labels, then the image.
code = bytes.fromhex("781 8FB C230 A93412 E220 A912 2200 8080 8280 00 10FE 42 12 5C 0090 80 DC 3412 44 1234".replace(" ", ""))
write("disassemble", "plain", bytes([0x0F, 0x00]) + code)
write("disassemble", "notes_labels",
      bytes([0x03, 0x22])
      + bytes([0x05, 0x00, 0x00]) + bytes([0x10, 0x00, 0x03])
      + bytes([2, 0x00, 0x80, 0x80, 4]) + b"INIT"
      + bytes([1, 0x34, 0x12, 0x00, 13]) + b"THIRTEENCHARS"
      + code)
write("disassemble", "cut_off", bytes([0x00, 0x00]) + bytes.fromhex("EAEA22"))

# equivalence: switches, number of changes, the changes, then the image. Changes: 0 add a
# label (table, 3-byte value, name length, name), 1 modify (pick, 3-byte value), 2 kill
# (pick), 3 add a note (2-byte key, widths), 4 kill a note (2-byte key).
def add_label(table, value, name):
    return bytes([0, table]) + value.to_bytes(3, "little") + bytes([len(name)]) + name.encode()


write("equivalence", "plain", bytes([0x0F, 0]) + code)
write("equivalence", "shared_values",
      bytes([0x0D, 9])
      + add_label(1, 0x8000, "ONE") + add_label(1, 0x1234, "TWO") + bytes([1, 1, 0x00, 0x80, 0x00])
      + add_label(2, 0x808000, "INIT") + add_label(0, 0x12, "ZP")
      + bytes([3, 0x05, 0x00, 0x00]) + bytes([3, 0x10, 0x00, 0x03]) + bytes([4, 0x10, 0x00])
      + bytes([2, 0])
      + code)
write("equivalence", "cut_off", bytes([0x08, 1]) + bytes([3, 0x01, 0x00, 0x00]) + bytes.fromhex("EAA922"))

# width_analysis: switches (1 HiROM, 2 a whole bank with vectors), counts (labels << 4 |
# notes), the 8 vectors when a whole bank, notes (2-byte key, widths), labels (2-byte address,
# bank bits), then the image.
vectors = [0, 0, 0x8020, 0, 0, 0, 0x8000, 0]
program = bytes.fromhex(
    "7818FB C230 201080 E220 A912 7C3080 DB 0000"   # 008000 reset: native, 16-bit, calls, table jump
    "A93412 08 E230 A201 28 60 000000 00"           # 008010 a routine called with 16-bit A
    "C220 A90000 40 0000000000000000 0000"          # 008020 NMI
    "4080 4480 000000000000000000000000"            # 008030 the jump table
    "A91234 80FE A9AB 80FE".replace(" ", ""))       # 008040 its targets
write("width_analysis", "vectors",
      bytes([0x02, 0x11]) + b"".join(v.to_bytes(2, "little") for v in vectors)
      + bytes([0x44, 0x00, 0x00]) + bytes([0x10, 0x80, 0x00]) + program)
write("width_analysis", "labels_only", bytes([0x00, 0x20]) + bytes([0x00, 0x80, 0x00, 0x10, 0x80, 0x00]) + program)

# source_export: switches (1 HiROM, 2 FastROM), counts (labels << 4 | notes), notes (2-byte
# key, widths), labels (kind 0 DP, 1 AB, 2 long; 3-byte value; name length; name), then the
# image.
def source_label(kind, value, name):
    raw = name.encode("latin-1")
    return bytes([kind]) + value.to_bytes(3, "little") + bytes([len(raw)]) + raw


write("source_export", "names",
      bytes([0x02, 0x51]) + bytes([0x00, 0x00, 0x03])
      + source_label(2, 0x808000, "lda") + source_label(2, 0x808004, "9 lives")
      + source_label(0, 0x12, "A") + source_label(1, 0x8010, "lda") + source_label(2, 0x7E0000, "x\xf1")
      + program)
write("source_export", "hirom", bytes([0x01, 0x10]) + source_label(2, 0xC00000, "start") + program)

# symbol_files: one byte of switches (1 HiROM, 2 labels in the project, 4 take the file's),
# then a symbol file of each format.
write("symbol_files", "ld65", b"\x02al 008000 .Reset\nal 000010 .zp\nal 7E2000 .buffer\nal 008000 .Start\n")
write("symbol_files", "dbg", b"\x05version\tmajor=2,minor=0\ninfo\tsym=2\n"
      b"sym\tid=0,name=\"zp\",addrsize=zeropage,val=0x10,type=lab\n"
      b"sym\tid=1,name=\"@loop\",addrsize=far,val=0xC08003,seg=0,type=lab\n")
write("symbol_files", "sym", b"\x00; wla\n[labels]\n00:8000 Reset\n7e0010 zp\n7f:8000 far\n[definitions]\n00000010 X\n")
write("symbol_files", "mlb", b"\x01SnesPrgRom:0000:Reset:comment\nSnesWorkRam:0010:zp\nSnesSaveRam:0010:save\n"
      b"SnesRegister:2100:INIDISP\nSpcRam:0010:spc\nSnesPrgRom:0100-010F:Table\n")
