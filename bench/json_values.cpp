// JSON::read into Values beside the plain simdjson parse of the same bytes.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <string>

#include "base/JSON.h"
#include "Ratio.h"

namespace {

// 100,000 entity-like objects, about 10 MB.
const std::string& document() {
    static const std::string text = [] {
        static const char* cities[] = {"Bergen", "Lyon", "Austin", "Porto", "Osaka", "Tartu"};
        std::string out;
        out.reserve(11 << 20);
        out += '[';
        char buffer[512];
        for (int i = 0; i < 100000; ++i) {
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
    }();
    return text;
}

void readValues(benchmark::State& state, base::JSON::Options options) {
    const std::string& text = document();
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
    const std::string& text = document();
    simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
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
    base::Value value = *base::JSON::read(document(), options);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = base::JSON::write(value);
        bytes = text->size();
        benchmark::DoNotOptimize(text->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

BENCHMARK(BM_SimdjsonDOMParseAndVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONReadValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONReadValuesAsDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONWrite)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::TimeRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::printRatio(stdout, "json_read", reporter.ratio("BM_JSONReadValues", "BM_SimdjsonDOMParseAndVisit"), 2.0);
    return 0;
}
