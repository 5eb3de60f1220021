#include "model/accounting/ZKPJobComparator.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ClassBuilder.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPJob.h"

const base::Class& ZKPJobComparator::runtimeClass =
    base::ClassBuilder<ZKPJobComparator, ZKPCustomerComparator>::lazy("ZKPJobComparator", [](auto&) {});

namespace {

// A job's parents, nearest first: the ancestors met on the walk (their names read only when compared), or
// the provider's names. Inline up to kInline ancestors.
class Parents {
public:
    void add(const ZKPCustomer& ancestor) {
        if (count_ < kInline)
            inline_[count_] = &ancestor;
        else
            more_.push_back(&ancestor);
        ++count_;
    }
    void setProvidedNames(std::vector<std::string> names) {
        provided_ = std::move(names);
        count_ = provided_.size();
    }
    std::size_t size() const { return count_; }
    std::string_view name(std::size_t i) const {
        if (!provided_.empty()) return provided_[i];
        const auto& name = (i < kInline ? inline_[i] : more_[i - kInline])->name();
        return name ? std::string_view(*name) : std::string_view();
    }

private:
    static constexpr std::size_t kInline = 8;
    std::array<const ZKPCustomer*, kInline> inline_;
    std::vector<const ZKPCustomer*> more_;
    std::vector<std::string> provided_;
    std::size_t count_ = 0;
};

}  // namespace

int ZKPJobComparator::compareTo(const ZKPCustomer& first, const ZKPCustomer& second) const {
    if (zkpIsExactlyCustomer(&first)) return ZKPCustomerComparator::compareTo(first, second);
    if (zkpIsExactlyCustomer(&second)) return -ZKPCustomerComparator::compareTo(second, first);
    const ZKPJob* firstJob = zkpAsJob(&first);
    const ZKPJob* secondJob = zkpAsJob(&second);
    if (!firstJob || !secondJob) return 1;
    Parents mine, theirs;
    std::shared_ptr<ZKPFinancialDataProvider> provider;
    if (ZKPFinancialDataProvider::sharedInstanceMayNameParentsOtherwise())
        provider = ZKPFinancialDataProvider::sharedInstance();
    if (provider && !provider->parentNamesAreTheParentWalk()) {
        mine.setProvidedNames(provider->getParentNamesForJob(*firstJob));
        theirs.setProvidedNames(provider->getParentNamesForJob(*secondJob));
    } else {
        // The two walks in step, so that their reads overlap.
        ZKPJob::AncestorCursor up(*firstJob), otherUp(*secondJob);
        const ZKPCustomer* ancestor = up.next();
        const ZKPCustomer* otherAncestor = otherUp.next();
        while (ancestor || otherAncestor) {
            if (ancestor) {
                mine.add(*ancestor);
                ancestor = up.next();
            }
            if (otherAncestor) {
                theirs.add(*otherAncestor);
                otherAncestor = otherUp.next();
            }
        }
    }
    // Both lists from the top down; a name against nothing orders descending.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const std::string_view other =
            i < theirs.size() ? theirs.name(theirs.size() - 1 - i) : std::string_view();
        const int order = compareCustomerNameToCustomerName(mine.name(mine.size() - 1 - i), other);
        if (order != 0) return order;
    }
    if (mine.size() != theirs.size()) return mine.size() < theirs.size() ? -1 : 1;
    return compareCustomerNameToCustomerName(first.name(), second.name());
}
