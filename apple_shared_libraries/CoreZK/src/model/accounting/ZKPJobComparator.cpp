#include "model/accounting/ZKPJobComparator.h"

#include <string>
#include <vector>

#include "base/ClassBuilder.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPJob.h"

const base::Class& ZKPJobComparator::runtimeClass =
    base::ClassBuilder<ZKPJobComparator, ZKPCustomerComparator>("ZKPJobComparator");

namespace {

std::vector<std::string> parentNames(const ZKPFinancialDataProvider* provider, const ZKPJob& job) {
    return provider ? provider->getParentNamesForJob(job) : ZKPFinancialDataProvider::parentNamesOfJob(job);
}

}  // namespace

int ZKPJobComparator::compareTo(const ZKPCustomer& first, const ZKPCustomer& second) const {
    if (zkpIsExactlyCustomer(&first)) return ZKPCustomerComparator::compareTo(first, second);
    if (zkpIsExactlyCustomer(&second)) return -ZKPCustomerComparator::compareTo(second, first);
    const auto* firstJob = dynamic_cast<const ZKPJob*>(&first);
    const auto* secondJob = dynamic_cast<const ZKPJob*>(&second);
    if (!firstJob || !secondJob) return 1;
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    const std::vector<std::string> mine = parentNames(provider.get(), *firstJob);
    const std::vector<std::string> theirs = parentNames(provider.get(), *secondJob);
    // Both lists from the top down; a name against nothing orders descending.
    auto other = theirs.rbegin();
    for (auto name = mine.rbegin(); name != mine.rend(); ++name) {
        const int order = other == theirs.rend() ? compareCustomerNameToCustomerName(std::string_view(*name), std::string_view())
                                                 : compareCustomerNameToCustomerName(std::string_view(*name), std::string_view(*other++));
        if (order != 0) return order;
    }
    if (mine.size() != theirs.size()) return mine.size() < theirs.size() ? -1 : 1;
    return compareCustomerNameToCustomerName(first.name(), second.name());
}
