#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Class.h"
#include "base/Object.h"

class ZKPTaxAgency;

// The company's tax settings as the tax product service reports them: the agencies that apply (code, short
// name and name only) and the company's country and state.
class ZKPTPSTaxSettings : public base::Object {
public:
    using Agencies = std::vector<std::shared_ptr<ZKPTaxAgency>>;

    const Agencies& applicableTaxAgencies() const { return applicableTaxAgencies_; }
    void setApplicableTaxAgencies(Agencies v) { applicableTaxAgencies_ = std::move(v); }
    const std::optional<std::string>& companyCountry() const { return companyCountry_; }
    void setCompanyCountry(std::optional<std::string> v) { companyCountry_ = std::move(v); }
    const std::optional<std::string>& companyState() const { return companyState_; }
    void setCompanyState(std::optional<std::string> v) { companyState_ = std::move(v); }

    std::string className() const override { return "ZKPTPSTaxSettings"; }
    std::string debugDescription() const;

    static const base::Class& runtimeClass;

private:
    Agencies applicableTaxAgencies_;
    std::optional<std::string> companyCountry_;
    std::optional<std::string> companyState_;
};
