#include "analysis/walk.h"

#include <algorithm>
#include <bit>

#include "analysis/rom_addresses.h"

namespace corvedit::analysis {

Walker::Walker(const Rom& rom, const UserNotes& notes, const TableLimits& limits, size_t budget, size_t expectedNodes)
    : m_rom(rom),
      m_userNotes(notes),
      m_limits(limits),
      m_image(rom.RomImage.data()),
      m_size(ImageSize(rom)),
      m_budget(budget),
      m_rows(get_OpcodeTable()),
      m_map(m_size),
      m_head(m_size),
      m_seen(m_size) {
  for (const FlowRow& row : ControlFlowTable()) m_flow[row.opcode] = &row;
  m_nodes.reserve(expectedNodes);
  m_routineIds.reserve(expectedNodes / 16);
  notes.ForEach([this](uint32_t offset, const NoteWidths&) { m_seen.At(offset) |= kSeenNote; });
}

void Walker::WalkEntries() {
  for (const Vector& vector : EntryVectors()) {
    const std::optional<uint32_t> at = Offset(vector.address);
    const std::optional<uint32_t> word = at ? ReadImage(m_rom, *at, 2) : std::nullopt;
    if (!word || !Offset(*word)) continue;
    Flags flags;
    flags.e = vector.emulation ? kSet : kClear;
    Normalize(flags);
    Enter(*word, flags);
    Finish();
  }
  // Long labels: where the user (or the assembler's symbols) says something starts. What the
  // vectors' walk found is settled: a label's walk ends where it meets that code.
  m_labelsPhase = true;
  const int count = get_LGstack();
  const uint32_t* values = get_LGlabela();
  for (int i = 0; i < count; ++i) {
    const uint32_t address = values[i] & 0xFFFFFF;
    const std::optional<uint32_t> offset = Offset(address);
    Flags flags;
    flags.e = kClear;
    if (!offset || Decoded(*offset) || VectorsCovered(*offset) || !PlausibleEntry(*offset, address, flags))
      continue;
    Enter(address, flags);
    Finish();
  }
}

bool Walker::LowerLimits(TableLimits& limits) const {
  bool lowered = false;
  for (const Table& table : m_tables) {
    for (int i = 1; i < table.read; ++i) {
      const uint32_t entry = *Offset(table.bank | (table.pointer + 2 * static_cast<uint32_t>(i)));
      if (Covered(entry) || Covered(entry + 1) || m_tableStarts.count(entry)) {
        limits[table.bank | table.pointer] = i;
        lowered = true;
        break;
      }
    }
  }
  return lowered;
}

WidthAnalysis Walker::Result() const {
  WidthAnalysis result;
  result.entries = m_entries;
  result.statesCut = m_statesCut;
  result.tablesCut = m_tablesCut;
  result.callsAssumed = static_cast<uint32_t>(m_assumedCalls.size());
  m_seen.ForEach([&result](uint32_t offset, uint16_t seen) {
    if (!(seen & kSeenLengths)) {
      result.unknownWidths += (seen & kSeenUnknown) != 0;
      return;
    }
    ReachedInstruction reached;
    reached.offset = offset;
    reached.a = seen & 3;
    reached.x = seen >> 2 & 3;
    reached.lengths = static_cast<uint8_t>(seen >> 4 & 15);
    reached.conflict = std::popcount(reached.lengths) > 1;
    if (reached.conflict) result.conflicts.push_back(offset);
    result.reached.push_back(reached);
  });
  return result;
}

void Walker::ApplyNote(uint32_t offset, Flags& f) const {
  if (!(m_seen.Get(offset) & kSeenNote)) return;
  const NoteWidths* note = m_userNotes.At(offset);
  f.m = note->a8 ? kSet : kClear;
  f.x = note->x8 ? kSet : kClear;
  // A 16-bit width says the processor is in native mode.
  if (!note->a8 || !note->x8) f.e = kClear;
}

int Walker::Length(uint32_t offset, const Flags& f) const {
  const CorvoOpcode& row = m_rows[m_image[offset]];
  if (row.kind == CORVO_IMM_A) return f.m == kUnknown ? 0 : f.m == kSet ? 2 : 3;
  if (row.kind == CORVO_IMM_X) return f.x == kUnknown ? 0 : f.x == kSet ? 2 : 3;
  return row.sizeClass + 1;
}

// A label starts a walk when the code it starts looks like code: a short look along its paths
// (kEntryProbe instructions, both ways of branches, over calls) meets no BRK or WDM, no COP or
// STP among the first kEntryLookahead instructions of a path, no instruction that runs off the
// image or its bank, and does not run into the middle of an instruction already decoded. Data
// (a table, a text) that an assembler's symbols name reads as one of these soon.
bool Walker::PlausibleEntry(uint32_t offset, uint32_t address, Flags flags) const {
  struct Probe {
    uint32_t offset;
    uint32_t address;
    State state;
    int depth;  // instructions before it on its path
  };
  std::vector<Probe> pending;
  pending.push_back({offset, address, State{}, 0});
  pending.back().state.f = flags;
  std::unordered_set<uint32_t> seen;
  for (int decoded = 0; !pending.empty() && decoded < kEntryProbe;) {
    Probe probe = pending.back();
    pending.pop_back();
    if (!seen.insert(probe.offset).second || Decoded(probe.offset)) continue;
    if (Covered(probe.offset)) return false;
    const uint8_t op = m_image[probe.offset];
    if (op == 0x00 || op == 0x42) return false;
    if ((op == 0x02 || op == 0xDB) && probe.depth < kEntryLookahead) return false;
    ApplyNote(probe.offset, probe.state.f);
    const int length = Length(probe.offset, probe.state.f);
    if (length == 0) continue;
    const uint32_t low = probe.address & 0xFFFF;
    if (uint64_t{probe.offset} + length > m_size || low + length > 0x10000) return false;
    for (int i = 1; i < length; ++i)
      if (Covered(probe.offset + i)) return false;
    ++decoded;
    Step(probe.state, op, length > 1 ? m_image[probe.offset + 1] : 0);
    const uint32_t next = (probe.address & 0xFF0000) | (low + length);
    const FlowRow* row = m_flow[op];
    const auto go = [&](uint32_t to) {
      if (const std::optional<uint32_t> at = Offset(to)) pending.push_back({*at, to, probe.state, probe.depth + 1});
    };
    const bool runsOn = low + length <= 0xFFFF;
    if (!row || row->next) {
      if (!runsOn) return false;
      go(next);
    }
    if (row && (row->kind == FlowKind::Branch || row->kind == FlowKind::Jump))
      if (const std::optional<uint32_t> target = Target(*row, probe.offset, probe.address, length)) go(*target);
  }
  return true;
}

// Walks until nothing is left; then sends on the callers of routines that left the walk without
// a known return, and reads one more entry of each table, until neither finds more.
void Walker::Finish() {
  Drain();
  for (bool more = true; more;) {
    more = ReleaseUnreturned();
    if (more) {
      Drain();
      continue;
    }
    for (uint32_t id = 0; id < m_tables.size(); ++id) {
      if (m_tables[id].done) continue;
      ReadEntry(id);
      more = true;
    }
    Drain();
  }
}

void Walker::Drain() {
  while (!m_work.empty()) {
    const Item item = m_work.back();
    m_work.pop_back();
    Walk(item);
  }
}

void Walker::Walk(const Item& item) {
  const uint32_t offset = item.offset;
  // A label's walk that meets the vectors' code joins it; what that code does is settled.
  if (m_labelsPhase && VectorsCovered(offset)) {
    Escape(item.routine);
    return;
  }
  State state = Unpack(item.state);
  ApplyNote(offset, state.f);
  const uint32_t key = Pack(state);
  const auto bank = static_cast<uint8_t>(item.address >> 16);

  int states = 0;
  for (int32_t n = m_head.Get(offset); n >= 0; n = m_nodes[n].next, ++states) {
    if (m_nodes[n].state == key && m_nodes[n].bank == bank) {
      Depend(item.routine, m_nodes[n].routine);
      return;
    }
  }
  if (states >= kMaxStates) {
    ++m_statesCut;
    Escape(item.routine);
    return;
  }
  int32_t& head = m_head.At(offset);
  m_nodes.push_back({key, head, item.routine, bank});
  head = static_cast<int32_t>(m_nodes.size() - 1);

  const int length = Length(offset, state.f);
  const uint32_t low = item.address & 0xFFFF;
  if (length == 0) {
    m_seen.At(offset) |= kSeenUnknown;
    Escape(item.routine);
    return;
  }
  if (uint64_t{offset} + length > m_size || low + length > 0x10000) {
    Escape(item.routine);
    return;
  }
  if (m_labelsPhase) {
    for (int i = 1; i < length; ++i) {
      if (VectorsCovered(offset + i)) {
        Escape(item.routine);
        return;
      }
    }
  }
  uint16_t& seen = m_seen.At(offset);
  seen |= static_cast<uint16_t>(1 << (3 + length));
  seen |= state.f.m == kSet ? kSeenA8 : state.f.m == kClear ? kSeenA16 : 0;
  seen |= state.f.x == kSet ? kSeenX8 : state.f.x == kClear ? kSeenX16 : 0;
  const uint16_t cover = m_labelsPhase ? kSeenCovered : kSeenCovered | kSeenVectors;
  for (int i = 0; i < length; ++i) m_seen.At(offset + i) |= cover;

  const uint8_t op = m_image[offset];
  Step(state, op, length > 1 ? m_image[offset + 1] : 0);
  // The processor does not leave the bank by running on: past FFFF it is at 0000 of the
  // same bank, which the walk does not follow.
  const bool runsOn = low + length <= 0xFFFF;
  const uint32_t next = (item.address & 0xFF0000) | (low + length);

  const FlowRow* row = m_flow[op];
  if (!row) {
    if (runsOn) Push(next, Pack(state), item.routine);
    else Escape(item.routine);
    return;
  }
  Flow(*row, item, state, length, next, runsOn);
}

void Walker::Flow(const FlowRow& row, const Item& item, const State& after, int length, uint32_t next, bool runsOn) {
  const uint32_t packed = Pack(after);
  const uint32_t offset = item.offset;
  switch (row.kind) {
    case FlowKind::Branch:
    case FlowKind::Jump: {
      if (row.operand == FlowOperand::IndexedIndirect) {
        UseTable(item.address, m_image[offset + 1] | m_image[offset + 2] << 8,
                 {false, packed, item.routine, next, runsOn, offset});
        break;
      }
      const std::optional<uint32_t> target = Target(row, offset, item.address, length);
      if (target) Push(*target, packed, item.routine);
      // Where the jump goes is out of the walk's reach: code copied to RAM, a pointer in RAM.
      else Escape(item.routine);
      if (row.next) {
        if (runsOn) Push(next, packed, item.routine);
        else Escape(item.routine);
      }
      break;
    }
    case FlowKind::Call: {
      if (row.operand == FlowOperand::IndexedIndirect) {
        UseTable(item.address, m_image[offset + 1] | m_image[offset + 2] << 8,
                 {true, packed, item.routine, next, runsOn, offset});
        break;
      }
      const std::optional<uint32_t> target = Target(row, offset, item.address, length);
      if (target) Call(*target, after, item.routine, next, runsOn, offset);
      else if (runsOn) AssumeReturn(next, packed, item.routine, offset);
      break;
    }
    case FlowKind::Return:
      // A return after the routine pushed an address of its own goes wherever that says.
      if (ReturnsToCaller(after)) AddExit(item.routine, PackFlags(after.f));
      else Escape(item.routine);
      break;
    case FlowKind::InterruptReturn:
      AddExit(item.routine, PackFlags(after.f));
      break;
    case FlowKind::Interrupt:
      // The handler's RTI comes back after the signature byte with the flags BRK or COP
      // pushed: the widths are those before it.
      if (runsOn) Push(next, packed, item.routine);
      else Escape(item.routine);
      break;
    case FlowKind::Stop:
      break;
  }
}

// Where the instruction at `address` (file offset `offset`, `length` bytes) goes, other than
// the next instruction, as the processor computes it: within the program bank for branches
// and absolute operands, the pointers of JMP (abs) and JML [abs] read in bank 0. Nothing when
// the target (or the pointer) is not ROM inside the image.
std::optional<uint32_t> Walker::Target(const FlowRow& row, uint32_t offset, uint32_t address, int length) const {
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
    case FlowOperand::IndirectLong: {
      const auto read = [this](uint32_t at, int bytes) -> std::optional<uint32_t> {
        const std::optional<uint32_t> pointer = Offset(at);
        return pointer ? ReadImage(m_rom, *pointer, bytes) : std::nullopt;
      };
      target = IndirectTarget(row.operand, word, ProcessorPointerBank(row.operand, bank), bank, read);
      break;
    }
    case FlowOperand::IndexedIndirect:  // read as a table by the caller
    case FlowOperand::Stacked:
    case FlowOperand::Vector:
    case FlowOperand::None:
      return std::nullopt;
  }
  return target && Offset(*target) ? target : std::nullopt;
}

