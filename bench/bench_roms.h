// 4 MiB images for the benchmarks of the width analysis and the source export: a LoROM program
// generated to fill the image (routines in every bank with their own widths, long calls between
// them, REP and SEP, PHP and PLP, branches and loops, and near routines called through tables),
// and random bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "model/rom.h"

namespace bench {

inline constexpr uint32_t kImageSize = 4u << 20;
inline constexpr uint32_t kBank = 0x8000;

// Writes a program into a LoROM image, routine after routine, and patches the calls once
// every routine has its address.
class ProgramWriter {
 public:
  explicit ProgramWriter(unsigned seed) : m_image(kImageSize, 0), m_random(seed) {}

  std::vector<uint8_t> Write() {
    // Reset: native mode, the first routine's widths, a long call, then wait forever.
    Put({0x78, 0x18, 0xFB});
    m_a = m_x = 8;
    const int first = NewRoutine(false);
    Call(first);
    Put({0x80, 0xFE});
    const uint32_t nmi = m_pos;
    Put({0xC2, 0x30, 0x48, 0xDA, 0xE2, 0x20, 0xE6, 0x10, 0xC2, 0x30, 0xFA, 0x68, 0x40});
    for (size_t next = 0; next < m_routines.size(); ++next) {
      if (m_routines[next].nearGroup) continue;  // written after the routine that calls them
      WriteRoutine(static_cast<int>(next));
    }
    for (const Fixup& fixup : m_fixups) {
      const uint32_t address = Snes(m_routines[fixup.routine].offset);
      for (int i = 0; i < fixup.bytes; ++i) m_image[fixup.offset + i] = static_cast<uint8_t>(address >> (8 * i));
    }
    PutWord(0x7FFC, 0x8000);                          // emulation RESET
    PutWord(0x7FEA, static_cast<uint16_t>(Snes(nmi)));  // native NMI
    return m_image;
  }

 private:
  struct Routine {
    int entryA, entryX, exitA, exitX;
    bool nearGroup;  // called through a table, ends in RTS
    uint32_t offset = 0;
    int table = -1;  // the group this routine calls through a table, if any
  };
  struct Fixup {
    uint32_t offset;
    int routine;
    int bytes;  // 3: a long address; 2: the address within the bank
  };

  static uint32_t Snes(uint32_t offset) { return (offset >> 15) << 16 | 0x8000 | (offset & 0x7FFF); }
  int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }
  int Bits() { return Chance(50) ? 8 : 16; }

