// The runner every benchmark program shares: Google Benchmark's table, then the ratios.
#include "bench_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {
namespace {

// Records each benchmark's items per second and seconds per iteration under its registered name as
// runs come in, then prints every registered ratio once all runs are done.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(const bench::Ratios& ratios) : ratios_(ratios) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Of the aggregate rows only the median is kept; the mean and standard deviation rows are
      // skipped.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      Figures& figures = figures_[run.run_name.function_name];
      // Once a name has a median, the plain repetitions reported after it do not overwrite it.
      if (figures.median && !median) continue;
      const auto rate = run.counters.find("items_per_second");
      // A benchmark that sets no items count records 0 items per second.
      figures.itemsPerSecond = rate != run.counters.end() ? rate->second.value : 0;
      // The time the benchmark reports: real time where it asked for it, else CPU time.
      const double time =
          run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
      // Adjusted times are per iteration in the run's own unit, so dividing by the unit's
      // multiplier gives seconds: 12.5 in milliseconds becomes 0.0125 s.
      figures.seconds = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
      figures.median = median;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios%s:\n", AnyMedian() ? " (medians)" : "");
    for (const bench::Ratios::Ratio& ratio : ratios_.all()) {
      const auto a = figures_.find(ratio.a);
      const auto b = figures_.find(ratio.b);
      // A ratio naming a benchmark the command-line filter left out is not printed at all.
      if (a == figures_.end() || b == figures_.end()) continue;  // filtered out
      double value = 0;
      const char* relation = ">=";
      switch (ratio.kind) {
        case bench::Ratios::Kind::kFaster: value = a->second.itemsPerSecond / b->second.itemsPerSecond; break;
        case bench::Ratios::Kind::kSlower:
          // Inverted, so the value reads as how many times slower `a` is: `b` at 300 items/s and
          // `a` at 200 give 1.5, which must stay at or below the target.
          value = b->second.itemsPerSecond / a->second.itemsPerSecond;
          relation = "<=";
          break;
        case bench::Ratios::Kind::kTime:
          value = a->second.seconds / b->second.seconds;
          relation = "<=";
          break;
        case bench::Ratios::Kind::kSeconds:
          value = a->second.seconds;
          relation = "<=";
          break;
      }
      // A time bound below a millisecond is shown in microseconds.
      const char* unit = ratio.kind == bench::Ratios::Kind::kSeconds ? " s" : "x";
      double target = ratio.target;
      // For example, a 50e-6 s target with a measured 3.2e-5 s prints as 32 us against 50 us.
      if (ratio.kind == bench::Ratios::Kind::kSeconds && target > 0 && target < 1e-3) {
        unit = " us";
        value *= 1e6;
        target *= 1e6;
      }
      // A target of 0 prints only the value, with no verdict.
      if (ratio.target > 0) {
        const bool met = relation[0] == '>' ? value >= target : value <= target;
        std::printf("  %-48s %10.3f%s  (target %s %g%s: %s)\n", ratio.label.c_str(), value, unit, relation, target,
                    unit, met ? "met" : "NOT MET");
      } else {
        std::printf("  %-48s %10.2f%s\n", ratio.label.c_str(), value, unit);
      }
    }
  }

 private:
  struct Figures {
    double itemsPerSecond = 0;
    double seconds = 0;
    bool median = false;
  };

  bool AnyMedian() const {
    for (const auto& [name, figures] : figures_)
      if (figures.median) return true;
    return false;
  }

  const bench::Ratios& ratios_;
  std::map<std::string, Figures> figures_;
};

}  // namespace

int RunWithRatios(int argc, char** argv, const Ratios& ratios) {
  benchmark::Initialize(&argc, argv);
  // Unknown flags end the program with status 1 before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(ratios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
