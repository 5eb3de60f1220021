/*
 * Exercises the vendor model against validators that a test configuration picks by class name. The
 * tests set fields on a vendor, then look at its request body, its validation code, its copy or
 * its archived form. Several of them depend on a side effect: asking for the primary address,
 * writing the body or archiving adds an empty billing address to the vendor, so the order of calls
 * decides what its address list holds. The last test compares an employee's body with a plain
 * contact's and checks the entity type names.
 */
#include "model/accounting/ZKPVendor.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "model/accounting/ZKPEmployee.h"

using accountingtest::TestPlatformConfiguration;

namespace {

// Folds success into 0, so a table row can state its expected outcome as one number.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

class VendorTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this configuration is in place before the
    // test body makes its first vendor.
    TestPlatformConfiguration configuration{base::Dictionary{{"vendorValidator", "ZKWVendorValidator"},
                                                             {"addressValidator", "ZKPAddressValidator"},
                                                             {"phoneNumberValidator", "ZKPPhoneNumberValidator"},
                                                             {"emailAddressValidator", "ZKPEmailAddressValidator"}}};
};

// Counts through physicalAddresses() because primaryAddress() would itself add the address being
// counted. A missing list counts as 0.
std::size_t addressCount(const ZKPVendor& vendor) {
    return vendor.physicalAddresses() ? vendor.physicalAddresses()->size() : 0;
}

}  // namespace

TEST_F(VendorTest, ABillingAddressAppearsWhenTheBodyIsWrittenArchivedOrReadButNotWhenValidated) {
    // Validation must leave the vendor as it was: the list is still empty afterwards, and the
    // absent address is no error.
    ZKPVendor validated;
    validated.setName("Acme");
    EXPECT_EQ(codeOf(validated.validateVendor()), 0);
    EXPECT_EQ(addressCount(validated), 0u);

    ZKPVendor written;
    // Writing the body changes the vendor: a billing address is made for it, and with no lines
    // filled in its entry holds just the Tag.
    const base::Dictionary body = written.toV3Dictionary();
    EXPECT_EQ(body["BillAddr"], base::Value(base::Dictionary{{"Tag", "Billing"}}));
    EXPECT_EQ(addressCount(written), 1u);

    // The archiver takes the object through a shared pointer, so the address it causes to be made
    // shows up on this same vendor.
    auto archived = std::make_shared<ZKPVendor>();
    ASSERT_TRUE(base::Archiver::archivedData(base::Value(archived)).has_value());
    EXPECT_EQ(addressCount(*archived), 1u);

    ZKPVendor read;
    // The first read creates the address and stores it. The second read must return the same
    // object, not another new one, which is why the pointers are compared and the count stays at
    // 1.
    const auto primary = read.primaryAddress();
    EXPECT_EQ(primary->type(), "Billing");
    EXPECT_TRUE(primary->isEmpty());
    EXPECT_EQ(read.primaryAddress(), primary);
    EXPECT_EQ(addressCount(read), 1u);
}

TEST_F(VendorTest, TheBodyHasNoShippingAddressAndWritesTheFlags) {
    ZKPVendor vendor;
    vendor.setName("Acme");
    // A filled shipping address is present on the vendor, so its absence from the body below is a
    // choice of the writer and not a lack of data.
    auto shipping = std::make_shared<ZKPAddress>();
    shipping->setType("Shipping");
    shipping->setLine1("2 Dock Rd");
    vendor.setAddressWithType(shipping, "Shipping");
    // No type is set on this address, yet the body tags it Billing.
    auto billing = std::make_shared<ZKPAddress>();
    billing->setLine1("1 Main St");
    vendor.setPrimaryAddress(billing);
    vendor.setTerms(std::make_shared<ZKPTerms>());  // terms without an id
    vendor.setCreditLimit(base::Decimal::fromString("1500.25"));
    vendor.setTaxIdentifier("12-3456789");
    base::Dictionary body = vendor.toV3Dictionary();
    EXPECT_FALSE(body.contains("ShipAddr"));
    EXPECT_EQ(body["BillAddr"], base::Value(base::Dictionary{{"Tag", "Billing"}, {"Line1", "1 Main St"}}));
    // Both flags are written as false although nothing has set them, whereas terms without an id
    // leave out their key altogether.
    EXPECT_EQ(body["Vendor1099"], base::Value(false));
    EXPECT_EQ(body["Organization"], base::Value(false));
    EXPECT_EQ(body["DisplayName"], base::Value("Acme"));
    EXPECT_EQ(body["CreditLimit"], base::Value(base::Decimal::fromString("1500.25")));
    EXPECT_EQ(body["TaxIdentifier"], base::Value("12-3456789"));
    EXPECT_FALSE(body.contains("TermRef"));
    EXPECT_FALSE(body.contains("Balance"));
    // terms() hands back the object the vendor holds, so giving it an id here is enough for the
    // next body to contain TermRef.
    vendor.terms()->setInternalId("3");
    vendor.setVendor1099(true);
    body = vendor.toV3Dictionary();
    EXPECT_EQ(body["TermRef"], base::Value(base::Dictionary{{"value", "3"}}));
    EXPECT_EQ(body["Vendor1099"], base::Value(true));
}

