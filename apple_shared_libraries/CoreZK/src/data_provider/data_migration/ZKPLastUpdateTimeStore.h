#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "base/Date.h"

// Where the migrations clear the synchronisation marks of an entity type, so that the next
// synchronisation fetches it in full: the financial data provider's setLastUpdateTimeFor
// (ZKPProviderLastUpdateTimeStore), installed by the product's start. Without one, clearing does nothing.
class ZKPLastUpdateTimeStore {
public:
    virtual ~ZKPLastUpdateTimeStore() = default;
    // Stores the type's marks (none clears them); the answer is whether they were stored.
    virtual bool setLastUpdateTimeFor(std::string_view entityType, std::optional<base::Date> lastUpdateTime,
                                      std::optional<base::Date> lastFetchTime) = 0;

    static std::shared_ptr<ZKPLastUpdateTimeStore> shared();
    static void setShared(std::shared_ptr<ZKPLastUpdateTimeStore> store);
};
