#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// The light row of a customer or job: its id, name and parent id (none for a top-level customer).
class ZKPCustomerSubFields : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    std::string className() const override { return "ZKPCustomerSubFields"; }
    std::string description() const override;

    const OptionalString& id() const { return id_; }
    void setId(OptionalString v) { id_ = std::move(v); }
    const OptionalString& name() const { return name_; }
    void setName(OptionalString v) { name_ = std::move(v); }
    const OptionalString& parentId() const { return parentId_; }
    void setParentId(OptionalString v) { parentId_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString id_;
    OptionalString name_;
    OptionalString parentId_;
};
