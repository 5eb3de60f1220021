#pragma once

#include <string>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

// The cached tax agencies ("TaxAgency"), table tax_agency_table_v3, written from the tax service's agency
// records and replaced whole by every batch.
class ZKPTaxAgencyDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPTaxAgencyDA"; }
    static std::shared_ptr<ZKPTaxAgencyDA> accessor() { return ZKPDataAccessor::accessor<ZKPTaxAgencyDA>(); }

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // Always a new agency; the memory cache is neither read nor filled.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // Empties the table.
    bool startingBulkUpdateForEntities(const ZKPV3Batch& entities) override;
    bool updateOneEntity(const base::Value& entity) override;
    // The table has no deleted mark and was emptied when the batch started: a deleted agency is simply
    // not written.
    bool markEntityAsDeleted(const base::Value& entity) override;
};
