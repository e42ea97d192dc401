#include "analysis/width_analysis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "corvo.h"
#include "model/control_flow.h"

namespace corvedit {
namespace {

// A processor flag as the walk knows it: set (1; for M and X that is 8 bits, as in aflag),
// clear (0), or unknown.
constexpr uint8_t kClear = 0;
constexpr uint8_t kSet = 1;
constexpr uint8_t kUnknown = 2;

// Passes of the walk with the tables cut shorter each time.
constexpr int kMaxPasses = 8;

// M and X, the emulation bit E, and the carry C, which the walk knows only right after the
// instruction that set it (enough for the CLC or SEC before an XCE).
struct Flags {
  uint8_t m = kUnknown;
  uint8_t x = kUnknown;
  uint8_t e = kUnknown;
  uint8_t c = kUnknown;
};

// The flags and the M and X that PHP saved, most recent last.
struct State {
  Flags f;
  uint8_t depth = 0;
  std::array<uint8_t, kSavedWidths> saved{};  // m | x << 2
};

// In emulation mode both widths are 8 bits; where the mode is unknown, a 16-bit width might
// be 8 bits.
void Normalize(Flags& f) {
  if (f.e == kSet) {
    f.m = kSet;
    f.x = kSet;
  } else if (f.e == kUnknown) {
    if (f.m == kClear) f.m = kUnknown;
    if (f.x == kClear) f.x = kUnknown;
  }
}

uint8_t PackFlags(const Flags& f) { return static_cast<uint8_t>(f.m | f.x << 2 | f.e << 4 | f.c << 6); }

Flags UnpackFlags(uint32_t v) {
  return {static_cast<uint8_t>(v & 3), static_cast<uint8_t>(v >> 2 & 3), static_cast<uint8_t>(v >> 4 & 3),
          static_cast<uint8_t>(v >> 6 & 3)};
}

// Flags in bits 0-7, the depth in bits 8-10, the saved widths from bit 11 on, 4 bits each.
uint32_t Pack(const State& s) {
  uint32_t v = PackFlags(s.f) | uint32_t{s.depth} << 8;
  for (int i = 0; i < s.depth; ++i) v |= uint32_t{s.saved[i]} << (11 + 4 * i);
  return v;
}

State Unpack(uint32_t v) {
  State s;
  s.f = UnpackFlags(v);
  s.depth = static_cast<uint8_t>(v >> 8 & 7);
  for (int i = 0; i < s.depth; ++i) s.saved[i] = static_cast<uint8_t>(v >> (11 + 4 * i) & 15);
  return s;
}
static_assert(11 + 4 * kSavedWidths <= 32);

// The state after the instruction `op` with first operand byte `operand`.
void Step(State& s, uint8_t op, uint8_t operand) {
  const uint8_t carry = s.f.c;
  s.f.c = kUnknown;
  switch (op) {
    case 0x18:  // CLC
      s.f.c = kClear;
      break;
    case 0x38:  // SEC
      s.f.c = kSet;
      break;
    case 0xC2:  // REP
    case 0xE2: {  // SEP
      int m = s.f.m;
      int x = s.f.x;
      corvo_width_step(op, operand, &m, &x);
      s.f.m = static_cast<uint8_t>(m);
      s.f.x = static_cast<uint8_t>(x);
      if (operand & 0x01) s.f.c = op == 0xE2 ? kSet : kClear;
      break;
    }
    case 0xFB:  // XCE exchanges the carry and the emulation bit
      s.f.c = s.f.e;
      s.f.e = carry;
      break;
    case 0x08:  // PHP
      if (s.depth == kSavedWidths) {
        // The oldest saved widths are forgotten; a PLP that reaches them finds them unknown.
        std::move(s.saved.begin() + 1, s.saved.end(), s.saved.begin());
        --s.depth;
      }
      s.saved[s.depth++] = static_cast<uint8_t>(s.f.m | s.f.x << 2);
      break;
    case 0x28:  // PLP
      if (s.depth > 0) {
        const uint8_t saved = s.saved[--s.depth];
        s.saved[s.depth] = 0;
        s.f.m = saved & 3;
        s.f.x = saved >> 2 & 3;
      } else {
        s.f.m = kUnknown;
        s.f.x = kUnknown;
      }
      break;
    case 0x40:  // RTI pulls the flags of the interrupted code
      s.f.m = kUnknown;
      s.f.x = kUnknown;
      break;
    default:
      break;
  }
  Normalize(s.f);
}

// The file offset of a SNES address the cartridge maps to ROM inside the image. Work RAM
// (banks 7E and 7F), the system area below 8000 in banks 00-3F and 80-BF, and, on LoROM, the
// lower half of every bank are not ROM.
std::optional<uint32_t> RomOffset(const Rom& rom, uint32_t address) {
  const uint32_t bank = address >> 16 & 0xFF;
  const uint32_t low = address & 0xFFFF;
  if (bank == 0x7E || bank == 0x7F) return std::nullopt;
  if (low < 0x8000 && ((bank & 0x7F) < 0x40 || rom.HiRomFlag == 0)) return std::nullopt;
  const uint32_t offset = snes2addr(address & 0xFFFFFF);
  if (offset >= ImageSize(rom)) return std::nullopt;
  return offset;
}

// The vectors the walk starts from, in the order walked: reset first, so that code the reset
// routine reaches is walked with its widths before an interrupt handler reaches it.
struct Vector {
  uint16_t address;
  bool emulation;
};
constexpr Vector kVectors[] = {
    {0xFFFC, true},   // RESET
    {0xFFFA, true},   // NMI (emulation)
    {0xFFFE, true},   // IRQ and BRK (emulation)
    {0xFFF4, true},   // COP (emulation)
    {0xFFEA, false},  // NMI
    {0xFFEE, false},  // IRQ
    {0xFFE6, false},  // BRK
    {0xFFE4, false},  // COP
};

// The most entries a pass may read from each table, by program bank and pointer.
using TableLimits = std::unordered_map<uint32_t, int>;

// 64-bit keys to 32-bit values: open addressing with linear probing, at most half full.
class KeyMap {
 public:
  // The value of `key`, after storing `value` for it when it had none; and whether it had none.
  std::pair<uint32_t, bool> Insert(uint64_t key, uint32_t value) {
    if (2 * (m_count + 1) > m_slots.size()) Grow();
    Slot* slot = Find(key);
    if (slot->used) return {slot->value, false};
    *slot = {key, value, true};
    ++m_count;
    return {value, true};
  }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t value = 0;
    bool used = false;
  };

