// The listing windows as a user meets them, on the offscreen platform: one line-down step of
// the Code view with its repaint, and of the Data view, against the step of the logic alone.
// Items are steps.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench_ratios.h"
#include "codeview/code_geometry.h"
#include "codeview/code_nav.h"
#include "codeview/code_window.h"
#include "corvo.h"
#include "dataview/data_geometry.h"
#include "dataview/data_nav.h"
#include "dataview/data_window.h"
#include "fake_host.h"
#include "model/app_state.h"
#include "widgets/command_actions.h"

namespace {

constexpr int kLines = 50;
constexpr uint32_t kImageSize = 1u << 20;

// The frame's actions, which the Code view enables and checks: real actions nobody shows.
class Actions : public corvedit::CommandActions {
 public:
  QAction* Action(corvedit::Command command) override {
    std::unique_ptr<QAction>& action = m_actions[static_cast<int>(command)];
    if (!action) action = std::make_unique<QAction>();
    return action.get();
  }

 private:
  std::map<int, std::unique_ptr<QAction>> m_actions;
};

// A LoROM image of code as a program has it (random instructions), with labels on some
// addresses and operands, as a real project has them.
struct Project {
  corvedit::AppState app;
  corvedit::testing::FakeHost host;  // answers nothing: the steps ask nothing
  Actions actions;

  Project() {
    ClearLabelsAndNotes();
    set_mapping(0x20);
    std::mt19937 random(7);
    app.rom.RomImage.resize(kImageSize);
    for (uint8_t& byte : app.rom.RomImage) byte = static_cast<uint8_t>(random());
    app.rom.RomSize = kImageSize;
    for (int i = 0; i < 1500; ++i) {
      const uint32_t value = random();
      const std::string name = "Label_" + std::to_string(i);
      AddLGLabel((name + "L").c_str(), 0x808000 | (value & 0x1F7FFF));
      if (i < 256) AddDPLabel((name + "D").c_str(), static_cast<uint8_t>(value));
      AddABLabel((name + "A").c_str(), static_cast<uint16_t>(value));
    }
    ResetViews(app);
  }
};

QApplication& App() {
  static int argc = 1;
  static char name[] = "corvo_bench_views";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Paints what the step marked for repainting, as the event loop does next.
void PaintPending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

// Counts the paints a window receives, to show that each step was painted.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

void CodeStep(benchmark::State& state) {
  Project project;
  corvedit::CodeView& view = project.app.code;
  view.VisibleLines = kLines;
  corvedit::RefreshCodeLines(view, project.app.rom);
  for (auto _ : state) {
    if (view.CodeTop > static_cast<int32_t>(kImageSize) - 4096) view.CodeTop = 0;
    benchmark::DoNotOptimize(corvedit::ScrollCode(view, project.app.rom, corvedit::ScrollRequest::LineDown));
  }
  state.SetItemsProcessed(state.iterations());
}

void CodeStepAndPaint(benchmark::State& state) {
  App();
  Project project;
  auto* window = new corvedit::CodeWindow(project.app.code, project.app.rom, project.host, project.actions, nullptr);
  PaintCounter counter;
  window->installEventFilter(&counter);
  window->resize(640, kLines * corvedit::kCodeLineHeight);
  window->show();
  QApplication::processEvents();
  for (auto _ : state) {
    if (project.app.code.CodeTop > static_cast<int32_t>(kImageSize) - 4096) project.app.code.CodeTop = 0;
    window->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    PaintPending();
  }
  state.SetItemsProcessed(state.iterations());
  if (counter.paints < state.iterations()) state.SkipWithError("a step was not painted");
  delete window;
}

void DataStep(benchmark::State& state) {
  Project project;
  corvedit::DataView& view = project.app.data;
  view.DataRows = kLines;
  view.DataSize = static_cast<int32_t>(kImageSize);
  for (auto _ : state) {
    if (view.DataTop > static_cast<int32_t>(kImageSize) - 4096) view.DataTop = 0;
    benchmark::DoNotOptimize(corvedit::ScrollData(view, corvedit::ScrollRequest::LineDown));
    for (int row = 0; row < kLines; ++row) benchmark::DoNotOptimize(corvedit::DataRow(view, project.app.rom, row));
  }
  state.SetItemsProcessed(state.iterations());
}

void DataStepAndPaint(benchmark::State& state) {
  App();
  Project project;
  auto* window = new corvedit::DataWindow(project.app.data, project.app.rom, nullptr);
  PaintCounter counter;
  window->installEventFilter(&counter);
  window->resize(window->width(), kLines * corvedit::kDataRowHeight);
  window->show();
  QApplication::processEvents();
  for (auto _ : state) {
    if (project.app.data.DataTop > static_cast<int32_t>(kImageSize) - 4096) project.app.data.DataTop = 0;
    window->findChild<QScrollBar*>()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    PaintPending();
  }
  state.SetItemsProcessed(state.iterations());
  if (counter.paints < state.iterations()) state.SkipWithError("a step was not painted");
  delete window;
}

}  // namespace

int main(int argc, char** argv) {
  // The windows are drawn offscreen unless the caller chose a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::RegisterBenchmark("code50/step", CodeStep);
  benchmark::RegisterBenchmark("code50/step and paint", CodeStepAndPaint);
  benchmark::RegisterBenchmark("data50/step", DataStep);
  benchmark::RegisterBenchmark("data50/step and paint", DataStepAndPaint);
  bench::Ratios ratios;
  ratios.Time("Code view, 50 lines: step with its paint / step", "code50/step and paint", "code50/step", 10);
  ratios.Seconds("Code view, 50 lines: step with its paint", "code50/step and paint", 100e-6);
  ratios.Time("Data view, 50 rows: step with its paint / step", "data50/step and paint", "data50/step", 10);
  ratios.Seconds("Data view, 50 rows: step with its paint", "data50/step and paint", 100e-6);
  return bench::RunWithRatios(argc, argv, ratios);
}
