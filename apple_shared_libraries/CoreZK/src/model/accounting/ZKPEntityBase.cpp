/*
 * Gives model entities their shared identity, times, sync token, equality, copying and coding, and
 * answers which type names a class goes by. Names are registered per class during static
 * initialisation, then looked up along the superclass chain on first use and cached under one
 * lock. Bodies are built by toV3Map, which subclasses extend, while the fudge methods fill in
 * locally what a server would assign on saving. One id field stands behind both the internal and
 * the external id.
 */
#include "model/accounting/ZKPEntityBase.h"

#include <functional>
#include <map>
#include <mutex>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Error.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPV3Constants.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPEntityBase::runtimeClass =
    base::ClassBuilder<ZKPEntityBase>::lazy("ZKPEntityBase", [](base::ClassBuilder<ZKPEntityBase>& c) {
        c.property("entityId", &ZKPEntityBase::entityId, &ZKPEntityBase::setEntityId)
            .dynamic()
            .property("internalId", &ZKPEntityBase::internalId_)
            .property("externalId", &ZKPEntityBase::externalId, &ZKPEntityBase::setExternalId)
            .dynamic()
            .property("createTime", &ZKPEntityBase::createTime_)
            .property("lastUpdateTime", &ZKPEntityBase::lastUpdateTime_)
            .property("isDeleted", &ZKPEntityBase::isDeleted_)
            .property("syncToken", &ZKPEntityBase::syncToken_)
            .property("state", &ZKPEntityBase::state_)
            .property("hasDetails", &ZKPEntityBase::hasDetails)
            .property("hasBeenUpdated", &ZKPEntityBase::hasBeenUpdated)
            .property("createOperationId", &ZKPEntityBase::createOperationId_)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPEntityBase", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        // The XML attribute "id" carries internalId, and "deleted" carries isDeleted.
        node.addAttribute("id", "internalId");
        node.addAttribute("externalId");
        node.addAttribute("createTime");
        node.addAttribute("lastUpdateTime");
        node.addAttribute("syncToken");
        node.addAttribute("deleted", "isDeleted");
        node.addChildElement("entityState", "state");
    }});

// The class names, given and derived: one entry per class, not shared with subclasses.
struct ClassNameCache {
    std::mutex lock;
    // Keyed by class name, so names can be registered without touching the lazily built class
    // object.
    std::map<std::string, ZKPEntityBase::ClassNames, std::less<>> given;
    std::map<const base::Class*, std::string> entityTypes;
    std::map<const base::Class*, std::string> v3EntityTypes;
};

ClassNameCache& classNames() {
    // Created on first call, because registrations run from static initialisers of other source
    // files in no fixed order. It is never destroyed, so lookups still work while the program
    // exits.
    static auto* cache = new ClassNameCache();
    return *cache;
}

std::string_view withoutPrefix(std::string_view name) {
    return name.starts_with("ZKP") ? name.substr(3) : name;
}

// Drops the prefix and lower-cases the first letter: "ZKPEmailAddress" becomes "emailAddress".
std::string derivedEntityType(std::string_view name) {
    std::string rest(withoutPrefix(name));
    if (!rest.empty() && rest[0] >= 'A' && rest[0] <= 'Z') rest[0] = static_cast<char>(rest[0] - 'A' + 'a');
    return rest;
}

// Keeps the capital and drops one final "s": "ZKPInvoices" would give "Invoice".
std::string derivedV3EntityType(std::string_view name) {
    std::string_view rest = withoutPrefix(name);
    if (rest.ends_with('s')) rest.remove_suffix(1);
    return std::string(rest);
}

// The name of the nearest class on the chain that gives one, else the derived one. Called with the lock held.
std::string computeName(ClassNameCache& cache, const base::Class& cls,
                        std::optional<std::string> ZKPEntityBase::ClassNames::*member,
                        std::string (*derive)(std::string_view)) {
    // The two kinds of name are searched separately: a class that gives only an entity type is
    // passed over when the V3 name is sought. If no class on the chain gives one, the name comes
    // from the class asked about, not from an ancestor.
    for (const base::Class* c = &cls; c; c = c->superclass()) {
        if (auto it = cache.given.find(c->name()); it != cache.given.end() && it->second.*member)
            return *(it->second.*member);
    }
    return derive(cls.name());
}

std::string cachedName(const base::Class& cls, std::map<const base::Class*, std::string> ClassNameCache::*map,
                       std::optional<std::string> ZKPEntityBase::ClassNames::*member,
                       std::string (*derive)(std::string_view)) {
    ClassNameCache& cache = classNames();
    std::lock_guard lock(cache.lock);
    auto& names = cache.*map;
    // A cached name is not computed again, so a class and its ancestors must be registered before
    // the first lookup.
    if (auto it = names.find(&cls); it != names.end()) return it->second;
    return names.emplace(&cls, computeName(cache, cls, member, derive)).first->second;
}

