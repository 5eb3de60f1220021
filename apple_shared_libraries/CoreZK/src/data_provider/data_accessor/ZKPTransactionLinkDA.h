#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPTransaction;
class ZKPTransactionLink;

// The links from cached transactions to other transactions or their lines, table transaction_link_table_v3.
// The rows of a source transaction (its V3 type and id) are replaced as a whole whenever its batch is
// written; each row has an id of its own, made locally.
class ZKPTransactionLinkDA : public ZKPDataAccessor {
public:
    using LinkList = std::vector<std::shared_ptr<ZKPTransactionLink>>;

    std::string className() const override { return "ZKPTransactionLinkDA"; }
    static std::shared_ptr<ZKPTransactionLinkDA> accessor() {
        return ZKPDataAccessor::accessor<ZKPTransactionLinkDA>();
    }

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // The link of a row, its six columns read by name.
    std::shared_ptr<ZKPTransactionLink> linkFromResult(const sql::ResultSet& resultSet) const;

    // Deletes the links of every transaction of the batch whose source type is `txnType`, in groups of at
    // most 100 ids, then adds each dictionary's "LinkedTxn", deletion stubs included (they carry none).
    bool updateLinksForTransactions(const ZKPV3Batch& entities, const std::string& txnType);
    bool deleteLinksForTransactions(const ZKPV3Batch& entities, const std::string& txnType);
    bool addLinksForTransaction(const base::Dictionary& entity, const std::string& txnType);
    // One row per entry with "TxnId" and "TxnType"; other entries are skipped. YES for no entries.
    bool addLinks(const base::Value& links, const base::Value& transactionId, const std::string& txnType);
    bool updateLinks(const base::Value& links, const base::Value& transactionId, const std::string& txnType);
    bool deleteLinksForTransactionWithId(const base::Value& transactionId, const std::string& txnType);

    // The links whose source is the transaction (the V3 type of its class and its internal id), in the
    // database's order; empty, without a query, for no transaction or one without an id or with a blank one.
    LinkList getAllLinksForTransaction(const ZKPTransaction* txn);

    static constexpr std::size_t kDeleteBatchSize = 100;
};
