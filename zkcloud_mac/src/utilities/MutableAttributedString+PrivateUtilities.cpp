#include "utilities/MutableAttributedString+PrivateUtilities.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>

base::Array deconstructFormatStringForLocalization(std::string_view format) {
    static const std::regex placeholder(R"(%([0-9]+)\$@)");
    base::Array pieces;
    std::string rest(format);
    std::smatch match;
    while (std::regex_search(rest, match, placeholder)) {
        const std::string digits = match[1].str();
        std::int64_t index = std::numeric_limits<std::int64_t>::max();
        // A number too large for the integer saturates.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ec != std::errc()) {
            index = std::numeric_limits<std::int64_t>::max();
        }
        pieces.push_back(base::Value(base::Dictionary{{"String", base::Value(match.prefix().str())},
                                                      {"Index", base::Value(index)}}));
        rest = match.suffix().str();
    }
    pieces.push_back(base::Value(base::Dictionary{{"String", base::Value(rest)},
                                                  {"Index", base::Value(std::numeric_limits<std::int64_t>::max())}}));
    return pieces;
}
