#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"

// A vendor row of the vendor lists: its id and name. Rows are equal when both carry the same contact id
// and the other row is of this row's class or a subclass; a row without an id equals only itself.
class ZKPSimpleVendorReportObject : public base::Object {
public:
    std::string className() const override { return "ZKPSimpleVendorReportObject"; }

    const std::optional<std::string>& contactId() const { return contactId_; }
    void setContactId(std::optional<std::string> id) { contactId_ = std::move(id); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }

    // The properties the statements' columns fill, in column order: "contactId", "name".
    static std::vector<std::string> fieldNames() { return {"contactId", "name"}; }

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    // Whether the object is of this row's class or a subclass of it.
    virtual bool isOfMyKind(const base::Object& other) const;

private:
    std::optional<std::string> contactId_;
    std::optional<std::string> name_;
};