// ---- Routines ----

// The routine entered at `address` with `flags`, an empty PHP stack and nothing pushed; walked
// when new.
uint32_t Walker::Enter(uint32_t address, const Flags& flags) {
  const uint64_t key = uint64_t{address} << 8 | PackFlags(flags);
  const auto [found, added] = m_routineIds.emplace(key, static_cast<uint32_t>(m_routines.size()));
  if (!added) return found->second;
  m_routines.emplace_back();
  ++m_entries;
  State state;
  state.f = flags;
  Push(address, Pack(state), found->second);
  return found->second;
}

// A call from `routine` to `target` in the state `after` it.
void Walker::Call(uint32_t target, const State& after, uint32_t routine, uint32_t next, bool runsOn, uint32_t at) {
  const uint32_t packed = Pack(after);
  // A label's walk does not walk the vectors' code again with other widths: it takes the
  // routine the vectors' walk entered there, or, where there is none, the call returns.
  if (m_labelsPhase && VectorsCovered(*Offset(target)) &&
      !m_routineIds.count(uint64_t{target} << 8 | PackFlags(after.f))) {
    if (runsOn) AssumeReturn(next, packed, routine, at);
    return;
  }
  const uint32_t callee = Enter(target, after.f);
  if (runsOn) AddWaiter(callee, {next, packed, routine, at});
}