const base::Class& classOf(const base::Object& object) {
    const base::Class* cls = object.objectClass();
    // Copying and the instance name lookups need the runtime class, so an unregistered class stops
    // here with an exception.
    if (!cls) throw base::InternalInconsistency("An entity class must be registered with the runtime");
    return *cls;
}

base::Value optionalValue(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }
base::Value optionalValue(const std::optional<base::Date>& date) { return date ? base::Value(*date) : base::Value(); }

std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kString, key);
    return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
}

}  // namespace

// Either time is enough; an entity that knows only its id has no details.
bool ZKPEntityBase::hasDetails() const { return createTime_.has_value() || lastUpdateTime_.has_value(); }

bool ZKPEntityBase::hasBeenUpdated() const {
    // With both times known they alone decide, and equal times mean not updated whatever the token
    // says. Otherwise a token above 0 counts as an update: "0" is no, "1" is yes.
    if (createTime_ && lastUpdateTime_) return *lastUpdateTime_ > *createTime_;
    return syncToken_ && base::Value(*syncToken_).integerValue() > 0;
}

void ZKPEntityBase::generateCreateOperationId() { createOperationId_ = ZKPUtilities::generateUniqueToken(); }

void ZKPEntityBase::toV3Map(base::Dictionary& body) const {
    // An absent id or token is passed as nullopt, which is distinct from an empty value.
    setJSONKeyValuePairs(body, {{ZKP_V3_ID, internalId_ ? std::optional<base::Value>(*internalId_) : std::nullopt},
                                {ZKP_V3_SPARSE, base::Value(false)},
                                {ZKP_V3_SYNC_TOKEN, syncToken_ ? std::optional<base::Value>(*syncToken_) : std::nullopt}});
}

base::Dictionary ZKPEntityBase::toV3Dictionary() const {
    base::Dictionary body;
    // The virtual call lets a subclass add its members to the same body.
    toV3Map(body);
    return body;
}

// The base defaults: nothing is written to the DTO, validation succeeds and a search scores 0.
void ZKPEntityBase::toNvsV2Dto(base::Object&) const {}

ZKPValidationResult ZKPEntityBase::validate() const { return {}; }

double ZKPEntityBase::scoreForSearchTerms(const std::vector<std::string>&) const { return 0.0; }

void ZKPEntityBase::fudgeServerData() {
    // The clock is read once so that a new entity gets equal create and update times and
    // hasBeenUpdated answers false.
    const base::Date now = base::Clock::now();
    // An empty id counts as new, like a missing one. A new entity gets a generated id and token
    // "0"; an existing one keeps its id and create time, and its token goes from "4" to "5", or
    // from none to "1".
    if (!internalId_ || internalId_->empty()) {
        createTime_ = now;
        internalId_ = ZKPUtilities::generateUniqueToken();
        syncToken_ = "0";
    } else {
        const std::int64_t token = syncToken_ ? base::Value(*syncToken_).integerValue() : 0;
        syncToken_ = std::to_string(token + 1);
    }
    lastUpdateTime_ = now;
}

// Writes the two times as RFC 3339 text, so fudgeServerData must run first if the body is to show
// the new ones.
void ZKPEntityBase::fudgeServerJSONData(base::Dictionary& body) const {
    auto time = [](const std::optional<base::Date>& t) {
        return t ? std::optional<base::Value>(rfc3339DateString(*t)) : std::nullopt;
    };
    setJSONKeyValuePairs(body, {{ZKP_V3_METADATA_CREATE_TIME, time(createTime_)},
                                {ZKP_V3_METADATA_LAST_UPDATE_TIME, time(lastUpdateTime_)}});
}

bool ZKPEntityBase::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    const auto* entity = dynamic_cast<const ZKPEntityBase*>(&other);
    if (!entity) return false;
    const base::Class* mine = objectClass();
    const base::Class* theirs = other.objectClass();
    // The other object must be of the receiver's class or derived from it. Objects without a
    // registered class are compared by exact C++ type instead of throwing.
    const bool kindOf = mine && theirs ? theirs->isSubclassOf(*mine) : typeid(*this) == typeid(other);
    // Two entities without an id are never equal unless they are the same object.
    return kindOf && internalId_ && entity->internalId_ && *internalId_ == *entity->internalId_;
}

std::size_t ZKPEntityBase::hash() const {
    // Only the id counts, so equal entities hash alike even when their classes differ. Assigning
    // an id changes the hash, so it must not happen while the entity is a key in a hashed
    // container.
    return (internalId_ ? std::hash<std::string>()(*internalId_) : 0) + 31;
}

