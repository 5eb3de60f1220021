/*
 * Stores one customer and one terms record through their accessors, then checks that result-set
 * columns holding ids resolve to those objects. The query selects only literals, so a name can
 * come only from what the accessors stored. The readers are called by column index, by column name
 * and through their registered names, and have to agree on one object.
 */
#include "data_provider/data_accessor/ResultSet+ZKPDataAccessorExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPTerms.h"

namespace {

using accessortest::json;

class ResultSetAccessorExtensionsTest : public accessortest::AccessorTest {};

TEST_F(ResultSetAccessorExtensionsTest, ColumnsOfIdsReadAsTheAccessorsSummaries) {
    ASSERT_TRUE(ZKPCustomerDataAccessor::accessor()->updateOneEntity(
        json(R"({"Id":"1","DisplayName":"Acme","Active":true,"MetaData":{"CreateTime":"2024-01-02T03:04:05Z"}})")));
    ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPTermsDA>()->updateOneEntity(json(R"({"Id":"T1","Name":"Net 30"})")));
    // Columns count from 0: the first two hold stored ids, column 2 is NULL and column 3 holds an
    // id that no customer has.
    auto rs = manager->executeSQLQuery("SELECT '1' AS customerRef, 'T1' AS termsRef, NULL AS none, 'x' AS missing");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    auto summary = customerSummaryForColumnIndex(*rs, 0);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->name(), "Acme");
    EXPECT_FALSE(summary->hasDetails());  // the detail readers answer the summary too
    // These checks compare shared pointers, so each reader has to hand back the same instance, not
    // an equal copy.
    EXPECT_EQ(customerDetailForColumnIndex(*rs, 0), summary);
    EXPECT_EQ(customerSummaryForColumn(*rs, "customerRef"), summary);
    EXPECT_EQ(customerDetailForColumn(*rs, "customerRef"), summary);
    for (int column : {2, 3}) EXPECT_FALSE(customerSummaryForColumnIndex(*rs, column)) << column;
    EXPECT_FALSE(customerSummaryForColumn(*rs, "no such column"));
    auto terms = termsForColumn(*rs, "termsRef");
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->name(), "Net 30");
    EXPECT_FALSE(termsForColumnIndex(*rs, 2));

    // The column-reader choice finds the registered readers by name.
    auto reader = resultSetReaderNamed("customerSummaryForColumnIndex:");
    ASSERT_TRUE(reader);
    // The named reader returns a generic value, so the summary is cast to the base object type
    // before the pointers are compared.
    EXPECT_EQ(reader(*rs, 0).asObject(), std::static_pointer_cast<base::Object>(summary));
    auto termsReader = resultSetReaderNamed("termsForColumnIndex:");
    ASSERT_TRUE(termsReader);
    EXPECT_EQ(termsReader(*rs, 1).asObject(), std::static_pointer_cast<base::Object>(terms));
    rs->close();
}

}  // namespace
