// Disassemble against the literal model of tests/support/reference_disassembler.h, byte for
// byte: the line, how far the offset moved and the widths left behind. Every opcode with
// several operand patterns, all four width pairs, LoROM, FastROM and HiROM, with and without
// labels (names of 1 to 64 characters, several labels on one value) and width notes; and
// the label and note indexes against the scans after every kind of change to the tables.
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "block_builder.h"
#include "engine_fixture.h"
#include "reference_disassembler.h"
#include "reference_labels.h"

namespace {

using corvedit::testing::FillTables;
using corvedit::testing::LabelNames;
using corvedit::testing::ReferenceDisassemble;
using corvedit::testing::ReferenceLabels;
using corvedit::testing::ReferenceNotes;
using corvedit::testing::ReferenceResolve;
using corvedit::testing::ReferenceState;

struct Mapping {
  const char* name;
  int mapping;
  int fastrom;
};

void PrintTo(const Mapping& m, std::ostream* os) { *os << m.name; }

constexpr Mapping kMappings[] = {{"LoROM", 0x20, 0}, {"FastROM", 0x20, 1}, {"HiROM", 0x21, 0}};

// The three operand bytes placed after each opcode: zeros, ones, short displacements both
// ways, a value just below a bank's end, and one whose 16-bit displacement carries.
constexpr uint8_t kOperands[][3] = {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x10, 0x80, 0x80},
                                    {0xFE, 0x7F, 0x7E}, {0x34, 0x12, 0xC0}, {0x80, 0x7F, 0x01}};

constexpr int kWidthPairs[][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};

std::string Visible(const char* text) {
  std::string shown;
  for (const char* c = text; *c != '\0'; ++c) shown += *c == '\t' ? std::string("\\t") : std::string(1, *c);
  return shown;
}

class EquivalenceTest : public EngineTest {
 protected:
  ReferenceState model;

  void UseMapping(const Mapping& m) {
    set_mapping(m.mapping);
    set_fastrom(m.fastrom);
  }

  void AddNote(uint32_t key, int a, int x) {
    AddFlagChange(key, a, x);
    model.notes.Add(key, a, x);
  }

  // Runs the engine and the model side by side for up to `lines` lines from `start`, both
  // starting from the widths a and x. Stops at the first difference, reported with `what`.
  // Returns the number of lines that matched.
  int Compare(const std::vector<uint8_t>& image, uint32_t start, int lines, int track, int a, int x,
              const std::string& what) {
    set_aflag(a);
    set_xflag(x);
    model.aflag = a;
    model.xflag = x;
    const auto size = static_cast<uint32_t>(image.size());
    uint32_t engineAt = start;
    uint32_t modelAt = start;
    int matched = 0;
    for (; matched < lines && modelAt < size; ++matched) {
      char engineLine[CORVO_MAX_LINE];
      char modelLine[CORVO_MAX_LINE];
      std::memset(engineLine, '#', sizeof engineLine);
      std::memset(modelLine, '#', sizeof modelLine);
      const uint32_t at = modelAt;
      Disassemble(image.data(), size, &engineAt, track, engineLine);
      ReferenceDisassemble(model, image.data(), size, &modelAt, track, modelLine);
      if (std::strcmp(engineLine, modelLine) != 0 || engineAt != modelAt || get_aflag() != model.aflag ||
          get_xflag() != model.xflag) {
        ADD_FAILURE() << what << ", line at offset " << at << " (opcode " << int{image[at]} << ", track "
                      << track << ")\n  engine: \"" << Visible(engineLine) << "\" next " << engineAt
                      << " widths " << get_aflag() << "," << get_xflag() << "\n  model:  \""
                      << Visible(modelLine) << "\" next " << modelAt << " widths " << model.aflag << ","
                      << model.xflag;
        return matched;
      }
    }
    return matched;
  }

