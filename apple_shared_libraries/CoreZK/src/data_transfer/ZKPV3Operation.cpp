/*
 * Builds the request item of an operation and turns the faults of a V3 reply into error objects.
 * v3Map() creates the dictionary and leaves its content to fillV3Map(), which subclasses can
 * replace. In the other direction, errorFromResponse() makes one ZKPV3Error per fault, gives each
 * the operation's entity and first entity class, and returns them together under the operation's
 * id.
 */
#include "data_transfer/ZKPV3Operation.h"

#include <cstdint>

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data_transfer/ZKPV3Error.h"
#include "data_transfer/ZKPV3ResponseError.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPEntityBase.h"

// isWriteOperation is registered through its method, the others straight from their fields. The
// countQuery property therefore refers to countQuery_ without passing through setCountQuery() and
// its paging rule.
const base::Class& ZKPV3Operation::runtimeClass =
    base::ClassBuilder<ZKPV3Operation>::lazy("ZKPV3Operation", [](base::ClassBuilder<ZKPV3Operation>& c) {
        c.property("id", &ZKPV3Operation::id_)
            .property("countQuery", &ZKPV3Operation::countQuery_)
            .property("isWriteOperation", &ZKPV3Operation::isWriteOperation)
            .property("isDeleteOperation", &ZKPV3Operation::isDeleteOperation_)
            .property("isRefreshOperation", &ZKPV3Operation::isRefreshOperation_)
            .property("isFTUOperation", &ZKPV3Operation::isFTUOperation_)
            .property("isPaged", &ZKPV3Operation::isPaged_)
            .property("pageSize", &ZKPV3Operation::pageSize_)
            .property("index", &ZKPV3Operation::index_)
            .property("pageNumber", &ZKPV3Operation::pageNumber_)
            .property("lastUpdateTimestampKey", &ZKPV3Operation::lastUpdateTimestampKey_);
    });

namespace {

constexpr std::size_t kItemCapacity = 5;

std::uint32_t randomWord() { return static_cast<std::uint32_t>(base::Clock::randomBits()); }

// A number does not count as text: a code sent as 610 gives std::nullopt, while "610" is kept.
std::optional<std::string> textMember(const base::Dictionary& item, std::string_view key) {
    const base::Value* value = item.find(key);
    if (!value || !value->asString()) return std::nullopt;
    return *value->asString();
}

}  // namespace

ZKPV3Operation::ZKPV3Operation() {
    const std::uint32_t high = randomWord();
    const std::uint32_t low = randomWord();
    // Padding each half to eight digits keeps the id at 16 characters: 0x1A and 0xFF give
    // "0000001A000000FF".
    id_ = base::format("%.8X%.8X", high, low);
}

void ZKPV3Operation::setEntity(std::shared_ptr<ZKPEntityBase> entity) {
    // Setting the same object again leaves entityClasses_ untouched. Another object, or null,
    // first empties the list so that it does not describe the former entity.
    if (entity == entity_) return;
    entity_ = std::move(entity);
    entityClasses_.clear();
    if (entity_) {
        if (const base::Class* cls = entity_->objectClass()) entityClasses_.push_back(cls);
    }
}

std::vector<std::string> ZKPV3Operation::entityNames() const {
    std::vector<std::string> names;
    names.reserve(entityClasses_.size());
    // A null class yields an empty name and is not skipped, so positions still match
    // entityClasses_.
    for (const base::Class* cls : entityClasses_) names.push_back(cls ? ZKPEntityBase::v3EntityType(*cls) : "");
    return names;
}

void ZKPV3Operation::setCountQuery(bool countQuery) {
    countQuery_ = countQuery;
    // One-way: setCountQuery(true) turns paging off, and a later setCountQuery(false) does not
    // turn it on again.
    if (countQuery) isPaged_ = false;
}

base::Dictionary ZKPV3Operation::v3Map() const {
    base::Dictionary map;
    map.reserve(kItemCapacity);
    fillV3Map(map);
    return map;
}

void ZKPV3Operation::fillV3Map(base::Dictionary& map) const {
    // Leaves the map empty, without even the id.
    if (isFTUOperation_) return;
    setJSONValue(map, base::Value(id_), "bId");
    // The entity's V3 type is itself the key, beside "bId".
    if (entity_) setJSONValue(map, base::Value(entity_->toV3Dictionary()), entity_->v3EntityType());
}

// Never returns null. A reply without a fault array gives an object with an empty error list, so
// callers have to look at the list. The operation may be null; class, entity and operation id then
// stay unset.
std::shared_ptr<ZKPV3ResponseError> ZKPV3Operation::errorFromResponse(const base::Dictionary& response,
                                                                      const ZKPV3Operation* operation) {
    ZKPV3ResponseError::V3Errors errors;
    const auto faults = jsonValueForKeyPath(response, ZKP_V3_FAULT_ERROR);
    if (faults && faults->asArray()) {
        const base::Class* entityClass = nullptr;
        std::shared_ptr<ZKPEntityBase> entity;
        if (operation) {
            // With several classes, only the first is attributed to the faults.
            if (!operation->entityClasses().empty()) entityClass = operation->entityClasses().front();
            entity = operation->entity();
        }
        for (const base::Value& fault : *faults->asArray()) {
            auto error = std::make_shared<ZKPV3Error>();
            error->setEntityClass(entityClass);
            error->setEntity(entity);
            // An element that is no object still counts as a fault, with nothing known of it.
            if (const base::Dictionary* item = fault.asDictionary()) {
                error->setCode(textMember(*item, ZKP_V3_CODE));
                error->setField(textMember(*item, ZKP_V3_ELEMENT));
                error->setMessage(textMember(*item, ZKP_V3_MESSAGE));
                error->setDetail(textMember(*item, ZKP_V3_DETAIL));
            }
            errors.push_back(std::move(error));
        }
    }
    auto responseError = std::make_shared<ZKPV3ResponseError>();
    responseError->setV3Errors(std::move(errors));
    if (operation) responseError->setOperationId(operation->id());
    return responseError;
}

std::string ZKPV3Operation::description() const {
    base::Array names;
    // entityNames() returns a fresh vector that lives through the loop, so moving the strings out
    // does not alter the operation.
    for (auto& name : entityNames()) names.push_back(base::Value(std::move(name)));
    return base::format("id=%@; entityNames=%@; isPaged=%ld; pageSize=%ld; lastUpdateTimestampKey=%@", id_,
                        base::Value(std::move(names)).description(), static_cast<long>(isPaged_),
                        static_cast<long>(pageSize_), lastUpdateTimestampKey_);
}
