// JSON::read into Values beside the plain simdjson DOM parse (visiting every value) of the same bytes, at
// four document sizes. Prints one ratio per size at the end, in every mode: with repetitions the median
// of the repetitions' times is taken on each side.
//
//   build/bench/zk_bench_json_values [--benchmark_repetitions=N (5 when not given)] [--benchmark_filter=...]
//
// Times are CPU times of the one benchmark thread, so that other load on the machine does not decide the
// ratio. The process exits with 1 when a ratio is over its target.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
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

void readValues(benchmark::State& state, base::JSON::Options options) {
    const std::string& text = document(static_cast<int>(state.range(0)));
    (void)base::JSON::read(text, options);  // warm, like the parser reused on the other side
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

void BM_JSONReadValues(benchmark::State& state) { readValues(state, {}); }

void BM_JSONReadValuesAsDoubles(benchmark::State& state) {
    base::JSON::Options options;
    options.numbersAsDoubles = true;
    readValues(state, options);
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

void BM_SimdjsonDOMParseAndVisit(benchmark::State& state) {
    const std::string& text = document(static_cast<int>(state.range(0)));
    simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    simdjson::dom::element warm;
    if (parser.parse(padded).get(warm)) state.SkipWithError("parse failed");
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root)) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(visit(root));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(simdjson::get_active_implementation()->name());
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

// The two sides of each size run one after the other.
void registerAll() {
    for (const Size& size : kSizes) {
        benchmark::RegisterBenchmark("BM_SimdjsonDOMParseAndVisit", BM_SimdjsonDOMParseAndVisit)
            ->Arg(size.entities)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_JSONReadValues", BM_JSONReadValues)
            ->Arg(size.entities)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_JSONReadValuesAsDoubles", BM_JSONReadValuesAsDoubles)
        ->Arg(100'000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_JSONWrite", BM_JSONWrite)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    registerAll();
    bench::TimeRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nJSON::read / simdjson DOM parse and visit (median CPU time):\n");
    bool over = false;
    for (const Size& size : kSizes) {
        const std::string arg = "/" + std::to_string(size.entities);
        const double ours = reporter.seconds("BM_JSONReadValues" + arg);
        const double plain = reporter.seconds("BM_SimdjsonDOMParseAndVisit" + arg);
        if (ours <= 0 || plain <= 0) continue;
        const double ratio = ours / plain;
        over = over || ratio > kTarget;
        std::printf("ratio json_read_%s %.2f target %.1f %s\n", size.name, ratio, kTarget,
                    ratio <= kTarget ? "ok" : "over");
    }
    return over ? 1 : 0;
}
