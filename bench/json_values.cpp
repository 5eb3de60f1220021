// JSON::read into Values beside the plain simdjson DOM parse (visiting every value) of the same bytes, at
// four document sizes. Prints one ratio per size at the end, in every mode.
//
//   build/bench/zk_bench_json_values [--benchmark_repetitions=N (5 when not given)] [--benchmark_filter=...]
//
// The two sides of a size run in turns within one benchmark (a document each, or a batch of small ones),
// so that both see the same state of the machine: on a loaded machine both slow down together by up to
// 2x for seconds at a time, and sides measured one after the other would each catch a different state.
// Each repetition gives our time over the baseline's from its turns; the ratio is the median of those.
// Times are CPU times of the one benchmark thread. The process exits with 1 when a ratio is over its
// target.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Ratio.h"
#include "base/JSON.h"

namespace {

constexpr double kTarget = 2.0;

// 100,000 entity-like objects make about 10 MB; the other sizes scale the count.
struct Size {
    const char* name;
    int entities;
};
constexpr Size kSizes[] = {{"1KB", 10}, {"1MB", 10'000}, {"10MB", 100'000}, {"50MB", 500'000}};

const std::string& document(int entities) {
    static std::map<int, std::string> documents;
    std::string& out = documents[entities];
    if (!out.empty()) return out;
    static const char* cities[] = {"Bergen", "Lyon", "Austin", "Porto", "Osaka", "Tartu"};
    out.reserve(static_cast<std::size_t>(entities) * 112 + 2);
    out += '[';
    char buffer[512];
    for (int i = 0; i < entities; ++i) {
        int length = std::snprintf(
            buffer, sizeof buffer,
            "%s{\"id\":%d,\"name\":\"Customer %d\",\"balance\":%d.%02d,\"active\":%s,"
            "\"address\":{\"city\":\"%s\",\"zip\":\"%05d\"}}",
            i ? "," : "", 100000 + i, i, (i * 37) % 100000, i % 100, i % 3 ? "true" : "false", cities[i % 6],
            (i * 7) % 100000);
        out.append(buffer, static_cast<std::size_t>(length));
    }
    out += ']';
    return out;
}

// Visits every element so that the plain parse does comparable work.
std::size_t visit(simdjson::dom::element e) {
    switch (e.type()) {
        case simdjson::dom::element_type::ARRAY: {
            std::size_t n = 0;
            simdjson::dom::array array = e.get_array().value_unsafe();
            for (auto child : array) n += visit(child);
            return n + 1;
        }
        case simdjson::dom::element_type::OBJECT: {
            std::size_t n = 0;
            simdjson::dom::object object = e.get_object().value_unsafe();
            for (auto field : object) n += field.key.size() + visit(field.value);
            return n + 1;
        }
        case simdjson::dom::element_type::STRING:
            return e.get_string().value_unsafe().size();
        default:
            return 1;
    }
}

// Transparent huge pages the process holds, in MB (0 where unknown): the value pool asks for them.
double anonHugeMB() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    double kb = 0;
    while (in >> key) {
        if (key == "AnonHugePages:") {
            in >> kb;
            break;
        }
        in.ignore(1 << 20, '\n');
    }
    return kb / 1024;
}

// Each iteration reads the document (`batch` times) with the plain parser, then into Values.
void BM_JSONReadBesideSimdjson(benchmark::State& state) {
    const std::string& text = document(static_cast<int>(state.range(0)));
    const int batch = static_cast<int>(std::max<std::size_t>(1, (2u << 20) / text.size()));
    simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    simdjson::dom::element warm;
    if (parser.parse(padded).get(warm)) state.SkipWithError("parse failed");
    (void)base::JSON::read(text);  // warm, like the parser reused on the other side
    double plainSeconds = 0, oursSeconds = 0;
    for (auto _ : state) {
        const double start = bench::threadSeconds();
        for (int i = 0; i < batch; ++i) {
            simdjson::dom::element root;
            if (parser.parse(padded).get(root)) {
                state.SkipWithError("parse failed");
                return;
            }
            benchmark::DoNotOptimize(visit(root));
        }
        const double middle = bench::threadSeconds();
        for (int i = 0; i < batch; ++i) {
            auto value = base::JSON::read(text);
            if (!value) {
                state.SkipWithError(value.error().description().c_str());
                return;
            }
            benchmark::DoNotOptimize(value->count());
        }
        const double end = bench::threadSeconds();
        plainSeconds += middle - start;
        oursSeconds += end - middle;
    }
    const double documents = static_cast<double>(state.iterations()) * batch;
    state.counters["simdjson_ms"] = plainSeconds / documents * 1e3;
    state.counters["ours_ms"] = oursSeconds / documents * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? oursSeconds / plainSeconds : 0;
    state.counters["hugeMB"] = anonHugeMB();
    state.SetBytesProcessed(static_cast<std::int64_t>(documents * 2 * static_cast<double>(text.size())));
    state.SetLabel(simdjson::get_active_implementation()->name());
}

void BM_JSONReadValuesAsDoubles(benchmark::State& state) {
    base::JSON::Options options;
    options.numbersAsDoubles = true;
    const std::string& text = document(static_cast<int>(state.range(0)));
    (void)base::JSON::read(text, options);
    for (auto _ : state) {
        auto value = base::JSON::read(text, options);
        if (!value) {
            state.SkipWithError(value.error().description().c_str());
            break;
        }
        benchmark::DoNotOptimize(value->count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_JSONWrite(benchmark::State& state) {
    base::JSON::Options options;
    options.numbersAsDoubles = true;
    base::Value value = *base::JSON::read(document(static_cast<int>(state.range(0))), options);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = base::JSON::write(value);
        bytes = text->size();
        benchmark::DoNotOptimize(text->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void registerAll() {
    for (const Size& size : kSizes)
        benchmark::RegisterBenchmark("BM_JSONReadBesideSimdjson", BM_JSONReadBesideSimdjson)
            ->Arg(size.entities)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_JSONReadValuesAsDoubles", BM_JSONReadValuesAsDoubles)
        ->Arg(100'000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_JSONWrite", BM_JSONWrite)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    registerAll();
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nJSON::read / simdjson DOM parse and visit (median of the repetitions' CPU time ratios):\n");
    bool over = false;
    for (const Size& size : kSizes) {
        const std::string name = "BM_JSONReadBesideSimdjson/" + std::to_string(size.entities);
        if (reporter.runCount(name) == 0) continue;
        const double ratio = reporter.ratio(name);
        over = over || !(ratio > 0 && ratio <= kTarget);
        std::printf("ratio json_read_%s %.2f target %.1f %s\n", size.name, ratio, kTarget,
                    ratio > 0 && ratio <= kTarget ? "ok" : "over");
    }
    return over ? 1 : 0;
}
