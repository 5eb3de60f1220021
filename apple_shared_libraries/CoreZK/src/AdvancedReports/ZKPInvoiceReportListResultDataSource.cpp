/*
 * Describes the sections of an invoice list as ranges of the open or the paid table and answers
 * section and row queries from them. sectionSpecsForKey is the single source: it builds the specs
 * from the counts and the result key, makeSectionTypes keeps the types that have rows, and a
 * section number is turned into a type and then back into a spec. Fetching reads a row through the
 * spec's table and range, and indexPathOfObject searches the same ranges for a rowid. The counts
 * must therefore match the order and contents of the tables.
 */
#include "AdvancedReports/ZKPInvoiceReportListResultDataSource.h"

#include <cmath>

#include "AdvancedReports/ZKPInvoiceReportObject.h"
#include "AdvancedReports/ZKPInvoiceReportSection.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoiceReportListResultDataSource, ZKPInvoicesReportResultDataSource>(
        "ZKPInvoiceReportListResultDataSource");

constexpr double kSecondsPerDay = 86400;

constexpr std::string_view kOverdueKey = "INVOICE.LIST.ALL.SECTION.OVERDUE.HEADER.UPPERCASE";
constexpr std::string_view kOpenKey = "INVOICE.LIST.ALL.SECTION.OPEN.HEADER.UPPERCASE";
constexpr std::string_view kPaidKey = "INVOICE.LIST.ALL.SECTION.PAID.HEADER.UPPERCASE";
constexpr std::string_view k60PlusKey = "INVOICE.LIST.OVERDUE.SECTION.60PLUS.HEADER.UPPERCASE";
constexpr std::string_view k31To60Key = "INVOICE.LIST.OVERDUE.SECTION.31TO60.HEADER.UPPERCASE";
constexpr std::string_view k1To30Key = "INVOICE.LIST.OVERDUE.SECTION.1TO30.HEADER.UPPERCASE";
constexpr std::string_view kWithin7Key = "INVOICE.LIST.OPEN.SECTION.WITHIN7.HEADER.UPPERCASE";
constexpr std::string_view kWithin30Key = "INVOICE.LIST.OPEN.SECTION.WITHIN30.HEADER.UPPERCASE";
constexpr std::string_view kAfter30Key = "INVOICE.LIST.OPEN.SECTION.AFTER30.HEADER.UPPERCASE";

// Negative counts become 0, so they cannot wrap into huge range lengths or offsets.
std::uint64_t count(std::int64_t value) { return value > 0 ? static_cast<std::uint64_t>(value) : 0; }
}  // namespace

void ZKPInvoiceReportListResultDataSource::didMake(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& self) {
    // The block holds the source weakly, so that it does not itself keep the source alive; once
    // the source is gone, rows are left as they are.
    std::weak_ptr<ZKPInvoicesReportResultDataSource> weakSelf = self;
    setQueryProcessingBlock([weakSelf](const std::shared_ptr<base::Object>& object) {
        auto source = weakSelf.lock();
        auto row = std::dynamic_pointer_cast<ZKPInvoiceReportObject>(object);
        if (!source || !row) return;
        // Runs before the due-date test, so that undated invoices get their customer too.
        source->populateCustomerAndRootParent(*row);
        // An undated invoice is open, not due: it stays at 0 days.
        if (!row->dueDate()) return;
        // Positive when past due, negative when still to come: a due date 259200 seconds before
        // today's noon gives 3, one five days ahead gives -5. Truncation goes toward zero, so part
        // of a day never counts as a whole one.
        const double days = (source->noonUTCTodaySecondsSinceEpoch() - row->dueDate()->timeIntervalSince1970()) /
                            kSecondsPerDay;
        row->setNumDaysDue(static_cast<std::int64_t>(std::trunc(days)));
    });
}

