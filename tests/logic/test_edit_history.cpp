// Undo and redo: every kind of step taken back and made again, byte- and table-exact; the
// merging of typed bytes and where it stops; the redo list; the bounds; the history emptied
// by New, Open and Close; and a project saved after undoing everything.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "codeview/code_nav.h"
#include "codeview/line_editor_rules.h"
#include "corvo.h"
#include "dataview/data_geometry.h"
#include "dataview/data_nav.h"
#include "engine_state.h"
#include "fake_host.h"
#include "fake_shell.h"
#include "labels/label_rules.h"
#include "model/app_state.h"
#include "model/edit_history.h"
#include "project/project.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

using testing::FakeHost;

// The label tables and the width notes exactly as a project file keeps them, order included.
std::vector<uint8_t> LabelBlockNow() {
  std::FILE* file = std::tmpfile();
  EXPECT_TRUE(file);
  if (!file) return {};
  EXPECT_EQ(SaveLabel(file), 0);
  std::vector<uint8_t> block(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  EXPECT_EQ(std::fread(block.data(), 1, block.size(), file), block.size());
  std::fclose(file);
  return block;
}

std::vector<std::string> Names(char** names, int count) { return {names, names + count}; }

// Everything an undo must put back: the image and the engine's tables and notes.
struct Snapshot {
  std::vector<uint8_t> image;
  std::vector<uint8_t> labels;
  bool operator==(const Snapshot&) const = default;
};

// The cases of the tables below work on the fixture, so its members are public.
class HistoryTest : public ::testing::Test {
 public:
  void SetUp() override {
    corvedit::testing::ResetEngineState(0x20);
    rom.RomImage.resize(0x1000);
    for (size_t i = 0; i < rom.RomImage.size(); ++i) rom.RomImage[i] = static_cast<uint8_t>(i * 7 + 3);
    rom.RomSize = 0x1000;
    code.StepHistory = std::make_unique<ByteStack>();
    code.CallTrace = std::make_unique<IntStack>();
    code.VisibleLines = 10;
    data.DataSize = 0x1000;
    data.DataRows = 10;
  }
  void TearDown() override { ClearLabelsAndNotes(); }

  // Three labels in each table and three notes, made before any step.
  static void Seed() {
    AddDPLabel("ZP0", 0x10);
    AddDPLabel("ZP1", 0x20);
    AddDPLabel("ZP2", 0x30);
    AddABLabel("AB0", 0x2100);
    AddABLabel("AB1", 0x2200);
    AddABLabel("AB2", 0x2300);
    AddLGLabel("LG0", 0x808000);
    AddLGLabel("LG1", 0x808010);
    AddLGLabel("LG2", 0x808020);
    AddFlagChange(0x10, 0, 1);
    AddFlagChange(0x20, 1, 0);
    AddFlagChange(0x30, 0, 0);
  }

  Snapshot Now() const { return {rom.RomImage, LabelBlockNow()}; }

  // The line editor on line `line` of a listing from offset 0.
  CommitResult Commit(int line, int column, const std::string& text) {
    code.CodeTop = 0;
    RefreshCodeLines(code, rom);
    code.SelectedLine = line;
    code.EditColumn = column;
    return CommitLineEditor(code, rom, text);
  }

  void Type(const std::u32string& text) {
    for (char32_t c : text) TypeDataChar(data, rom, c);
  }

  Rom rom;
  EditHistory& history = rom.History;
  CodeView code;
  DataView data;
  FakeHost host;
};

// ---- Each kind of step ----

struct StepCase {
  const char* name;
  std::function<void(HistoryTest&)> change;
};

class EachStep : public HistoryTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EachStep, IsUndoneAndRedoneExactly) {
  Seed();
  const Snapshot before = Now();
  GetParam().change(*this);
  const Snapshot after = Now();
  ASSERT_NE(before, after);
  ASSERT_EQ(history.undo.size(), 1u);
  EXPECT_TRUE(CanUndo(history));
  EXPECT_FALSE(CanRedo(history));

  ASSERT_TRUE(Undo(rom));
  EXPECT_EQ(Now(), before);
  EXPECT_FALSE(CanUndo(history));
  EXPECT_TRUE(CanRedo(history));
  EXPECT_FALSE(Undo(rom));

