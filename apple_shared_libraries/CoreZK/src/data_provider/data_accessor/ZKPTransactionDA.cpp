/*
 * Replaces the child rows of a batch of transactions and looks up single header fields for lists
 * of ids. The batch write runs links, then lines, and stops at the first failure; subclasses steer
 * it through the hooks for entity type, line support and line accessor. Both lookups share
 * getEntityField, giving it a default for ids without a row, and then convert the values one by
 * one, so results stay in step with what it returns.
 */
#include "data_provider/data_accessor/ZKPTransactionDA.h"

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"
#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "utilities/ZKPObjectPair.h"

bool ZKPTransactionDA::updateContainedEntities(const ZKPV3Batch& entities) {
    if (entities.empty()) return true;
    auto links = ZKPTransactionLinkDA::accessor();
    if (!links || !links->updateLinksForTransactions(entities, v3EntityType())) return false;
    if (!supportsLineItems()) return true;
    auto lines = getLineItemAccessor();
    // Lines are supported by default, so a subclass without a line accessor must turn that support
    // off, or every non-empty batch fails here after its links were written.
    return lines && lines->updateLineItemsForTransactions(entities);
}

std::vector<base::Date> ZKPTransactionDA::getTransactionDatesFromTxnIds(const std::vector<std::string>& ids) {
    // Taken once per call, so all missing dates in one result are the same day even if midnight
    // passes meanwhile.
    const base::Date today = sameDayNoonUTC(base::Clock::now());
    const auto values = getEntityField("txnDate", ids, base::Value(today), ZKPStringDateTuple::runtimeClass,
                                       "stringValue", "dateValue");
    std::vector<base::Date> dates;
    dates.reserve(values.size());
    // The fallback is applied again because a returned value may not be a date.
    for (const auto& value : values) dates.push_back(value.asDate().value_or(today));
    return dates;
}

std::vector<std::string> ZKPTransactionDA::getTransactionReferenceNumbersFromTxnIds(
    const std::vector<std::string>& ids) {
    const auto values = getEntityField(getReferenceNumberFieldName().value_or(""), ids, base::Value(std::string()),
                                       ZKPStringStringTuple::runtimeClass, "stringValue1", "stringValue2");
    std::vector<std::string> numbers;
    numbers.reserve(values.size());
    for (const auto& value : values) {
        // The column may hold text or a number: "0042" keeps its zeros, the integer 1042 becomes
        // "1042", and anything else gives an empty text so that no position is lost.
        if (const auto* text = value.asString()) numbers.push_back(*text);
        else if (auto number = value.asInteger()) numbers.push_back(std::to_string(*number));
        else numbers.emplace_back();
    }
    return numbers;
}

base::Value ZKPTransactionDA::txnDateBindValue(const base::Dictionary& entity, std::string_view key) {
    const auto* found = entity.find(key);
    const auto* text = found ? found->asString() : nullptr;
    if (!text) return {};
    const auto date = parseV3DataServicesTxnDate(*text, key);
    return date ? base::Value(*date) : base::Value();
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPTransactionDA, ZKPDataAccessor>::lazy("ZKPTransactionDA", [](auto&) {});
    return true;
}();
}  // namespace
