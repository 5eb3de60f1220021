#pragma once

#include "AdvancedReports/ZKPSimpleVendorReportObject.h"

// A vendor row with the vendor's company name.
class ZKPVendorWithCompanyNameObject : public ZKPSimpleVendorReportObject {
public:
    std::string className() const override { return "ZKPVendorWithCompanyNameObject"; }

    const std::optional<std::string>& companyName() const { return companyName_; }
    void setCompanyName(std::optional<std::string> name) { companyName_ = std::move(name); }

    // "contactId", "name", "companyName".
    static std::vector<std::string> fieldNames() { return {"contactId", "name", "companyName"}; }

    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    bool isOfMyKind(const base::Object& other) const override;

private:
    std::optional<std::string> companyName_;
};
