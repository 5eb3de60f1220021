/*
 * Implements a node of the class hierarchy, which can hold its parent as an object, as an id, or
 * both. parent() turns an id into an object through the accessor and caches it, while setParent
 * derives the id and the subclass flag from the object. Validation combines the validator's limits
 * with a duplicate lookup. Copying and archiving take the parent chain along through shared
 * helpers.
 */
#include "model/accounting/ZKPClass.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPClassValidator.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPTrackingHierarchy.h"
#include "model/accounting/ZKPV3Constants.h"

const base::Class& ZKPClass::runtimeClass = base::ClassBuilder<ZKPClass, ZKPListEntity>::lazy(
    "ZKPClass", [](base::ClassBuilder<ZKPClass, ZKPListEntity>& c) {
        c.property("parentId", &ZKPClass::parentId_)
            .property("fullyQualifiedName", &ZKPClass::fullyQualifiedName_)
            .property("isSubClass", &ZKPClass::isSubClass_)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPClass", {.entityType = "Class", .v3EntityType = "Class"});

}  // namespace

std::shared_ptr<ZKPClass> ZKPClass::parent() const {
    // A held parent wins over parentId_, even if setParentId has changed the id since. Without
    // either, the result is null.
    if (parent_ || !zkptracking::hasId(parentId_)) return parent_;
    const auto accessor = ZKPClassDA::accessor();
    auto read = accessor ? accessor->getClassById(parentId_) : nullptr;
    // A parent whose chain leads back to this class is returned but not kept, since shared
    // pointers in a ring would never be freed. The walk follows the held parent_ links, so the
    // check itself reads nothing through the accessor.
    if (!zkpWouldCloseParentCycle(*this, read, [](const ZKPClass& node) { return node.parent_; }))
        parent_ = read;
    return read;
}

void ZKPClass::setParent(std::shared_ptr<ZKPClass> parent) {
    parent_ = std::move(parent);
    // Reads from parent_, as the argument has been moved from. A parent without an id is still
    // held, but leaves parentId_ empty and isSubClass_ false.
    parentId_ = parent_ ? parent_->internalId() : std::nullopt;
    isSubClass_ = zkptracking::hasId(parentId_);
}

std::uint64_t ZKPClass::level() const { return zkptracking::level(*this); }

ZKPEntityBase::OptionalString ZKPClass::parentAndLeafName() const {
    return zkptracking::parentAndLeafName(*this);
}

ZKPValidationResult ZKPClass::validateClass() const {
    const auto rules = ZKPClassValidator::sharedInstance();
    if (auto named = rules->validateClassName(name().value_or("")); !named) return named;
    ZKPValidationResult result;
    // With the default limit of 4, a class with four ancestors passes and one with five gets 6603.
    if (static_cast<std::int64_t>(level()) > rules->maxSubClassLevels()) result = zkpValidationFailure(6603);
    // Without an accessor the duplicate check is skipped. A class that is both too deep and a
    // duplicate reports 6604.
    if (const auto accessor = ZKPClassDA::accessor(); accessor && accessor->isDuplicateClassName(*this))
        result = zkpValidationFailure(6604);
    return result;
}

void ZKPClass::toV3Map(base::Dictionary& body) const {
    ZKPListEntity::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_NAME, zkpBodyValue(name())},
                                {ZKP_V3_PARENT_REF_VALUE, zkpBodyValue(parentId_)},
                                {ZKP_V3_FULLY_QUALIFIED_NAME, zkpBodyValue(fullyQualifiedName_)},
                                {ZKP_V3_SUBCLASS, base::Value(isSubClass_)}});
}

std::shared_ptr<ZKPClass> ZKPClass::copyWithoutParent() const {
    // The cast is unchecked and relies on ZKPListEntity::copy making a ZKPClass.
    auto made = std::static_pointer_cast<ZKPClass>(ZKPListEntity::copy());
    made->parentId_ = parentId_;
    made->fullyQualifiedName_ = fullyQualifiedName_;
    made->isSubClass_ = isSubClass_;
    return made;
}

std::shared_ptr<base::Object> ZKPClass::copy() const {
    return zkptracking::copyWithParents(*this,
                                        [](const ZKPClass& entry) { return entry.copyWithoutParent(); });
}

void ZKPClass::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(parentId_), "parentId");
    coder.encodeObject(zkpOptionalValue(fullyQualifiedName_), "fullyQualifiedName");
    coder.encodeBool(isSubClass_, "isSubclass");
    // The scope must exist before parentToEncode is called and last until the parent is encoded.
    // Only the held parent_ is offered, so archiving triggers no accessor read.
    const ZKPParentChainEncodingScope scope(*this);
    const auto held = ZKPParentChainEncodingScope::parentToEncode(parent_);
    coder.encodeObject(held ? base::Value(held) : base::Value(), "parent");
}

bool ZKPClass::initWithCoder(base::Coder& coder) {
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    parentId_ = zkpDecodeText(coder, "parentId");
    fullyQualifiedName_ = zkpDecodeText(coder, "fullyQualifiedName");
    isSubClass_ = coder.decodeBoolForKey("isSubclass");
    // Assigned directly instead of through setParent, so the id and the flag stay as archived even
    // when no parent was stored.
    parent_ = coder.decodeObjectOfClass<ZKPClass>("parent");
    return !coder.error();
}

std::string ZKPClass::debugDescription() const {
    return base::format("#ZKPClass: [fullyQualifiedName=%@; isSubclass=%@; parentId:%@ parent:%@]:%@",
                        fullyQualifiedName_, zkpYesNo(isSubClass_), parentId_,
                        parent_ ? parent_->description() : std::string("(null)"),
                        ZKPListEntity::debugDescription());
}
