#pragma once

#include <string>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

// The cached payment terms ("Term"), table terms_table_v3. Registers the result-set reader
// "termsForColumnIndex:" (the terms summary for the id in a column).
class ZKPTermsDA : public ZKPListEntitiesDA {
public:
    std::string className() const override { return "ZKPTermsDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    bool updateOneEntity(const base::Value& entity) override;
};
