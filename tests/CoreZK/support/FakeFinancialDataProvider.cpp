/*
 * Ties the shared financial data provider to a guard's lifetime: the constructor sets it and the
 * destructor resets it.
 */
#include "CoreZK/support/FakeFinancialDataProvider.h"

namespace accountingtest {

FakeFinancialDataProvider::Installed::Installed(std::shared_ptr<FakeFinancialDataProvider> provider)
    : provider_(std::move(provider)) {
    // Passes the member because the parameter has been moved from and is null here.
    ZKPFinancialDataProvider::setSharedInstance(provider_);
}

FakeFinancialDataProvider::Installed::~Installed() { ZKPFinancialDataProvider::resetSharedInstance(); }

}  // namespace accountingtest
