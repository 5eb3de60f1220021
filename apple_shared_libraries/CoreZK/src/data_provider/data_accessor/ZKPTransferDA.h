#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPTransactionDA.h"

class ZKPAccountDA;
class ZKPError;
class ZKPTransfer;

// No row for the deposit or transfer asked for.
inline constexpr std::int64_t kZKPErrorNoSuchDepositOrTransfer = 1035;

// The company's transfers between its accounts (transfer_table_v3), read by column position: every read
// returns the eleven columns of the field list in that order. Transfers have no lines; a batch write
// replaces only their links. Every transfer built is kept in the memory cache, which answers before any
// query.
class ZKPTransferDA : public ZKPTransactionDA {
public:
    using TransferPtr = std::shared_ptr<ZKPTransfer>;
    using TransferList = std::vector<TransferPtr>;

    std::string className() const override { return "ZKPTransferDA"; }
    static std::shared_ptr<ZKPTransferDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::vector<int*> declaredColumnSlots() override;
    std::optional<std::string> getTxnType() const override { return "Transfer"; }
    bool supportsLineItems() const override { return false; }

    // The cached transfer of the row's id, else a new one from the row, cached; null for a row without an id.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // The two accounts as summaries; either may become null.
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;
    // The eleven values of the V3 transfer, in column order.

    // Every row, soft-deleted ones included, in table order; none when the table holds no row.
    std::optional<TransferList> getAllTransfers();
    // The cached transfer unchanged; nil id: nil, no error; else the row by id. No row (or an error already
    // in `error`): the warning "there was an error", error 1035 into `error` when given, and the row's
    // object (nil without one).
    TransferPtr getTransferDetail(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    TransferPtr getTransferDetailById(const std::optional<std::string>& entityId);

    // Accounts into their memory cache.
    void cacheSubObjects();

    const std::shared_ptr<ZKPAccountDA>& accountDA();
    void setAccountDA(std::shared_ptr<ZKPAccountDA> v) { accountDA_ = std::move(v); }

    int idIndex = 0, syncTokenIndex = 0, createTimeIndex = 0, lastUpdateTimeIndex = 0, txnDateIndex = 0,
        privateNoteIndex = 0, fromAccountIdIndex = 0, toAccountIdIndex = 0, totalAmountIndex = 0,
        currencyCodeIndex = 0, deletedIndex = 0;

private:
    std::shared_ptr<ZKPAccountDA> accountDA_;
};
