#include "model/attachables/ZKPAttachableAssociation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPAttachableAssociation::runtimeClass =
    base::ClassBuilder<ZKPAttachableAssociation, ZKPEntityBase>::lazy(
        "ZKPAttachableAssociation", [](base::ClassBuilder<ZKPAttachableAssociation, ZKPEntityBase>& c) {
            c.property("attachableId", &ZKPAttachableAssociation::attachableId_)
                .property("linkedEntityId", &ZKPAttachableAssociation::linkedEntityId_)
                .property("linkedEntityType", &ZKPAttachableAssociation::linkedEntityType_)
                .property("includeOnSend", &ZKPAttachableAssociation::includeOnSend_);
        });

namespace {
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPAttachableAssociation", {.entityType = "attachableRef", .v3EntityType = "AttachableRef"});
}  // namespace

std::shared_ptr<base::Object> ZKPAttachableAssociation::copy() const {
    auto made = std::static_pointer_cast<ZKPAttachableAssociation>(ZKPEntityBase::copy());
    made->attachableId_ = attachableId_;
    made->linkedEntityId_ = linkedEntityId_;
    made->linkedEntityType_ = linkedEntityType_;
    made->includeOnSend_ = includeOnSend_;
    return made;
}
