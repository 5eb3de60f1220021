#include "utilities/MutableAttributedString+PrivateUtilities.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Scans for the placeholders "%<digits>$@" by hand (std::regex's compiler does not build warning-free
// with GCC 12 at -O2).
base::Array deconstructFormatStringForLocalization(std::string_view format) {
    constexpr std::int64_t kNoIndex = std::numeric_limits<std::int64_t>::max();
    base::Array pieces;
    std::size_t pieceStart = 0;
    for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at + 1)) {
        std::size_t end = at + 1;
        while (end < format.size() && isDigit(format[end])) ++end;
        if (end == at + 1 || format.substr(end, 2) != "$@") continue;
        const std::string_view digits = format.substr(at + 1, end - at - 1);
        std::int64_t index = kNoIndex;
        // A number too large for the integer saturates.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ec != std::errc()) index = kNoIndex;
        pieces.push_back(base::Value(base::Dictionary{
            {"String", base::Value(std::string(format.substr(pieceStart, at - pieceStart)))}, {"Index", base::Value(index)}}));
        pieceStart = end + 2;
        at = end + 1;  // the search goes on after "$@"
    }
    pieces.push_back(base::Value(base::Dictionary{{"String", base::Value(std::string(format.substr(pieceStart)))},
                                                  {"Index", base::Value(kNoIndex)}}));
    return pieces;
}
