// base::StringsTable::parse of ".strings" tables in UTF-8 and UTF-16.

#include "base/StringsTable.h"
#include "support/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)base::StringsTable::parse(base::Data(data, size));  // only that it does not crash
    return 0;
}
