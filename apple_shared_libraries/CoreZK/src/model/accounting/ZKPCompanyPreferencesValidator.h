#pragma once

#include <cstdint>
#include <memory>

#include "model/accounting/ZKPConfiguredClass.h"

// The company preferences' e-mail message limits (key "companyPreferencesValidator").
class ZKPCompanyPreferencesValidator : public ZKPConfiguredClass {
public:
    ZKPCompanyPreferencesValidator() = default;
    explicit ZKPCompanyPreferencesValidator(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    virtual std::int64_t maxEmailMessageSubjectLength() const { return limit(300); }
    virtual std::int64_t maxEmailMessageMessageLength() const { return limit(4000); }

    static std::shared_ptr<ZKPCompanyPreferencesValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPCompanyPreferencesValidator>(); }

    static const base::Class& runtimeClass;
};
