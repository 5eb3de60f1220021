/*
 * Replaces and reads the lines of transactions. For a batch, row making may start on other threads
 * while this thread deletes the old rows; the new rows are then written here in batch order.
 * Subclasses supply the row maker for writing and lineItemFromResult for reading. Reading collects
 * all lines first, then resolves what they refer to, and finally attaches them to their
 * transaction.
 */
#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"

#include <algorithm>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPMadeAhead.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

bool ZKPTransactionLineItemDA::updateLineItemsForTransactions(const ZKPV3Batch& entities) {
    // The rows, made on other threads from the deletes on (a transaction whose rows were not made is
    // written its own way).
    std::optional<ZKPMadeAhead<LineRows>> made;
    // A batch of one gains nothing from working ahead, and without a maker there are no rows to
    // prepare; both cases go through addLineItemsForTransaction below.
    if (auto maker = entities.size() > 1 ? lineRowMaker() : nullptr) {
        (void)amountFields();  // read here: the makers must not query the cache
        // The batch is captured by reference and the rows keep pointers to its lines, so it must
        // outlive them and stay unchanged while they are made.
        made.emplace(entities.size(), [this, &entities, maker = std::move(maker)](std::size_t i) -> std::optional<LineRows> {
            const auto* entity = entities[i].asDictionary();
            if (!entity || isDeletionStub(*entity)) return std::nullopt;
            LineRows rows = maker(*entity);
            for (auto& line : rows) (void)exactAmounts(line.row, false);
            return rows;
        });
    }
    // Must come before any insert, since it removes rows by transaction id and would take the new
    // ones too. Deletion stubs take part here but are skipped below, which leaves them without
    // lines.
    if (!deleteLineItemsForTransactions(entities)) return false;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (!made) prefetchAround(entities, i);
        const auto* entity = entities[i].asDictionary();
        if (!entity || isDeletionStub(*entity)) continue;
        // Null when nothing was made ahead for this transaction; it is then built and written on
        // this thread.
        if (auto* rows = made ? made->take(i) : nullptr) {
            if (!writeLineRows(*rows)) return false;
        } else if (!addLineItemsForTransaction(*entity)) {
            return false;
        }
    }
    return true;
}

bool ZKPTransactionLineItemDA::writeLineRows(LineRows& rows) {
    // Rows written before a failure are not undone here; the caller only learns that the write
    // stopped.
    for (auto& [line, row] : rows) {
        if (updateRow(row)) continue;
        ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(*line)));
        return false;
    }
    return true;
}

bool ZKPTransactionLineItemDA::deleteLineItemsForTransactions(const ZKPV3Batch& entities) {
    auto manager = ZKPDBManager::sharedInstance();
    const std::string prefix = "DELETE FROM " + queryMetaData_.tableName.value_or("") + " WHERE transactionId IN (";
    bool status = true;
    std::vector<const base::Value*> ids;
    // With 250 transactions the groups hold 100, 100 and 50 ids. A failed group ends the loop, and
    // an empty batch never enters it, so the IN list is never empty.
    for (std::size_t from = 0; from < entities.size() && status; from += kDeleteBatchSize) {
        const std::size_t to = std::min(entities.size(), from + kDeleteBatchSize);
        ids.clear();
        for (std::size_t i = from; i < to; ++i) {
            if (i + 4 < entities.size()) entities[i + 4].prefetch();
            const base::Value* id = idOf(entities[i]);
            // The cache entry goes before the statement runs, so it is gone even if the delete
            // then fails.
            if (const auto* text = id ? id->asString() : nullptr) memCache().removeObject(*text);
            // Added even when null, because the number of ids must equal the number of
            // placeholders.
            ids.push_back(id);
        }
        const std::string sql = prefix + placeholders(ids.size()) + ")";
        // The last argument is true only for full groups, whose statement text is identical from
        // group to group.
        status = manager->executeGroupSQLUpdate(sql, ids, to - from == kDeleteBatchSize);
    }
    return status;
}

bool ZKPTransactionLineItemDA::addLineItemsForTransaction(const base::Dictionary& entity) {
    const auto maker = lineRowMaker();
    if (!maker) return false;
    auto rows = maker(entity);
    return writeLineRows(rows);
}

bool ZKPTransactionLineItemDA::readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction) {
    if (!transaction) return true;
    const auto& id = transaction->internalId();
    std::vector<LinePtr> lines;
    auto resultSet = executeQuery(
        base::format("SELECT * FROM %@ WHERE transactionId = ? ORDER BY lineNumber ASC", queryMetaData_.tableName),
        {id ? base::Value(*id) : base::Value()});
    if (resultSet) {
        while (resultSet->next()) {
            if (auto line = lineItemFromResult(*resultSet)) lines.push_back(std::move(line));
        }
        resultSet->close();
    }
    // Runs only after the result set is closed, so queries made while resolving references do not
    // overlap with this one.
    for (const auto& line : lines) readDependentsForLineItem(line);
    const std::int64_t mode = transaction->amountTaxInclusionType();
    for (const auto& line : lines) {
        line->setRawAmountTaxInclusionType(mode);
        // Only lines of this type take the transaction itself; other line types receive just the
        // mode.
        if (auto owned = std::dynamic_pointer_cast<ZKPTransactionLineItem>(line)) owned->setTransaction(transaction);
    }
    // Also reached when the query gave no result set: earlier lines are then replaced by an empty
    // list and the answer is still YES.
    transaction->setLineItems(std::move(lines));
    // The shipping line is held apart from the line items, so the loop above does not reach it.
    if (auto billable = std::dynamic_pointer_cast<ZKPBillableTransaction>(transaction)) {
        if (const auto& shipping = billable->shippingLine()) shipping->setRawAmountTaxInclusionType(mode);
    }
    return true;
}

ZKPTransactionLineItemDA::LinePtr ZKPTransactionLineItemDA::lineItemFromResult(const sql::ResultSet&) {
    ZKP_LOG_WARNING(base::format("Derived class %@ hasn't implemented the \u2018%@\u2019 method.", className(),
                                 std::string("entityFromResult:")));
    // The read loop skips null lines, so a subclass that does not override this gets an empty list
    // and one warning per row.
    return nullptr;
}

void ZKPTransactionLineItemDA::readDependentsForLineItem(const LinePtr&) {}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPTransactionLineItemDA, ZKPDataAccessor>::lazy("ZKPTransactionLineItemDA",
                                                                        [](auto&) {});
    return true;
}();
}  // namespace