  Slot* Find(uint64_t key) {
    const size_t mask = m_slots.size() - 1;
    for (size_t at = (key * 0x9E3779B97F4A7C15u) >> 32 & mask;; at = (at + 1) & mask)
      if (!m_slots[at].used || m_slots[at].key == key) return &m_slots[at];
  }

  void Grow() {
    std::vector<Slot> old(m_slots.empty() ? 64 : 2 * m_slots.size());
    old.swap(m_slots);
    for (const Slot& slot : old)
      if (slot.used) *Find(slot.key) = slot;
  }

  std::vector<Slot> m_slots;
  size_t m_count = 0;
};

class Walker {
 public:
  Walker(const Rom& rom, const TableLimits& limits, size_t maxNodes)
      : m_maxNodes(maxNodes), m_rom(rom), m_limits(limits), m_image(rom.RomImage.data()), m_size(ImageSize(rom)), m_rows(get_OpcodeTable()),
        m_head(m_size, -1), m_seen(m_size, 0), m_hasNote(m_size, false) {
    for (const FlowRow& row : ControlFlowTable()) m_flow[row.opcode] = &row;
    // Code fills a good part of most images; an instruction takes two or three bytes.
    m_nodes.reserve(m_size / 2);
    for (int i = 0; i < get_FlagCount(); ++i) {
      uint32_t key = 0;
      int a = 0;
      int x = 0;
      if (get_FlagChange(i, &key, &a, &x) != 0 || key >= m_size || m_hasNote[key]) continue;
      m_hasNote[key] = true;
      m_notes.emplace(key, std::make_pair(a != 0, x != 0));
    }
  }

