/*
 * Presents up to three payee lists as one sectioned list without copying rows. Each call turns a
 * section index into a type through sectionTypes_, then the type into one of the lists, and reads
 * from that list. The section order is therefore the order of sectionTypes_, and a type that is
 * left out hides its list. The setters supply both the types and the lists; an unset list reads as
 * an empty section.
 */
#include "AdvancedReports/ZKPPayeesReportAllPayeesDataSource.h"

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPPayeesReportSection.h"
#include "AdvancedReports/ZKPSimpleVendorReportObject.h"
#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace {

const base::Class& kClass =
    base::ClassBuilder<ZKPPayeesReportAllPayeesDataSource, ZKPAdvancedReportDataSource>::lazy(
        "ZKPPayeesReportAllPayeesDataSource", [](auto&) {});

struct Title {
    const char* key;
    const char* value;
};
// Indexed by section type, so the order must follow the constants 0, 1 and 2. The value is the
// fallback text for a missing localization.
constexpr Title kTitles[] = {{"NAVIGATION.GROUP.TOP.VENDORS.TITLE", "Top Suppliers"},
                             {"NAVIGATION.GROUP.VENDORS.TITLE", "Suppliers"},
                             {"NAVIGATION.GROUP.CUSTOMERS.TITLE", "Customers"}};

// Compares the row's class with the section type, so a list is searched just for objects of its
// own kind. Null or non-object values match no section.
bool accepts(std::int64_t type, const base::Value& object) {
    const auto row = object.asObject();
    if (!row) return false;
    if (type == ZKPPayeesReportAllPayeesDataSource::kCustomersSection)
        return dynamic_cast<const ZKPCustomerHierarchyObject*>(row.get()) != nullptr;
    return dynamic_cast<const ZKPSimpleVendorReportObject*>(row.get()) != nullptr;
}

}  // namespace

std::optional<std::int64_t> ZKPPayeesReportAllPayeesDataSource::typeAt(std::uint64_t sectionIndex) const {
    if (sectionIndex >= sectionTypes_.size()) return std::nullopt;
    return sectionTypes_[sectionIndex];
}

std::shared_ptr<TAVRGroupedArray> ZKPPayeesReportAllPayeesDataSource::listOfType(std::int64_t type) const {
    switch (type) {
        case kTopVendorsSection: return topVendors_;
        case kVendorsSection: return vendors_;
        case kCustomersSection: return customers_;
        default: return nullptr;
    }
}

// Counts the whole list, while rows are fetched from its section 0; the two agree as long as each
// list is flat.
std::uint64_t ZKPPayeesReportAllPayeesDataSource::countObjectsInSectionAtIndex(std::uint64_t sectionIndex) {
    const auto type = typeAt(sectionIndex);
    const auto list = type ? listOfType(*type) : nullptr;
    return list ? list->countAllObjects() : 0;
}

base::Value ZKPPayeesReportAllPayeesDataSource::fetchSectionAtIndex(std::uint64_t sectionIndex) {
    const auto type = typeAt(sectionIndex);
    if (!type) return {};
    auto section = std::make_shared<ZKPPayeesReportSection>();
    section->setSectionType(*type);
    // The range check guards the kTitles lookup; a section of another type is still returned, but
    // without a name.
    if (*type >= kTopVendorsSection && *type <= kCustomersSection) {
        const Title& title = kTitles[*type];
        section->setSectionName(ZKPAppConfig::sharedInstance()
                                    ->localizedStringForKey(std::string(title.key), std::string(title.value),
                                                            std::nullopt)
                                    .value_or(title.value));
    }
    return base::Value(std::static_pointer_cast<base::Object>(section));
}

base::Value ZKPPayeesReportAllPayeesDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                        TAVRObjectFetchCache&) {
    if (indexPath.length() < 2) return {};
    const auto type = typeAt(indexPath.indexAtPosition(0));
    const auto list = type ? listOfType(*type) : nullptr;
    const std::uint64_t row = indexPath.indexAtPosition(1);
    if (!list || list->countAllSections() == 0 || row >= list->countObjectsInSectionAtIndex(0)) return {};
    return list->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(row, 0));
}

// Finds the row in the source list, then swaps that list's section for the combined one. With
// sectionTypes {0, 2}, a customer at (0, 4) of its list comes back as (1, 4). A vendor present in
// both vendor lists resolves to whichever section comes first.
std::optional<base::IndexPath> ZKPPayeesReportAllPayeesDataSource::indexPathOfObject(const base::Value& object) {
    for (std::uint64_t s = 0; s < sectionTypes_.size(); ++s) {
        const std::int64_t type = sectionTypes_[s];
        if (!accepts(type, object)) continue;
        const auto list = listOfType(type);
        if (!list) continue;
        if (const auto found = list->indexPathOfObject(object))
            return TAVRGroupedArray::indexPathForRow(found->indexAtPosition(1), s);
    }
    return std::nullopt;
}
