/*
 * Checks that a grouped-array result builds a sparse array from a data source, and that copying
 * the result shares that array instead of duplicating it.
 */
#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

#include <gtest/gtest.h>

#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace {

// The smallest useful source: one section of two rows, with the same answer for whatever index is
// asked.
class OneSection : public TAVRSparseGroupedArrayDataSource {
public:
    std::uint64_t countAllSections() override { return 1; }
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t) override { return 2; }
    base::Value fetchSectionAtIndex(std::uint64_t) override { return base::Value("section"); }
    base::Value fetchObjectAtIndexPath(const base::IndexPath&, TAVRObjectFetchCache&) override {
        return base::Value("row");
    }
};

TEST(ZKPAdvancedReportResultGroupedArrayTest, PopulatesFromADataSourceAndCopiesShareTheArray) {
    ZKPAdvancedReportResultGroupedArray value;
    // A null source is accepted and leaves the result without an array.
    value.populateResultValueFrom(nullptr);
    EXPECT_EQ(value.groupedArray(), nullptr);

    value.populateResultValueFrom(std::make_shared<OneSection>());
    auto sparse = std::dynamic_pointer_cast<TAVRSparseGroupedArray>(value.groupedArray());
    ASSERT_NE(sparse, nullptr);
    // The 2 can only come from OneSection, so the array really reads from its source.
    EXPECT_EQ(sparse->countObjectsInSectionAtIndex(0), 2u);

    auto copy = std::dynamic_pointer_cast<ZKPAdvancedReportResultGroupedArray>(value.copyResult());
    ASSERT_NE(copy, nullptr);
    // Compares pointers, not contents.
    EXPECT_EQ(copy->groupedArray(), value.groupedArray());
}

}  // namespace