  void WalkEntries() {
    for (const Vector& vector : kVectors) {
      const std::optional<uint32_t> at = RomOffset(m_rom, vector.address);
      const std::optional<uint32_t> word = at ? ReadImage(m_rom, *at, 2) : std::nullopt;
      if (!word || !RomOffset(m_rom, *word)) continue;
      Flags flags;
      flags.e = vector.emulation ? kSet : kClear;
      Normalize(flags);
      Enter(*word, flags);
      Finish();
    }
    // Long labels: where the user says code or data starts.
    const int count = get_LGstack();
    const uint32_t* values = get_LGlabela();
    for (int i = 0; i < count; ++i) {
      const uint32_t address = values[i] & 0xFFFFFF;
      const std::optional<uint32_t> offset = RomOffset(m_rom, address);
      Flags flags;
      flags.e = kClear;
      if (!offset || Decoded(*offset) || !FollowableStart(*offset, address, flags)) continue;
      Enter(address, flags);
      Finish();
    }
  }

  // After a pass: where a table's entries, as the whole pass knows them now, run into code
  // or into another table before the entries it read end, lowers that table's limit to
  // there. True when a limit changed, so that a new pass must be made.
  bool LowerLimits(TableLimits& limits) const {
    bool lowered = false;
    for (const Table& table : m_tables) {
      for (int i = 1; i < table.read; ++i) {
        const uint32_t entry = *RomOffset(m_rom, table.bank | (table.pointer + 2 * static_cast<uint32_t>(i)));
        if (Covered(entry) || Covered(entry + 1) || m_tableStarts.count(entry)) {
          limits[table.bank | table.pointer] = i;
          lowered = true;
          break;
        }
      }
    }
    return lowered;
  }

  // Width states decoded so far, and whether the budget ended the reading of tables.
  size_t Nodes() const { return m_nodes.size(); }
  bool TablesCut() const { return m_tablesCut; }

  WidthAnalysis Result() const {
    WidthAnalysis result;
    result.entries = m_entries;
    result.statesCut = m_statesCut;
    result.tablesCut = m_tablesCut;
    for (uint32_t offset = 0; offset < m_size; ++offset) {
      const uint16_t seen = m_seen[offset];
      if (!(seen & kSeenLengths)) {
        result.unknownWidths += (seen & kSeenUnknown) != 0;
        continue;
      }
      ReachedInstruction reached;
      reached.offset = offset;
      reached.a = seen & 3;
      reached.x = seen >> 2 & 3;
      reached.lengths = static_cast<uint8_t>(seen >> 4 & 15);
      reached.conflict = std::popcount(reached.lengths) > 1;
      if (reached.conflict) result.conflicts.push_back(offset);
      result.reached.push_back(reached);
    }
    PlaceNotes(result);
    return result;
  }

 private:
  // A width state an instruction was reached in.
  struct Node {
    uint32_t state;
    int32_t next;      // the next node at the same offset, or -1
    uint32_t routine;  // the routine whose walk reached it first
    uint8_t bank;      // the program bank it was reached in
  };
  // What the walk saw at each offset, one bit each: A at 8 and at 16 bits (as kWidth8 and
  // kWidth16), X the same, each length decoded, a stop for want of a width, and a byte of a
  // decoded instruction.
  static constexpr uint16_t kSeenLengths = 15 << 4;
  static constexpr uint16_t kSeenUnknown = 1 << 8;
  static constexpr uint16_t kSeenCovered = 1 << 9;
  struct Item {
    uint32_t address;  // program bank and address
    uint32_t offset;   // its file offset
    uint32_t state;
    uint32_t routine;
  };
  // A caller waiting for a callee's exits: where it goes on, and its own state there.
  struct Waiter {
    uint32_t address;
    uint32_t state;
    uint32_t routine;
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
  };
  // A JMP or JSR (abs,X) walked in some state: what each entry of its table starts.
  struct TableUser {
    bool call;
    uint32_t state;    // after the instruction
    uint32_t routine;
    uint32_t next;     // the instruction after it
    bool runsOn;       // whether there is one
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

