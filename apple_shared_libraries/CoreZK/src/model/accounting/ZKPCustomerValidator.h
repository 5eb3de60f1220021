/*
 * Gives the customer field limits and the two text checks as virtual methods, so that a derived
 * edition can replace one limit or rule and keep the others. The checks don't apply the limits: a
 * caller compares lengths itself, since validateCustomerName passes a name of any length that has
 * no colon.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/accounting/ZKPConfiguredClass.h"

// The customer limits and name rule of the base edition (key "customerValidator"); lengths in UTF-16 units.
class ZKPCustomerValidator : public ZKPConfiguredClass {
public:
    ZKPCustomerValidator() = default;
    explicit ZKPCustomerValidator(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    virtual std::int64_t maxNameLength() const { return limit(41); }
    virtual std::int64_t maxCustomerFirstNameLength() const { return limit(25); }
    virtual std::int64_t maxCustomerLastNameLength() const { return limit(25); }
    virtual std::int64_t maxCustomerMiddleNameLength() const { return limit(5); }
    virtual std::int64_t maxCustomerTitleLength() const { return limit(15); }
    virtual std::int64_t maxCustomerSuffixLength() const { return limit(10); }
    virtual std::int64_t maxCompanyNameLength() const { return limit(41); }

    // No ":" (503).
    [[nodiscard]] virtual ZKPValidationResult validateCustomerName(std::string_view name) const;
    // Every note (a stand-in refuses it with 523).
    [[nodiscard]] virtual ZKPValidationResult validateCustomerNote(std::string_view note) const;

    static std::shared_ptr<ZKPCustomerValidator> sharedInstance() { return zkpSharedInstanceOf<ZKPCustomerValidator>(); }

    static const base::Class& runtimeClass;
};
