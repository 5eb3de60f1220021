/*
 * Adds a company name to the simple vendor row and shows the row through the payee interface. The
 * payee getters read the same fields as the row's own getters, so the two views cannot drift
 * apart.
 */
#pragma once

#include "AdvancedReports/ZKPPayeeThinObject.h"
#include "AdvancedReports/ZKPSimpleVendorReportObject.h"

// A vendor row with the vendor's company name.
class ZKPVendorWithCompanyNameObject : public ZKPSimpleVendorReportObject, public ZKPPayeeThinObject {
public:
    std::string className() const override { return "ZKPVendorWithCompanyNameObject"; }

    const std::optional<std::string>& companyName() const { return companyName_; }
    void setCompanyName(std::optional<std::string> name) { companyName_ = std::move(name); }

    // "contactId", "name", "companyName".
    static std::vector<std::string> fieldNames() { return {"contactId", "name", "companyName"}; }

    std::string description() const override;

    // ---- ZKPPayeeThinObject: contactId, name and companyName.
    std::optional<std::string> payeeId() const override { return contactId(); }
    std::optional<std::string> payeeName() const override { return name(); }
    std::optional<std::string> payeeCompanyName() const override { return companyName_; }

    // Hides the parent's member of the same name; the class written before it decides which
    // registration is meant, not the type of the object.
    static const base::Class& runtimeClass;

protected:
    bool isOfMyKind(const base::Object& other) const override;

private:
    std::optional<std::string> companyName_;
};