std::vector<ZKPInvoiceReportListResultDataSource::SectionSpec>
ZKPInvoiceReportListResultDataSource::sectionSpecsForKey() const {
    const auto c = [](std::int64_t v) { return count(v); };
    // The overdue section covers the three late buckets at the head of the open table as one
    // range. Its count is also the offset of the first row that is not late, so it must equal the
    // sum of those buckets.
    const SectionSpec overdue{0, overdueCount_, kOverdueKey, "OVERDUE", overdueBalance_, false, {0, c(overdueCount_)}};
    const std::uint64_t sixty = c(sixtyPlusCount_), thirtyOne = c(thirtyOneToSixtyCount_), one = c(oneToThirtyCount_);
    const std::uint64_t late = c(overdueCount_), seven = c(withinSevenCount_), thirty = c(withinThirtyCount_);
    // The bucket helpers take the type as an argument because the number depends on the key: 60+
    // days is type 0 in the overdue list and type 3 in the overdue-and-open list.
    const auto sixtyPlus = [&](std::uint64_t type) {
        return SectionSpec{type, sixtyPlusCount_, k60PlusKey, "60+ DAYS PAST DUE", sixtyPlusBalance_, false, {0, sixty}};
    };
    const auto thirtyOneToSixty = [&](std::uint64_t type) {
        return SectionSpec{type, thirtyOneToSixtyCount_, k31To60Key, "31-60 DAYS PAST DUE", thirtyOneToSixtyBalance_,
                           false, {sixty, thirtyOne}};
    };
    const auto oneToThirty = [&](std::uint64_t type) {
        return SectionSpec{type, oneToThirtyCount_, k1To30Key, "1-30 DAYS PAST DUE", oneToThirtyBalance_, false,
                           {sixty + thirtyOne, one}};
    };
    // From here on, offsets start after the late rows. With buckets of 2, 3 and 4 late invoices,
    // then 5, 6 and 7, the late ranges are {0, 2}, {2, 3} and {5, 4}, and the later ones {9, 5},
    // {14, 6} and {20, 7}.
    const auto withinSeven = [&](std::uint64_t type) {
        return SectionSpec{type, withinSevenCount_, kWithin7Key, "DUE WITHIN 7 DAYS", withinSevenBalance_, false,
                           {late, seven}};
    };
    const auto withinThirty = [&](std::uint64_t type) {
        return SectionSpec{type, withinThirtyCount_, kWithin30Key, "DUE WITHIN 30 DAYS", withinThirtyBalance_, false,
                           {late + seven, thirty}};
    };
    const auto afterThirty = [&](std::uint64_t type) {
        return SectionSpec{type, afterThirtyCount_, kAfter30Key, "DUE AFTER 30 DAYS", afterThirtyBalance_, false,
                           {late + seven + thirty, c(afterThirtyCount_)}};
    };
    // Starts at 0 because it counts rows of the paid table, and has no sum.
    const auto paid = [&](std::uint64_t type) {
        return SectionSpec{type, paidCount_, kPaidKey, "PAID", std::nullopt, true, {0, c(paidCount_)}};
    };
    const std::string& key = resultKey();
    if (key == kAllInvoicesListKey)
        return {overdue,
                {1, openNotOverdueCount_, kOpenKey, "OPEN", openNotOverdueBalance_, false, {late, c(openNotOverdueCount_)}},
                paid(2)};
    if (key == kOverdueInvoicesListKey) return {sixtyPlus(0), thirtyOneToSixty(1), oneToThirty(2)};
    if (key == kOpenInvoicesListKey) return {overdue, withinSeven(1), withinThirty(2), afterThirty(3)};
    // Shows the late buckets from the least to the most overdue, the reverse of the table; this
    // works because each spec carries its own range.
    if (key == kOverdueAndOpenInvoicesListKey)
        return {oneToThirty(1), thirtyOneToSixty(2), sixtyPlus(3), withinSeven(6), withinThirty(7), afterThirty(8)};
    if (key == kPaidInvoicesListKey) return {paid(2)};
    return {};
}

std::optional<ZKPInvoiceReportListResultDataSource::SectionSpec>
ZKPInvoiceReportListResultDataSource::sectionSpecForType(std::uint64_t type) const {
    auto specs = sectionSpecsForKey();
    if (resultKey() == kPaidInvoicesListKey && !specs.empty()) {
        // Changes only the local copy: asked for type 5, the paid key answers with the paid
        // section labelled 5.
        specs.front().type = type;
        return specs.front();
    }
    for (const auto& spec : specs)
        if (spec.type == type) return spec;
    return std::nullopt;
}

