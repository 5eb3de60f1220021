/*
 * Checks that customer and vendor rows can be read through one payee interface, which gives id,
 * name and company name whatever the row's own class is. The cast and the runtime class have to
 * agree on this, for rows that conform and for one that does not.
 */
#include "AdvancedReports/ZKPPayeeThinObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AdvancedReports/ZKPCustomerReportObject.h"
#include "AdvancedReports/ZKPVendorWithCompanyNameObject.h"
#include "AdvancedReports/ZKPVendorWithEmailPhoneBalance.h"
#include "AdvancedReports/ZKPSimpleVendorReportObject.h"
#include "base/Class.h"

TEST(ZKPPayeeThinObjectTest, CustomerAndVendorRowsAnswerAsPayees) {
    auto customer = std::make_shared<ZKPCustomerReportObject>();
    customer->setContactId("c1");
    customer->setName("Ann");
    customer->setCompanyName("Ann's Bakery");
    auto vendor = std::make_shared<ZKPVendorWithEmailPhoneBalance>();
    vendor->setContactId(std::string("v7"));
    vendor->setName(std::string("Bolts"));
    vendor->setCompanyName(std::string("Bolts Ltd"));

    // Rows are held by their general object type, so the payee view has to come from the cast and
    // not from the declared type.
    const struct {
        std::shared_ptr<base::Object> row;
        const char* id;
        const char* name;
        const char* company;
    } cases[] = {{customer, "c1", "Ann", "Ann's Bakery"}, {vendor, "v7", "Bolts", "Bolts Ltd"}};
    for (const auto& c : cases) {
        // A cast across to the interface; null would mean the row class does not derive from it.
        const auto* payee = dynamic_cast<const ZKPPayeeThinObject*>(c.row.get());
        ASSERT_NE(payee, nullptr) << c.row->className();
        EXPECT_EQ(payee->payeeId(), c.id);
        EXPECT_EQ(payee->payeeName(), c.name);
        EXPECT_EQ(payee->payeeCompanyName(), c.company);
        EXPECT_TRUE(base::Class::named(c.row->className())->conformsTo("ZKPPayeeThinObject")) << c.row->className();
    }

    auto simple = std::make_shared<ZKPSimpleVendorReportObject>();
    EXPECT_EQ(dynamic_cast<const ZKPPayeeThinObject*>(simple.get()), nullptr) << "a row without a company name";
    EXPECT_FALSE(ZKPSimpleVendorReportObject::runtimeClass.conformsTo("ZKPPayeeThinObject"));
    // An unset company name is an empty optional, not an empty string.
    EXPECT_FALSE(ZKPVendorWithCompanyNameObject().payeeCompanyName());
}