// The call at `at` goes on with the widths it was called with: where the callee goes is out of
// the walk's reach, and nothing says it does not come back.
void Walker::AssumeReturn(uint32_t next, uint32_t state, uint32_t routine, uint32_t at) {
  m_assumedCalls.insert(at);
  Push(next, state, routine);
}

void Walker::Continue(const Waiter& waiter, uint8_t exit) {
  State state = Unpack(waiter.state);
  state.f = UnpackFlags(exit);
  Push(waiter.address, Pack(state), waiter.routine);
}

void Walker::AddWaiter(uint32_t callee, const Waiter& waiter) {
  m_waiterPool.push_back({waiter, m_routines[callee].waiters});
  m_routines[callee].waiters = static_cast<int32_t>(m_waiterPool.size() - 1);
  for (int32_t e = m_routines[callee].exits; e >= 0; e = m_exitPool[e].next) Continue(waiter, m_exitPool[e].value);
}

void Walker::AddExit(uint32_t routine, uint8_t exit) {
  m_pendingExits.assign(1, {routine, exit});
  while (!m_pendingExits.empty()) {
    const auto [id, flags] = m_pendingExits.back();
    m_pendingExits.pop_back();
    bool known = false;
    for (int32_t e = m_routines[id].exits; e >= 0 && !known; e = m_exitPool[e].next) known = m_exitPool[e].value == flags;
    if (known) continue;
    m_exitPool.push_back({flags, m_routines[id].exits});
    m_routines[id].exits = static_cast<int32_t>(m_exitPool.size() - 1);
    for (int32_t w = m_routines[id].waiters; w >= 0; w = m_waiterPool[w].next) Continue(m_waiterPool[w].value, flags);
    for (int32_t d = m_routines[id].dependents; d >= 0; d = m_dependentPool[d].next)
      m_pendingExits.emplace_back(m_dependentPool[d].value, flags);
  }
}

