#include "utilities/MutableAttributedString+PrivateUtilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();

base::Value piece(std::string text, std::int64_t index) {
    return base::Value(base::Dictionary{{"String", base::Value(std::move(text))}, {"Index", base::Value(index)}});
}

TEST(DeconstructFormatStringTest, Pieces) {
    EXPECT_EQ(deconstructFormatStringForLocalization("Pay %2$@ to %1$@ today"),
              (base::Array{piece("Pay ", 2), piece(" to ", 1), piece(" today", kLast)}));
    EXPECT_EQ(deconstructFormatStringForLocalization("%1$@%12$@"), (base::Array{piece("", 1), piece("", 12), piece("", kLast)}));
    EXPECT_EQ(deconstructFormatStringForLocalization("no placeholders, %@ neither"),
              (base::Array{piece("no placeholders, %@ neither", kLast)}));
    EXPECT_EQ(deconstructFormatStringForLocalization(""), (base::Array{piece("", kLast)}));
    EXPECT_EQ(deconstructFormatStringForLocalization("100%% %1$ %$@ %%3$@!"),
              (base::Array{piece("100%% %1$ %$@ %", 3), piece("!", kLast)}));
    EXPECT_EQ(deconstructFormatStringForLocalization("%99999999999999999999$@x%"),
              (base::Array{piece("", kLast), piece("x%", kLast)}));
}

}  // namespace
