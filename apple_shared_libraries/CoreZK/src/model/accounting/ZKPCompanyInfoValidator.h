/*
 * Supplies the longest company and legal names that ZKPCompanyInfo::validateCompanyInfo() accepts,
 * each obtained through limit().
 */
#pragma once

#include <cstdint>
#include <memory>

#include "model/accounting/ZKPConfiguredClass.h"

// The company information limits (key "companyInfoValidator").
class ZKPCompanyInfoValidator : public ZKPConfiguredClass {
public:
    ZKPCompanyInfoValidator() = default;
    explicit ZKPCompanyInfoValidator(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    // Inclusive and counted in UTF-16 units: validation fails a name only when it is longer.
    virtual std::int64_t maxCompanyNameLength() const { return limit(100); }
    virtual std::int64_t maxLegalNameLength() const { return limit(100); }

    static std::shared_ptr<ZKPCompanyInfoValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPCompanyInfoValidator>(); }

    static const base::Class& runtimeClass;
};