  ASSERT_TRUE(Redo(rom));
  EXPECT_EQ(Now(), after);
  EXPECT_FALSE(Redo(rom));
  ASSERT_TRUE(Undo(rom));
  EXPECT_EQ(Now(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachStep,
    ::testing::Values(
        StepCase{"LineEditorBytes", [](HistoryTest& t) { EXPECT_EQ(t.Commit(1, 2, "EAEAEAEA"), CommitResult::Written); }},
        StepCase{"LineEditorInstruction",
                 [](HistoryTest& t) { EXPECT_EQ(t.Commit(2, 3, "LDA $123456"), CommitResult::Written); }},
        StepCase{"LineEditorLabelNew", [](HistoryTest& t) { t.Commit(3, 1, "HERE:"); }},
        // LG1 holds 808010: the new name takes its place.
        StepCase{"LabelRenamedInPlace",
                 [](HistoryTest& t) {
                   t.host.answers = {Answer::Yes};  // "Replace Label": LG1 has the address
                   AddLabelFromDialog(t.host, t.history, "808010", "RENAMED", LabelKind::Long);
                 }},
        StepCase{"WriteCutAtTheEnd",
                 [](HistoryTest& t) {
                   const uint8_t bytes[] = {1, 2, 3, 4};
                   EXPECT_EQ(WriteImage(t.rom, 0xFFE, bytes, 4), 2u);
                 }},
        StepCase{"HexTyping", [](HistoryTest& t) { t.Type(U"0123456789"); }},
        StepCase{"CharacterTyping",
                 [](HistoryTest& t) {
                   t.data.CaretInText = 1;
                   t.data.DataCaret = 0xFFC;
                   t.Type(U"abcdef");  // the last three land on the image's last byte
                 }},
        StepCase{"AddDirectPage",
                 [](HistoryTest& t) { AddLabelFromDialog(t.host, t.history, "40", "ZP3", LabelKind::DirectPage); }},
        StepCase{"AddAbsoluteOverAValueThatHasAName",
                 [](HistoryTest& t) {
                   t.host.answers = {Answer::Yes};
                   AddLabelFromDialog(t.host, t.history, "2200", "NEWAB", LabelKind::Absolute);
                 }},
        StepCase{"AddLong",
                 [](HistoryTest& t) { AddLabelFromDialog(t.host, t.history, "C00000", "FAR", LabelKind::Long); }},
        StepCase{"ModifyDirectPage", [](HistoryTest& t) { ModifyLabelFromDialog(t.host, t.history, "ZP1", "1234"); }},
        StepCase{"ModifyLong", [](HistoryTest& t) { ModifyLabelFromDialog(t.host, t.history, "LG2", "C0FFEE"); }},
        StepCase{"DestroyFirst", [](HistoryTest& t) { DestroyLabelFromDialog(t.history, "ZP0"); }},
        StepCase{"DestroyMiddle", [](HistoryTest& t) { DestroyLabelFromDialog(t.history, "AB1"); }},
        StepCase{"DestroyLast", [](HistoryTest& t) { DestroyLabelFromDialog(t.history, "LG2"); }},
        StepCase{"NewWidthNote",
                 [](HistoryTest& t) {
                   t.code.CodeTop = 0x40;
                   EXPECT_TRUE(InsertFlagStatus(t.code, t.rom, 2, nullptr));
                 }},
        StepCase{"ChangedWidthNoteInTheMiddle",
                 [](HistoryTest& t) {
                   t.code.CodeTop = 0x20;
                   EXPECT_TRUE(InsertFlagStatus(t.code, t.rom, 3, nullptr));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryTest, UndoingADestroyInTheMiddleOfEachTableRestoresItsOrder) {
  Seed();
  // Two absolute labels sharing a value, as ModifyLabel can leave them.
  ModifyLabel("AB2", 0x2200);
  const auto dp = Names(get_DPlabel(), get_DPstack());
  const auto ab = Names(get_ABlabel(), get_ABstack());
  const auto lg = Names(get_LGlabel(), get_LGstack());
  const std::vector<uint16_t> abValues(get_ABlabela(), get_ABlabela() + get_ABstack());

  DestroyLabelFromDialog(history, "ZP1");
  DestroyLabelFromDialog(history, "AB1");
  DestroyLabelFromDialog(history, "LG1");
  EXPECT_EQ(Names(get_ABlabel(), get_ABstack()), (std::vector<std::string>{"AB0", "AB2"}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Undo(rom));

  EXPECT_EQ(Names(get_DPlabel(), get_DPstack()), dp);
  EXPECT_EQ(Names(get_ABlabel(), get_ABstack()), ab);
  EXPECT_EQ(Names(get_LGlabel(), get_LGstack()), lg);
  EXPECT_EQ(std::vector<uint16_t>(get_ABlabela(), get_ABlabela() + get_ABstack()), abValues);
  // The restored label is found again: the last of the two at 0x2200 names the operand.
  char* text = resolve_label(0x22, 0x00);
  EXPECT_STREQ(text, "AB2");
  std::free(text);
}

// Changes that leave everything as it was make no step, and so cannot hide the step before.
TEST_F(HistoryTest, ChangesThatChangeNothingRecordNothing) {
  Seed();
  // The absolute table filled on the values the seed left free (an add on a named value
  // would rename it instead).
  for (uint32_t value = 0, added = 0; added < CORVO_MAX_LABELS - 3; ++value)
    if (value != 0x2100 && value != 0x2200 && value != 0x2300)
      AddABLabel(("F" + std::to_string(added++)).c_str(), static_cast<uint16_t>(value));
  const uint8_t same[] = {rom.RomImage[5], rom.RomImage[6]};
  WriteImage(rom, 5, same, 2);
  EXPECT_FALSE(AddLabelFromDialog(host, history, "50", "ZP1", LabelKind::DirectPage));  // taken
  EXPECT_FALSE(AddLabelFromDialog(host, history, "9000", "FULL", LabelKind::Absolute));  // table full
  ModifyLabelFromDialog(host, history, "ZP2", "30");
  DestroyLabelFromDialog(history, "NOSUCH");
  AddWidthNote(history, 0x10, 0, 1);
  for (uint32_t key = 0x1000; get_FlagCount() < CORVO_MAX_NOTES; ++key) AddFlagChange(key, 1, 1);
  AddWidthNote(history, 0x999999, 0, 0);  // no room for a new key
  EXPECT_EQ(get_FlagCount(), CORVO_MAX_NOTES);
  EXPECT_FALSE(CanUndo(history));
  EXPECT_EQ(history.bytes, 0u);
}

TEST_F(HistoryTest, MixedStepsUndoneAndRedoneInOrder) {
  Seed();
  std::vector<Snapshot> states{Now()};
  auto step = [&](const std::function<void()>& change) {
    change();
    states.push_back(Now());
  };
  step([&] { Commit(0, 3, "LDA #$12"); });
  step([&] { DestroyLabelFromDialog(history, "ZP1"); });
  step([&] { Type(U"CAFE"); });
  step([&] { AddWidthNote(history, 0x40, 0, 0); });
  step([&] { ModifyLabelFromDialog(host, history, "AB1", "4444"); });
  step([&] { AddWidthNote(history, 0x10, 1, 1); });
  step([&] { DestroyLabelFromDialog(history, "LG0"); });
  ASSERT_EQ(history.undo.size(), states.size() - 1);

  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(Undo(rom));
    EXPECT_EQ(Now(), states[i - 1]) << "undo to state " << i - 1;
  }
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(Redo(rom));
    EXPECT_EQ(Now(), states[i]) << "redo to state " << i;
  }
}

// Random label and note changes of every kind, alone and several in one step, over tables
// where values are shared and a loaded block repeats a name: each undo and redo, in any order,
// gives the label block saved at that point, byte for byte.
TEST_F(HistoryTest, RandomLabelAndNoteChangesUndoneAndRedoneGiveEachSavedBlock) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ClearLabelsAndNotes();
    ClearHistory(history);
    std::mt19937 random(seed);
    const auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    // A loaded block with one name in two tables and in the same table twice.
    {
      std::FILE* file = std::tmpfile();
      ASSERT_TRUE(file);
      const uint8_t block[] = {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // counts
                               3, 'D', 'U', 0, 0x10, 3, 'Z', 'Z', 0, 0x20,        // direct page
                               3, 'D', 'U', 0, 0x00, 0x21, 3, 'Z', 'Z', 0, 0x00, 0x22};
      std::fwrite(block, 1, sizeof block, file);
      std::rewind(file);
      ASSERT_EQ(LoadLabel(file), 0);
      std::fclose(file);
    }
    // Small ranges, so that names clash, adds rename entries that hold their value and
    // values come to be shared.
    const auto name = [&] { return "N" + std::to_string(pick(60)); };
    const auto existing = [&]() -> std::string {
      const int counts[] = {get_DPstack(), get_ABstack(), get_LGstack()};
      char** tables[] = {get_DPlabel(), get_ABlabel(), get_LGlabel()};
      const int total = counts[0] + counts[1] + counts[2];
      if (total == 0) return "NONE";
      int i = static_cast<int>(pick(static_cast<uint32_t>(total)));
      for (int t = 0; t < 3; ++t) {
        if (i < counts[t]) return tables[t][i];
        i -= counts[t];
      }
      return "NONE";
    };
    const auto one = [&](int what) {
      switch (what) {
        case 0: AddDPLabel(name().c_str(), static_cast<uint8_t>(pick(24))); break;
        case 1: AddABLabel(name().c_str(), static_cast<uint16_t>(0x2100 + pick(24))); break;
        case 2: AddLGLabel(name().c_str(), 0x808000 + pick(24)); break;
        case 3: ModifyLabel(existing().c_str(), 0x2100 + pick(24)); break;
        case 4: KillLabel(existing().c_str()); break;
        case 5: AddFlagChange(pick(40), static_cast<int>(pick(2)), static_cast<int>(pick(2))); break;
        default: KillFlag(pick(40)); break;
      }
    };

    std::vector<std::vector<uint8_t>> saved{LabelBlockNow()};
    while (saved.size() < 150) {
      const std::vector<uint8_t> before = LabelBlockNow();
      const bool several = pick(8) == 0;
      if (several) {
        ChangeLabels(history, [&] {
          for (uint32_t n = 2 + pick(5); n > 0; --n) one(static_cast<int>(pick(7)));
        });
      } else if (pick(4) == 0) {
        AddWidthNote(history, pick(40), static_cast<int>(pick(2)), static_cast<int>(pick(2)));
      } else {
        ChangeLabels(history, [&] { one(static_cast<int>(pick(7))); });
      }
      const std::vector<uint8_t> after = LabelBlockNow();
      const bool stepped = history.undo.size() == saved.size();
      // One change makes a step exactly when it changed the block; several may also undo
      // each other and still make one.
      if (several)
        ASSERT_TRUE(stepped || after == before);
      else
        ASSERT_EQ(stepped, after != before) << "change " << saved.size();
      if (stepped) saved.push_back(after);
    }

    size_t at = saved.size() - 1;
    for (int move = 0; move < 600; ++move) {
      const bool undo = at == saved.size() - 1 || (at > 0 && pick(3) != 0);
      ASSERT_TRUE(undo ? Undo(rom) : Redo(rom));
      at = undo ? at - 1 : at + 1;
      ASSERT_EQ(LabelBlockNow(), saved[at]) << "after move " << move << " at state " << at;
    }
    while (Undo(rom)) --at;
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(LabelBlockNow(), saved[0]);
    while (Redo(rom)) ++at;
    EXPECT_EQ(LabelBlockNow(), saved.back());
  }
}

TEST_F(HistoryTest, RestoredChangeSaysWhatToShow) {
  const uint8_t bytes[] = {1, 2, 3};
  WriteImage(rom, 0x345, bytes, 3);
  AddWidthNote(history, 0x77, 0, 0);
  ChangeLabels(history, [] { AddDPLabel("X", 1); });
  const std::optional<RestoredChange> labels = Undo(rom);
  ASSERT_TRUE(labels);
  EXPECT_EQ(labels->kind, StepKind::Labels);
  const std::optional<RestoredChange> note = Undo(rom);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->kind, StepKind::Note);
  EXPECT_EQ(note->offset, 0x77u);
  const std::optional<RestoredChange> image = Undo(rom);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->kind, StepKind::Image);
  EXPECT_EQ(image->offset, 0x345u);
  EXPECT_EQ(image->count, 3u);
}