std::vector<std::uint64_t> ZKPInvoiceReportListResultDataSource::makeSectionTypes() const {
    std::vector<std::uint64_t> types;
    for (const auto& spec : sectionSpecsForKey())
        if (spec.count > 0) types.push_back(spec.type);
    return types;
}

std::optional<ZKPInvoiceReportListResultDataSource::SectionSpec>
ZKPInvoiceReportListResultDataSource::specAtSectionIndex(std::uint64_t sectionIndex) {
    const auto& types = sectionTypes();
    if (sectionIndex >= types.size()) return std::nullopt;
    return sectionSpecForType(types[sectionIndex]);
}

std::uint64_t ZKPInvoiceReportListResultDataSource::countObjectsInSectionAtIndex(std::uint64_t sectionIndex) {
    const auto spec = specAtSectionIndex(sectionIndex);
    return spec ? count(spec->count) : 0;
}

base::Value ZKPInvoiceReportListResultDataSource::fetchSectionAtIndex(std::uint64_t sectionIndex) {
    const auto& types = sectionTypes();
    if (sectionIndex >= types.size()) return {};
    const auto spec = sectionSpecForType(types[sectionIndex]);
    // A type without a spec still gets a section, with its type but no title or sum; only a
    // section number past the end gives no value.
    auto section = spec ? ZKPInvoiceReportSection::make(spec->type, spec->titleKey, spec->defaultTitle, spec->sum)
                        : ZKPInvoiceReportSection::make(types[sectionIndex], {}, {}, std::nullopt);
    return base::Value(std::static_pointer_cast<base::Object>(section));
}

base::Value ZKPInvoiceReportListResultDataSource::fetchObjectAtIndexPath(const base::IndexPath& indexPath,
                                                                        TAVRObjectFetchCache& cache) {
    // A path needs both a section and a row.
    if (indexPath.length() < 2) return {};
    const auto spec = specAtSectionIndex(indexPath.indexAtPosition(0));
    const SectionRange range = spec ? spec->range : SectionRange{};
    const std::string table = spec && spec->paidTable ? paidTableName() : openTableName();
    if (table.empty()) return {};
    return queryForObjectOfClass(ZKPInvoiceReportObject::runtimeClass, indexPath, table, range, &cache);
}

std::optional<base::IndexPath> ZKPInvoiceReportListResultDataSource::indexPathOfObject(const base::Value& object) {
    const auto* row = dynamic_cast<const ZKPInvoiceReportObject*>(object.objectPointer());
    if (!row) return std::nullopt;
    const auto firstRowid = [&](const std::string& table) -> std::optional<std::uint64_t> {
        const auto rowid = firstRowidOfTxnId(table, row->txnId());
        if (!rowid) return std::nullopt;
        // SQLite-style rowids start at 1, while the ranges start at 0.
        return static_cast<std::uint64_t>(*rowid - 1);
    };
    const auto& types = sectionTypes();
    const auto inSection = [&](std::uint64_t p, bool paid) -> std::optional<base::IndexPath> {
        for (std::uint64_t position = 0; position < types.size(); ++position) {
            const auto spec = sectionSpecForType(types[position]);
            // Both tables start at position 0, so the table must match as well: without this test
            // the first paid invoice would be found in the overdue section.
            if (!spec || spec->paidTable != paid) continue;
            if (p >= spec->range.location && p < spec->range.location + spec->range.length)
                return base::IndexPath{position, p - spec->range.location};
        }
        return std::nullopt;
    };
    const bool paidKey = resultKey() == kPaidInvoicesListKey;
    // The key's main table decides first; a row found there but outside every section has no path.
    // With 9 overdue and 14 open invoices in the all list, rowid 12 is position 11, inside {9,
    // 14}, which gives row 2 of the open section.
    if (const auto p = firstRowid(paidKey ? paidTableName() : openTableName())) return inSection(*p, paidKey);
    // Only the all list shows both tables, so the paid one is searched when the open one lacks the
    // invoice.
    if (resultKey() == kAllInvoicesListKey)
        if (const auto p = firstRowid(paidTableName())) return inSection(*p, true);
    return std::nullopt;
}
