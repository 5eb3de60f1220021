#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Object.h"

// The classification of a vendor: a name, the type it belongs under and whether it is in use.
class ZKPVendorType : public base::Object, public base::Coding, public base::Copying {
public:
    ZKPVendorType() = default;

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::shared_ptr<ZKPVendorType>& parent() const { return parent_; }
    void setParent(std::shared_ptr<ZKPVendorType> parent) { parent_ = std::move(parent); }
    bool isActive() const { return isActive_; }
    void setIsActive(bool active) { isActive_ = active; }

    // A new type with the same name, the same (shared) parent and flag.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> name_;
    std::shared_ptr<ZKPVendorType> parent_;
    bool isActive_ = false;
};