// ---- Merging typed bytes ----

struct MergeCase {
  const char* name;
  std::function<void(HistoryTest&)> between;  // what happens between "12" and "34"
  size_t steps;                                // steps afterwards
};

class TypingMerge : public HistoryTest, public ::testing::WithParamInterface<MergeCase> {};

// "12" and "34" typed into the hex column from 0x100: two adjacent bytes, and the caret ends
// each time on the next byte, so only what happens between decides whether they merge.
TEST_P(TypingMerge, RunOfAdjacentBytesIsOneStepUntilSomethingElseHappens) {
  data.DataCaret = 0x100;
  const Snapshot original = Now();
  Type(U"12");
  ASSERT_EQ(data.DataCaret, 0x101);
  GetParam().between(*this);
  ASSERT_EQ(data.DataCaret, 0x101);
  Type(U"34");
  EXPECT_EQ(rom.RomImage[0x100], 0x12);
  EXPECT_EQ(rom.RomImage[0x101], 0x34);
  EXPECT_EQ(history.undo.size(), GetParam().steps);
  while (Undo(rom)) {
  }
  EXPECT_EQ(Now(), original);
}

INSTANTIATE_TEST_SUITE_P(
    StopsOrNot, TypingMerge,
    ::testing::Values(
        MergeCase{"NothingBetween", [](HistoryTest&) {}, 1},
        MergeCase{"ScrollingLeavesTheCaret", [](HistoryTest& t) { ScrollData(t.data, ScrollRequest::LineDown); }, 1},
        MergeCase{"CaretMovedAndBack",
                  [](HistoryTest& t) {
                    MoveDataCaret(t.data, DataKey::Left);
                    MoveDataCaret(t.data, DataKey::Right);
                  },
                  2},
        MergeCase{"ClickOnTheSameByte",
                  [](HistoryTest& t) {
                    // Byte 1 of the view's top row.
                    t.data.DataTop = 0x100;
                    EXPECT_TRUE(ClickData(t.data, kHexLeft + kHexCellWidth + 1, 1));
                  },
                  2},
        MergeCase{"GoToTheSameByte", [](HistoryTest& t) { EXPECT_EQ(DataViewGoTo(t.data, t.rom, 0x101), 0); }, 2},
        MergeCase{"KeyboardGoneToAnotherWindow", [](HistoryTest& t) { EndDataTyping(t.data); }, 2},
        MergeCase{"ChangeInTheCodeView", [](HistoryTest& t) { t.Commit(0, 2, "EA"); }, 3},
        MergeCase{"LabelChange",
                  [](HistoryTest& t) { AddLabelFromDialog(t.host, t.history, "10", "ZP", LabelKind::DirectPage); }, 3},
        MergeCase{"UndoAndRedo",
                  [](HistoryTest& t) {
                    Undo(t.rom);
                    Redo(t.rom);
                  },
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryTest, MergedRunKeepsTheFirstOldValueOfEachByte) {
  // Typing over the image's last byte again and again: the caret stays there.
  data.DataCaret = 0xFFF;
  const uint8_t original = rom.RomImage[0xFFF];
  Type(U"123456");
  EXPECT_EQ(rom.RomImage[0xFFF], 0x56);
  ASSERT_EQ(history.undo.size(), 1u);
  EXPECT_EQ(history.undo.back().before, std::vector<uint8_t>{original});
  EXPECT_EQ(history.undo.back().after, std::vector<uint8_t>{0x56});
  ASSERT_TRUE(Undo(rom));
  EXPECT_EQ(rom.RomImage[0xFFF], original);
}

TEST_F(HistoryTest, NewChangeClearsRedo) {
  const uint8_t a[] = {0xAA};
  const uint8_t b[] = {0xBB};
  WriteImage(rom, 1, a, 1);
  WriteImage(rom, 2, a, 1);
  ASSERT_TRUE(Undo(rom));
  EXPECT_TRUE(CanRedo(history));
  WriteImage(rom, 3, b, 1);
  EXPECT_FALSE(CanRedo(history));
  EXPECT_FALSE(Redo(rom));
  EXPECT_EQ(history.undo.size(), 2u);
  EXPECT_EQ(history.bytes, 4u);
  // A label step and typing clear it too.
  ASSERT_TRUE(Undo(rom));
  ChangeLabels(history, [] { AddDPLabel("N", 9); });
  EXPECT_FALSE(CanRedo(history));
  ASSERT_TRUE(Undo(rom));
  Type(U"7");
  EXPECT_FALSE(CanRedo(history));
}

// ---- Bounds ----

TEST_F(HistoryTest, AtMostTenThousandStepsTheOldestDropped) {
  std::vector<uint8_t> afterThree;
  const uint32_t total = kHistorySteps + 3;
  for (uint32_t i = 0; i < total; ++i) {
    const uint8_t value = static_cast<uint8_t>(rom.RomImage[i % 0x1000] ^ 0xFF);
    WriteImage(rom, i % 0x1000, &value, 1);
    if (i == 2) afterThree = rom.RomImage;
  }
  EXPECT_EQ(history.undo.size(), kHistorySteps);
  EXPECT_EQ(history.bytes, 2 * kHistorySteps);
  while (Undo(rom)) {
  }
  EXPECT_EQ(rom.RomImage, afterThree);
  EXPECT_EQ(history.redo.size(), kHistorySteps);
}

TEST_F(HistoryTest, RecordedBytesAreBoundedTooAndTheNewestStepStays) {
  history.maxBytes = 64;
  uint8_t eight[8] = {};
  for (uint32_t i = 0; i < 6; ++i) {
    for (uint8_t& b : eight) b = static_cast<uint8_t>(i + 1);
    WriteImage(rom, i * 8, eight, 8);  // 16 recorded bytes each
  }
  EXPECT_EQ(history.undo.size(), 4u);
  EXPECT_EQ(history.bytes, 64u);
  EXPECT_EQ(history.undo.front().offset, 16u);

  // A run of typing that grows pushes the older steps out as it needs room, never itself.
  data.DataCaret = 0x200;
  Type(U"00112233445566778899AABBCCDDEE");
  EXPECT_EQ(history.undo.size(), 3u);  // 2 x 16 + 2 x 15 recorded bytes
  Type(U"FF00112233445566778899AABBCCDD");
  ASSERT_EQ(history.undo.size(), 1u);
  EXPECT_EQ(history.undo.back().offset, 0x200u);
  EXPECT_EQ(history.undo.back().after.size(), 30u);
  EXPECT_EQ(history.bytes, 60u);

  // One write larger than the whole bound is still a step, alone.
  const std::vector<uint8_t> large(40, 0x5A);
  WriteImage(rom, 0x400, large.data(), large.size());
  ASSERT_EQ(history.undo.size(), 1u);
  EXPECT_EQ(history.bytes, 80u);
  ASSERT_TRUE(Undo(rom));
  EXPECT_EQ(rom.RomImage[0x400], static_cast<uint8_t>(0x400 * 7 + 3));
}

// ---- The Data view after an undo ----

struct RestoredCase {
  const char* name;
  int32_t top;
  uint32_t offset;  // the first restored byte
  int32_t caret;    // afterwards
  int32_t topAfter;
};

class RestoredByte : public HistoryTest, public ::testing::WithParamInterface<RestoredCase> {};

TEST_P(RestoredByte, CaretGoesThereOnlyWhenTheViewDoesNotShowIt) {
  const RestoredCase& c = GetParam();
  data.DataTop = c.top;
  data.DataCaret = 0x123;
  data.TypingRun = 1;
  const DataUpdate update = ShowRestoredByte(data, c.offset);
  EXPECT_TRUE(update.repaint);
  EXPECT_EQ(data.DataCaret, c.caret);
  EXPECT_EQ(data.DataTop, c.topAfter);
  EXPECT_EQ(data.TypingRun, 0);
  // The bar moves with a top that moved.
  EXPECT_EQ(update.thumb.has_value(), c.top != c.topAfter);
  if (update.thumb) {
    EXPECT_EQ(*update.thumb, DataThumb(data));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoredByte,
    ::testing::Values(RestoredCase{"InView", 0x100, 0x19F, 0x123, 0x100},
                      RestoredCase{"FirstVisibleByte", 0x100, 0x100, 0x123, 0x100},
                      RestoredCase{"BelowTheView", 0x100, 0x1A0, 0x1A0, 0x1A0},
                      RestoredCase{"AboveTheView", 0x100, 0xFF, 0xFF, 0xF0},
                      RestoredCase{"NearTheEndKeptInRange", 0, 0xFF5, 0xFF5, 0x1000 - 0xA0},
                      RestoredCase{"PastTheView", 0x100, 0x1000, 0x123, 0x100}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Projects ----

namespace fs = std::filesystem;

class HistoryProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvedit::testing::ResetEngineState();
    dir = fs::temp_directory_path() /
          ("corvedit_history_" + std::to_string(getpid()) + "_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    romPath = (dir / "game.smc").string();
    projectPath = (dir / "game.cvj").string();
    testing::WriteFile(romPath, testing::LoRomFile());
    app.rom.History.changed = [this] { ++notified; };
    // A saved project with labels in each table and two notes.
    NewFromRom();
    AddDPLabel("A", 0x10);
    AddDPLabel("B", 0x20);
    AddDPLabel("C", 0x30);
    AddABLabel("W", 0x1234);
    AddLGLabel("L", 0x808000);
    AddFlagChange(0x10, 0, 1);
    AddFlagChange(0x20, 0, 0);
    host.fileNames = {projectPath};
    ASSERT_EQ(SaveProjectAs(session), 0);
    CloseProject(session);
    ASSERT_TRUE(host.messages.empty());
  }
  void TearDown() override {
    CloseProject(session);
    ClearLabelsAndNotes();
    fs::remove_all(dir);
  }

  void NewFromRom() {
    host.fileNames = {romPath};
    ASSERT_EQ(NewProject(session), 0);
    ASSERT_EQ(app.project.ProjectOpen, 1);
  }
  void OpenSaved() {
    host.fileNames = {projectPath};
    ASSERT_EQ(OpenProject(session), 0);
    ASSERT_EQ(app.project.ProjectOpen, 1);
  }
  // One step of each kind.
  void ChangeEverything() {
    const uint8_t bytes[] = {0xA9, 0x00};
    WriteImage(app.rom, 0x7FC0, bytes, 2);
    ChangeLabels(app.rom.History, [] { AddABLabel("NEW", 0x4000); });
    ChangeLabels(app.rom.History, [] { KillLabel("B"); });
    ChangeLabels(app.rom.History, [] { ModifyLabel("C", 0x777); });
    AddWidthNote(app.rom.History, 0x8000, 0, 0);
    AddWidthNote(app.rom.History, 0x10, 1, 1);
    ASSERT_EQ(app.rom.History.undo.size(), 6u);
  }

  fs::path dir;
  std::string romPath;
  std::string projectPath;
  AppState app;
  FakeHost host;
  testing::FakeShell shell;
  MappingPlugin plugin;
  Session session{app, host, shell, plugin, CORVO_TEST_PLUGIN_DIR "/none"};
  int notified = 0;
};

TEST_F(HistoryProjectTest, NewOpenAndCloseEmptyTheHistory) {
  // Each of them (answered "No" at the question) leaves nothing to undo or redo.
  const std::function<void()> ends[] = {
      [&] { CloseProject(session); },
      [&] {
        host.answers = {Answer::No};
        NewFromRom();
      },
      [&] {
        host.answers = {Answer::No};
        OpenSaved();
      },
  };
  for (const auto& end : ends) {
    CloseProject(session);
    OpenSaved();
    ChangeEverything();
    ASSERT_TRUE(Undo(app.rom));
    notified = 0;
    end();
    EXPECT_FALSE(CanUndo(app.rom.History));
    EXPECT_FALSE(CanRedo(app.rom.History));
    EXPECT_EQ(app.rom.History.bytes, 0u);
    EXPECT_GT(notified, 0);
  }
}

TEST_F(HistoryProjectTest, ProjectSavedAfterUndoingEverythingEqualsTheOriginalFiles) {
  const std::vector<uint8_t> romFile = testing::ReadFile(romPath);
  const std::vector<uint8_t> projectFile = testing::ReadFile(projectPath);

  OpenSaved();
  ChangeEverything();
  app.data.DataSize = static_cast<int32_t>(ImageSize(app.rom));
  app.data.DataCaret = 0x100;
  for (char32_t c : std::u32string(U"BEEF")) TypeDataChar(app.data, app.rom, c);
  ASSERT_EQ(SaveProject(session), 0);
  EXPECT_NE(testing::ReadFile(romPath), romFile);
  EXPECT_NE(testing::ReadFile(projectPath), projectFile);

  while (Undo(app.rom)) {
  }
  ASSERT_EQ(SaveProject(session), 0);
  EXPECT_EQ(testing::ReadFile(romPath), romFile);
  EXPECT_EQ(testing::ReadFile(projectPath), projectFile);
}

}  // namespace
}  // namespace corvedit
