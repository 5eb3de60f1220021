#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"

class ZKPItem;

// The cached item list as the item entity asks it. The data layer installs its implementation with
// setAccessor; until one is installed accessor() answers null: no parent item and no stored income account
// are found.
class ZKPItemDA : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    static std::shared_ptr<ZKPItemDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPItemDA> accessor);

    // The item with that id in full, or null (also for an empty id).
    virtual std::shared_ptr<ZKPItem> getDetailById(const OptionalString& id) const = 0;
    // The stored income account id of the item; none for an empty id, a missing item or an empty value.
    virtual OptionalString incomeAccountIdForItemId(const OptionalString& itemId) const = 0;
};
