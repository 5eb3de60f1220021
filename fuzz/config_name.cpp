// The configuration name walk of ZKPPlatformConfigurationPath: each step drops the first component, so a
// walk over any name ends. The first three lines are a datasource, a country and an application whose
// file name is walked too; the whole input is walked as a name.

#include <string>

#include "config/ZKPPlatformConfigurationPath.h"
#include "support/Fuzz.h"

namespace {

void walk(std::string name) {
    while (ZKPPlatformConfigurationPath::hasMoreComponents(name)) {
        auto next = ZKPPlatformConfigurationPath::nextComponentForPath(name);
        if (!next) break;
        FUZZ_CHECK(next->size() < name.size());
        name = std::move(*next);
    }
}

std::optional<std::string> part(std::string_view line) {
    if (line.empty()) return std::nullopt;
    return std::string(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::text(data, size);
    walk(std::string(text));
    std::string_view rest = text;
    auto datasource = part(fuzz::nextLine(rest));
    auto country = part(fuzz::nextLine(rest));
    auto application = part(fuzz::nextLine(rest));
    ZKPPlatformConfigurationPath path(datasource, country, application);
    walk(path.filename());
    return 0;
}
