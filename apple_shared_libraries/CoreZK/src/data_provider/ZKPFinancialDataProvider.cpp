#include "data_provider/ZKPFinancialDataProvider.h"

#include "base/SharedSlot.h"
#include "data_provider/data_accessor/ZKPLocalDBProperties.h"
#include "model/accounting/ZKPJob.h"

namespace {

base::SharedSlot<ZKPFinancialDataProvider>& slot() {
    static auto* shared = new base::SharedSlot<ZKPFinancialDataProvider>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPFinancialDataProvider> ZKPFinancialDataProvider::sharedInstance() { return slot().get(); }

void ZKPFinancialDataProvider::setSharedInstance(std::shared_ptr<ZKPFinancialDataProvider> provider) {
    slot().set(std::move(provider));
}

void ZKPFinancialDataProvider::cleanup() { slot().reset(); }

std::optional<base::Date> ZKPFinancialDataProvider::storedLastSyncCompletionTimestamp() {
    return ZKPLocalDBProperties::sharedInstance()->getDateProperty(kZKPLastSyncCompletionTimestamp);
}

std::vector<std::string> ZKPFinancialDataProvider::parentNamesOfJob(const ZKPJob& job) {
    std::vector<std::string> names;
    job.forEachAncestor([&](const ZKPCustomer& ancestor) { names.push_back(ancestor.name().value_or("")); });
    return names;
}