  // Labels for the values the lines at `positions` look up with the given operands: the
  // address of each line, direct-page operands, absolute operands and 8-bit branch targets,
  // long operands and 16-bit relative targets. Two of every three get a name, so both the
  // names and the hex digits show; some values get three names, of which the last in table
  // order must show. Returns the number of labels added.
  int NameLookedUpValues(const std::vector<uint32_t>& positions) {
    std::set<uint32_t> dp, ab, lg;
    for (uint32_t position : positions) {
      for (uint32_t step = 0; step < 4; ++step) lg.insert(addr2snes(position + step));
      const uint32_t address = addr2snes(position);
      for (const auto& o : kOperands) {
        dp.insert(o[0]);
        ab.insert(o[1] << 8 | o[0]);
        ab.insert((address + static_cast<uint32_t>(static_cast<int8_t>(o[0])) + 2) & 0xFFFF);
        lg.insert(o[2] << 16 | o[1] << 8 | o[0]);
        lg.insert((address + static_cast<uint32_t>(static_cast<int16_t>(o[1] << 8 | o[0])) + 3) & 0xFFFFFF);
      }
    }
    int added = 0;
    auto name = [&](const std::set<uint32_t>& values, auto add, uint32_t spare) {
      int turn = 0;
      for (uint32_t value : values) {
        if (turn++ % 3 == 2) continue;
        ASSERT_EQ(add(names.Next().c_str(), value), 0);
        ++added;
        if (turn % 4 == 1) {
          // Two more names on the same value: added on a spare value, then moved onto it.
          for (int k = 0; k < 2; ++k) {
            const std::string extra = names.Next();
            ASSERT_EQ(add(extra.c_str(), spare), 0);
            ModifyLabel(extra.c_str(), value);
            ++added;
          }
        }
      }
    };
    name(
        dp, [](const char* n, uint32_t v) { return AddDPLabel(n, static_cast<uint8_t>(v)); }, 0xA7);
    name(
        ab, [](const char* n, uint32_t v) { return AddABLabel(n, static_cast<uint16_t>(v)); }, 0xA7A7);
    name(
        lg, [](const char* n, uint32_t v) { return AddLGLabel(n, v); }, 0xA7A7A7);
    return added;
  }

  LabelNames names;
};

// Each opcode at the start of the image, across a LoROM bank's end, across a HiROM bank's
// end and at the very end (cut off), followed by each operand pattern; two lines from each,
// from each width pair. Once without labels or notes, once with labels, once with labels
// and notes that change the widths of the first line.
class EveryOpcodeTest : public EquivalenceTest, public ::testing::WithParamInterface<Mapping> {};