// A path of `routine` left what the walk can follow; so did every routine that shares its code.
void Walker::Escape(uint32_t routine) {
  if (m_routines[routine].escapes) return;
  m_pendingRoutines.assign(1, routine);
  while (!m_pendingRoutines.empty()) {
    const uint32_t id = m_pendingRoutines.back();
    m_pendingRoutines.pop_back();
    if (m_routines[id].escapes) continue;
    m_routines[id].escapes = true;
    for (int32_t d = m_routines[id].dependents; d >= 0; d = m_dependentPool[d].next)
      m_pendingRoutines.push_back(m_dependentPool[d].value);
  }
}

// `routine` reached an instruction that `owner` walked first: it returns wherever owner does,
// and leaves the walk where owner does.
void Walker::Depend(uint32_t routine, uint32_t owner) {
  if (routine == owner || !m_edges.insert(uint64_t{owner} << 32 | routine).second) return;
  m_dependentPool.push_back({routine, m_routines[owner].dependents});
  m_routines[owner].dependents = static_cast<int32_t>(m_dependentPool.size() - 1);
  for (int32_t e = m_routines[owner].exits; e >= 0; e = m_exitPool[e].next) AddExit(routine, m_exitPool[e].value);
  if (m_routines[owner].escapes) Escape(routine);
}

