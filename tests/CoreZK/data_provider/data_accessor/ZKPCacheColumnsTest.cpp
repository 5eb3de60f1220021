/*
 * Compares the column list that each listed accessor declares with the columns of its table in the
 * cache database. One parameterised test runs per accessor: it reads the schema, takes out the
 * columns that the accessor is known to leave alone, and expects the rest to match by name and
 * order. It then builds the insert statement from the declared names and compares it with the
 * accessor's own. A change to a table or to a declared list has to be made on both sides, or the
 * test for that table fails.
 */
#include "data_provider/data_accessor/ZKPCacheColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPBillDA.h"
#include "data_provider/data_accessor/ZKPBillPaymentDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPDepositDA.h"
#include "data_provider/data_accessor/ZKPEstimateDA.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "data_provider/data_accessor/ZKPPurchaseDA.h"
#include "data_provider/data_accessor/ZKPSalesReceiptDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "data_provider/data_accessor/ZKPTransferDA.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPItem.h"

namespace {

// One test parameter. The accessor is a function, not an object, so it is created inside the
// running test, after the fixture has been set up.
struct Table {
    const char* name;
    std::shared_ptr<ZKPDataAccessor> (*accessor)();
    // Schema columns the accessor leaves to their default.
    std::vector<std::string> unwritten = {};
};

// GoogleTest finds this by the argument's type and prints the table's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const Table& table, std::ostream* os) { *os << table.name; }

template <class DA>
std::shared_ptr<ZKPDataAccessor> made() {
    // Builds a new accessor instead of using a shared one. init() is called by hand after
    // construction, before the test reads the metadata.
    auto da = std::make_shared<DA>();
    da->init();
    return da;
}

class CacheColumnsTest : public accessortest::AccessorTest, public testing::WithParamInterface<Table> {};

// Every declared column table is the shipped schema's table: the same names in the same order, so that
// the insert statement, its bind order and the reads by name cannot drift from the cache.
TEST_P(CacheColumnsTest, DeclaredColumnsAreTheSchemaTablesColumnsInOrder) {
    const auto da = GetParam().accessor();
    const auto& meta = da->queryMetaData();
    ASSERT_TRUE(meta.tableName);
    ASSERT_FALSE(meta.columns.empty());
    const std::vector<std::string> declared = ZKPCacheColumns::names(meta.columns);
    // cid is the column's position in the table, so this gives the names in the order of the
    // schema.
    std::vector<std::string> schema = rows("SELECT name FROM pragma_table_info('" + *meta.tableName + "') ORDER BY cid");
    for (const auto& name : GetParam().unwritten) {
        const auto found = std::ranges::find(schema, name);
        // An exempted name must still exist in the schema, so an entry left over after a column is
        // dropped makes the test fail.
        ASSERT_NE(found, schema.end()) << name;
        schema.erase(found);
    }
    EXPECT_EQ(declared, schema) << *meta.tableName;
    EXPECT_EQ(meta.fieldNames, declared);
    std::string marks;
    // Builds one mark per column with commas between them: columns a, b and c give "(a,b,c) VALUES
    // (?,?,?)".
    for (std::size_t i = 0; i < declared.size(); ++i) marks += i ? ",?" : "?";
    std::string fields;
    for (const auto& name : declared) fields += (fields.empty() ? "" : ",") + name;
    EXPECT_EQ(da->getUpdateSQL(),
              "INSERT OR REPLACE INTO " + *meta.tableName + " (" + fields + ") VALUES (" + marks + ")");
}

// An accessor is checked only if it is listed here. A third member names the columns that its
// insert leaves out. The last argument turns the table's name into the test's suffix, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tables, CacheColumnsTest,
                         testing::Values(Table{"Estimate", &made<ZKPEstimateDA>},
                                         Table{"Invoice", &made<ZKPInvoiceDA>},
                                         Table{"SalesReceipt", &made<ZKPSalesReceiptDA>},
                                         Table{"RefundReceipt", &made<ZKPRefundReceiptDA>},
                                         Table{"Deposit", &made<ZKPDepositDA>},
                                         Table{"Transfer", &made<ZKPTransferDA>},
                                         Table{"Bill", &made<ZKPBillDA>},
                                         Table{"BillPayment", &made<ZKPBillPaymentDA>},
                                         Table{"Purchase", &made<ZKPPurchaseDA>},
                                         Table{"Account", &made<ZKPAccountDA>},
                                         Table{"Item", &made<ZKPItemDA>},
                                         Table{"Customer", &made<ZKPCustomerDataAccessor>,
                                               {"deleted", "fetchedEstimates", "fetchedPaidInvoices",
                                                "fetchedSalesReceipts", "fetchedReceivePayments"}},
                                         Table{"Vendor", &made<ZKPVendorDA>},
                                         Table{"Terms", &made<ZKPTermsDA>, {"deleted"}},
                                         Table{"PaymentMethod", &made<ZKPPaymentMethodDA>}),
                         [](const testing::TestParamInfo<Table>& info) { return std::string(info.param.name); });

}  // namespace
