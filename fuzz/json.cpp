// base::JSON::read, and what it reads written and read back to the same value.

#include "base/JSON.h"
#include "support/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::text(data, size);
    for (bool fragments : {false, true}) {
        auto value = base::JSON::read(text, {.allowFragments = fragments});
        if (!value) continue;
        auto written = base::JSON::write(*value);
        FUZZ_CHECK(written.has_value());
        auto again = base::JSON::read(*written, {.allowFragments = fragments});
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(*again == *value);
        (void)base::JSON::write(*value, true);  // only that it does not crash
    }
    (void)base::JSON::read(text, {.allowFragments = true, .numbersAsDoubles = true});  // only that it does not crash
    return 0;
}