  void Put(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) {
      if (m_pos < m_image.size()) m_image[m_pos] = b;
      ++m_pos;
    }
  }
  void PutWord(uint32_t at, uint16_t value) {
    m_image[at] = static_cast<uint8_t>(value);
    m_image[at + 1] = static_cast<uint8_t>(value >> 8);
  }
  void Immediate() {
    static const uint8_t kA[] = {0xA9, 0xC9, 0x29, 0x09, 0x49, 0x69, 0xE9, 0x89};
    static const uint8_t kX[] = {0xA2, 0xA0, 0xE0, 0xC0};
    const bool a = Chance(60);
    Put({a ? kA[Pick(8)] : kX[Pick(4)], static_cast<uint8_t>(Pick(256))});
    if ((a ? m_a : m_x) == 16) Put({static_cast<uint8_t>(Pick(256))});
  }
  void Plain() {
    switch (Pick(10)) {
      case 0: Put({0x85, 0x10}); break;               // STA $10
      case 1: Put({0xE8}); break;                     // INX
      case 2: Put({0xAA}); break;                     // TAX
      case 3: Put({0x8D, 0x00, 0x21}); break;         // STA $2100
      case 4: Put({0xB5, 0x20}); break;               // LDA $20,x
      case 5: Put({0xEB}); break;                     // XBA
      case 6: Put({0x0A}); break;                     // ASL a
      case 7: Put({0xC6, 0x12}); break;               // DEC $12
      case 8: Put({0x8F, 0x00, 0x20, 0x7E}); break;   // STA $7E2000
      default: Put({0xB7, 0x14}); break;              // LDA [$14],y
    }
  }
  void SetWidths(int a, int x) {
    uint8_t rep = 0;
    uint8_t sep = 0;
    if (a != m_a) (a == 16 ? rep : sep) |= 0x20;
    if (x != m_x) (x == 16 ? rep : sep) |= 0x10;
    if (rep) Put({0xC2, rep});
    if (sep) Put({0xE2, sep});
    m_a = a;
    m_x = x;
  }
  int NewRoutine(bool nearGroup) {
    m_routines.push_back({Bits(), Bits(), Bits(), Bits(), nearGroup});
    return static_cast<int>(m_routines.size() - 1);
  }
  void Call(int callee) {
    SetWidths(m_routines[callee].entryA, m_routines[callee].entryX);
    Put({0x22});
    m_fixups.push_back({m_pos, callee, 3});
    m_pos += 3;
    m_a = m_routines[callee].exitA;
    m_x = m_routines[callee].exitX;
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
      const int a = m_a;
      const int x = m_x;
      Put({0x08});
      SetWidths(Bits(), Bits());
      Immediate();
      Put({0x28});
      m_a = a;
      m_x = x;
    } else if (kind < 92) {
      Put({0xD0, 0});
      const uint32_t from = m_pos;
      for (int n = 1 + Pick(4); n > 0; --n) Chance(50) ? Immediate() : Plain();
      m_image[from - 1] = static_cast<uint8_t>(m_pos - from);
    } else {
      const uint32_t loop = m_pos;
      Immediate();
      Put({0xCA});
      Put({0xD0, static_cast<uint8_t>(loop - (m_pos + 2))});
    }
  }

  void WriteRoutine(int id) {
    // A routine, its table and its near routines stay in one bank; a new bank starts when
    // less than 2 KiB are left (the last 64 bytes of bank 0 hold the header).
    const uint32_t end = (m_pos / kBank + 1) * kBank - (m_pos < kBank ? 0x40 : 0);
    if (end - m_pos < 0x800) m_pos = end + (m_pos < kBank ? 0x40 : 0);
    // New routines only while those still to write fit the image with room to spare.
    const uint32_t waiting = static_cast<uint32_t>(m_routines.size()) - ++m_written;
    const bool room = m_pos + uint64_t{waiting} * 0x28 + 0x10000 < kImageSize;
    Routine& routine = m_routines[id];
    routine.offset = m_pos;
    m_a = routine.entryA;
    m_x = routine.entryX;
    std::vector<int> calls;
    if (room) {
      for (int n = Pick(4); n > 0; --n) calls.push_back(NewRoutine(false));
      // Now and then a routine another one calls too. Calls go only to routines made later,
      // so that no routine calls itself in the end: each one returns.
      const int later = static_cast<int>(m_routines.size()) - id - 1;
      if (Chance(30) && later > 0) {
        const int shared = id + 1 + Pick(later);
        if (!m_routines[shared].nearGroup) calls.push_back(shared);
      }
    }
    int group = -1;
    if (room && Chance(15)) {
      group = NewRoutine(true);
      for (int n = 1 + Pick(3); n > 0; --n) {
        const int member = NewRoutine(true);
        m_routines[member] = m_routines[group];
      }
    }
    for (int s = 3 + Pick(6); s > 0 || !calls.empty(); --s) {
      if (!calls.empty() && (s <= 0 || Chance(40))) {
        Call(calls.back());
        calls.pop_back();
      } else {
        Segment();
      }
    }
    uint32_t tableOperand = 0;
    if (group >= 0) {
      SetWidths(m_routines[group].entryA, m_routines[group].entryX);
      Put({0xA2, 0x00});
      if (m_x == 16) Put({0x00});
      Put({0xFC, 0x00, 0x00});
      tableOperand = m_pos - 2;
      m_a = m_routines[group].exitA;
      m_x = m_routines[group].exitX;
    }
    SetWidths(m_routines[id].exitA, m_routines[id].exitX);
    Put({0x6B});
    if (group < 0) return;

    // The table, then the routines it points to.
    const int members = static_cast<int>(m_routines.size()) - group;
    PutWord(tableOperand, static_cast<uint16_t>(Snes(m_pos)));
    const uint32_t table = m_pos;
    m_pos += 2 * static_cast<uint32_t>(members);
    for (int k = 0; k < members; ++k) {
      Routine& near = m_routines[group + k];
      near.offset = m_pos;
      PutWord(table + 2 * static_cast<uint32_t>(k), static_cast<uint16_t>(Snes(m_pos)));
      m_a = near.entryA;
      m_x = near.entryX;
      for (int s = 2 + Pick(4); s > 0; --s) Segment();
      SetWidths(near.exitA, near.exitX);
      Put({0x60});
    }
  }

  std::vector<uint8_t> m_image;
  std::mt19937 m_random;
  uint32_t m_pos = 0;
  uint32_t m_written = 0;
  int m_a = 8;
  int m_x = 8;
  std::vector<Routine> m_routines;
  std::vector<Fixup> m_fixups;
};

inline corvedit::Rom MakeRom(std::vector<uint8_t> image, int hirom = 0) {
  corvedit::Rom rom;
  rom.RomImage = std::move(image);
  rom.RomSize = static_cast<uint32_t>(rom.RomImage.size());
  rom.HiRomFlag = hirom;
  return rom;
}

inline const corvedit::Rom& GeneratedRom() {
  static const corvedit::Rom rom = MakeRom(ProgramWriter(7).Write());
  return rom;
}

inline std::vector<uint8_t> RandomBytes(unsigned seed) {
  std::vector<uint8_t> bytes(kImageSize);
  std::mt19937 random(seed);
  for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

inline const corvedit::Rom& RandomRom() {
  static const corvedit::Rom rom = MakeRom(RandomBytes(99));
  return rom;
}

// HiROM maps every address of banks C0-FF to the image, so that each of the labels starts a
// walk through random bytes, and the tables such walks meet are read far.
inline const corvedit::Rom& RandomHiRom() {
  static const corvedit::Rom rom = MakeRom(RandomBytes(2), 1);
  return rom;
}

}  // namespace bench