TEST_P(EveryOpcodeTest, MatchesTheModel) {
  UseMapping(GetParam());
  std::vector<uint8_t> image(0x10010, 0xEA);
  const auto size = static_cast<uint32_t>(image.size());
  const std::vector<uint32_t> positions = {0, 0x7FFE, 0xFFFD, size - 3, size - 2, size - 1};

  for (int setup = 0; setup < 3; ++setup) {
    if (setup == 1) {
      ASSERT_GT(NameLookedUpValues(positions), 60);
    }
    if (setup == 2) {
      for (std::size_t i = 0; i < positions.size(); i += 2) AddNote(positions[i], 0, 1);
    }
    for (const auto& widths : kWidthPairs) {
      for (const auto& operand : kOperands) {
        for (int op = 0; op < 256; ++op) {
          for (uint32_t position : positions) {
            const uint8_t bytes[4] = {static_cast<uint8_t>(op), operand[0], operand[1], operand[2]};
            for (uint32_t i = 0; i < 4 && position + i < size; ++i) image[position + i] = bytes[i];
            std::ostringstream what;
            what << GetParam().name << ", setup " << setup << ", widths " << widths[0] << "," << widths[1];
            const int lines = Compare(image, position, 2, 1, widths[0], widths[1], what.str());
            for (uint32_t i = 0; i < 4 && position + i < size; ++i) image[position + i] = 0xEA;
            if (lines == 0 || (lines < 2 && position + 4 < size)) return;  // one report is enough
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Mappings, EveryOpcodeTest, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole random images line by line: with empty tables, tracking on and off, from even and
// odd starts; with filled tables over a shorter image, since the model scans the tables for
// every name and all the notes twice for every line: 500 labels of each kind and 50,000
// notes, then 5,000 labels of each kind with names of 40 to 64 characters.
class StraightRunTest : public EquivalenceTest, public ::testing::WithParamInterface<Mapping> {};

TEST_P(StraightRunTest, MatchesTheModel) {
  UseMapping(GetParam());
  std::mt19937 random(0xC0DE);
  std::vector<uint8_t> image(0x30000);
  for (auto& byte : image) byte = static_cast<uint8_t>(random());
  const auto size = static_cast<uint32_t>(image.size());
  const std::string mapping = GetParam().name;

  for (int track : {1, 0}) {
    for (uint32_t start : {0u, 1u}) {
      const int lines = Compare(image, start, 1 << 30, track, 1, 1, mapping + ", empty tables");
      ASSERT_GT(lines, static_cast<int>(size / 4));
    }
  }

  image.resize(0x2000);
  FillTables(model, static_cast<uint32_t>(image.size()));
  int lines = Compare(image, 0, 1 << 30, 1, 1, 1, mapping + ", 500 labels a table");
  ASSERT_GT(lines, static_cast<int>(image.size() / 4));

  FillTables(model, static_cast<uint32_t>(image.size()), {.labels = 5000, .notes = 1000, .minName = 40});
  ASSERT_EQ(get_LGstack(), 5000);
  lines = Compare(image, 0, 1 << 30, 1, 1, 1, mapping + ", 5,000 labels a table, long names");
  ASSERT_GT(lines, static_cast<int>(image.size() / 4));
}

INSTANTIATE_TEST_SUITE_P(Mappings, StraightRunTest, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

// The indexes give what the scans give after every add, modify, kill, load and clear, and
// the notes after every add, kill, load and clear: the tables against the literal model of
// the label operations (which entry an add renames, a modify changes and a kill removes),
// every name's value against a scan, and resolve_label, the note look-ups and a few listing
// lines whose operands are the values in play.
class IndexTest : public EquivalenceTest {
 protected:
  ReferenceLabels labels;
  std::vector<std::string> live;  // the names the tables hold, duplicates included
  std::vector<uint32_t> valuePool;
  std::vector<uint32_t> notePool;

  void CheckAgainstScans(const std::string& after) {
    ASSERT_EQ(labels.DifferenceFromEngine(), "") << "after " << after;
    for (const std::string& name : live)
      ASSERT_EQ(GetLabelValue(name.c_str()), labels.Value(name)) << name << " after " << after;
    for (const char* absent : {"", "absent", "A-"})
      ASSERT_EQ(GetLabelValue(absent), -1) << absent << " after " << after;
    for (int v = 0; v < 256; ++v) {
      char* text = resolve_label(static_cast<uint8_t>(v));
      ASSERT_EQ(std::string(text), ReferenceResolve(static_cast<uint8_t>(v)))
          << "DP " << v << " after " << after;
      std::free(text);
    }
    for (uint32_t value : valuePool) {
      const auto bank = static_cast<uint8_t>(value >> 16), high = static_cast<uint8_t>(value >> 8),
                 low = static_cast<uint8_t>(value);
      char* text = resolve_label(high, low);
      ASSERT_EQ(std::string(text), ReferenceResolve(high, low)) << "AB " << value << " after " << after;
      std::free(text);
      text = resolve_label(bank, high, low);
      ASSERT_EQ(std::string(text), ReferenceResolve(bank, high, low)) << "LG " << value << " after " << after;
      std::free(text);
    }
    ASSERT_EQ(get_FlagCount(), static_cast<int>(model.notes.notes().size())) << after;
    for (uint32_t key : notePool) {
      ASSERT_EQ(GetAstatus(key), model.notes.Astatus(key, get_aflag()))
          << "note " << key << " after " << after;
      ASSERT_EQ(GetXstatus(key), model.notes.Xstatus(key, get_xflag()))
          << "note " << key << " after " << after;
    }
    // Lines whose operands and addresses are the values in play, notes at their offsets.
    std::vector<uint8_t> image;
    for (std::size_t i = 0; i < 24; ++i) {
      const uint32_t value = valuePool[(i * 7) % valuePool.size()];
      const uint8_t ops[] = {0xA5, 0xAD, 0xAF, 0x10, 0x82, 0xA9};
      image.push_back(ops[i % 6]);
      for (int k = 0; k < 3; ++k) image.push_back(static_cast<uint8_t>(value >> (8 * k)));
    }
    ASSERT_GT(Compare(image, 0, 1 << 30, 1, 1, 1, "listing after " + after), 20);
  }
};

TEST_F(IndexTest, EveryChangeKeepsTheIndexesExact) {
  set_mapping(0x20);
  std::mt19937 random(2024);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };

  // A few values that many labels come to share, besides values drawn at random. The
  // listing's first addresses (LoROM 008000 on) are among them, so address labels come and
  // go too.
  for (uint32_t v = 0; v < 16; ++v) valuePool.push_back(0x008000 + v * 4);
  for (uint32_t v = 0; v < 24; ++v) valuePool.push_back(random() & 0xFFFFFF);
  for (uint32_t k = 0; k < 96; ++k) notePool.push_back(k);
  // Keys that share their low bits with offsets of the listing, far beyond any image.
  for (uint32_t k = 0; k < 8; ++k)
    for (uint32_t high : {0x800000u, 0x1000000u, 0xFF800000u}) notePool.push_back(high + k);
  auto value = [&]() -> uint32_t {
    return random() % 3 == 0 ? random() & 0xFFFFFF : valuePool[pick(valuePool.size())];
  };

  for (int step = 0; step < 2500; ++step) {
    const int action = static_cast<int>(pick(100));
    std::string what;
    if (action < 40) {
      // Mostly new names; now and then one that a table holds already.
      const std::string name = live.empty() || pick(8) != 0 ? names.Next() : live[pick(live.size())];
      const uint32_t v = value();
      int result = -1, expected = -1;
      switch (pick(3)) {
        case 0:
          result = AddDPLabel(name.c_str(), static_cast<uint8_t>(v));
          expected = labels.Add(ReferenceLabels::kDirectPage, name, v & 0xFF);
          break;
        case 1:
          result = AddABLabel(name.c_str(), static_cast<uint16_t>(v));
          expected = labels.Add(ReferenceLabels::kAbsolute, name, v & 0xFFFF);
          break;
        default:
          result = AddLGLabel(name.c_str(), v);
          expected = labels.Add(ReferenceLabels::kLong, name, v);
          break;
      }
      ASSERT_EQ(result, expected) << "add " << name << " (step " << step << ")";
      what = "add";
    } else if (action < 55 && !live.empty()) {
      const std::string& name = live[pick(live.size())];
      const uint32_t v = value();
      ModifyLabel(name.c_str(), v);
      labels.Modify(name, v);
      what = "modify";
    } else if (action < 68 && !live.empty()) {
      const std::string name = live[pick(live.size())];
      ASSERT_EQ(KillLabel(name.c_str()), 0);
      ASSERT_EQ(labels.Kill(name), 0);
      ASSERT_EQ(KillLabel("absent"), labels.Kill("absent"));
      what = "kill";
    } else if (action < 83) {
      const uint32_t key = notePool[pick(notePool.size())];
      if (pick(3) == 0) {
        KillFlag(key);
        model.notes.Kill(key);
        what = "note kill";
      } else {
        AddNote(key, static_cast<int>(pick(2)), static_cast<int>(pick(2)));
        what = "note add";
      }
    } else if (action < 91) {
      // Save, change the tables and notes, load back: the block restores both.
      int saved = -1;
      const Block block = SaveBlock(&saved);
      ASSERT_EQ(saved, 0);
      const std::vector<ReferenceNotes::Note> before = model.notes.notes();
      const ReferenceLabels labelsBefore = labels;
      AddNote(notePool[0], 0, 0);
      const std::string name = names.Next();
      AddLGLabel(name.c_str(), 0x008000);
      labels.Add(ReferenceLabels::kLong, name, 0x008000);
      ASSERT_EQ(LoadBlock(block), 0);
      model.notes.Replace(before);
      labels = labelsBefore;
      what = "save and load";
    } else if (action < 97) {
      // A block with several labels per value, names that repeat in one table and across
      // tables (a scan finds the first), and repeated note keys (the first one counts).
      BlockBuilder block;
      const int n = static_cast<int>(pick(40));
      block.Counts(n, n, n, n);
      std::vector<std::string> blockNames;
      for (int kind = 0; kind < 3; ++kind) {
        const uint32_t mask = kind == 0 ? 0xFF : kind == 1 ? 0xFFFF : 0xFFFFFFFF;
        std::vector<ReferenceLabels::Entry> entries;
        for (int i = 0; i < n; ++i) {
          const std::string name = blockNames.empty() || pick(4) != 0 ? names.Next() : blockNames[pick(blockNames.size())];
          blockNames.push_back(name);
          entries.push_back({name, value() & mask});
          block.Label(name, entries.back().value, kind == 0 ? 1 : kind == 1 ? 2 : 4);
        }
        labels.Replace(static_cast<ReferenceLabels::Kind>(kind), std::move(entries));
      }
      std::vector<ReferenceNotes::Note> notes;
      for (int i = 0; i < n; ++i) {
        const uint32_t key = pick(2) ? notePool[pick(4)] : notePool[96 + pick(notePool.size() - 96)];
        notes.push_back({key, static_cast<int>(pick(2)), static_cast<int>(pick(2))});
        block.Note(notes.back().a, notes.back().x, notes.back().key);
      }
      ASSERT_EQ(LoadBlock(block.Bytes()), 0);
      model.notes.Replace(notes);
      what = "load";
    } else {
      ClearLabelsAndNotes();
      model.notes.Clear();
      labels.Clear();
      what = "clear";
    }
    // An add on a value that has a name renames that entry, so the names are read back.
    live.clear();
    for (auto [table, count] :
         {std::pair{get_DPlabel(), get_DPstack()}, std::pair{get_ABlabel(), get_ABstack()},
          std::pair{get_LGlabel(), get_LGstack()}})
      live.insert(live.end(), table, table + count);
    CheckAgainstScans(what + " (step " + std::to_string(step) + ")");
    if (HasFatalFailure() || HasFailure()) return;
  }
}

// Removing entries from the middle of tables that share values moves the shown name to the
// right entry; the indexes are rebuilt from the moved entries.
TEST_F(IndexTest, KillsInTheMiddleOfSharedValues) {
  set_mapping(0x20);
  valuePool = {0x008000, 0x008004, 0x001234, 0x000010};
  notePool = {0, 1, 2, 3, 4};
  const char* abNames[] = {"A1", "A2", "A3", "A4", "A5"};
  const char* lgNames[] = {"L1", "L2", "L3", "L4", "L5"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(AddABLabel(abNames[i], static_cast<uint16_t>(0x100 + i)), 0);
    ASSERT_EQ(AddLGLabel(lgNames[i], static_cast<uint32_t>(0x100 + i)), 0);
    labels.Add(ReferenceLabels::kAbsolute, abNames[i], 0x100u + i);
    labels.Add(ReferenceLabels::kLong, lgNames[i], 0x100u + i);
    ModifyLabel(abNames[i], i % 2 == 0 ? 0x1234 : 0x8000);  // A1, A3, A5 on 1234; A2, A4 on 8000
    ModifyLabel(lgNames[i], i % 2 == 0 ? 0x008000 : 0x008004);
    labels.Modify(abNames[i], i % 2 == 0 ? 0x1234 : 0x8000);
    labels.Modify(lgNames[i], i % 2 == 0 ? 0x008000 : 0x008004);
    AddNote(static_cast<uint32_t>(i), i % 2, 1 - i % 2);
  }
  CheckAgainstScans("setup");
  for (const char* name : {"A3", "L3", "A5", "L4", "A1", "L1", "L5", "A2"}) {
    ASSERT_EQ(KillLabel(name), 0);
    labels.Kill(name);
    CheckAgainstScans(std::string("kill ") + name);
  }
  for (uint32_t key : {2u, 0u, 4u}) {
    KillFlag(key);
    model.notes.Kill(key);
    CheckAgainstScans("note kill " + std::to_string(key));
  }
}

// The note index is emptied and rebuilt at every removal; after many rebuilds, a note
// killed long ago must not come back.
TEST_F(EngineTest, NoNoteComesBackAfterManyRebuilds) {
  AddFlagChange(9, 0, 0);
  KillFlag(9);
  AddFlagChange(5, 0, 0);
  for (int i = 0; i < 70000; ++i) {
    AddFlagChange(7, 0, 0);
    KillFlag(7);
    ASSERT_EQ(GetAstatus(9), 1) << "after " << i + 1 << " rebuilds";
    ASSERT_EQ(GetAstatus(7), 1) << "after " << i + 1 << " rebuilds";
  }
  EXPECT_EQ(GetAstatus(5), 0);
  EXPECT_EQ(get_FlagCount(), 1);
}

}  // namespace
