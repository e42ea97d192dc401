// The walk of the width analysis: from the vectors, then from the long labels, through every
// instruction the processor can reach, with the processor state at each (see width_analysis.h
// for what it follows and where its paths end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/cpu_state.h"
#include "analysis/offset_pages.h"
#include "analysis/rom_addresses.h"
#include "analysis/user_notes.h"
#include "analysis/width_analysis.h"
#include "corvo.h"
#include "model/control_flow.h"
#include "model/rom.h"

namespace corvedit::analysis {

// The most entries a pass may read from each table, by program bank and pointer.
using TableLimits = std::unordered_map<uint32_t, int>;

// How far the look at a long label's code goes before its walk: instructions in all, and the
// first instructions of a path where COP and STP say data.
inline constexpr int kEntryProbe = 32;
inline constexpr int kEntryLookahead = 4;

// What the walk saw at an offset, one bit each.
inline constexpr uint16_t kSeenA8 = 1 << 0;  // decoded with A at 8 bits (as kWidth8)
inline constexpr uint16_t kSeenA16 = 1 << 1;
inline constexpr uint16_t kSeenX8 = 1 << 2;  // the same for X
inline constexpr uint16_t kSeenX16 = 1 << 3;
inline constexpr uint16_t kSeenLengths = 15 << 4;  // bit 4 + n - 1 for each length n decoded
inline constexpr uint16_t kSeenUnknown = 1 << 8;   // a path stopped here for want of a width
inline constexpr uint16_t kSeenCovered = 1 << 9;   // a byte of a decoded instruction
inline constexpr uint16_t kSeenNote = 1 << 10;     // the user has a width note here
inline constexpr uint16_t kSeenVectors = 1 << 11;  // a byte of an instruction the vectors' walk decoded

class Walker {
 public:
  // `budget` is the number of width states the passes may still decode before jump tables are
  // no longer read; `expectedNodes` how many a previous pass decoded (room is made for them).
  Walker(const Rom& rom, const UserNotes& notes, const TableLimits& limits, size_t budget, size_t expectedNodes);

  // Walks from the vectors, then from the long labels.
  void WalkEntries();

  // After a pass: where a table's entries, as the whole pass knows them now, run into code
  // or into another table before the entries it read end, lowers that table's limit to
  // there. True when a limit changed, so that a new pass must be made.
  bool LowerLimits(TableLimits& limits) const;

  size_t Nodes() const { return m_nodes.size(); }
  bool TablesCut() const { return m_tablesCut; }

  // The reached instructions and the walk's figures; the notes are placed apart.
  WidthAnalysis Result() const;

 private:
  // A width state an instruction was reached in.
  struct Node {
    uint32_t state;
    int32_t next;      // the next node at the same offset, or -1
    uint32_t routine;  // the routine whose walk reached it first
    uint8_t bank;      // the program bank it was reached in
  };
  struct Item {
    uint32_t address;  // program bank and address
    uint32_t offset;   // its file offset
    uint32_t state;
    uint32_t routine;
  };
  // A caller waiting for a callee's exits: where it goes on, its own state there, and the call.
  struct Waiter {
    uint32_t address;
    uint32_t state;
    uint32_t routine;
    uint32_t call;          // file offset of the call
    bool released = false;  // sent on with the widths of the call, the callee's return unknown
  };
  // A routine's lists live in pools, linked by index; -1 ends a list.
  template <typename T>
  struct Link {
    T value;
    int32_t next;
  };
  struct Routine {
    int32_t exits = -1;       // packed flags at its returns
    int32_t waiters = -1;
    int32_t dependents = -1;  // routines that share its exits
    bool escapes = false;     // a path left what the walk can follow
  };
  // A JMP or JSR (abs,X) walked in some state: what each entry of its table starts.
  struct TableUser {
    bool call;
    uint32_t state;  // after the instruction
    uint32_t routine;
    uint32_t next;   // the instruction after it
    bool runsOn;     // whether there is one
    uint32_t at;     // its file offset
  };
  // A table of 16-bit pointers, read one entry at a time: the first at once, each further
  // one once the walk has gone as far as it can without it, so that code found meanwhile can
  // end the table.
  struct Table {
    uint32_t bank = 0;
    uint32_t pointer = 0;
    uint32_t first = 0;            // file offset of its first entry
    uint32_t lowest = UINT32_MAX;  // the lowest target offset read so far
    int read = 0;
    bool done = false;
    std::vector<uint32_t> targets;
    std::vector<TableUser> users;
  };

