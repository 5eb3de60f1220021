// Coverage for the libFuzzer engine in g++ builds. g++ instruments with -fsanitize-coverage=trace-pc
// (a call per basic block), which libFuzzer no longer reads; this turns each call into a hit on an
// edge counter (the previous block and this one, hashed) in one table registered with libFuzzer as
// inline 8-bit counters. The engine's own trace-pc handler is weakened in the copy of its archive the
// build links, so this one is used. Compiled without instrumentation.

#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop);

namespace {

constexpr std::size_t kEdges = std::size_t{1} << 16;
std::uint8_t counters[kEdges];
thread_local std::uintptr_t previous = 0;

__attribute__((constructor)) void registerCounters() {
    __sanitizer_cov_8bit_counters_init(counters, counters + kEdges);
}

}  // namespace

extern "C" {

__attribute__((no_sanitize("address", "thread", "undefined"))) void __sanitizer_cov_trace_pc() {
    auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    std::uintptr_t block = (pc ^ (pc >> 15)) & (kEdges - 1);
    ++counters[block ^ previous];
    previous = block >> 1;
}

// g++'s trace-cmp also reports floating-point comparisons, which libFuzzer has no use for.
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}

}
