#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"
#include "model/accounting/ZKPEntityState.h"
#include "model/accounting/ZKPValidation.h"

// The root of every business entity: its identity as the service knows it (one stored id behind the names
// `internalId`, `entityId` and `externalId`, the sync token, the create and last-update times, the deleted
// flag), the v2 sync state, the request id of its create request, the class-level names under which the
// cache and the V3 API know the kind, equality by id, copying and keyed archiving of these fields, and the
// first members of the V3 bodies. Entities have no threads: one thread uses an entity at a time; only the
// per-class name caches are shared, under a lock.
//
// Days. A calendar day the entities hold (transaction, due, ship, service or expiry date) is a base::Date at
// 12:00 UTC of that day. A local moment (now, a picked date) becomes a day once, through sameDayNoonUTC; a
// held day is never converted again, days are added to it with dateByAddingDaysUTC, and it is written with
// v3DataServicesDayString ("yyyy-MM-dd"; the v2 form "yyyy-MM-ddT12:00:00.000Z" in UTC) and shown through a
// formatter in UTC, so that every zone from UTC−12 to UTC+14 reads back the day it stored. A day read from
// the service comes from parseV3DataServicesTxnDate.
//
// Money. Amounts, prices, rates and quantities are base::Decimal and reach a V3 body as a decimal Value, so
// that the JSON holds their exact text, never a double.
//
// The contract of an entity class. Every subclass (directly or through ZKPListEntity) follows it:
// 1. Registration. The class registers itself once in its .cpp with base::ClassBuilder<Class, Super>::lazy under
//    its documented name, with its properties; copying and hollow instances make the receiver's class by it.
// 2. Class names. entityType() and v3EntityType() derive from the class name (ZKPPaymentMethod:
//    "paymentMethod" and "PaymentMethod"; a final "s" leaves the V3 name: ZKPTerms gives "Term"). A class
//    whose derived name does not fit registers its own with registerEntityClassNames() in its .cpp; its
//    subclasses inherit it.
// 3. V3 body. Override toV3Map(body): call the superclass first (so "Id", "sparse", "SyncToken" and, for
//    list entities, "Active" are present), then write the class's own members with setJSONKeyValuePairs,
//    which leaves a member without a value out (setJSONValue with no value removes it). Dotted key paths
//    ("ParentRef.value") make nested objects. Booleans are JSON booleans, decimals decimal Values, references
//    "...Ref.value" holding the other entity's internalId, enumerations their texts, moments
//    rfc3339DateString and days v3DataServicesDayString, as the entity's member asks.
// 4. Copying. Override copy(): call the superclass's copy() (which makes an instance of the receiver's class
//    and copies the identity), then copy the class's own fields; fields not copied keep their defaults.
// 5. Archiving. Override encodeWithCoder and initWithCoder: the superclass first, then the class's own keys.
//    initWithCoder sets every field it archives (a missing key gives the plain zero value), whatever the
//    constructor set.
// 6. XML. Give fillXMLMetaData (and getXMLElementName where the derived element name does not fit) through
//    registerXMLMapping in the .cpp; the superclass's attributes and children are already present.
// 7. Validation. Transactions override validate(); list entities offer their own check (validateItem and the
//    like) answering a ZKPValidationResult. The limits come from the validator classes (ZKPConfiguredClasses).
// 8. Hooks, where the entity's Part says so: hasDetails, fudgeServerData, fudgeServerJSONData, toNvsV2Dto,
//    description and debugDescription (the class's fields, then the superclass's text after ":").
class ZKPEntityBase : public base::Object, public base::Coding, public base::Copying {
public:
    using OptionalString = std::optional<std::string>;

    ZKPEntityBase() = default;

    // ---- Identity: three names of one stored id.
    const OptionalString& internalId() const { return internalId_; }
    void setInternalId(OptionalString id) { internalId_ = std::move(id); }
    const OptionalString& entityId() const { return internalId_; }
    void setEntityId(OptionalString id) { internalId_ = std::move(id); }
    const OptionalString& externalId() const { return internalId_; }
    void setExternalId(OptionalString id) { internalId_ = std::move(id); }

