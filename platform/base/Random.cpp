/*
 * Draws random bytes from getrandom(2) in one routine and builds the number, the Data and the UUID
 * text on top of it, so a failed source surfaces as InternalInconsistency from each of them.
 */
#include "base/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <vector>

#include "base/Error.h"

namespace base {

void randomBytes(void* out, std::size_t length) {
    auto* p = static_cast<unsigned char*>(out);
    while (length > 0) {
        // The call may deliver fewer bytes than asked, so the loop goes on after the part already
        // filled.
        const ssize_t n = ::getrandom(p, length, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw InternalInconsistency("The system random source failed.");
        }
        p += n;
        length -= static_cast<std::size_t>(n);
    }
}

Data randomData(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    randomBytes(bytes.data(), length);
    return Data(std::move(bytes));
}

std::uint32_t randomUInt32() {
    std::uint32_t v;
    randomBytes(&v, sizeof v);
    return v;
}

std::string uuidString() {
    unsigned char b[16];
    randomBytes(b, sizeof b);
    // 0xE7 becomes 0x47 here, so the text's third group starts with 4.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kDigits[b[i] >> 4]);
        out.push_back(kDigits[b[i] & 15]);
    }
    return out;
}

}  // namespace base