TEST_F(VendorTest, ValidationStepsInOrder) {
    // The change is applied to a vendor already named "Acme", which is valid by itself, so the
    // expected code comes from the change alone.
    struct Case {
        const char* label;
        std::function<void(ZKPVendor&)> change;
        std::int64_t code;
    };
    // Codes are not unique: a long name, a long title and a long suffix all give 4002, so the
    // label is needed to tell which row failed. The row with two faults fixes the order of the
    // checks, since a 26-letter first name wins over a 101-letter name. The address row shows that
    // the billing address is validated as part of the vendor.
    const Case cases[] = {
        {"valid", [](ZKPVendor&) {}, 0},
        {"no name", [](ZKPVendor& v) { v.setName(""); }, 4001},
        // The first name is looked at before the name's length.
        {"long first name and name", [](ZKPVendor& v) { v.setFirstName(std::string(26, 'a')); v.setName(std::string(101, 'n')); }, 4014},
        {"long last name", [](ZKPVendor& v) { v.setLastName(std::string(26, 'a')); }, 4015},
        {"long name", [](ZKPVendor& v) { v.setName(std::string(101, 'n')); }, 4002},
        {"long title", [](ZKPVendor& v) { v.setTitle(std::string(16, 't')); }, 4002},
        {"long suffix", [](ZKPVendor& v) { v.setSuffix(std::string(11, 's')); }, 4002},
        {"long company name", [](ZKPVendor& v) { v.setCompanyName(std::string(51, 'c')); }, 4003},
        {"colon in name", [](ZKPVendor& v) { v.setName("Acme: West"); }, 4000},
        {"tax id", [](ZKPVendor& v) { v.setTaxIdentifier("12-34567"); }, 4007},
        {"account number", [](ZKPVendor& v) { v.setAcctNum(std::string(101, '1')); }, 4009},
        {"web site", [](ZKPVendor& v) { v.setWebSite("localhost"); }, 530},
        {"billing address", [](ZKPVendor& v) { auto a = std::make_shared<ZKPAddress>(); a->setZip("1+2"); v.setPrimaryAddress(a); }, 515},
        {"fax", [](ZKPVendor& v) { v.setFax(std::string(22, '5')); }, 505},
        {"e-mail", [](ZKPVendor& v) { v.setEmail("ann@"); }, 507},
    };
    for (const auto& c : cases) {
        ZKPVendor vendor;
        vendor.setName("Acme");
        c.change(vendor);
        EXPECT_EQ(codeOf(vendor.validateVendor()), c.code) << c.label;
    }
}

TEST_F(VendorTest, CopyArchiveAndSearch) {
    ZKPVendor vendor;
    vendor.setName("Acme");
    vendor.setContactName("Bo");
    vendor.setAcctNum("A-1");
    vendor.setVendor1099(true);
    vendor.setAltContactName("Cy");
    vendor.setOpenBalanceDate(base::Date(1'420'113'600));
    auto type = std::make_shared<ZKPVendorType>();
    type->setName("Supplies");
    type->setIsActive(true);
    // An empty parent is enough, because the copy is checked for holding this very object.
    type->setParent(std::make_shared<ZKPVendorType>());
    vendor.setVendorType(type);
    auto terms = std::make_shared<ZKPTerms>();
    terms->setInternalId("3");
    terms->setDueDays(30);
    vendor.setTerms(terms);
    // The vendor's name is used for searching, not the contact name "Bo".
    EXPECT_EQ(vendor.searchableContactName(), "Acme");

    const auto copy = std::static_pointer_cast<ZKPVendor>(vendor.copy());
    // The copy gets its own vendor type and terms, so editing them leaves the original alone. The
    // type's parent is not duplicated: both types point to one parent.
    EXPECT_NE(copy->vendorType(), type);
    EXPECT_EQ(copy->vendorType()->name(), "Supplies");
    EXPECT_EQ(copy->vendorType()->parent(), type->parent());
    EXPECT_NE(copy->terms(), terms);
    EXPECT_EQ(copy->terms()->dueDays(), 30);
    EXPECT_EQ(copy->acctNum(), "A-1");
    EXPECT_TRUE(copy->vendor1099());

    auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPVendor>(vendor)));
    ASSERT_TRUE(data.has_value());
    auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPVendor>(*data);
    // Two things can go wrong: the reading can fail, or it can succeed with a null object. Both
    // are ruled out before the pointer is used.
    ASSERT_TRUE(read.has_value() && *read);
    EXPECT_EQ((*read)->altContactName(), "Cy");
    EXPECT_EQ((*read)->openBalanceDate(), vendor.openBalanceDate());
    EXPECT_EQ((*read)->vendorType()->name(), "Supplies");
    EXPECT_TRUE((*read)->vendorType()->isActive());
    EXPECT_EQ((*read)->terms()->internalId(), "3");
    // The archive's address list was written before the billing address was made.
    EXPECT_EQ(addressCount(**read), 0u);
    // Searching with rfind from position 0 tests for a prefix, which leaves the parent's own text
    // after "parent=" open.
    EXPECT_EQ(type->description().rfind("ZKPVendorType: name=Supplies; parent=", 0), 0u) << type->description();
}

TEST_F(VendorTest, AnEmployeeBodyIsTheContactBody) {
    ZKPEmployee employee;
    employee.setFirstName("Ann");
    employee.setPhone("555-0100");
    ZKPContact contact;
    contact.setFirstName("Ann");
    contact.setPhone("555-0100");
    // Employees add nothing to the body here; with equal fields the two dictionaries are equal as
    // a whole.
    EXPECT_EQ(employee.toV3Dictionary(), contact.toV3Dictionary());
    // The two names differ in case, and the type names are compared exactly elsewhere, so they
    // cannot be swapped.
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPEmployee>(), "employee");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPEmployee>(), "Employee");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPVendor>(), "vendor");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPVendor>(), "Vendor");
}
