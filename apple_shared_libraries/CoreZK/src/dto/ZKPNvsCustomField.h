#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"

// A custom field of a v2 record: its schema type (attribute "xsi:type") and definition id; element
// "CustomField".
class ZKPNvsCustomField : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    ZKPNvsCustomField() = default;
    ~ZKPNvsCustomField() override = default;

    const OptionalString& xmlNs1() const { return xmlNs1_; }
    void setXmlNs1(OptionalString v) { xmlNs1_ = std::move(v); }
    const OptionalString& definitionId() const { return definitionId_; }
    void setDefinitionId(OptionalString v) { definitionId_ = std::move(v); }

    // A new object of the receiver's class with the type and the definition id.
    virtual std::shared_ptr<ZKPNvsCustomField> copy() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString xmlNs1_;
    OptionalString definitionId_;
};