// Once the walk has gone as far as it can: the callers of routines that have no known return
// but left the walk somewhere (a jump into RAM, a pointer in RAM, a computed return) go on with
// the widths they called with. Routines whose every path ends in a loop or STP keep their
// callers waiting. Callees whose own walk still waits on another such callee come later, so
// that what that callee gives is known first; where all of them wait on each other, all go on.
// True when some caller was sent on.
bool Walker::ReleaseUnreturned() {
  std::vector<uint32_t> candidates;
  std::vector<bool> waiting(m_routines.size(), false);
  for (uint32_t id = 0; id < m_routines.size(); ++id) {
    const Routine& routine = m_routines[id];
    if (routine.exits >= 0) continue;
    bool unreleased = false;
    for (int32_t w = routine.waiters; w >= 0; w = m_waiterPool[w].next) {
      const Waiter& waiter = m_waiterPool[w].value;
      if (waiter.released) continue;
      waiting[waiter.routine] = true;
      unreleased = true;
    }
    if (routine.escapes && unreleased) candidates.push_back(id);
  }
  if (candidates.empty()) return false;
  // A routine that shares the code of a waiting one waits with it.
  std::vector<uint32_t> pending;
  for (uint32_t id = 0; id < m_routines.size(); ++id)
    if (waiting[id]) pending.push_back(id);
  while (!pending.empty()) {
    const uint32_t id = pending.back();
    pending.pop_back();
    for (int32_t d = m_routines[id].dependents; d >= 0; d = m_dependentPool[d].next) {
      const uint32_t dependent = m_dependentPool[d].value;
      if (!waiting[dependent]) {
        waiting[dependent] = true;
        pending.push_back(dependent);
      }
    }
  }
  std::vector<uint32_t> ready;
  for (uint32_t id : candidates)
    if (!waiting[id]) ready.push_back(id);
  for (uint32_t id : ready.empty() ? candidates : ready) {
    for (int32_t w = m_routines[id].waiters; w >= 0; w = m_waiterPool[w].next) {
      Waiter& waiter = m_waiterPool[w].value;
      if (waiter.released) continue;
      waiter.released = true;
      AssumeReturn(waiter.address, waiter.state, waiter.routine, waiter.call);
    }
  }
  return true;
}

// ---- Jump tables ----

// Where a table user goes for one target.
void Walker::Follow(const TableUser& user, uint32_t target) {
  if (!user.call) {
    Push(target, user.state, user.routine);
    return;
  }
  Call(target, Unpack(user.state), user.routine, user.next, user.runsOn, user.at);
}

// A table that gave no target: a call through it returns with the widths it was called with,
// a jump through it leaves the walk.
void Walker::FallBack(const TableUser& user) {
  if (user.call && user.runsOn) AssumeReturn(user.next, user.state, user.routine, user.at);
  else if (!user.call) Escape(user.routine);
}

// The JMP or JSR (abs,X) at `address` in state `user.state` reads the table at `pointer`.
void Walker::UseTable(uint32_t address, uint32_t pointer, const TableUser& user) {
  const uint32_t bank = address & 0xFF0000;
  const std::optional<uint32_t> first = Offset(bank | pointer);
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
bool Walker::ReadEntry(uint32_t id) {
  Table& table = m_tables[id];
  if (table.done) return false;
  const uint32_t index = 2 * static_cast<uint32_t>(table.read);
  const uint32_t at = table.pointer + index;
  const std::optional<uint32_t> entry = at + 1 <= 0xFFFF ? Offset(table.bank | at) : std::nullopt;
  std::optional<uint32_t> offset;
  uint32_t target = 0;
  const auto limit = m_limits.find(table.bank | table.pointer);
  // Entries read far into data point anywhere, and the code found there holds more tables:
  // past the budget, tables end where they are, so that the walk ends soon.
  if (m_nodes.size() >= m_budget) m_tablesCut = true;
  if (!m_tablesCut && table.read < (limit == m_limits.end() ? kMaxTableEntries : limit->second) && entry &&
      *entry + uint64_t{2} <= m_size && !Covered(*entry) && !Covered(*entry + 1) &&
      (table.read == 0 || !m_tableStarts.count(*entry)) && !(table.lowest > table.first && *entry >= table.lowest)) {
    const auto read = [this](uint32_t address, int bytes) -> std::optional<uint32_t> {
      const std::optional<uint32_t> pointer = Offset(address);
      return pointer ? ReadImage(m_rom, *pointer, bytes) : std::nullopt;
    };
    if (const std::optional<uint32_t> word =
            IndirectTarget(FlowOperand::IndexedIndirect, table.pointer + index, table.bank, table.bank, read)) {
      target = *word;
      offset = Offset(target);
    }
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

}  // namespace corvedit::analysis
