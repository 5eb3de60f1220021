#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPTransactionLineItemDA;

// The base of every transaction accessor. Its batch write replaces the child rows of all the batch's
// transactions, deletion stubs included: links first, then lines (where the accessor has them). Subclasses
// answer the hooks; the base answers no type, no line accessor, lines supported and no reference-number
// column.
class ZKPTransactionDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPTransactionDA"; }

    // YES without writing for an empty batch; else the links of the whole batch, then, while lines are
    // supported, its lines through the line accessor (NO when there is none). NO at the first failure.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;

    // ---- Hooks
    virtual std::optional<std::string> getTxnType() const { return std::nullopt; }
    virtual std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() { return nullptr; }
    virtual bool supportsLineItems() const { return true; }
    virtual std::optional<std::string> getReferenceNumberFieldName() const { return std::nullopt; }

    // One date per id, in the order given: the txnDate of its row, else today's day (12:00 UTC of the local
    // date now).
    std::vector<base::Date> getTransactionDatesFromTxnIds(const std::vector<std::string>& ids);
    // One text per id, in the order given: the reference-number column of its row, else (also without such a
    // column) the empty text.
    std::vector<std::string> getTransactionReferenceNumbersFromTxnIds(const std::vector<std::string>& ids);

protected:
    // The entity's "TxnDate" parsed as a service transaction date, as a statement binds it: null when missing
    // or not a date.
    static base::Value txnDateBindValue(const base::Dictionary& entity);
};
