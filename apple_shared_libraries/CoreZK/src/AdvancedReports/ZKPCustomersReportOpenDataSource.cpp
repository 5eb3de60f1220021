/*
 * Splits one list table into up to four sections by due date, using nothing but the four bucket
 * counts. Section indexes skip empty buckets, so each call first maps the index to a bucket type
 * through sectionTypes, then takes the count, title or row range from the type. The counts must be
 * set before the first such call.
 */
#include "AdvancedReports/ZKPCustomersReportOpenDataSource.h"

#include <array>
#include <string_view>

#include "AdvancedReports/ZKPCustomerReportSection.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPCustomersReportOpenDataSource, ZKPCustomersReportDataSource>::lazy(
        "ZKPCustomersReportOpenDataSource", [](auto&) {});

struct Title {
    std::string_view key;
    std::string_view defaultTitle;
};
// Indexed by section type, so the order must match the cases of countOfType.
constexpr std::array<Title, 4> kTitles{{
    {"INVOICE.LIST.ALL.SECTION.OVERDUE.HEADER.UPPERCASE", "OVERDUE"},
    {"INVOICE.LIST.OPEN.SECTION.WITHIN7.HEADER.UPPERCASE", "DUE WITHIN 7 DAYS"},
    {"INVOICE.LIST.OPEN.SECTION.WITHIN30.HEADER.UPPERCASE", "DUE WITHIN 30 DAYS"},
    {"INVOICE.LIST.OPEN.SECTION.AFTER30.HEADER.UPPERCASE", "DUE AFTER 30 DAYS"},
}};
}  // namespace

std::int64_t ZKPCustomersReportOpenDataSource::countOfType(std::int64_t type) const {
    switch (type) {
        case 0: return overdueCount_;
        case 1: return dueWithin7DaysCount_;
        case 2: return dueWithin30DaysCount_;
        case 3: return dueAfter30DaysCount_;
        default: return 0;
    }
}

std::vector<std::int64_t> ZKPCustomersReportOpenDataSource::sectionTypes() {
    // Runs once even when first calls come from several threads. Counts set later change
    // countOfType but not this list, so a bucket that was empty then gets no section.
    std::call_once(sectionTypesOnce_, [this] {
        for (std::int64_t type = 0; type < 4; ++type)
            if (countOfType(type) > 0) sectionTypes_.push_back(type);
    });
    return sectionTypes_;
}

std::int64_t ZKPCustomersReportOpenDataSource::typeOfSection(std::uint64_t index) {
    const auto types = sectionTypes();
    return index < types.size() ? types[index] : -1;
}

std::uint64_t ZKPCustomersReportOpenDataSource::countAllSections() { return sectionTypes().size(); }

std::uint64_t ZKPCustomersReportOpenDataSource::countObjectsInSectionAtIndex(std::uint64_t index) {
    // An index past the last section gives type -1, which countOfType answers with 0.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(countOfType(typeOfSection(index)), 0));
}

base::Value ZKPCustomersReportOpenDataSource::fetchSectionAtIndex(std::uint64_t index) {
    const std::int64_t type = typeOfSection(index);
    // Must come before the title lookup, since -1 is no valid index into kTitles.
    if (type < 0) return base::Value(std::static_pointer_cast<base::Object>(std::make_shared<ZKPCustomerReportSection>()));
    const auto& title = kTitles[static_cast<std::size_t>(type)];
    return base::Value(std::static_pointer_cast<base::Object>(ZKPCustomerReportSection::titled(title.key, title.defaultTitle)));
}

base::Value ZKPCustomersReportOpenDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                     TAVRObjectFetchCache& cache) {
    const std::int64_t type = typeOfSection(indexPath.section());
    SectionRange range;
    if (type >= 0) {
        std::int64_t start = 0;
        // Sums the buckets before this one to find its first row. With counts 3, 0, 5, 2 the types
        // are 0, 2, 3; section 1 is type 2, starts at 3 + 0 = 3 and gets the range {3, 5}.
        for (std::int64_t before = 0; before < type; ++before) start += std::max<std::int64_t>(countOfType(before), 0);
        range = {static_cast<std::uint64_t>(start), static_cast<std::uint64_t>(std::max<std::int64_t>(countOfType(type), 0))};
    }
    return readRowFromTable(indexPath, range, cache);
}
