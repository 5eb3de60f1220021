#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPTransaction;
class ZKPTransactionLineItemBase;

// The base of the transaction line accessors. Every line table has the column transactionId (the owning
// transaction); the base's read also needs lineNumber. The lines of a batch are replaced, never updated in
// place: the rows of all its transactions are deleted, then those of the live ones inserted again. The
// memory cache, where a subclass uses it, is keyed by transaction id.
class ZKPTransactionLineItemDA : public ZKPDataAccessor {
public:
    using LinePtr = std::shared_ptr<ZKPTransactionLineItemBase>;

    std::string className() const override { return "ZKPTransactionLineItemDA"; }

    // Deletes the lines of the batch, then adds those of each dictionary that is not a deletion stub, in
    // batch order; NO at the first failure. YES for an empty batch.
    virtual bool updateLineItemsForTransactions(const ZKPV3Batch& entities);
    // Deletes the rows of the batch's transactions in groups of at most 100 ids (each id also leaves the
    // memory cache), one uncached statement per group; the status of the last statement run.
    virtual bool deleteLineItemsForTransactions(const ZKPV3Batch& entities);
    // Inserts the line rows of one V3 transaction: the base writes those of lineRowMaker(), and answers NO
    // without a maker; an accessor without one answers it its own way.
    virtual bool addLineItemsForTransaction(const base::Dictionary& entity);

    // A line's row, with the line it was made from.
    struct LineRow {
        const base::Value* line;
        ZKPRowArguments row;
    };
    using LineRows = std::vector<LineRow>;
    // The rows addLineItemsForTransaction writes for a transaction, made from the transaction alone (what
    // else they depend on is read when the maker is made), so that a batch's rows may be made on other
    // threads ahead of their writes; an empty maker where the accessor writes its lines its own way (the
    // base). An accessor that changes what addLineItemsForTransaction writes changes this with it.
    virtual std::function<LineRows(const base::Dictionary& transaction)> lineRowMaker() const { return {}; }
    // Inserts the rows in order; NO at the first failure, with the line in the log.
    bool writeLineRows(LineRows& rows);
    // The transaction's rows in lineNumber order become its lines (none without rows); each line gets the
    // transaction's tax inclusion mode and the transaction, and so does the shipping line's mode. YES.
    virtual bool readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction);

    // The line of a row; required of subclasses whose lines the base reads. The base warns and answers null.
    virtual LinePtr lineItemFromResult(const sql::ResultSet& resultSet);
    // What a line refers to, resolved after the result set is closed. The base does nothing.
    virtual void readDependentsForLineItem(const LinePtr& line);

    static constexpr std::size_t kDeleteBatchSize = 100;
};
