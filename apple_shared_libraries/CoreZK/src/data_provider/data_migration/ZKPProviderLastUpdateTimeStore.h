#pragma once

#include "data_provider/data_migration/ZKPLastUpdateTimeStore.h"

// The marks as the financial data provider of the moment keeps them (ZKPFinancialDataProvider::
// sharedInstance(), the financial data accessor in V3 mode): the store the product installs at start.
class ZKPProviderLastUpdateTimeStore final : public ZKPLastUpdateTimeStore {
public:
    bool setLastUpdateTimeFor(std::string_view entityType, std::optional<base::Date> lastUpdateTime,
                              std::optional<base::Date> lastFetchTime) override;
};
