#pragma once

#include <optional>
#include <string>

#include "model/accounting/ZKPEntityBase.h"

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

private:
    OptionalString name_;
    bool isActive_ = true;
};