    const std::optional<base::Date>& createTime() const { return createTime_; }
    void setCreateTime(std::optional<base::Date> time) { createTime_ = time; }
    const std::optional<base::Date>& lastUpdateTime() const { return lastUpdateTime_; }
    void setLastUpdateTime(std::optional<base::Date> time) { lastUpdateTime_ = time; }
    bool isDeleted() const { return isDeleted_; }
    void setIsDeleted(bool deleted) { isDeleted_ = deleted; }
    // The service's version counter as decimal text; "0" for a new entity.
    const OptionalString& syncToken() const { return syncToken_; }
    void setSyncToken(OptionalString token) { syncToken_ = std::move(token); }
    const std::shared_ptr<ZKPEntityState>& state() const { return state_; }
    void setState(std::shared_ptr<ZKPEntityState> state) { state_ = std::move(state); }
    // The request id of the create request; kept for every later attempt.
    const OptionalString& createOperationId() const { return createOperationId_; }
    void setCreateOperationId(OptionalString id) { createOperationId_ = std::move(id); }

    // A create or last-update time is set: the entity was read in full.
    virtual bool hasDetails() const;
    // With both times, the last update is later than the creation; otherwise the sync token is above 0.
    bool hasBeenUpdated() const;
    // Sets createOperationId to a new 32-digit token.
    void generateCreateOperationId();

    // ---- V3 bodies
    // Writes the entity's members into the body: here "Id" (absent without an id), "sparse" false and
    // "SyncToken" (absent without one).
    virtual void toV3Map(base::Dictionary& body) const;
    // A new body filled by toV3Map(body).
    base::Dictionary toV3Dictionary() const;
    // The v2 transfer object; the base writes nothing.
    virtual void toNvsV2Dto(base::Object& dto) const;

    // Accepts every entity; transactions override it.
    virtual ZKPValidationResult validate() const;
    // A relevance hook for search; 0.
    virtual double scoreForSearchTerms(const std::vector<std::string>& terms) const;

    // ---- Demo mode: a local save made to look as if the service had stored it.
    // Without an id: a new 32-digit id, created now, sync token "0"; with one: the sync token counts up.
    // Either way last updated now (base::Clock).
    virtual void fudgeServerData();
    // "MetaData.CreateTime" and "MetaData.LastUpdatedTime" of the times that are set, in RFC 3339.
    virtual void fudgeServerJSONData(base::Dictionary& body) const;

    // ---- Object
    // Same object, or an entity of the receiver's class or a subclass with an equal id (so a customer
    // equals a job of its id, not the other way round). Entities without an id equal only themselves.
    bool isEqual(const base::Object& other) const override;
    // Hash of the id plus 31; 31 without an id.
    std::size_t hash() const override;
    std::string description() const override;
    virtual std::string debugDescription() const;

    // Copying: a new instance of the receiver's class with the identity (not the state).
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    // ---- Class operations
    // The local type name of the receiver's class, and of a registered class.
    std::string entityType() const;
    static std::string entityType(const base::Class& cls);
    // The V3 entity name of the receiver's class, and of a registered class.
    std::string v3EntityType() const;
    static std::string v3EntityType(const base::Class& cls);
    template <class T>
    static std::string entityTypeOf() {
        return entityType(T::runtimeClass);
    }
    template <class T>
    static std::string v3EntityTypeOf() {
        return v3EntityType(T::runtimeClass);
    }

    // Class names a class gives in place of the derived ones (an absent one stays derived). Answers true so
    // that a constant can hold it; must run before the names are first asked (a static initialiser).
    struct ClassNames {
        OptionalString entityType;
        OptionalString v3EntityType;
    };
    // The names as a registration gives them (copied): a static initialiser makes no strings of its own.
    struct GivenClassNames {
        std::optional<std::string_view> entityType;
        std::optional<std::string_view> v3EntityType;
    };
    static bool registerEntityClassNames(std::string_view className, GivenClassNames names);

    // A new instance of the class (its constructor's defaults apply) holding only the id; null for no id
    // or a class that is no entity.
    static std::shared_ptr<ZKPEntityBase> hollowInstanceWithId(const base::Class& cls, const OptionalString& id);
    template <class T>
    static std::shared_ptr<T> hollowInstanceWithId(const OptionalString& id) {
        return std::static_pointer_cast<T>(hollowInstanceWithId(T::runtimeClass, id));
    }

    static const base::Class& runtimeClass;

private:
    std::optional<base::Date> createTime_;
    std::optional<base::Date> lastUpdateTime_;
    bool isDeleted_ = false;
    OptionalString syncToken_;
    std::shared_ptr<ZKPEntityState> state_;
    OptionalString createOperationId_;
    // Last, beside the first members of a list entry (its name): a walk up a parent chain reads both.
    OptionalString internalId_;
};