  bool Decoded(uint32_t offset) const { return (m_seen.Get(offset) & kSeenLengths) != 0; }
  bool Covered(uint32_t offset) const { return (m_seen.Get(offset) & kSeenCovered) != 0; }
  bool VectorsCovered(uint32_t offset) const { return (m_seen.Get(offset) & kSeenVectors) != 0; }

  std::optional<uint32_t> Offset(uint32_t address) const { return m_map.Offset(address); }
  void ApplyNote(uint32_t offset, Flags& f) const;
  int Length(uint32_t offset, const Flags& f) const;
  bool PlausibleEntry(uint32_t offset, uint32_t address, Flags flags) const;

  // Walking.
  // Work for the walk at `address`; where that is not ROM, the path leaves the walk.
  void Push(uint32_t address, uint32_t state, uint32_t routine) {
    if (const std::optional<uint32_t> offset = Offset(address)) m_work.push_back({address, *offset, state, routine});
    else Escape(routine);
  }
  void Finish();
  void Drain();
  void Walk(const Item& item);
  void Flow(const FlowRow& row, const Item& item, const State& after, int length, uint32_t next, bool runsOn);
  std::optional<uint32_t> Target(const FlowRow& row, uint32_t offset, uint32_t address, int length) const;

  // Routines, their exits and their callers.
  uint32_t Enter(uint32_t address, const Flags& flags);
  void Call(uint32_t target, const State& after, uint32_t routine, uint32_t next, bool runsOn, uint32_t at);
  void AssumeReturn(uint32_t next, uint32_t state, uint32_t routine, uint32_t at);
  void Continue(const Waiter& waiter, uint8_t exit);
  void AddWaiter(uint32_t callee, const Waiter& waiter);
  void AddExit(uint32_t routine, uint8_t exit);
  void Escape(uint32_t routine);
  void Depend(uint32_t routine, uint32_t owner);
  bool ReleaseUnreturned();

  // Jump tables.
  void UseTable(uint32_t address, uint32_t pointer, const TableUser& user);
  void Follow(const TableUser& user, uint32_t target);
  void FallBack(const TableUser& user);
  bool ReadEntry(uint32_t id);

  const Rom& m_rom;
  const UserNotes& m_userNotes;
  const TableLimits& m_limits;
  const uint8_t* m_image;
  uint32_t m_size;
  size_t m_budget;
  const CorvoOpcode* m_rows;
  std::array<const FlowRow*, 256> m_flow{};
  bool m_labelsPhase = false;  // walking from the long labels: the vectors' code is settled
  bool m_tablesCut = false;

  RomMap m_map;

  OffsetPages<int32_t, -1> m_head;  // the first node at each offset
  OffsetPages<uint16_t, 0> m_seen;  // kSeen bits
  std::vector<Node> m_nodes;

  std::vector<Routine> m_routines;
  std::vector<Link<uint8_t>> m_exitPool;
  std::vector<Link<Waiter>> m_waiterPool;
  std::vector<Link<uint32_t>> m_dependentPool;
  std::unordered_map<uint64_t, uint32_t> m_routineIds;  // address and flags
  std::unordered_set<uint64_t> m_edges;                 // owner and dependent
  std::unordered_set<uint32_t> m_assumedCalls;          // calls sent on without a known return

  std::vector<Table> m_tables;
  std::unordered_map<uint32_t, uint32_t> m_tableIds;  // program bank and pointer
  std::unordered_set<uint32_t> m_tableStarts;         // file offsets of the tables' first entries

  std::vector<Item> m_work;
  std::vector<uint32_t> m_pendingRoutines;                // escapes still to hand on
  std::vector<std::pair<uint32_t, uint8_t>> m_pendingExits;  // exits still to hand on
  uint32_t m_entries = 0;
  uint32_t m_statesCut = 0;
};

}  // namespace corvedit::analysis