  bool Decoded(uint32_t offset) const { return (m_seen[offset] & kSeenLengths) != 0; }
  bool Covered(uint32_t offset) const { return (m_seen[offset] & kSeenCovered) != 0; }

  void ApplyNote(uint32_t offset, Flags& f) const {
    if (!m_hasNote[offset]) return;
    const auto& [a, x] = m_notes.at(offset);
    f.m = a ? kSet : kClear;
    f.x = x ? kSet : kClear;
    // A 16-bit width says the processor is in native mode.
    if (!a || !x) f.e = kClear;
  }

  // The length of the instruction at `offset` under `f`, 0 when it depends on an unknown width.
  int Length(uint32_t offset, const Flags& f) const {
    const CorvoOpcode& row = m_rows[m_image[offset]];
    if (row.kind == CORVO_IMM_A) return f.m == kUnknown ? 0 : f.m == kSet ? 2 : 3;
    if (row.kind == CORVO_IMM_X) return f.x == kUnknown ? 0 : f.x == kSet ? 2 : 3;
    return row.sizeClass + 1;
  }

  // Whether a label's first instruction can start a walk: one the walk follows, decodable
  // under the widths it starts with, inside the image and its bank.
  bool FollowableStart(uint32_t offset, uint32_t address, Flags flags) const {
    const uint8_t op = m_image[offset];
    if (op == 0x00 || op == 0x02 || op == 0xDB || op == 0x42) return false;
    ApplyNote(offset, flags);
    const int length = Length(offset, flags);
    return length > 0 && uint64_t{offset} + length <= m_size && (address & 0xFFFF) + length <= 0x10000;
  }

  void Push(uint32_t address, uint32_t state, uint32_t routine) {
    if (const std::optional<uint32_t> offset = RomOffset(m_rom, address))
      m_work.push_back({address, *offset, state, routine});
  }

  // The routine entered at `address` with `flags` and an empty PHP stack, walked when new.
  uint32_t Enter(uint32_t address, const Flags& flags) {
    const uint64_t key = uint64_t{address} << 8 | PackFlags(flags);
    const auto [id, added] = m_routineIds.Insert(key, static_cast<uint32_t>(m_routines.size()));
    if (!added) return id;
    m_routines.emplace_back();
    ++m_entries;
    State state;
    state.f = flags;
    Push(address, Pack(state), id);
    return id;
  }

  void Continue(const Waiter& waiter, uint8_t exit) {
    State state = Unpack(waiter.state);
    state.f = UnpackFlags(exit);
    Push(waiter.address, Pack(state), waiter.routine);
  }

  void AddWaiter(uint32_t callee, const Waiter& waiter) {
    m_waiterPool.push_back({waiter, m_routines[callee].waiters});
    m_routines[callee].waiters = static_cast<int32_t>(m_waiterPool.size() - 1);
    for (int32_t e = m_routines[callee].exits; e >= 0; e = m_exitPool[e].next) Continue(waiter, m_exitPool[e].value);
  }

  void AddExit(uint32_t routine, uint8_t exit) {
    m_pending.clear();
    m_pending.push_back({routine, exit});
    while (!m_pending.empty()) {
      const auto [id, flags] = m_pending.back();
      m_pending.pop_back();
      bool known = false;
      for (int32_t e = m_routines[id].exits; e >= 0 && !known; e = m_exitPool[e].next)
        known = m_exitPool[e].value == flags;
      if (known) continue;
      m_exitPool.push_back({flags, m_routines[id].exits});
      m_routines[id].exits = static_cast<int32_t>(m_exitPool.size() - 1);
      for (int32_t w = m_routines[id].waiters; w >= 0; w = m_waiterPool[w].next) Continue(m_waiterPool[w].value, flags);
      for (int32_t d = m_routines[id].dependents; d >= 0; d = m_dependentPool[d].next)
        m_pending.push_back({m_dependentPool[d].value, flags});
    }
  }

