#include "db/ZKPResultSetDataExchange.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DBTestSupport.h"
#include "../xml/MappingTestModel.h"
#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Decimal.h"
#include "runtime/ZKPRtmProperty.h"

namespace {

using dbtest::DatabaseTest;

// Stand-ins of the business library's terms and customer entities, under their runtime names.
class FakeTerms : public base::Object {
public:
    std::string termsId;
};
// (The mapping tests register a bare "ZKPCustomer" already; the customer summary is its subclass.)
class FakeCompanyCustomer : public maptest::ZKPCustomer {
public:
    std::string customerId;
};

const base::Class& kFakeTerms = base::ClassBuilder<FakeTerms>("ZKPTerms").property("termsId", &FakeTerms::termsId);
const base::Class& kFakeCompanyCustomer =
    base::ClassBuilder<FakeCompanyCustomer, maptest::ZKPCustomer>("FakeCompanyCustomer")
        .property("customerId", &FakeCompanyCustomer::customerId);

// A model class of the cache with a property of every kind the readers know.
class CacheRow : public base::Object {
public:
    std::int32_t count = 0;
    bool open = false;
    std::int64_t big = 0;
    float ratio = 0;
    double weight = 0;
    std::string name;
    base::Decimal amount;
    base::Date created;
    base::Data blob;
    std::optional<double> number;
    std::shared_ptr<FakeTerms> terms;
    std::shared_ptr<FakeCompanyCustomer> customer;
    std::shared_ptr<base::Object> anything;
    std::string fixed = "fixed";
    std::string className() const override { return "CacheRow"; }
};

const base::Class& kCacheRow = base::ClassBuilder<CacheRow>("CacheRow")
                                   .property("count", &CacheRow::count)
                                   .property("open", &CacheRow::open)
                                   .property("big", &CacheRow::big)
                                   .property("ratio", &CacheRow::ratio)
                                   .property("weight", &CacheRow::weight)
                                   .property("name", &CacheRow::name)
                                   .property("amount", &CacheRow::amount)
                                   .property("created", &CacheRow::created)
                                   .property("blob", &CacheRow::blob)
                                   .property("number", &CacheRow::number)
                                   .property("terms", &CacheRow::terms)
                                   .property("customer", &CacheRow::customer)
                                   .property("anything", &CacheRow::anything)
                                   .property("fixed", &CacheRow::fixed)
                                   .readonly();

// The business library's two readers: the summary object for the id in the column.
base::Value termsReader(const sql::ResultSet& rs, int index) {
    auto id = rs.stringForColumnIndex(index);
    if (!id) return {};
    auto terms = std::make_shared<FakeTerms>();
    terms->termsId = *id;
    return base::Value(terms);
}
base::Value customerReader(const sql::ResultSet& rs, int index) {
    auto id = rs.stringForColumnIndex(index);
    if (!id) return {};
    auto customer = std::make_shared<FakeCompanyCustomer>();
    customer->customerId = *id;
    return base::Value(customer);
}

class DataExchangeTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        registerResultSetReader("termsForColumnIndex:", termsReader);
        registerResultSetReader("customerSummaryForColumnIndex:", customerReader);
    }
};

