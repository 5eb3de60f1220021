#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "model/accounting/ZKPEntityBase.h"

// Key paths of one association in an attachment's V3 body.
inline constexpr std::string_view ZKP_V3_LINKED_ENTITY_TYPE = "EntityRef.type";
inline constexpr std::string_view ZKP_V3_LINKED_ENTITY_ID = "EntityRef.value";
inline constexpr std::string_view ZKP_V3_INCLUDE_ON_SEND = "IncludeOnSend";

// One link of an attachment to an entity (V3 "AttachableRef"): the attachment's id, a reference to the
// linked entity (its id and V3 type), and whether the file goes out when the entity is sent. Copies share
// the reference object.
class ZKPAttachableAssociation : public ZKPEntityBase {
public:
    using OptionalString = std::optional<std::string>;

    ZKPAttachableAssociation() = default;

    const OptionalString& attachableId() const { return attachableId_; }
    void setAttachableId(OptionalString v) { attachableId_ = std::move(v); }
    // Read through the reference; none without one.
    OptionalString linkedEntityId() const { return linkedEntity_ ? linkedEntity_->id : std::nullopt; }
    OptionalString linkedEntityType() const { return linkedEntity_ ? linkedEntity_->type : std::nullopt; }
    // Write into the reference, making one when there is none.
    void setLinkedEntityId(OptionalString v);
    void setLinkedEntityType(OptionalString v);
    const std::shared_ptr<V3ReferenceTypeDTO>& linkedEntity() const { return linkedEntity_; }
    void setLinkedEntity(std::shared_ptr<V3ReferenceTypeDTO> v) { linkedEntity_ = std::move(v); }
    bool includeOnSend() const { return includeOnSend_; }
    void setIncludeOnSend(bool v) { includeOnSend_ = v; }

    // Only the association's own members: "EntityRef" {"type", "value"} and "IncludeOnSend".
    void toV3Map(base::Dictionary& body) const override;
    // A new association with the same attachable id, the same reference object and flag; no identity.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString attachableId_;
    std::shared_ptr<V3ReferenceTypeDTO> linkedEntity_;
    bool includeOnSend_ = false;
};