  // `routine` reached an instruction that `owner` walked first: it returns wherever owner does.
  void Depend(uint32_t routine, uint32_t owner) {
    if (routine == owner || !m_edges.Insert(uint64_t{owner} << 32 | routine, 0).second) return;
    m_dependentPool.push_back({routine, m_routines[owner].dependents});
    m_routines[owner].dependents = static_cast<int32_t>(m_dependentPool.size() - 1);
    for (int32_t e = m_routines[owner].exits; e >= 0; e = m_exitPool[e].next) AddExit(routine, m_exitPool[e].value);
  }

  // Where the instruction at `address` (file offset `offset`, `length` bytes) may go, other
  // than the next instruction: ROM addresses only.
  void Targets(const FlowRow& row, uint32_t offset, uint32_t address, int length, std::vector<uint32_t>& out) {
    out.clear();
    const uint32_t bank = address & 0xFF0000;
    const uint32_t low = address & 0xFFFF;
    const uint32_t b1 = length > 1 ? m_image[offset + 1] : 0;
    const uint32_t word = length > 2 ? b1 | uint32_t{m_image[offset + 2]} << 8 : b1;
    std::optional<uint32_t> target;
    switch (row.operand) {
      case FlowOperand::Relative8:
        target = bank | ((low + 2 + static_cast<uint32_t>(static_cast<int8_t>(b1))) & 0xFFFF);
        break;
      case FlowOperand::Relative16:
        target = bank | ((low + 3 + static_cast<uint32_t>(static_cast<int16_t>(word))) & 0xFFFF);
        break;
      case FlowOperand::Absolute:
        target = bank | word;
        break;
      case FlowOperand::Long:
        target = word | uint32_t{m_image[offset + 3]} << 16;
        break;
      case FlowOperand::Indirect:
        // The processor reads the pointer in bank 0 and stays in the program bank.
        if (const std::optional<uint32_t> at = RomOffset(m_rom, word))
          if (const std::optional<uint32_t> pointer = ReadImage(m_rom, *at, 2)) target = bank | *pointer;
        break;
      case FlowOperand::IndirectLong:
        if (const std::optional<uint32_t> at = RomOffset(m_rom, word)) target = ReadImage(m_rom, *at, 3);
        break;
      case FlowOperand::IndexedIndirect:  // read as a table by the caller
      case FlowOperand::Stacked:
      case FlowOperand::Vector:
      case FlowOperand::None:
        return;
    }
    if (target && RomOffset(m_rom, *target)) out.push_back(*target);
  }

  // Where a table user goes for one target.
  void Follow(const TableUser& user, uint32_t target) {
    if (!user.call) {
      Push(target, user.state, user.routine);
      return;
    }
    const uint32_t callee = Enter(target, UnpackFlags(user.state));
    if (user.runsOn) AddWaiter(callee, {user.next, user.state, user.routine});
  }

  // A call through a table that gave no target returns with the widths it was called with.
  void FallBack(const TableUser& user) {
    if (user.call && user.runsOn) Push(user.next, user.state, user.routine);
  }

  // The JMP or JSR (abs,X) at `address` in state `user.state` reads the table at `pointer`.
  void UseTable(uint32_t address, uint32_t pointer, const TableUser& user) {
    const uint32_t bank = address & 0xFF0000;
    const std::optional<uint32_t> first = RomOffset(m_rom, bank | pointer);
    if (!first) {
      FallBack(user);
      return;
    }
    const auto [found, added] = m_tableIds.emplace(bank | pointer, static_cast<uint32_t>(m_tables.size()));
    if (added) {
      Table table;
      table.bank = bank;
      table.pointer = pointer;
      table.first = *first;
      m_tables.push_back(std::move(table));
      m_tableStarts.insert(*first);
    }
    const uint32_t id = found->second;
    m_tables[id].users.push_back(user);
    const std::vector<uint32_t> targets = m_tables[id].targets;
    for (uint32_t target : targets) Follow(user, target);
    if (added) ReadEntry(id);
    else if (m_tables[id].done && m_tables[id].targets.empty()) FallBack(user);
  }

