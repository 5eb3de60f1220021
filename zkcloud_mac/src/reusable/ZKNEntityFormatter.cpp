/*
 * Turns optional address parts and dates into display text. Missing address parts count as empty,
 * and a separator is added only together with the part it belongs to.
 */
#include "reusable/ZKNEntityFormatter.h"

#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "model/protocol/ZKPAddressInterface.h"

namespace {

std::string nonEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }

}  // namespace

std::string ZKNEntityFormatter::formatAddress(const ZKPAddressInterface* address) {
    if (!address) return {};
    std::string text = nonEmpty(address->line1());
    if (const std::string line2 = nonEmpty(address->line2()); !line2.empty()) text += base::format("\n%@", line2);

    std::string cityLine;
    if (const std::string city = nonEmpty(address->city()); !city.empty()) cityLine += base::format("%@, ", city);
    if (const std::string state = nonEmpty(address->state()); !state.empty()) cityLine += base::format("%@ ", state);
    cityLine += nonEmpty(address->zip());
    if (!cityLine.empty()) {
        // Without a zip the line ends in the blank added after the state, "Austin, TX ", which is
        // trimmed before the comparison.
        const std::string trimmed(base::trimWhiteSpace(cityLine));
        // The search covers all the text so far, so a first line of "1 Main St, Austin, TX 78701"
        // already suppresses the city line.
        if (text.find(trimmed) == std::string::npos) text += base::format("\n%@", trimmed);
    }
    return std::string(base::trimWhiteSpace(text));
}

std::optional<std::string> ZKNEntityFormatter::formatDate(const std::optional<base::Date>& date) {
    // A missing date stays absent, whereas a null address gives an empty string.
    if (!date) return std::nullopt;
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateFormatter::Style::Medium);
    formatter.setTimeStyle(base::DateFormatter::Style::None);
    return formatter.stringFromDate(*date);
}
