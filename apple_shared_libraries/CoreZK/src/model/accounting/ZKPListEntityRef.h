#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Object.h"

// Names a list entity by id and name without holding it. While the V3 data services are in use (asked of
// the application context on every access) externalId is an alias of internalId; otherwise it is a value of
// its own, the id of the older v2 service.
class ZKPListEntityRef : public base::Object, public base::Coding, public base::Copying {
public:
    using OptionalString = std::optional<std::string>;

    const OptionalString& internalId() const { return internalId_; }
    void setInternalId(OptionalString id) { internalId_ = std::move(id); }
    OptionalString externalId() const;
    void setExternalId(OptionalString id);
    const OptionalString& name() const { return name_; }
    void setName(OptionalString name) { name_ = std::move(name); }

    // A plain ZKPListEntityRef with the three values, whatever the receiver's class.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    // Applies the values through the setters.
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString internalId_;
    OptionalString externalId_;
    OptionalString name_;
};
