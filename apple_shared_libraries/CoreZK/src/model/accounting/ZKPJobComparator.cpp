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
    return jobOrder(first, second);
}

namespace {

std::string_view nameOf(const ZKPCustomer& entry) {
    const auto& name = entry.name();
    return name ? std::string_view(*name) : std::string_view();
}

// Both lists from the top down; a name against nothing orders descending; then the shorter list first, then
// the jobs' names.
int orderOfParents(const Parents& mine, const Parents& theirs, const ZKPCustomer& first,
                   const ZKPCustomer& second) {
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const std::string_view other =
            i < theirs.size() ? theirs.name(theirs.size() - 1 - i) : std::string_view();
        const int order =
            ZKPCustomerComparator::compareCustomerNameToCustomerName(mine.name(mine.size() - 1 - i), other);
        if (order != 0) return order;
    }
    if (mine.size() != theirs.size()) return mine.size() < theirs.size() ? -1 : 1;
    return ZKPCustomerComparator::compareCustomerNameToCustomerName(first.name(), second.name());
}

// The order through the parent lists: the provider's names, or the walks of any length.
[[gnu::noinline]] int orderThroughParentLists(const ZKPJob& firstJob, const ZKPJob& secondJob,
                                              const ZKPFinancialDataProvider* provider) {
    Parents mine, theirs;
    if (provider) {
        mine.setProvidedNames(provider->getParentNamesForJob(firstJob));
        theirs.setProvidedNames(provider->getParentNamesForJob(secondJob));
    } else {
        firstJob.walkAncestors([&](const ZKPCustomer& ancestor) { mine.add(ancestor); });
        secondJob.walkAncestors([&](const ZKPCustomer& ancestor) { theirs.add(ancestor); });
    }
    return orderOfParents(mine, theirs, firstJob, secondJob);
}

}  // namespace

int ZKPJobComparator::jobOrder(const ZKPCustomer& first, const ZKPCustomer& second) {
    if (zkpIsExactlyCustomer(&first)) return customerOrder(first, second);
    if (zkpIsExactlyCustomer(&second)) return -customerOrder(second, first);
    const ZKPJob* firstJob = zkpAsJob(&first);
    const ZKPJob* secondJob = zkpAsJob(&second);
    if (!firstJob || !secondJob) return 1;
    if (ZKPFinancialDataProvider::sharedInstanceMayNameParentsOtherwise()) {
        const auto provider = ZKPFinancialDataProvider::sharedInstance();
        if (provider && !provider->parentNamesAreTheParentWalk())
            return orderThroughParentLists(*firstJob, *secondJob, provider.get());
    }
    // The usual short chains: the two walks in step (so that their reads overlap) into arrays on the stack.
    constexpr std::size_t kShort = 8;
    std::array<const ZKPCustomer*, kShort> mine, theirs;
    std::size_t mineSize = 0, theirSize = 0;
    ZKPJob::AncestorCursor up(*firstJob), otherUp(*secondJob);
    const ZKPCustomer* ancestor = up.next();
    const ZKPCustomer* otherAncestor = otherUp.next();
    while (ancestor || otherAncestor) {
        if (ancestor) {
            if (mineSize == kShort) return orderThroughParentLists(*firstJob, *secondJob, nullptr);
            mine[mineSize++] = ancestor;
            ancestor = up.next();
        }
        if (otherAncestor) {
            if (theirSize == kShort) return orderThroughParentLists(*firstJob, *secondJob, nullptr);
            theirs[theirSize++] = otherAncestor;
            otherAncestor = otherUp.next();
        }
    }
    // As orderOfParents; an ancestor both chains hold at one height orders the same (its name against
    // itself).
    for (std::size_t i = 0; i < mineSize; ++i) {
        const ZKPCustomer* mineAt = mine[mineSize - 1 - i];
        const ZKPCustomer* theirsAt = i < theirSize ? theirs[theirSize - 1 - i] : nullptr;
        if (mineAt == theirsAt) continue;
        const int order = compareCustomerNameToCustomerName(
            nameOf(*mineAt), theirsAt ? nameOf(*theirsAt) : std::string_view());
        if (order != 0) return order;
    }
    if (mineSize != theirSize) return mineSize < theirSize ? -1 : 1;
    return compareCustomerNameToCustomerName(first.name(), second.name());
}
