// base::format with a fuzzed format text and arguments. The first line is the format text; each later
// line is one argument, its first character naming the type: i (int64), u (uint64), d (double), c (char),
// s (text), v (a Value holding text), n (null), m (a Decimal); the rest of the line is the value.

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "base/Decimal.h"
#include "base/Format.h"
#include "base/Value.h"
#include "support/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::text(data, size);
    std::string_view fmt = fuzz::nextLine(rest);
    // Arguments refer to what they format: keep the values alive in stable storage.
    std::deque<std::string> texts;
    std::deque<base::Value> values;
    std::deque<base::Decimal> decimals;
    std::vector<base::FormatArg> args;
    base::Array valueArgs;
    while (!rest.empty() && args.size() < 16) {
        std::string_view line = fuzz::nextLine(rest);
        if (line.empty()) continue;
        const std::string& v = texts.emplace_back(line.substr(1));
        switch (line[0]) {
            case 'i': args.emplace_back(static_cast<std::int64_t>(std::strtoll(v.c_str(), nullptr, 0))); break;
            case 'u': args.emplace_back(static_cast<std::uint64_t>(std::strtoull(v.c_str(), nullptr, 0))); break;
            case 'd': args.emplace_back(std::strtod(v.c_str(), nullptr)); break;
            case 'c': args.emplace_back(v.empty() ? '\0' : v[0]); break;
            case 'v': args.emplace_back(values.emplace_back(v)); break;
            case 'n': args.emplace_back(); break;
            case 'm': args.emplace_back(decimals.emplace_back(base::Decimal::fromString(v))); break;
            default: args.emplace_back(std::string_view(v)); break;
        }
        valueArgs.emplace_back(v);
    }
    (void)base::formatv(fmt, args);
    (void)base::formatv(fmt, valueArgs);
    return 0;
}