TEST_F(DataExchangeTest, ChoosesAReaderAndACategoryPerPropertyType) {
    struct Case {
        const char* property;
        std::optional<std::string> selector;
        std::int32_t category;
        bool settable;
    } cases[] = {
        {"count", "intForColumnIndex:", 1, true},
        {"open", "intForColumnIndex:", 1, true},
        {"big", "longForColumnIndex:", 2, true},
        {"ratio", "floatForColumnIndex:", 5, true},
        {"weight", "doubleForColumnIndex:", 4, true},
        {"name", "stringForColumnIndex:", 6, true},
        {"amount", "decimalNumberForColumnIndex:", 6, true},
        {"created", "dateForColumnIndex:", 6, true},
        {"blob", "dataForColumnIndex:", 6, true},
        {"number", "numberForColumnIndex:", 6, true},
        {"terms", "termsForColumnIndex:", 6, true},
        {"customer", "customerSummaryForColumnIndex:", 6, true},
        {"anything", "stringForColumnIndex:", 6, true},
        {"fixed", "stringForColumnIndex:", 6, false},
        {"missing", std::nullopt, 6, false},
    };
    std::vector<std::string> names;
    for (const auto& c : cases) names.emplace_back(c.property);
    const auto infos = ZKPResultSetDataExchange::dataExchangeInfoForProperties(names, kCacheRow);
    ASSERT_EQ(infos.size(), std::size(cases));
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(infos[i]->getterSelector(), c.selector) << c.property;
        EXPECT_EQ(infos[i]->getterImp() != nullptr, c.selector.has_value()) << c.property;
        EXPECT_EQ(infos[i]->valueCategory(), c.category) << c.property;
        EXPECT_EQ(infos[i]->setterImp() != nullptr, c.settable) << c.property;
        EXPECT_EQ(infos[i]->setterSelector(), ZKPRtmProperty::setterNameFor(c.property)) << c.property;
    }
}

TEST_F(DataExchangeTest, ARowFillsAModelObjectThroughTheDescriptors) {
    ASSERT_TRUE(db.executeBatchStatements(
        "CREATE TABLE rows (count, open, big, ratio, weight, name, amount, created, blob, number, terms, customer);"));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO rows VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                 {base::Value(7), base::Value(true), base::Value(std::int64_t(1) << 40),
                                  base::Value(0.5), base::Value(2.25), base::Value("Zoë"),
                                  base::Value(base::Decimal::fromString("1234.5678901")), base::Value(base::Date(86400)),
                                  base::Value(base::Data::fromString("xy")), base::Value(3.0), base::Value("net30"),
                                  base::Value("c-9")}));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO rows (count) VALUES (1)"));
    const std::vector<std::string> names{"count", "open",    "big",    "ratio", "weight", "name",
                                         "amount", "created", "blob", "number", "terms",  "customer"};
    const auto infos = ZKPResultSetDataExchange::dataExchangeInfoForProperties(names, kCacheRow);
    auto rs = db.executeQuery("SELECT count, open, big, ratio, weight, name, amount, created, blob, number, terms, "
                              "customer FROM rows ORDER BY rowid");
    ASSERT_TRUE(rs);
    std::vector<std::shared_ptr<CacheRow>> objects;
    while (rs->next()) {
        auto object = std::static_pointer_cast<CacheRow>(kCacheRow.makeInstance());
        for (int i = 0; i < static_cast<int>(infos.size()); ++i) {
            const auto& info = infos[static_cast<std::size_t>(i)];
            ASSERT_TRUE(info->getterImp() && info->setterImp()) << names[static_cast<std::size_t>(i)];
            EXPECT_TRUE(info->setterImp()->set(*object, info->getterImp()(*rs, i))) << names[static_cast<std::size_t>(i)];
        }
        objects.push_back(object);
    }
    ASSERT_EQ(objects.size(), 2u);
    const CacheRow& o = *objects[0];
    EXPECT_EQ(o.count, 7);
    EXPECT_TRUE(o.open);
    EXPECT_EQ(o.big, std::int64_t(1) << 40);
    EXPECT_EQ(o.ratio, 0.5f);
    EXPECT_EQ(o.weight, 2.25);
    EXPECT_EQ(o.name, "Zoë");
    EXPECT_EQ(o.amount.toString(), "1234.5678901");
    EXPECT_EQ(o.created, base::Date(86400));
    EXPECT_EQ(o.blob.toString(), "xy");
    EXPECT_EQ(o.number, 3.0);
    ASSERT_TRUE(o.terms && o.customer);
    EXPECT_EQ(o.terms->termsId, "net30");
    EXPECT_EQ(o.customer->customerId, "c-9");
    const CacheRow& empty = *objects[1];
    EXPECT_EQ(empty.count, 1);
    EXPECT_FALSE(empty.open);
    EXPECT_EQ(empty.name, "");
    EXPECT_TRUE(empty.amount.isZero());
    EXPECT_EQ(empty.terms, nullptr);
}

}  // namespace
