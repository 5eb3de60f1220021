#include "data_provider/ZKPFinancialDataProvider.h"

#include <atomic>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/SharedSlot.h"
#include "data_provider/data_accessor/ZKPFinancialDataAccessor.h"
#include "data_provider/data_accessor/ZKPLocalDBProperties.h"
#include "model/accounting/ZKPJob.h"

namespace {

base::SharedSlot<ZKPFinancialDataProvider>& slot() {
    static auto* shared = new base::SharedSlot<ZKPFinancialDataProvider>();
    return *shared;
}

// Whether the provider installed answers its own parent names; written with each change of the slot, the
// changes one at a time.
std::atomic<bool> gNamesParentsOtherwise{false};
std::mutex gInstalling;

}  // namespace

std::shared_ptr<ZKPFinancialDataProvider> ZKPFinancialDataProvider::sharedInstance() {
    if (auto installed = slot().get()) return installed;
    if (ZKPAppContext::sharedInstance()->usingV3DataServices()) return ZKPFinancialDataAccessor::sharedInstance();
    return nullptr;
}

void ZKPFinancialDataProvider::setSharedInstance(std::shared_ptr<ZKPFinancialDataProvider> provider) {
    // Raised before a provider with its own names is installed, lowered after one without: never low
    // while such a provider is held.
    std::shared_ptr<ZKPFinancialDataProvider> previous;  // released after the lock: its end may install
    const bool otherwise = provider && !provider->parentNamesAreTheParentWalk();
    const std::lock_guard lock(gInstalling);
    previous = slot().get();
    if (otherwise) gNamesParentsOtherwise.store(true);
    slot().set(std::move(provider));
    if (!otherwise) gNamesParentsOtherwise.store(false);
}

void ZKPFinancialDataProvider::cleanup() {
    std::shared_ptr<ZKPFinancialDataProvider> previous;  // released after the lock: its end may install
    const std::lock_guard lock(gInstalling);
    previous = slot().get();
    slot().reset();
    gNamesParentsOtherwise.store(false);
}

bool ZKPFinancialDataProvider::sharedInstanceMayNameParentsOtherwise() {
    return gNamesParentsOtherwise.load();
}

std::optional<base::Date> ZKPFinancialDataProvider::storedLastSyncCompletionTimestamp() {
    return ZKPLocalDBProperties::sharedInstance()->getDateProperty(kZKPLastSyncCompletionTimestamp);
}

std::vector<std::string> ZKPFinancialDataProvider::parentNamesOfJob(const ZKPJob& job) {
    std::vector<std::string> names;
    job.walkAncestors([&](const ZKPCustomer& ancestor) { names.push_back(ancestor.name().value_or("")); });
    return names;
}
