#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPCompanyInfo;

// The company's own record ("CompanyInfo"), table company_information_table_v3, one row per record and no
// deleted flag. Its addresses, e-mail addresses, phone numbers and web addresses are contact-detail rows of
// the record. A synchronised record keeps the logo URL stored before unless it carries "logoUrl"; a
// dictionary without "SyncToken" is a logo-only update of every row.
class ZKPCompanyInfoDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPCompanyInfoDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    // A new object for every row (the memory cache then holds the latest one); null for a NULL id.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // The four contact-detail lists, each from its accessor.
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    // The batch's physical, e-mail, phone and web rows, in that order; NO at the first failure.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;
    bool updateOneEntity(const base::Value& entity) override;

    // The company record, a new object for every caller: the first row, remembered until any statement of
    // any connection changes the database (a new read then), and copied from memory until then.
    std::shared_ptr<ZKPCompanyInfo> companyInfo();

    // The stored logo URL of the record; none without a row.
    std::optional<std::string> logoUrlForId(const base::Value& entityId);
};
