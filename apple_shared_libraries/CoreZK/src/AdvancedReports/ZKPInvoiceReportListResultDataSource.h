/*
 * Declares the counts and balances that a calculation fills in and the section descriptions
 * derived from them. The setters come first, then the section types are made from the counts, and
 * after that sections and rows are looked up by type and range. The fields have no lock of their
 * own, so they must be set before the source is shared between threads.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPInvoicesReport.h"
#include "AdvancedReports/ZKPInvoicesReportResultDataSource.h"
#include "base/Decimal.h"

// The data source of the five invoice lists. The calculation builds the open table (every open invoice,
// by due date: 60+ days past due, 31-60, 1-30, due within 7 days, within 30, after 30, then the undated)
// and the paid table, and counts and sums the aging buckets; every section is a contiguous range of one
// of the tables.
class ZKPInvoiceReportListResultDataSource : public ZKPInvoicesReportResultDataSource {
public:
    // Where a section of a key comes from.
    struct SectionSpec {
        // Has a meaning only together with the result key: the 1-30 days bucket is type 2 in the
        // overdue list and type 1 in the overdue-and-open list.
        std::uint64_t type = 0;
        // The count as it was set; a section with 0 or less is left out, and the length in range
        // is clamped to 0.
        std::int64_t count = 0;
        // A view, so the text must outlive the spec; the specs are built from constants and
        // literals.
        std::string_view titleKey;
        std::string_view defaultTitle;
        std::optional<base::Decimal> sum;  // none for the paid section
        // Tells which table range refers to; a position alone is ambiguous, as both tables start
        // at 0.
        bool paidTable = false;
        // Zero-based, one less than the rowid: {5, 4} covers rowids 6 to 9.
        SectionRange range;
    };

    std::string className() const override { return "ZKPInvoiceReportListResultDataSource"; }

    // Serves both as the length of the overdue section and as the start of the rows not yet due,
    // so a wrong value shifts every later section of the open table.
    std::int64_t overdueCount() const { return overdueCount_; }
    void setOverdueCount(std::int64_t value) { overdueCount_ = value; }
    const base::Decimal& overdueBalance() const { return overdueBalance_; }
    void setOverdueBalance(base::Decimal value) { overdueBalance_ = std::move(value); }
    // Used by the open section of the all list; the open list builds its sections from the three
    // due-within and due-after buckets instead.
    std::int64_t openNotOverdueCount() const { return openNotOverdueCount_; }
    void setOpenNotOverdueCount(std::int64_t value) { openNotOverdueCount_ = value; }
    const base::Decimal& openNotOverdueBalance() const { return openNotOverdueBalance_; }
    void setOpenNotOverdueBalance(base::Decimal value) { openNotOverdueBalance_ = std::move(value); }
    // Comes without a balance, since the paid section shows no sum.
    std::int64_t paidCount() const { return paidCount_; }
    void setPaidCount(std::int64_t value) { paidCount_ = value; }
    // These rows lie after the two older buckets, so their start depends on sixtyPlusCount and
    // thirtyOneToSixtyCount.
    std::int64_t oneToThirtyCount() const { return oneToThirtyCount_; }
    void setOneToThirtyCount(std::int64_t value) { oneToThirtyCount_ = value; }
    const base::Decimal& oneToThirtyBalance() const { return oneToThirtyBalance_; }
    void setOneToThirtyBalance(base::Decimal value) { oneToThirtyBalance_ = std::move(value); }
    std::int64_t thirtyOneToSixtyCount() const { return thirtyOneToSixtyCount_; }
    void setThirtyOneToSixtyCount(std::int64_t value) { thirtyOneToSixtyCount_ = value; }
    const base::Decimal& thirtyOneToSixtyBalance() const { return thirtyOneToSixtyBalance_; }
    void setThirtyOneToSixtyBalance(base::Decimal value) { thirtyOneToSixtyBalance_ = std::move(value); }
    std::int64_t sixtyPlusCount() const { return sixtyPlusCount_; }
    void setSixtyPlusCount(std::int64_t value) { sixtyPlusCount_ = value; }
    const base::Decimal& sixtyPlusBalance() const { return sixtyPlusBalance_; }
    void setSixtyPlusBalance(base::Decimal value) { sixtyPlusBalance_ = std::move(value); }
    // Also moves the start of the within-30 and after-30 sections.
    std::int64_t withinSevenCount() const { return withinSevenCount_; }
    void setWithinSevenCount(std::int64_t value) { withinSevenCount_ = value; }
    const base::Decimal& withinSevenBalance() const { return withinSevenBalance_; }
    void setWithinSevenBalance(base::Decimal value) { withinSevenBalance_ = std::move(value); }
    std::int64_t withinThirtyCount() const { return withinThirtyCount_; }
    void setWithinThirtyCount(std::int64_t value) { withinThirtyCount_ = value; }
    const base::Decimal& withinThirtyBalance() const { return withinThirtyBalance_; }
    void setWithinThirtyBalance(base::Decimal value) { withinThirtyBalance_ = std::move(value); }
    // Read for its own section alone, the last range of the open table, so it moves no other
    // section.
    std::int64_t afterThirtyCount() const { return afterThirtyCount_; }
    void setAfterThirtyCount(std::int64_t value) { afterThirtyCount_ = value; }
    const base::Decimal& afterThirtyBalance() const { return afterThirtyBalance_; }
    void setAfterThirtyBalance(base::Decimal value) { afterThirtyBalance_ = std::move(value); }

    // The sections the key can have, in order, counted or not.
    std::vector<SectionSpec> sectionSpecsForKey() const;
    // The key's section of the type; none for a type the key does not list (for the paid key every
    // type is the paid section).
    std::optional<SectionSpec> sectionSpecForType(std::uint64_t type) const;

    // When the chosen table name is empty, fetchObjectAtIndexPath returns no value and runs no
    // query.
    std::string openTableName() { return tableNameForBaseName(kOpenIncludingOverdueInvoiceIdsTable); }
    std::string paidTableName() { return tableNameForBaseName(kPaidInvoiceIdsTable); }

    // ---- TAVRSparseGroupedArrayDataSource
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t sectionIndex) override;
    base::Value fetchSectionAtIndex(std::uint64_t sectionIndex) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    bool answersIndexPathOfObject() const override { return true; }
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

protected:
    // Takes the shared pointer because the row block needs a weak reference to the source, which
    // cannot be had in a constructor, before a shared pointer owns the object.
    void didMake(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& self) override;
    // Reads the counts as they are at the call, so it must run after the setters.
    std::vector<std::uint64_t> makeSectionTypes() const override;

private:
    std::int64_t overdueCount_ = 0;
    base::Decimal overdueBalance_;
    std::int64_t openNotOverdueCount_ = 0;
    base::Decimal openNotOverdueBalance_;
    std::int64_t paidCount_ = 0;
    std::int64_t oneToThirtyCount_ = 0;
    base::Decimal oneToThirtyBalance_;
    std::int64_t thirtyOneToSixtyCount_ = 0;
    base::Decimal thirtyOneToSixtyBalance_;
    std::int64_t sixtyPlusCount_ = 0;
    base::Decimal sixtyPlusBalance_;
    std::int64_t withinSevenCount_ = 0;
    base::Decimal withinSevenBalance_;
    std::int64_t withinThirtyCount_ = 0;
    base::Decimal withinThirtyBalance_;
    std::int64_t afterThirtyCount_ = 0;
    base::Decimal afterThirtyBalance_;
    // Goes from a section number through the present types to the spec; none past the last
    // section.
    std::optional<SectionSpec> specAtSectionIndex(std::uint64_t sectionIndex);
};
