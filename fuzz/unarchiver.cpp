// base::Unarchiver on keyed archives (binary or XML property lists).

#include "base/Unarchiver.h"
#include "support/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    base::Data bytes(data, size);
    (void)base::Unarchiver::unarchivedObject(bytes);  // only that it does not crash
    base::Unarchiver coder(bytes);
    if (coder.error()) return 0;
    for (std::string_view key : {"root", "$0", "NS.objects", "name"}) {
        (void)coder.containsValueForKey(key);
        (void)coder.decodeObjectForKey(key);
        (void)coder.decodeInt64ForKey(key);
        (void)coder.decodeDoubleForKey(key);
        (void)coder.decodeBoolForKey(key);
    }
    (void)coder.decodeDataObject();
    return 0;
}
