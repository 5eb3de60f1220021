#pragma once

#include <memory>

#include "model/accounting/ZKPConfiguredClass.h"

// The feature switches of the base edition (key "enablingInformant"): code asks the configured informant
// instead of testing the edition. Without a configured informant every switch is NO.
class ZKPEnablingInformant : public ZKPConfiguredClass {
public:
    ZKPEnablingInformant() = default;
    explicit ZKPEnablingInformant(StandIn standIn) : ZKPConfiguredClass(std::move(standIn)) {}

    virtual bool isPercentageItemEnabled() const { return featureSwitch(true); }
    virtual bool isGrossAmountEnabled() const { return featureSwitch(false); }
    virtual bool isGrossRateEnabled() const { return featureSwitch(false); }
    virtual bool isTaxDeltaEnabled() const { return featureSwitch(false); }

    // The informant the current platform configuration names (a stand-in answering NO without one).
    static std::shared_ptr<const ZKPEnablingInformant> configured();
    static std::shared_ptr<ZKPEnablingInformant> sharedInstance() { return zkpSharedInstanceOf<ZKPEnablingInformant>(); }

    static const base::Class& runtimeClass;
};

inline constexpr std::string_view ZKP_ENABLING_INFORMANT_KEY = "enablingInformant";
