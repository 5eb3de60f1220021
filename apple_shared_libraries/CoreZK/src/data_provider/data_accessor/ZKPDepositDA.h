#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPTransactionDA.h"
#include "data_provider/data_accessor/ZKPTransferDA.h"

class ZKPAccountDA;
class ZKPDepartmentDA;
class ZKPDeposit;
class ZKPDepositLineItemDA;
class ZKPError;

// The company's bank deposits (deposit_table_v3), columns read by name; every deposit read carries a cash
// back object, empty without one. Lines and line links are written through this accessor's own line
// accessor; the full read takes the lines through the shared one. Every deposit built is kept in the
// memory cache, which answers before any query.
class ZKPDepositDA : public ZKPTransactionDA {
public:
    using DepositPtr = std::shared_ptr<ZKPDeposit>;
    using DepositList = std::vector<DepositPtr>;

    std::string className() const override { return "ZKPDepositDA"; }
    static std::shared_ptr<ZKPDepositDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::optional<std::string> getTxnType() const override { return "Deposit"; }
    // This accessor's own line accessor, made on first use.
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;
    // The base's batch write; the batch's deposits also leave the shared line accessor's memory cache, so that
    // a later read finds their new lines.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;

    // The cached deposit of the row's id, else a new one from the row with its cash back, cached; null for a
    // row without an id.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // Deposit-to account, cash-back account and department as summaries; each may become null.
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;
    // The fourteen values of the V3 deposit, in column order.

    // Every row without lines, soft-deleted ones included; none when the table holds no row.
    std::optional<DepositList> getAllDeposits();
    // The cached deposit unchanged; nil id: nil, no error; else the row by id with its lines and links. No
    // row (or an error already in `error`): the warning "there was an error", error 1035 into `error` when
    // given, and the row's object (nil without one), its lines and links not read.
    DepositPtr getDepositDetail(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    DepositPtr getDepositById(const std::optional<std::string>& entityId);
    // The deposit's link rows become its linkedTransactions.
    void readLinkedTxnsForTransaction(const DepositPtr& deposit);

    // Accounts into their memory cache.
    void cacheSubObjects();

    const std::shared_ptr<ZKPDepositLineItemDA>& lineItemDA();
    void setLineItemDA(std::shared_ptr<ZKPDepositLineItemDA> v) { lineItemDA_ = std::move(v); }
    const std::shared_ptr<ZKPAccountDA>& accountDA();
    void setAccountDA(std::shared_ptr<ZKPAccountDA> v) { accountDA_ = std::move(v); }
    const std::shared_ptr<ZKPDepartmentDA>& departmentDA();
    void setDepartmentDA(std::shared_ptr<ZKPDepartmentDA> v) { departmentDA_ = std::move(v); }

private:
    std::shared_ptr<ZKPDepositLineItemDA> lineItemDA_;
    std::shared_ptr<ZKPAccountDA> accountDA_;
    std::shared_ptr<ZKPDepartmentDA> departmentDA_;
};
