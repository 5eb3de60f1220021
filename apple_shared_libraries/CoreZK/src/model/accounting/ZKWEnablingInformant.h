#pragma once

#include <memory>

#include "model/accounting/ZKPEnablingInformant.h"

// The feature switches of the online edition.
class ZKWEnablingInformant : public ZKPEnablingInformant {
public:
    bool isPercentageItemEnabled() const override { return false; }
    bool isGrossAmountEnabled() const override { return true; }
    bool isGrossRateEnabled() const override { return false; }
    bool isTaxDeltaEnabled() const override { return false; }

    static std::shared_ptr<ZKWEnablingInformant> sharedInstance() { return zkpSharedInstanceOf<ZKWEnablingInformant>(); }

    static const base::Class& runtimeClass;
};
