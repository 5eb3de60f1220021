#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "model/accounting/ZKPEntityBase.h"

// One link of an attachment to an entity (V3 "AttachableRef"): the attachment's id, the linked entity's
// id and V3 type, and whether the file goes out when the entity is sent.
class ZKPAttachableAssociation : public ZKPEntityBase {
public:
    using OptionalString = std::optional<std::string>;

    ZKPAttachableAssociation() = default;

    const OptionalString& attachableId() const { return attachableId_; }
    void setAttachableId(OptionalString v) { attachableId_ = std::move(v); }
    const OptionalString& linkedEntityId() const { return linkedEntityId_; }
    void setLinkedEntityId(OptionalString v) { linkedEntityId_ = std::move(v); }
    const OptionalString& linkedEntityType() const { return linkedEntityType_; }
    void setLinkedEntityType(OptionalString v) { linkedEntityType_ = std::move(v); }
    bool includeOnSend() const { return includeOnSend_; }
    void setIncludeOnSend(bool v) { includeOnSend_ = v; }

    std::shared_ptr<base::Object> copy() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString attachableId_;
    OptionalString linkedEntityId_;
    OptionalString linkedEntityType_;
    bool includeOnSend_ = false;
};
