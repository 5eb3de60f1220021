/*
 * Computes the due date of a transaction from payment terms and carries the terms' fields through
 * registration, copying, archiving and descriptions. dueDateFromDate either adds a number of days
 * or looks for a fixed day of the month, working in the UTC calendar and normally ending at noon
 * UTC. An unset number stays distinct from 0 in archives and descriptions, while the date
 * calculation reads unset day counts as 0. Standard names are translated for display through a
 * fixed table, and other names pass through as they are.
 */
#include "model/accounting/ZKPTerms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/Calendar.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPTerms::runtimeClass = base::ClassBuilder<ZKPTerms, ZKPListEntity>::lazy(
    "ZKPTerms", [](base::ClassBuilder<ZKPTerms, ZKPListEntity>& c) {
        // dateDiscountPercent goes through a getter and setter and is marked dynamic, while the
        // other properties bind straight to their fields.
        c.property("dueDays", &ZKPTerms::dueDays_)
            .property("discountDays", &ZKPTerms::discountDays_)
            .property("discountPercent", &ZKPTerms::discountPercent_)
            .property("dateDiscountPercent", &ZKPTerms::dateDiscountPercent,
                      &ZKPTerms::setDateDiscountPercent)
            .dynamic()
            .property("dayOfMonthDue", &ZKPTerms::dayOfMonthDue_)
            .property("discountDayOfMonth", &ZKPTerms::discountDayOfMonth_)
            .property("dueNextMonthDays", &ZKPTerms::dueNextMonthDays_);
    });

namespace {

[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames("ZKPTerms", {.entityType = "term"});

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPTerms", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           // These attribute names match the property names registered above, so a
                           // renamed property has to be changed in both places.
                           for (const char* name : {"dueDays", "discountDays", "discountPercent", "dateDiscountPercent",
                                                    "dayOfMonthDue", "discountDayOfMonth", "dueNextMonthDays"})
                               node.addAttribute(name);
                       }});

struct ShownName {
    std::string_view name;
    std::string_view key;
};
// The name is both the text to match and the fallback when no translation is found, so editing it
// changes which stored terms are recognised.
constexpr std::array<ShownName, 5> kShownNames = {{
    {"None", "LIST.TERMS.NONE"},
    {"Due on receipt", "LIST.TERMS.DUE_ON_RECEIPT"},
    {"Net 15", "LIST.TERMS.DUE_15"},
    {"Net 30", "LIST.TERMS.DUE_30"},
    {"Net 60", "LIST.TERMS.DUE_60"},
}};

constexpr double kSecondsPerDay = 86400;

// An unset number becomes a null value, not 0, which lets decodeNumber restore it as unset.
base::Value numberValue(const std::optional<std::int64_t>& v) { return v ? base::Value(*v) : base::Value(); }
base::Value decimalValue(const std::optional<base::Decimal>& v) { return v ? base::Value(*v) : base::Value(); }

std::optional<std::int64_t> decodeNumber(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectForKey(key);
    if (v.isNull()) return std::nullopt;
    return v.integerValue();
}

std::optional<base::Decimal> decodeDecimal(base::Coder& coder, std::string_view key) {
    // Anything that does not come back as a decimal is treated as unset.
    const base::Value v = coder.decodeObjectOfClass(base::Class::kDecimalNumber, key);
    return v.asDecimal() ? std::optional<base::Decimal>(*v.asDecimal()) : std::nullopt;
}

}  // namespace

base::Date ZKPTerms::dueDateFromDate(base::Date day) const {
    if (!std::isfinite(day.timeIntervalSince1970())) return day;  // a moment no calendar day holds
    const base::Calendar& utc = sharedUTCCalendar();
    // Standard terms count days from noon UTC of the given day; unset dueDays adds 0 and so gives
    // that same day at noon.
    if (isStandard()) return dateByAddingDaysUTC(sameDayNoonUTCWithUTC(day), static_cast<std::int32_t>(dueDays_.value_or(0)));

    const base::DateComponents parts = utc.components(day);
    const std::int64_t year = parts.year.value_or(1), month = parts.month.value_or(1), dayOfMonth = parts.day.value_or(1);
    // Day 0 of the next month is the last day of this one: for February 2024 it gives the 29th. In
    // December the month passed is 13, which relies on the calendar rolling over into the next
    // year.
    const auto endOfMonth = utc.dateFromComponents({.year = year, .month = month + 1, .day = 0});
    if (!endOfMonth) return day;  // a moment no calendar day holds
    const std::int64_t lastDayOfMonth = utc.components(*endOfMonth).day.value_or(28);
    // Caps the due day at the month's length, so 31 in April becomes 30. The unsigned cast turns a
    // negative value into a huge one, which the cap also brings down to the last day. The
    // dereference needs isStandard() to be true whenever dayOfMonthDue_ is empty.
    const std::int64_t dueDay = std::min<std::int64_t>(static_cast<std::uint32_t>(*dayOfMonthDue_), lastDayOfMonth);
    const auto dueDayOfMonth = utc.dateFromComponents({.year = year, .month = month, .day = dueDay});
    if (!dueDayOfMonth) return day;
    base::Date candidate = *dueDayOfMonth;
    // A due day already past moves to the next month: with due day 15, January 20 gives February
    // 15. A due day equal to the given day stays in this month.
    if (dueDay < dayOfMonth) candidate = utc.dateByAddingMonths(candidate, 1);
    // Truncation goes toward zero, so a candidate half a day earlier on the same date counts as 0
    // days, not -1, and is not pushed on by a threshold of 0.
    const auto wholeDays = static_cast<std::int64_t>(std::trunc(candidate.timeIntervalSince(day) / kSecondsPerDay));
    // Too little time before the due day moves it one more month. From January 20 to February 15
    // is about 26 days, so a dueNextMonthDays of 30 gives March 15, while 10 keeps February 15.
    // Unset counts as 0.
    if (wholeDays < static_cast<std::int64_t>(static_cast<std::uint32_t>(dueNextMonthDays_.value_or(0))))
        candidate = utc.dateByAddingMonths(candidate, 1);
    return sameDayNoonUTCWithUTC(candidate);
}

