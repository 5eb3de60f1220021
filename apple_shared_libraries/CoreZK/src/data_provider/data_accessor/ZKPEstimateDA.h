#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "data_provider/data_accessor/ZKPSalesTransactionDA.h"

class ZKPEstimate;

// The company's estimates (estimate_table_v3, 39 columns). Two shapes are read: the summary (24 columns, the
// header joined with its customer's name: only estimates of a cached active customer) and the full row by id
// (every estimate: deleted, rejected and those of inactive customers), completed with its addresses, lines
// and tax details. A rejected estimate reads back inactive. Estimates are not kept in the memory cache.
class ZKPEstimateDA : public ZKPSalesTransactionDA {
public:
    using EstimatePtr = std::shared_ptr<ZKPEstimate>;
    using EstimateList = std::optional<std::vector<EstimatePtr>>;
    using SortDescriptors = std::optional<std::vector<ZKPSortDescriptor>>;

    std::string className() const override { return "ZKPEstimateDA"; }
    static std::shared_ptr<ZKPEstimateDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool makesRowsAhead() const override { return true; }
    std::optional<std::string> getTxnType() const override;
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;

    std::string getSummaryFields() const override;

    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    void readEstimateSummary(ZKPEstimate& estimate, const sql::ResultSet& resultSet);
    void readEstimateDetail(ZKPEstimate& estimate, const sql::ResultSet& resultSet);
    // Customer, sales tax code, the first "Signature" attachable, department and class (null when not found).
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;

    // The query engine: the condition (none is every row) with its values, rejected and deleted estimates
    // left out unless included; summaries join the active customer. Limit 0 is none. None when nothing
    // matches or the query fails.
    EstimateList getEstimates(const std::optional<std::string>& condition, std::vector<base::Value> arguments,
                              const SortDescriptors& sort, std::uint64_t limit, bool includeDeleted,
                              bool includeRejected, bool summary);
    // Summaries of live estimates of active customers, rejected ones included.
    EstimateList getEstimateSummaryWithCondition(const std::optional<std::string>& condition,
                                                 std::vector<base::Value> arguments, const SortDescriptors& sort,
                                                 std::uint64_t limit);
    // None with 500000 in the slot when not found.
    EstimatePtr getEstimateSummary(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    ZKPEntityResult getSummaryById(const std::optional<std::string>& entityId) override;
    // The full estimate; a slot already holding an error gets 500000 and the header alone is answered.
    EstimatePtr getEstimateDetail(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;

    // ---- Queries (past days count back from today's day)
    EstimateList getAllActiveEstimates(const SortDescriptors& sort);
    EstimateList getRecentActiveEstimates(const SortDescriptors& sort, std::uint64_t limit);
    EstimateList getActiveEstimatesInPastDays(const SortDescriptors& sort, std::int64_t days);
    EstimateList getRecentActiveEstimatesForCustomer(const std::optional<std::string>& customerId,
                                                     const SortDescriptors& sort, std::uint64_t limit);
    EstimateList getActiveEstimatesInPastDaysForCustomer(const std::optional<std::string>& customerId,
                                                         std::int64_t days, const SortDescriptors& sort);
    EstimateList getAllEstimatesForCustomer(const std::optional<std::string>& customerId, const SortDescriptors& sort);
    // The customer's answer, then each job's (the limit applies to each id); empty when none matches.
    std::vector<EstimatePtr> getRecentActiveEstimatesForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                                        const SortDescriptors& sort,
                                                                        std::uint64_t limit);
    std::vector<EstimatePtr> getActiveEstimatesInPastDaysForCustomerAndJobs(
        const std::optional<std::string>& customerId, std::int64_t days, const SortDescriptors& sort);
    std::vector<EstimatePtr> getAllEstimatesForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                               const SortDescriptors& sort);

private:
    template <class Query>
    std::vector<EstimatePtr> forCustomerAndJobs(const std::optional<std::string>& customerId, Query query);
};
