/*
 * Decides where the listing needs width notes. It runs through the reached instructions in
 * ascending order and carries the widths the listing would have at each one, taken from the
 * instructions that end right before it. It places a note only at an immediate operand whose
 * walked width differs from the carried one. A user note sets the carried widths, and a conflict
 * ends the carry.
 */
#include "analysis/note_placement.h"

#include <array>
#include <bit>

#include "analysis/cpu_state.h"
#include "corvo.h"

namespace corvedit::analysis {

std::vector<WidthNote> PlaceNotes(const std::vector<ReachedInstruction>& reached, const uint8_t* image,
                                  const UserNotes& notes) {
  // The stretches that ended most recently: where the next instruction of each starts and the
  // widths the listing has there.
  struct Recent {
    uint32_t end = 0;  // 0: none
    uint8_t a = kUnknown;
    uint8_t x = kUnknown;
  };
  // A ring of four slots, overwritten in turn through `last`. Only slots whose end equals the
  // instruction's offset feed it, and two that disagree on a width leave that width unknown.
  std::array<Recent, 4> recent{};
  size_t last = 0;
  const auto single = [](uint8_t widths) {
    return widths == kWidth8 ? kSet : widths == kWidth16 ? kClear : kUnknown;
  };
  const CorvoOpcode* rows = get_OpcodeTable();
  std::vector<WidthNote> placed;
  for (const ReachedInstruction& instruction : reached) {
    const uint32_t offset = instruction.offset;
    uint8_t a = kUnknown;
    uint8_t x = kUnknown;
    bool arrived = false;
    for (const Recent& before : recent) {
      if (before.end == 0 || before.end != offset) continue;
      a = arrived && a != before.a ? kUnknown : before.a;
      x = arrived && x != before.x ? kUnknown : before.x;
      arrived = true;
    }
    const uint8_t op = image[offset];
    if (const NoteWidths* note = notes.At(offset)) {
      a = note->a8 ? kSet : kClear;
      x = note->x8 ? kSet : kClear;
    } else if (!instruction.conflict) {
      const uint8_t wantA = single(instruction.a);
      const uint8_t wantX = single(instruction.x);
      const CorvoOpcode& row = rows[op];
      if ((row.kind == CORVO_IMM_A && wantA != kUnknown && a != wantA) ||
          (row.kind == CORVO_IMM_X && wantX != kUnknown && x != wantX)) {
        WidthNote note;
        note.offset = offset;
        // A width known neither from the walk nor from the carry becomes 8 bits (kSet).
        note.a = wantA != kUnknown ? wantA : a != kUnknown ? a : kSet;
        note.x = wantX != kUnknown ? wantX : x != kUnknown ? x : kSet;
        placed.push_back(note);
        a = static_cast<uint8_t>(note.a);
        x = static_cast<uint8_t>(note.x);
      }
    }
    Recent& now = recent[last++ % recent.size()];
    // The slot is cleared first, so a conflicting instruction leaves an empty slot that nothing
    // matches.
    now = Recent{};
    if (instruction.conflict) continue;
    // Bit i of `lengths` stands for length i+1: lengths 0b0010 gives countr_zero 1, so length 2.
    const int length = std::countr_zero(instruction.lengths) + 1;
    int stepA = a;
    int stepX = x;
    // Only two-byte instructions pass their operand byte to corvo_width_step, so REP and SEP
    // change the widths carried on.
    if (length == 2) corvo_width_step(op, image[offset + 1], &stepA, &stepX);
    now = {offset + static_cast<uint32_t>(length), static_cast<uint8_t>(stepA), static_cast<uint8_t>(stepX)};
  }
  return placed;
}

}  // namespace corvedit::analysis
