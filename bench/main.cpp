// Runs every benchmark, then prints the ratios between them that the targets are stated in.
// With --benchmark_repetitions the ratios use the medians; add
// --benchmark_enable_random_interleaving=true on a busy machine, so that a burst of load
// does not fall on the repetitions of one benchmark only.
#include "bench_ratios.h"

void RegisterListingBenchmarks(bench::Ratios& ratios);
void RegisterLabelBenchmarks(bench::Ratios& ratios);
void RegisterLabelUndoBenchmarks(bench::Ratios& ratios);
void RegisterRomFileBenchmarks(bench::Ratios& ratios);
void RegisterWidthAnalysisBenchmarks(bench::Ratios& ratios);
void RegisterSourceExportBenchmarks(bench::Ratios& ratios);

int main(int argc, char** argv) {
  bench::Ratios ratios;
  RegisterListingBenchmarks(ratios);
  RegisterLabelBenchmarks(ratios);
  RegisterLabelUndoBenchmarks(ratios);
  RegisterRomFileBenchmarks(ratios);
  RegisterWidthAnalysisBenchmarks(ratios);
  RegisterSourceExportBenchmarks(ratios);
  return bench::RunWithRatios(argc, argv, ratios);
}