  // Reads the next entry of a table; false once the table has ended. A table ends at an
  // entry that does not lie in the image, lies on an instruction already decoded or at the
  // start of another table, or at or past the lowest target read so far when the targets lie
  // after the table; and at one that points outside the image or into the table.
  bool ReadEntry(uint32_t id) {
    Table& table = m_tables[id];
    if (table.done) return false;
    const uint32_t at = table.pointer + 2 * static_cast<uint32_t>(table.read);
    const std::optional<uint32_t> entry = at + 1 <= 0xFFFF ? RomOffset(m_rom, table.bank | at) : std::nullopt;
    std::optional<uint32_t> offset;
    uint32_t target = 0;
    const auto limit = m_limits.find(table.bank | table.pointer);
    // Entries read far into data point anywhere, and the code found there holds more tables:
    // past the budget, tables end where they are, so that the walk ends soon.
    if (m_nodes.size() >= m_maxNodes) m_tablesCut = true;
    if (!m_tablesCut && table.read < (limit == m_limits.end() ? kMaxTableEntries : limit->second) && entry &&
        *entry + uint64_t{2} <= m_size && !Covered(*entry) && !Covered(*entry + 1) &&
        (table.read == 0 || !m_tableStarts.count(*entry)) &&
        !(table.lowest > table.first && *entry >= table.lowest)) {
      target = table.bank | m_image[*entry] | uint32_t{m_image[*entry + 1]} << 8;
      offset = RomOffset(m_rom, target);
      if (offset && *offset >= table.first && *offset < *entry + 2) offset.reset();
    }
    if (!offset) {
      table.done = true;
      if (table.targets.empty()) {
        const std::vector<TableUser> users = table.users;
        for (const TableUser& user : users) FallBack(user);
      }
      return false;
    }
    ++table.read;
    table.lowest = std::min(table.lowest, *offset);
    table.targets.push_back(target);
    const std::vector<TableUser> users = table.users;
    for (const TableUser& user : users) Follow(user, target);
    return true;
  }

  // Walks until nothing is left, then reads one more entry of each table and walks again,
  // until every table has ended.
  void Finish() {
    Drain();
    for (bool more = true; more;) {
      more = false;
      for (uint32_t id = 0; id < m_tables.size(); ++id) {
        if (m_tables[id].done) continue;
        ReadEntry(id);
        more = true;
      }
      Drain();
    }
  }

  void Drain() {
    std::vector<uint32_t> targets;
    while (!m_work.empty()) {
      const Item item = m_work.back();
      m_work.pop_back();
      Walk(item, targets);
    }
  }

