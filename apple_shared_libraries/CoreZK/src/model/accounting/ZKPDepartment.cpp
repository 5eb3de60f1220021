/*
 * Holds a department's place in the hierarchy as a parent id, a sub-department flag and an
 * optional parent object, and carries these through validation, the service body, copying and
 * archiving. setParent keeps the three in step, while parent() fills in the object from the id on
 * demand. Validation depends on the shared validator and on the accessor, which also looks for
 * duplicates.
 */
#include "model/accounting/ZKPDepartment.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPDepartmentValidator.h"
#include "model/accounting/ZKPTrackingHierarchy.h"
#include "model/accounting/ZKPV3Constants.h"

const base::Class& ZKPDepartment::runtimeClass = base::ClassBuilder<ZKPDepartment, ZKPListEntity>::lazy(
    "ZKPDepartment", [](base::ClassBuilder<ZKPDepartment, ZKPListEntity>& c) {
        c.property("parentId", &ZKPDepartment::parentId_)
            .property("fullyQualifiedName", &ZKPDepartment::fullyQualifiedName_)
            .property("isSubDepartment", &ZKPDepartment::isSubDepartment_)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPDepartment", {.entityType = "Department", .v3EntityType = "Department"});

}  // namespace

std::shared_ptr<ZKPDepartment> ZKPDepartment::parent() const {
    // A held parent wins over parentId_, even when setParentId has changed the id since; without a
    // usable id the answer is null and nothing is read.
    if (parent_ || !zkptracking::hasId(parentId_)) return parent_;
    const auto accessor = ZKPDepartmentDA::accessor();
    auto read = accessor ? accessor->getDepartmentById(parentId_) : nullptr;
    // Keeping a parent whose chain leads back here would make a loop of shared pointers that is
    // not freed and that a walk up the parents could not leave. The check follows held parent_
    // links, so it triggers no further reads.
    if (!zkpWouldCloseParentCycle(*this, read, [](const ZKPDepartment& node) { return node.parent_; }))
        parent_ = read;
    // A parent that was not kept is still returned, and the next call reads it again.
    return read;
}

void ZKPDepartment::setParent(std::shared_ptr<ZKPDepartment> parent) {
    parent_ = std::move(parent);
    // A parent without an id is held all the same, but leaves parentId_ absent and the flag false.
    parentId_ = parent_ ? parent_->internalId() : std::nullopt;
    isSubDepartment_ = zkptracking::hasId(parentId_);
}

std::uint64_t ZKPDepartment::level() const { return zkptracking::level(*this); }

ZKPEntityBase::OptionalString ZKPDepartment::parentAndLeafName() const {
    return zkptracking::parentAndLeafName(*this);
}

ZKPValidationResult ZKPDepartment::validateDepartment() const {
    const auto rules = ZKPDepartmentValidator::sharedInstance();
    // Returns at once, so an empty name gives 6650 even if the full name is too long as well.
    if (auto named = rules->validateDepartmentName(name().value_or("")); !named) return named;
    ZKPValidationResult result;
    // An absent full name counts as length 0 and passes. With the limit of 100, a full name of 101
    // units fails although the leaf name is short.
    if (static_cast<std::int64_t>(fullyQualifiedName_ ? base::utf16Length(*fullyQualifiedName_) : 0) >
        rules->maxNameLength())
        result = zkpValidationFailure(6652);
    // A top-level department has level 0, so with the limit of 4 a department with four ancestors
    // passes and one with five gets 6653.
    if (static_cast<std::int64_t>(level()) > rules->maxSubDepartmentLevels())
        result = zkpValidationFailure(6653);
    // Runs last and overwrites: a department both too deep and duplicated reports 6654, not 6653.
    // Without an accessor the duplicate check is skipped.
    if (const auto accessor = ZKPDepartmentDA::accessor();
        accessor && accessor->isDuplicateDepartmentName(*this))
        result = zkpValidationFailure(6654);
    return result;
}

void ZKPDepartment::toV3Map(base::Dictionary& body) const {
    ZKPListEntity::toV3Map(body);
    setJSONKeyValuePairs(body, {{ZKP_V3_NAME, zkpBodyValue(name())},
                                {ZKP_V3_PARENT_REF_VALUE, zkpBodyValue(parentId_)},
                                {ZKP_V3_FULLY_QUALIFIED_NAME, zkpBodyValue(fullyQualifiedName_)},
                                {ZKP_V3_SUBDEPARTMENT, base::Value(isSubDepartment_)}});
}

std::shared_ptr<ZKPDepartment> ZKPDepartment::copyWithoutParent() const {
    // The cast is unchecked and relies on the inherited copy making a ZKPDepartment. parent_ stays
    // unset here, for copy() to attach a copied parent.
    auto made = std::static_pointer_cast<ZKPDepartment>(ZKPListEntity::copy());
    made->parentId_ = parentId_;
    made->fullyQualifiedName_ = fullyQualifiedName_;
    made->isSubDepartment_ = isSubDepartment_;
    return made;
}

std::shared_ptr<base::Object> ZKPDepartment::copy() const {
    return zkptracking::copyWithParents(*this,
                                        [](const ZKPDepartment& entry) { return entry.copyWithoutParent(); });
}

void ZKPDepartment::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(parentId_), "parentId");
    coder.encodeObject(zkpOptionalValue(fullyQualifiedName_), "fullyQualifiedName");
    coder.encodeBool(isSubDepartment_, "isSubDepartment");
    // Must be opened before the parent is chosen and stay open until the parent is encoded,
    // because encoding the parent enters this method again for the next ancestor.
    const ZKPParentChainEncodingScope scope(*this);
    // Uses parent() and not parent_, so a department that holds just an id archives its parent
    // object too; initWithCoder takes the id and flag from that object.
    const auto held = ZKPParentChainEncodingScope::parentToEncode(parent());
    coder.encodeObject(held ? base::Value(held) : base::Value(), "parent");
}

bool ZKPDepartment::initWithCoder(base::Coder& coder) {
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    parentId_ = zkpDecodeText(coder, "parentId");
    fullyQualifiedName_ = zkpDecodeText(coder, "fullyQualifiedName");
    isSubDepartment_ = coder.decodeBoolForKey("isSubDepartment");
    // Runs after the id and flag are decoded and replaces both with values derived from the
    // decoded parent.
    setParent(coder.decodeObjectOfClass<ZKPDepartment>("parent"));
    return !coder.error();
}

std::string ZKPDepartment::debugDescription() const {
    // Reads parent_ directly, so describing a department does not cause a read through the
    // accessor.
    return base::format(
        "#ZKPDepartment: [fullyQualifiedName=%@; isSubDepartment=%@; parentId:%@ parent:%@]:%@",
        fullyQualifiedName_, zkpYesNo(isSubDepartment_), parentId_,
        parent_ ? parent_->description() : std::string("(null)"), ZKPListEntity::debugDescription());
}
