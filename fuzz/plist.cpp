// base::PropertyList::read of XML and binary property lists; what it reads is written in both formats.

#include "base/PropertyList.h"
#include "support/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = base::PropertyList::read(base::Data(data, size));
    if (!value) return 0;
    for (auto format : {base::PropertyList::Format::XML, base::PropertyList::Format::Binary}) {
        auto written = base::PropertyList::write(*value, format);
        if (written) (void)base::PropertyList::read(*written);  // only that it does not crash
    }
    return 0;
}
