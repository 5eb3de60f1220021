// ZKPV3BatchReply's split read of a batch reply: when it answers, base::JSON::read of the whole text
// answers the same value; the read with its size threshold answers what the whole read does.

#include "base/JSON.h"
#include "data_transfer/ZKPV3BatchReply.h"
#include "support/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    const auto whole = base::JSON::read(text);
    if (const auto split = ZKPV3BatchReply::readSplit(text)) {
        FUZZ_CHECK(whole.has_value());
        FUZZ_CHECK(*split == *whole);
        const auto a = base::JSON::write(*split);
        const auto b = base::JSON::write(*whole);
        FUZZ_CHECK(a.has_value() == b.has_value());
        FUZZ_CHECK(!a || *a == *b);
    }
    const auto read = ZKPV3BatchReply::read(text);
    FUZZ_CHECK(read.has_value() == whole.has_value());
    FUZZ_CHECK(!read || *read == *whole);
    return 0;
}
