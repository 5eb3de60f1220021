/*
 * Supplies the text, amount and date comparisons that feed nodes combine when searched, along with
 * the base match over a node's own strings. Comparisons that need the currency formatter take it
 * from the innermost SearchScope on the current thread, or fetch the shared one when no search is
 * open. The date helpers keep moments, compared by local day, apart from held days, compared by
 * UTC day.
 */
#include "model/feed/ZKPFeedNode.h"

#include "base/ClassBuilder.h"
#include "base/Decimal.h"
#include "base/Format.h"
#include "base/NumberFormatter.h"
#include "base/Strings.h"
#include "base/Value.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/feed/ZKPDateDetector.h"
#include "utilities/ZKPFormatterFactory.h"

const base::Class& ZKPFeedNode::runtimeClass =
    base::ClassBuilder<ZKPFeedNode>::lazy("ZKPFeedNode", [](base::ClassBuilder<ZKPFeedNode>& c) {
        c.property("isDeleted", &ZKPFeedNode::isDeleted_)
            .property("attachable", &ZKPFeedNode::attachable_)
            .property("fullInfoString", &ZKPFeedNode::fullInfoString_)
            .property("fullDateString", &ZKPFeedNode::fullDateString_)
            .property("partialDateString", &ZKPFeedNode::partialDateString_)
            .property("additionalSearchString", &ZKPFeedNode::additionalSearchString_);
    });

namespace {

std::optional<base::Value> optionalValue(const std::optional<base::Date>& date) {
    if (!date) return std::nullopt;
    return base::Value(*date);
}

// The text without every occurrence of the separator (which may be several bytes, such as U+202F).
std::string withoutSeparator(std::string_view text, std::string_view separator) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // With "," as separator, "1,234,567" is copied as "1", "234" and the tail "567", giving
    // "1234567". The separator must not be empty: it would be found at the same position forever,
    // which is why callers test for that first.
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, from)) {
        out.append(text.substr(from, at - from));
        from = at + separator.size();
    }
    out.append(text.substr(from));
    return out;
}

// Being per thread, a search on one thread does not change the formatter seen by matches on
// another.
thread_local const ZKPFeedNode::SearchScope* tCurrentSearch = nullptr;

}  // namespace

// The separator is read from formatter_, which relies on formatter_ being declared before
// separator_ in the class.
ZKPFeedNode::SearchScope::SearchScope()
    : outer_(tCurrentSearch), formatter_(ZKPFormatterFactory::sharedCurrencyDecimalFormatter()),
      separator_(formatter_->groupingSeparator()) {
    tCurrentSearch = this;
}

// Restoring the outer scope lets searches nest, provided scopes end on the thread that began them
// and in reverse order of their creation.
ZKPFeedNode::SearchScope::~SearchScope() { tCurrentSearch = outer_; }

bool ZKPFeedNode::stringContains(std::string_view text, std::string_view filter) {
    // The emptiness test comes first so that an empty text fails whatever the filter is.
    return !text.empty() && base::findCaseInsensitive(text, filter).has_value();
}

bool ZKPFeedNode::textContains(const OptionalString& text, std::string_view filter) {
    return text && stringContains(*text, filter);
}

// The filter is tried as typed and only the text is stripped: "1234" finds "Total 1,234.00"
// through the second pass, while "1,234" finds it in the first.
bool ZKPFeedNode::textOrUngroupedContains(std::string_view text, std::string_view filter) {
    if (text.empty()) return false;
    if (stringContains(text, filter)) return true;
    const std::string separator =
        tCurrentSearch ? tCurrentSearch->separator_
                       : ZKPFormatterFactory::sharedCurrencyDecimalFormatter()->groupingSeparator();
    if (separator.empty() || text.find(separator) == std::string_view::npos) return false;
    return stringContains(withoutSeparator(text, separator), filter);
}

bool ZKPFeedNode::amountContains(const std::optional<base::Decimal>& amount, std::string_view filter) {
    const auto formatter =
        tCurrentSearch ? tCurrentSearch->formatter_ : ZKPFormatterFactory::sharedCurrencyDecimalFormatter();
    // An absent amount is searched as the text of zero, so a filter that occurs in that text
    // matches it.
    const std::string text = formatter->stringFromDecimal(amount.value_or(base::Decimal()));
    if (stringContains(text, filter)) return true;
    const std::string separator =
        tCurrentSearch ? tCurrentSearch->separator_ : formatter->groupingSeparator();
    if (separator.empty() || text.find(separator) == std::string::npos) return false;
    return stringContains(withoutSeparator(text, separator), filter);
}

bool ZKPFeedNode::momentOnDay(const OptionalDate& moment, base::Date date) {
    return moment && isEqualToDateIrrespectiveOfTime(*moment, date);
}

// The two sides use different calendars on purpose. In a zone 13 hours ahead of UTC, a day held as
// 12:00 UTC on March 5 is already 01:00 on March 6 locally, so comparing local days would match
// the wrong date.
bool ZKPFeedNode::heldDayOnDay(const OptionalDate& day, base::Date date) {
    return day && sameDayNoonUTCWithUTC(*day) == sameDayNoonUTC(date);
}

bool ZKPFeedNode::momentAtTimeOfToday(const OptionalDate& moment, base::Date date) {
    return moment && isToday(date) && isEqualToTimeIrrespectiveOfDate(*moment, date);
}

bool ZKPFeedNode::delegateMatches(std::string_view filter) const {
    // The node holds its delegate weakly; locking keeps it alive during the call, and a delegate
    // that is gone counts as no match.
    const auto delegate = delegate_.lock();
    return delegate && delegate->feedNode(*this, filter);
}

bool ZKPFeedNode::matchesFilterOrDate(std::string_view filter, OptionalDate) const {
    if (fullInfoString_ && textOrUngroupedContains(*fullInfoString_, filter)) return true;
    if (additionalSearchString_ && textOrUngroupedContains(*additionalSearchString_, filter)) return true;
    return textContains(fullDateString_, filter);
}

std::optional<base::Date> ZKPFeedNode::dateFromFilter(std::string_view filter) {
    return ZKPDateDetector::firstDate(filter);
}

// partialDateString_ is left as it is, since it takes no part in searching.
void ZKPFeedNode::clearUserFields() {
    fullDateString_.reset();
    fullInfoString_.reset();
    additionalSearchString_.reset();
    attachable_ = std::make_shared<ZKPAttachable>();
}

std::string ZKPFeedNode::description() const {
    return base::format(
        "%@; dateCreated=%@; dateModified=%@; isNew=%@; fullInfoString=%@; fullDateString=%@; "
        "additionalSearchString=%@",
        base::Object::description(), optionalValue(dateCreated()), optionalValue(dateModified()),
        isNew() ? "YES" : "NO", fullInfoString_, fullDateString_, additionalSearchString_);
}