  void Walk(const Item& item, std::vector<uint32_t>& targets) {
    const uint32_t offset = item.offset;
    State state = Unpack(item.state);
    ApplyNote(offset, state.f);
    const uint32_t key = Pack(state);
    const auto bank = static_cast<uint8_t>(item.address >> 16);

    int states = 0;
    for (int32_t n = m_head[offset]; n >= 0; n = m_nodes[n].next, ++states) {
      if (m_nodes[n].state == key && m_nodes[n].bank == bank) {
        Depend(item.routine, m_nodes[n].routine);
        return;
      }
    }
    if (states >= kMaxStates) {
      ++m_statesCut;
      return;
    }
    m_nodes.push_back({key, m_head[offset], item.routine, bank});
    m_head[offset] = static_cast<int32_t>(m_nodes.size() - 1);

    const int length = Length(offset, state.f);
    const uint32_t low = item.address & 0xFFFF;
    if (length == 0) {
      m_seen[offset] |= kSeenUnknown;
      return;
    }
    if (uint64_t{offset} + length > m_size || low + length > 0x10000) return;
    m_seen[offset] |= static_cast<uint16_t>(1 << (3 + length));
    m_seen[offset] |= state.f.m == kSet ? kWidth8 : state.f.m == kClear ? kWidth16 : 0;
    m_seen[offset] |= (state.f.x == kSet ? kWidth8 : state.f.x == kClear ? kWidth16 : 0) << 2;
    for (int i = 0; i < length; ++i) m_seen[offset + i] |= kSeenCovered;

    const uint8_t op = m_image[offset];
    Step(state, op, length > 1 ? m_image[offset + 1] : 0);
    const uint32_t after = Pack(state);
    // The processor does not leave the bank by running on: past FFFF it is at 0000 of the
    // same bank, which the walk does not follow.
    const bool runsOn = low + length <= 0xFFFF;
    const uint32_t next = (item.address & 0xFF0000) | (low + length);

    const FlowRow* row = m_flow[op];
    if (!row) {
      if (runsOn) Push(next, after, item.routine);
      return;
    }
    switch (row->kind) {
      case FlowKind::Branch:
      case FlowKind::Jump:
        if (row->operand == FlowOperand::IndexedIndirect) {
          UseTable(item.address, m_image[offset + 1] | m_image[offset + 2] << 8,
                   {false, after, item.routine, next, runsOn});
          break;
        }
        Targets(*row, offset, item.address, length, targets);
        for (uint32_t target : targets) Push(target, after, item.routine);
        if (row->next && runsOn) Push(next, after, item.routine);
        break;
      case FlowKind::Call: {
        if (row->operand == FlowOperand::IndexedIndirect) {
          UseTable(item.address, m_image[offset + 1] | m_image[offset + 2] << 8,
                   {true, after, item.routine, next, runsOn});
          break;
        }
        Targets(*row, offset, item.address, length, targets);
        if (targets.empty()) {
          // A callee the walk cannot enter returns with the widths it was called with.
          if (runsOn) Push(next, after, item.routine);
          break;
        }
        for (uint32_t target : targets) {
          const uint32_t callee = Enter(target, state.f);
          if (runsOn) AddWaiter(callee, {next, after, item.routine});
        }
        break;
      }
      case FlowKind::Return:
      case FlowKind::InterruptReturn:
        AddExit(item.routine, PackFlags(state.f));
        break;
      case FlowKind::Interrupt:
      case FlowKind::Stop:
        // BRK and COP are taken to end a path: their signature byte often introduces inline
        // arguments, and a walk into zero-filled data meets BRK first.
        break;
    }
  }

  // The notes the listing needs: see the header.
  void PlaceNotes(WidthAnalysis& result) const {
    struct Recent {
      uint32_t end = 0;  // where the next instruction of the stretch starts; 0: none
      uint8_t a = kUnknown;
      uint8_t x = kUnknown;
    };
    std::array<Recent, 4> recent{};
    size_t last = 0;
    const auto single = [](uint8_t widths) {
      return widths == kWidth8 ? kSet : widths == kWidth16 ? kClear : kUnknown;
    };
    for (const ReachedInstruction& reached : result.reached) {
      const uint32_t offset = reached.offset;
      uint8_t a = kUnknown;
      uint8_t x = kUnknown;
      bool arrived = false;
      for (const Recent& before : recent) {
        if (before.end == 0 || before.end != offset) continue;
        a = arrived && a != before.a ? kUnknown : before.a;
        x = arrived && x != before.x ? kUnknown : before.x;
        arrived = true;
      }
      const uint8_t op = m_image[offset];
      if (m_hasNote[offset]) {
        const auto& [noteA, noteX] = m_notes.at(offset);
        a = noteA ? kSet : kClear;
        x = noteX ? kSet : kClear;
      } else if (!reached.conflict) {
        const uint8_t wantA = single(reached.a);
        const uint8_t wantX = single(reached.x);
        const CorvoOpcode& row = m_rows[op];
        if ((row.kind == CORVO_IMM_A && wantA != kUnknown && a != wantA) ||
            (row.kind == CORVO_IMM_X && wantX != kUnknown && x != wantX)) {
          WidthNote note;
          note.offset = offset;
          note.a = wantA != kUnknown ? wantA : a != kUnknown ? a : kSet;
          note.x = wantX != kUnknown ? wantX : x != kUnknown ? x : kSet;
          result.notes.push_back(note);
          a = static_cast<uint8_t>(note.a);
          x = static_cast<uint8_t>(note.x);
        }
      }
      Recent& now = recent[last++ % recent.size()];
      now = Recent{};
      if (reached.conflict) continue;
      const int length = std::countr_zero(reached.lengths) + 1;
      int stepA = a;
      int stepX = x;
      if (length == 2) corvo_width_step(op, m_image[offset + 1], &stepA, &stepX);
      now = {offset + static_cast<uint32_t>(length), static_cast<uint8_t>(stepA), static_cast<uint8_t>(stepX)};
    }
  }

