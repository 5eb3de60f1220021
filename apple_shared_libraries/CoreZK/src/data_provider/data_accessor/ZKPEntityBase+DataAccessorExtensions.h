#pragma once

#include <optional>

#include "base/Class.h"
#include "base/Date.h"

// The high-water mark of the entity class's type (its entityType), as the shared financial data provider
// answers it (in V3 mode the financial data accessor, from the synchronisation marks); none without a
// provider or a mark.
std::optional<base::Date> getLastUpdateTime(const base::Class& entityClass);

template <class Entity>
std::optional<base::Date> getLastUpdateTime() {
    return getLastUpdateTime(Entity::runtimeClass);
}
