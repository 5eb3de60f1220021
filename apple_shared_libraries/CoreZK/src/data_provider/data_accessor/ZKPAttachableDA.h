#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"

class ZKPAttachable;
class ZKPEntityBase;

inline constexpr std::string_view kAttachableCategoryDocument = "Document";
inline constexpr std::string_view kAttachableCategoryReceipt = "Receipt";

// The cached attachments of entities, as the business model asks them. The data layer installs its
// implementation with setAccessor; until one is installed accessor() answers null and no entity has
// attachments.
class ZKPAttachableDA : public base::Object {
public:
    using AttachableList = std::vector<std::shared_ptr<ZKPAttachable>>;

    static std::shared_ptr<ZKPAttachableDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPAttachableDA> accessor);

    // The entity's attachments of that category (subcategories not included; every category for the empty
    // text), newest first; none when there are none.
    virtual std::optional<AttachableList> attachablesForEntity(const ZKPEntityBase& entity,
                                                               std::string_view category) const = 0;
    // The entity's attachments in any of the categories (all of them without a list); none when there are
    // none.
    virtual std::optional<AttachableList> attachablesForEntityWithCategories(
        const ZKPEntityBase& entity, const std::optional<std::vector<std::string>>& categories) const = 0;
    // The first of attachablesForEntity, or null.
    std::shared_ptr<ZKPAttachable> firstAttachableForEntity(const ZKPEntityBase& entity,
                                                            std::string_view category) const;
};
