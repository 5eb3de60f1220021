// base::Decimal from text: the first two lines are read as decimals; each one's text reads back to the
// same value, and the two are combined with every operation.

#include <string>

#include "base/Decimal.h"
#include "base/DecimalHandler.h"
#include "support/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::text(data, size);
    base::Decimal a = base::Decimal::fromString(fuzz::nextLine(rest));
    base::Decimal b = base::Decimal::fromString(fuzz::nextLine(rest));
    for (const base::Decimal& d : {a, b}) {
        std::string text = d.toString();
        FUZZ_CHECK(base::Decimal::fromString(text) == d);
        (void)d.toInt64();
        (void)d.toDouble();
        (void)d.hash();
    }
    try {
        (void)a.adding(b);
        (void)a.subtracting(b);
        (void)a.multiplying(b);
        (void)a.dividing(b);
        (void)a.compare(b);
        (void)a.multiplyingByPowerOf10(static_cast<std::int32_t>(b.toInt64() % 300));
        (void)a.rounding(static_cast<int>(b.toInt64() % 60), base::RoundingMode::Bankers);
        (void)a.rounding(2, base::RoundingMode::Plain);
        base::Decimal sum = a;
        sum += b;
    } catch (const base::DecimalException&) {
        // Overflow, underflow and division by zero are reported this way.
    }
    return 0;
}