// Matching is exact and case-sensitive: "Net 15" is looked up under its key, while "net 15" or a
// custom name is returned unchanged, as is an empty optional.
ZKPEntityBase::OptionalString ZKPTerms::localizedNameForEntityName(const OptionalString& name) const {
    if (!name) return name;
    for (const ShownName& row : kShownNames) {
        if (*name == row.name)
            return ZKPAppConfig::sharedInstance()
                ->localizedStringForKey(std::string(row.key), std::string(row.name), std::nullopt)
                .value_or(std::string(row.name));
    }
    return name;
}

std::shared_ptr<base::Object> ZKPTerms::copy() const {
    // The base copy must return a ZKPTerms, since the cast is unchecked. A field added to the
    // class has to be copied here as well.
    auto made = std::static_pointer_cast<ZKPTerms>(ZKPListEntity::copy());
    made->dueDays_ = dueDays_;
    made->discountDays_ = discountDays_;
    made->dayOfMonthDue_ = dayOfMonthDue_;
    made->discountDayOfMonth_ = discountDayOfMonth_;
    made->dueNextMonthDays_ = dueNextMonthDays_;
    made->discountPercent_ = discountPercent_;
    return made;
}

void ZKPTerms::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeObject(numberValue(dueDays_), "dueDays");
    coder.encodeObject(numberValue(discountDays_), "discountDays");
    coder.encodeObject(decimalValue(discountPercent_), "discountPercent");
    coder.encodeObject(numberValue(dayOfMonthDue_), "dayOfMonthDue");
    // The same field goes out under a second key. initWithCoder reads this key after
    // "discountPercent", so the value stored here is the one the object ends up with.
    coder.encodeObject(decimalValue(discountPercent_), "dateDiscountPercent");
    coder.encodeObject(numberValue(discountDayOfMonth_), "discountDayOfMonth");
    coder.encodeObject(numberValue(dueNextMonthDays_), "dueNextMonthDays");
}

bool ZKPTerms::initWithCoder(base::Coder& coder) {
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    dueDays_ = decodeNumber(coder, "dueDays");
    discountDays_ = decodeNumber(coder, "discountDays");
    discountPercent_ = decodeDecimal(coder, "discountPercent");
    dayOfMonthDue_ = decodeNumber(coder, "dayOfMonthDue");
    discountPercent_ = decodeDecimal(coder, "dateDiscountPercent");
    discountDayOfMonth_ = decodeNumber(coder, "discountDayOfMonth");
    dueNextMonthDays_ = decodeNumber(coder, "dueNextMonthDays");
    // The fields are already assigned when a coder error is reported here, so a false result can
    // leave a partly filled object.
    return !coder.error();
}

std::string ZKPTerms::description() const {
    return base::format("#ZKPTerms: [dueDays=%@; discountDays=%@; discountPercent=%@; dayOfMonthDue=%@; "
                        "discountDayOfMonth=%@; dueNextMonthDays=%@]:%@",
                        numberValue(dueDays_), numberValue(discountDays_), decimalValue(discountPercent_),
                        numberValue(dayOfMonthDue_), numberValue(discountDayOfMonth_), numberValue(dueNextMonthDays_),
                        ZKPListEntity::description());
}

// Differs from description only in the base text it appends, so the two field lists need to be
// kept in step.
std::string ZKPTerms::debugDescription() const {
    return base::format("#ZKPTerms: [dueDays=%@; discountDays=%@; discountPercent=%@; dayOfMonthDue=%@; "
                        "discountDayOfMonth=%@; dueNextMonthDays=%@]:%@",
                        numberValue(dueDays_), numberValue(discountDays_), decimalValue(discountPercent_),
                        numberValue(dayOfMonthDue_), numberValue(discountDayOfMonth_), numberValue(dueNextMonthDays_),
                        ZKPListEntity::debugDescription());
}
