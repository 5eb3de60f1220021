/*
 * Checks that a sync filter replaces a class and function token in its criteria with the
 * function's value, and what it logs when the function is unknown.
 */
#include <gtest/gtest.h>

#include <string>

#include "Stalwick/utilities/LogCapture.h"
#include "data_transfer/ZKPCriteriaFunctions.h"
#include "data_transfer/ZKPEntitySyncFilter.h"
#include "model/accounting/ZKPCustomer.h"

namespace {

[[maybe_unused]] const bool kRegistered = ZKPCriteriaFunctions::registerFunction(
    "ZKPCustomer", "syncFilterTestMoment", 0,
    [](const auto&) { return base::Value(base::Date(1709287200.25)); });

// The moment is written exactly as returned, whereas a fetch rule moves it back one second. An
// unknown function expands to nothing, leaving "A = ", and the message quotes the criteria as they
// were before expansion.
TEST(ZKPEntitySyncFilterTest, WritesDatesUnshiftedAndNamesTheWholeCriteriaInItsMessages) {
    (void)ZKPCustomer::runtimeClass;
    ZKPEntitySyncFilter filter;
    EXPECT_EQ(filter.getExpandedCriteria(), std::nullopt);
    filter.setCriteria("T > '[ZKPCustomer syncFilterTestMoment]' AND Y = 1");
    EXPECT_EQ(filter.getExpandedCriteria(), "T > '2024-03-01T10:00:00.250Z' AND Y = 1");

    zktest::LogCapture log;
    filter.setCriteria("A = [ZKPCustomer unknownFunction:x]");
    EXPECT_EQ(filter.getExpandedCriteria(), "A = ");
    EXPECT_NE(log.text().find("Unknown selector specified in filter: unknownFunction: on class "
                              "ZKPCustomer for criteria A = [ZKPCustomer unknownFunction:x]"),
              std::string::npos)
        << log.text();
}

}  // namespace
