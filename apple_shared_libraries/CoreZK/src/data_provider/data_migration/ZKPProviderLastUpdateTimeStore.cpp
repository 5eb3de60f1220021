/*
 * Forwards each update of an entity type's marks to the shared financial data provider, looked up
 * again on every call; without a provider nothing is stored and the answer is false.
 */
#include "data_provider/data_migration/ZKPProviderLastUpdateTimeStore.h"

#include <string>

#include "data_provider/ZKPFinancialDataProvider.h"

bool ZKPProviderLastUpdateTimeStore::setLastUpdateTimeFor(std::string_view entityType,
                                                          std::optional<base::Date> lastUpdateTime,
                                                          std::optional<base::Date> lastFetchTime) {
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider && provider->setLastUpdateTimeFor(std::string(entityType), lastUpdateTime, lastFetchTime);
}
