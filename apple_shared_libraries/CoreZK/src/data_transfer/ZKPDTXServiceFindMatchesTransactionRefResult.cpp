/*
 * Builds the two sorted candidate lists of a find-matches reply and prints them. Both lists go
 * through candidatesOf, which reads the elements and hands them to the public sort together with
 * the bank transaction. That transaction is needed for ordering, since it works out the open
 * balance of each candidate; the result does not keep it.
 */
#include "data_transfer/ZKPDTXServiceFindMatchesTransactionRefResult.h"

#include <algorithm>

#include "base/Format.h"
#include "data_transfer/ZKPDTXService.h"
#include "data_transfer/ZKPDTXServiceConstants.h"
#include "data_transfer/ZKPDTXServiceFindMatchTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

namespace {

using Result = ZKPDTXServiceFindMatchesTransactionRefResult;

std::optional<Result::Candidates> candidatesOf(const base::Dictionary& reply, std::string_view key,
                                               const ZKPDTXTransaction& transaction) {
    const base::Value* value = reply.find(key);
    const base::Array* list = value ? value->asArray() : nullptr;
    // A list that is absent, of another kind or empty gives none. A list with elements of which
    // none can be read gives an empty vector instead, so callers should test for both.
    if (!list || list->empty()) return std::nullopt;
    Result::Candidates candidates;
    // Elements that are not objects, or that yield no entity, are dropped, so the sort below gets
    // no null pointers.
    for (const base::Value& element : *list)
        if (const base::Dictionary* map = element.asDictionary())
            if (auto candidate = ZKPDTXService::getEntityOfClass<ZKPDTXServiceFindMatchTransactionRef>(*map))
                candidates.push_back(std::move(candidate));
    return Result::sortZKPDTXServiceFindMatchTransactionRef(std::move(candidates), transaction);
}

std::string listText(const std::optional<Result::Candidates>& list) {
    if (!list) return "(null)";
    std::string text = "(";
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) text += ", ";
        // A null entry is printed as "(null)" rather than dereferenced.
        text += (*list)[i] ? (*list)[i]->description() : std::string("(null)");
    }
    return text + ")";
}

}  // namespace

std::shared_ptr<ZKPDTXServiceFindMatchesTransactionRefResult>
ZKPDTXServiceFindMatchesTransactionRefResult::findMatchesTransactionRefResultFromResponse(
    const base::Value& response, const ZKPDTXTransaction& transaction) {
    const base::Dictionary* reply = response.asDictionary();
    if (!reply) return nullptr;
    auto result = std::make_shared<Result>();
    result->homeCurrencyMatches_ = candidatesOf(*reply, ZKP_NG_DTX_HOME_CURRENCY_MATCHING_TXNS, transaction);
    result->foreignCurrencyMatches_ = candidatesOf(*reply, ZKP_NG_DTX_FOREIGN_CURRENCY_MATCHING_TXNS, transaction);
    return result;
}

// Entries must not be null, because the comparison dereferences them. The sort is stable:
// candidates equal in balance and day keep the order they came in. Balances 50 (1 May), none, 120,
// 50 (3 May) come out as 120, 50 (3 May), 50 (1 May), none.
Result::Candidates ZKPDTXServiceFindMatchesTransactionRefResult::sortZKPDTXServiceFindMatchTransactionRef(
    Candidates candidates, const ZKPDTXTransaction& transaction) {
    // A candidate without a balance or a day sorts after those that have one.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
        const auto left = transaction.linkedTransactionRefOpenBalance(*a);
        const auto right = transaction.linkedTransactionRefOpenBalance(*b);
        // Two absent balances compare as equal and fall through to the day. If just one is absent,
        // the side that has a value goes first.
        if (left != right) {
            if (!left || !right) return left.has_value();
            return *left > *right;
        }
        const auto& leftDay = a->txnDate();
        const auto& rightDay = b->txnDate();
        // With both days absent this is false in either direction, which std::stable_sort requires
        // of equal elements.
        if (!leftDay || !rightDay) return leftDay.has_value() && !rightDay.has_value();
        return leftDay->timeIntervalSince1970() > rightDay->timeIntervalSince1970();
    });
    return candidates;
}

std::string ZKPDTXServiceFindMatchesTransactionRefResult::description() const {
    return base::format("#ZKPDTXServiceFindMatchesTransactionRefResult: [homeCurrencyMatches=%@; "
                        "foreignCurrencyMatches=%@]",
                        listText(homeCurrencyMatches_), listText(foreignCurrencyMatches_));
}
