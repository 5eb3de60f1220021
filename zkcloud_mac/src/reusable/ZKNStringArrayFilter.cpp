/*
 * Filters a string list by a trimmed term and remembers the term and its result for the next call.
 * Each filter() either reuses that result, scans it again for a longer term, or scans the whole
 * list; isChanged_ tells whether it computed afresh. Only a list marked as sorted is narrowed or
 * scanned with an early stop.
 */
#include "reusable/ZKNStringArrayFilter.h"

#include "base/SequenceChecker.h"
#include "base/Strings.h"

ZKNStringArrayFilter::ZKNStringArrayFilter() {
    throw Exception(kInvalidInitializerException, "Call one of the other initializers");
}

ZKNStringArrayFilter::ZKNStringArrayFilter(std::optional<Strings> array, MatchBlock block)
    : array_(std::move(array).value_or(Strings())), block_(std::move(block)) {}

ZKNStringArrayFilter::ZKNStringArrayFilter(std::optional<Strings> array)
    : ZKNStringArrayFilter(std::move(array), [](const std::string& term, const std::string& element) {
          return stringCompare(term, element);
      }) {}

ZKNStringArrayFilter::Strings ZKNStringArrayFilter::filter(const std::optional<std::string>& rawTerm) {
    ZK_DCHECK_MAIN_THREAD();
    const std::string term(base::trimWhiteSpaceAndNewlines(rawTerm.value_or(std::string())));
    Strings result;
    if (array_.empty()) {
        isChanged_ = false;
        result = array_;
    } else if (isSameSearch(term)) {
        isChanged_ = false;
        result = previousResults_;
    } else if (!term.empty()) {
        isChanged_ = true;
        // The reference into previousResults_ stays valid because that member is overwritten only
        // after the loop.
        const Strings& source = narrowsPreviousSearch(term) ? previousResults_ : array_;
        for (const std::string& element : source) {
            if (block_ && block_(term, element)) {
                result.push_back(element);
            } else if (isArraySorted_ && !result.empty()) {
                // Matches form one run, so the first miss after a match ends it: for "be" in ant,
                // bee, bet, cat, the scan skips ant, takes two and stops at cat.
                break;
            }
        }
    } else {
        isChanged_ = true;
    }
    searchTerm_ = term;
    previousResults_ = result;
    return result;
}

void ZKNStringArrayFilter::updateArray(std::optional<Strings> array) {
    ZK_DCHECK_MAIN_THREAD();
    array_ = std::move(array).value_or(Strings());
    previousResults_.clear();
    // Without this reset the same term would return results of the old list.
    searchTerm_.reset();
}

bool ZKNStringArrayFilter::stringCompare(std::string_view term, std::string_view stringToSearch) {
    if (term.empty() || stringToSearch.empty()) return false;
    if (base::hasPrefixCaseInsensitive(stringToSearch, term)) return true;
    for (const std::string_view word : base::split(stringToSearch, ' '))
        if (base::hasPrefixCaseInsensitive(word, term)) return true;
    return false;
}

bool ZKNStringArrayFilter::isSameSearch(const std::optional<std::string>& term) const {
    ZK_DCHECK_MAIN_THREAD();
    // An unset term differs from an empty one, so the first blank search over a filled list still
    // counts as changed.
    if (!term || !searchTerm_) return !term && !searchTerm_;
    if (term->empty() || searchTerm_->empty()) return term->empty() && searchTerm_->empty();
    return base::equalsCaseInsensitive(*term, *searchTerm_);
}

bool ZKNStringArrayFilter::narrowsPreviousSearch(const std::string& term) const {
    ZK_DCHECK_MAIN_THREAD();
    if (!isArraySorted_ || !searchTerm_ || searchTerm_->empty() || term.empty()) return false;
    // After "ne", the term "new" needs only the previous results. A custom match block must
    // likewise never match more for a longer term.
    return base::hasPrefixCaseInsensitive(term, *searchTerm_);
}
