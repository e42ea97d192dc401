// Ratios between benchmarks of one run, printed after the table together with their
// targets: machines differ, ratios measured side by side hold.
#pragma once

#include <string>
#include <vector>

namespace bench {

class Ratios {
 public:
  enum class Kind {
    kFaster,  // items per second of `a` over those of `b`, at least `target` (0: none)
    kSlower,  // items per second of `b` over those of `a`, at most `target`
    kTime,    // time per iteration of `a` over that of `b` (real time where the benchmarks use
              // it, else CPU time), at most `target` (0: none)
    kSeconds,  // time per iteration of `a` in seconds, at most `target`; `b` is not used
  };
  struct Ratio {
    std::string label;
    std::string a;
    std::string b;
    double target;
    Kind kind;
  };

  void Faster(std::string label, std::string a, std::string b, double target) {
    ratios_.push_back({std::move(label), std::move(a), std::move(b), target, Kind::kFaster});
  }
  void Slower(std::string label, std::string a, std::string b, double target) {
    ratios_.push_back({std::move(label), std::move(a), std::move(b), target, Kind::kSlower});
  }
  void Time(std::string label, std::string a, std::string b, double target) {
    ratios_.push_back({std::move(label), std::move(a), std::move(b), target, Kind::kTime});
  }

  // A target that is a time of its own rather than a ratio: for work whose bound is stated
  // in seconds.
  void Seconds(std::string label, std::string a, double target) {
    ratios_.push_back({std::move(label), a, std::move(a), target, Kind::kSeconds});
  }

  const std::vector<Ratio>& all() const { return ratios_; }

 private:
  std::vector<Ratio> ratios_;
};

// Runs the benchmarks the command line selects with Google Benchmark's reporter, then prints
// `ratios`; the program's exit status.
int RunWithRatios(int argc, char** argv, const Ratios& ratios);

}  // namespace bench