std::string ZKPEntityBase::description() const {
    return base::format("#ZKPEntityBase: [internalId=%@; externalId=%@; createTime=%@; lastUpdateTime=%@; "
                        "syncToken=%@; isDeleted=%@; state=%@]",
                        internalId_, internalId_, optionalValue(createTime_), optionalValue(lastUpdateTime_),
                        syncToken_, isDeleted_ ? "YES" : "NO", state_);
}

std::string ZKPEntityBase::debugDescription() const {
    const std::string state = state_ ? state_->description() : "(null)";
    return base::format("#ZKPEntityBase: [internalId=%@; externalId=%@; createTime=%@; lastUpdateTime=%@; "
                        "syncToken=%@; isDeleted=%@; state=%@]",
                        internalId_, internalId_, optionalValue(createTime_), optionalValue(lastUpdateTime_),
                        syncToken_, isDeleted_ ? "YES" : "NO", state);
}

std::shared_ptr<base::Object> ZKPEntityBase::copy() const {
    // Creating the object through its runtime class gives a subclass a copy of its own type, which
    // lets overrides cast the result and add their fields.
    auto made = std::dynamic_pointer_cast<ZKPEntityBase>(classOf(*this).makeInstance());
    if (!made) throw base::InternalInconsistency("An entity class must be registered with the runtime");
    made->internalId_ = internalId_;
    made->createTime_ = createTime_;
    made->lastUpdateTime_ = lastUpdateTime_;
    made->isDeleted_ = isDeleted_;
    made->syncToken_ = syncToken_;
    made->createOperationId_ = createOperationId_;
    return made;
}

void ZKPEntityBase::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(optionalValue(internalId_), "internalId");
    // The same id is stored under both keys, so a reader of either one finds it.
    coder.encodeObject(optionalValue(internalId_), "externalId");
    coder.encodeObject(optionalValue(createTime_), "createTime");
    coder.encodeObject(optionalValue(lastUpdateTime_), "lastUpdateTime");
    coder.encodeBool(isDeleted_, "isDeleted");
    coder.encodeObject(optionalValue(syncToken_), "syncToken");
    coder.encodeObject(state_ ? base::Value(state_) : base::Value(), "state");
    coder.encodeObject(optionalValue(createOperationId_), "createOperationId");
}

bool ZKPEntityBase::initWithCoder(base::Coder& coder) {
    internalId_ = decodeText(coder, "internalId");
    // When both keys are present the external id wins; without it the internal id just read stays.
    if (auto external = decodeText(coder, "externalId")) internalId_ = std::move(external);
    createTime_ = coder.decodeObjectOfClass(base::Class::kDate, "createTime").asDate();
    lastUpdateTime_ = coder.decodeObjectOfClass(base::Class::kDate, "lastUpdateTime").asDate();
    isDeleted_ = coder.decodeBoolForKey("isDeleted");
    syncToken_ = decodeText(coder, "syncToken");
    state_ = coder.decodeObjectOfClass<ZKPEntityState>("state");
    createOperationId_ = decodeText(coder, "createOperationId");
    // An error is reported only after the fields were assigned, so overrides stop and return false
    // at once.
    return !coder.error();
}

std::string ZKPEntityBase::entityType() const { return entityType(classOf(*this)); }

std::string ZKPEntityBase::entityType(const base::Class& cls) {
    return cachedName(cls, &ClassNameCache::entityTypes, &ClassNames::entityType, derivedEntityType);
}

std::string ZKPEntityBase::v3EntityType() const { return v3EntityType(classOf(*this)); }

std::string ZKPEntityBase::v3EntityType(const base::Class& cls) {
    return cachedName(cls, &ClassNameCache::v3EntityTypes, &ClassNames::v3EntityType, derivedV3EntityType);
}

// The views are copied into owned strings, so the caller's text need not outlive the call.
bool ZKPEntityBase::registerEntityClassNames(std::string_view className, GivenClassNames names) {
    auto owned = [](const std::optional<std::string_view>& text) {
        return text ? OptionalString(std::string(*text)) : OptionalString();
    };
    ClassNames held{owned(names.entityType), owned(names.v3EntityType)};
    ClassNameCache& cache = classNames();
    std::lock_guard lock(cache.lock);
    // A second registration replaces the whole entry, including a name the new one leaves out.
    cache.given.insert_or_assign(std::string(className), std::move(held));
    // The constant result lets a static initialiser make the call.
    return true;
}

std::shared_ptr<ZKPEntityBase> ZKPEntityBase::hollowInstanceWithId(const base::Class& cls, const OptionalString& id) {
    // Only a missing id is refused; an empty one still yields an object.
    if (!id) return nullptr;
    auto made = std::dynamic_pointer_cast<ZKPEntityBase>(cls.makeInstance());
    // A class that is not an entity gives null here, whereas copy() throws.
    if (!made) return nullptr;
    made->internalId_ = id;
    return made;
}
