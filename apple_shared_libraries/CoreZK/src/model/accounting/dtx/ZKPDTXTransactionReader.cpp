#include "model/accounting/dtx/ZKPDTXTransaction.h"

#include "data_transfer/ZKPNextGenService.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"

namespace {

std::optional<std::string> textOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value && value->asString() ? std::optional<std::string>(*value->asString()) : std::nullopt;
}

std::optional<base::Decimal> amountOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value ? decimalNumberFromZKWAmountOrQty(*value) : std::nullopt;
}

}  // namespace

void ZKPDTXTransaction::entityFromNextGenMap(const base::Dictionary& map) {
    setEntityId(textOf(map, "vavTxnId"));
    if (const auto amount = amountOf(map, "amount")) {
        setAmount(*amount);
        setAbsAmount(*amount < base::Decimal() ? amount->negated() : *amount);
    }
    if (const auto balance = amountOf(map, "openBalance")) setOpenBalance(*balance);
    if (const auto date = textOf(map, "vavTxnDate")) setTxnDate(ZKPNextGenService::dateOnlyDateFromDateString(date));
    setTxnDescription(textOf(map, "description"));
    setTxnDetail(textOf(map, "fiMemo"));
    setZkwAccountId(textOf(map, "zkwAccountId"));
}
