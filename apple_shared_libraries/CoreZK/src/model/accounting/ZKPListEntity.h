#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "model/accounting/ZKPEntityBase.h"

class ZKPListEntityRef;

// The base of the named list entries (customers, vendors, items, accounts, classes, terms ...): a name and an
// active flag over the entity identity. A new entry is active.
class ZKPListEntity : public ZKPEntityBase {
public:
    ZKPListEntity() = default;

    const OptionalString& name() const { return name_; }
    void setName(OptionalString name) { name_ = std::move(name); }
    bool isActive() const { return isActive_; }
    void setIsActive(bool active) { isActive_ = active; }

    // The name as shown; entries with built-in names answer their localized text.
    virtual OptionalString localizedNameForEntityName(const OptionalString& name) const;
    OptionalString localizedName() const { return localizedNameForEntityName(name_); }

    // The base members and "Active"; each kind writes its name under its own member.
    void toV3Map(base::Dictionary& body) const override;
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

protected:
    // A tag of the entry's exact class that a subclass may keep here, beside the name, where a hot path
    // reads it with the name: 0 until the subclass sets it; a copy of the entry starts again from 0.
    std::uint8_t exactClassTag() const { return exactClassTag_.value.load(std::memory_order_relaxed); }
    void setExactClassTag(std::uint8_t tag) const { exactClassTag_.value.store(tag, std::memory_order_relaxed); }
    // A second tag and an entry a subclass may keep beside them for the same hot path (a customer's
    // comparator kind, a job's parent), so that it reads no other line of the object: 0 and null until the
    // subclass sets them; the subclass keeps them in step with what they stand for.
    std::uint8_t orderTag() const { return orderTag_; }
    void setOrderTag(std::uint8_t tag) { orderTag_ = tag; }
    const ZKPListEntity* linkedEntry() const { return linkedEntry_; }
    void setLinkedEntry(const ZKPListEntity* entry) { linkedEntry_ = entry; }
    // And a reference kept the same way (a job's top customer reference, which a const read may make).
    const ZKPListEntityRef* linkedReference() const { return linkedReference_; }
    void setLinkedReference(const ZKPListEntityRef* reference) const { linkedReference_ = reference; }

private:
    struct ExactClassTag {
        ExactClassTag() = default;
        ExactClassTag(const ExactClassTag&) {}
        ExactClassTag& operator=(const ExactClassTag&) { return *this; }
        mutable std::atomic<std::uint8_t> value{0};
    };

    OptionalString name_;  // first, beside the internal id
    bool isActive_ = true;
    ExactClassTag exactClassTag_;
    std::uint8_t orderTag_ = 0;
    const ZKPListEntity* linkedEntry_ = nullptr;
    mutable const ZKPListEntityRef* linkedReference_ = nullptr;
};