  size_t m_maxNodes;
  bool m_tablesCut = false;
  const Rom& m_rom;
  const TableLimits& m_limits;
  const uint8_t* m_image;
  uint32_t m_size;
  const CorvoOpcode* m_rows;
  std::array<const FlowRow*, 256> m_flow{};
  std::vector<int32_t> m_head;  // the first node at each offset, or -1
  std::vector<Node> m_nodes;
  std::vector<uint16_t> m_seen;  // kSeen bits by offset
  std::vector<bool> m_hasNote;
  std::unordered_map<uint32_t, std::pair<bool, bool>> m_notes;  // the engine's notes: 8-bit A, X
  std::vector<Routine> m_routines;
  std::vector<Link<uint8_t>> m_exitPool;
  std::vector<Link<Waiter>> m_waiterPool;
  std::vector<Link<uint32_t>> m_dependentPool;
  std::vector<std::pair<uint32_t, uint8_t>> m_pending;  // exits still to hand on
  KeyMap m_routineIds;                                  // address and flags
  KeyMap m_edges;                                       // owner and dependent
  std::vector<Table> m_tables;
  std::unordered_map<uint32_t, uint32_t> m_tableIds;  // program bank and pointer
  std::unordered_set<uint32_t> m_tableStarts;         // file offsets of the tables' first entries
  std::vector<Item> m_work;
  uint32_t m_entries = 0;
  uint32_t m_statesCut = 0;
};

std::string WidthText(uint8_t widths) {
  switch (widths) {
    case kWidth8:
      return "8";
    case kWidth16:
      return "16";
    case kWidth8 | kWidth16:
      return "8/16";
    default:
      return "?";
  }
}

}  // namespace

WidthAnalysis AnalyzeWidths(const Rom& rom) {
  // A table read while the code behind it was not yet known may have run on into the next
  // table or into code; the walk is then made again with the tables cut where the finished
  // pass shows they end. Limits only fall, so this ends; a few passes suffice in practice.
  // All passes together decode at most about one width state per byte of the image (and a
  // megabyte's worth on small images). Past that, the tables' entries cannot be told from
  // data: a last walk follows no table at all, so that no note rests on a misread one.
  TableLimits limits;
  size_t budget = size_t{ImageSize(rom)} + (size_t{1} << 20);
  for (int pass = 1;; ++pass) {
    // A walker with no budget left reads no table entry.
    Walker walker(rom, limits, budget);
    walker.WalkEntries();
    if (budget == 0) return walker.Result();
    if (walker.TablesCut()) {
      budget = 0;
      continue;
    }
    if (pass == kMaxPasses || !walker.LowerLimits(limits)) return walker.Result();
    budget -= std::min(budget, walker.Nodes());
  }
}

int AddWidthNotes(const WidthAnalysis& analysis) {
  const int before = get_FlagCount();
  for (const WidthNote& note : analysis.notes) AddFlagChange(note.offset, note.a, note.x);
  return get_FlagCount() - before;
}

std::string AnalysisAddress(uint32_t offset) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", addr2snes(offset) & 0xFFFFFF);
  return text;
}

std::string FirstConflicts(const WidthAnalysis& analysis, size_t count) {
  std::string text;
  for (size_t i = 0; i < analysis.conflicts.size() && i < count; ++i) {
    if (i) text += ' ';
    text += AnalysisAddress(analysis.conflicts[i]);
  }
  return text;
}

std::string WidthReport(const WidthAnalysis& analysis) {
  std::string text = "offset\taddress\ta\tx\tconflict\n";
  char offset[16];
  for (const ReachedInstruction& reached : analysis.reached) {
    std::snprintf(offset, sizeof offset, "%06X", reached.offset);
    text += offset;
    text += '\t' + AnalysisAddress(reached.offset) + '\t' + WidthText(reached.a) + '\t' + WidthText(reached.x) + '\t' +
            (reached.conflict ? "conflict" : "") + '\n';
  }
  return text;
}

}  // namespace corvedit
