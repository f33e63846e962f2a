// Micro-benchmarks of the registry constructors and of derive_initials: time per
// call, and heap allocations per call (the "allocs" counter), counted by the
// test suite's counting operator new.

#include <benchmark/benchmark.h>

#include <string>

#include "tarnova/core/shell/deterministic_shell.h"
#include "tarnova/testing/counting_new/counting_new.h"
#include "tarnova/types/agent.h"
#include "tarnova/types/initials.h"
#include "tarnova/types/integration.h"
#include "tarnova/types/starting5.h"

namespace {

// Runs `build` once per iteration, releasing its result, and reports the heap
// blocks it allocated per call.
template <typename Build>
void measure(benchmark::State& state, Build build) {
  std::size_t allocations = 0;
  for (auto _ : state) {
    const std::size_t before = tarnova::testing::counting_new::total_allocations();
    auto built = build();
    allocations += tarnova::testing::counting_new::total_allocations() - before;
    benchmark::DoNotOptimize(built);
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_DeterministicShell_create(benchmark::State& state) {
  measure(state, tarnova::core::shell::DeterministicShell::create);
}
void BM_Agent_canonical_roster(benchmark::State& state) { measure(state, tarnova::types::Agent::canonical_roster); }
void BM_Starting5_canonical(benchmark::State& state) { measure(state, tarnova::types::Starting5::canonical); }
void BM_Integration_canonical(benchmark::State& state) { measure(state, tarnova::types::Integration::canonical); }

void BM_derive_initials_ascii(benchmark::State& state) {
  measure(state, [] { return tarnova::types::derive_initials("Sowlark Field Agent"); });
}
void BM_derive_initials_unicode(benchmark::State& state) {
  measure(state, [] { return tarnova::types::derive_initials("\u00DFowlark\u3000Field Agent"); });
}
void BM_derive_initials_long_unicode(benchmark::State& state) {
  std::string name;
  for (int i = 0; i < 64; ++i) name += "\u00E9t\u00E9 ";
  measure(state, [&] { return tarnova::types::derive_initials(name); });
}

BENCHMARK(BM_DeterministicShell_create);
BENCHMARK(BM_Agent_canonical_roster);
BENCHMARK(BM_Starting5_canonical);
BENCHMARK(BM_Integration_canonical);
BENCHMARK(BM_derive_initials_ascii);
BENCHMARK(BM_derive_initials_unicode);
BENCHMARK(BM_derive_initials_long_unicode);

}  // namespace

BENCHMARK_MAIN();
