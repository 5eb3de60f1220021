/*
 * Answers how far an entity class is up to date by handing its entity type to the shared financial
 * data provider.
 */
#include "data_provider/data_accessor/ZKPEntityBase+DataAccessorExtensions.h"

#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPEntityBase.h"

std::optional<base::Date> getLastUpdateTime(const base::Class& entityClass) {
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider) return std::nullopt;
    return provider->getLastUpdateTimeFor(ZKPEntityBase::entityType(entityClass));
}
