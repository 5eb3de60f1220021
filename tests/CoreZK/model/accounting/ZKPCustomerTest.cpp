/*
 * Runs customers and jobs through validation, JSON bodies, copying, conversion, archiving, demo
 * data and XML. The validation tests first build a configuration that names the validator classes,
 * then call validateCustomer() and reduce the result to one number with codeOf(). The copy and
 * archive tests set fields, make the duplicate and compare both values and pointers, because a
 * field may be duplicated or shared. The demo test installs a fake data provider before it asks
 * for demo values, since the default tax code is taken from that provider's preferences.
 */
#include "model/accounting/ZKPCustomer.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "CoreZK/support/FakeAttachable.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "base/Archiver.h"
#include "base/ClassBuilder.h"
#include "base/Unarchiver.h"
#include "config/ZKPPlatformConfiguration.h"
#include "model/accounting/ZKPCustomerComparator.h"
#include "model/accounting/ZKPEmailAddressValidator.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobComparator.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::FakeFinancialDataProvider;
using accountingtest::TestPlatformConfiguration;

namespace {

// Zero stands for success, so a table row can hold one number for either outcome. error() is read
// only on the failed branch.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

// Fails a part beginning "506" with 506; otherwise the base edition's rules.
class Code506EmailValidator : public ZKPEmailAddressValidator {
public:
    // Refers to the class object built below. Its text name must match the one passed to
    // registerSharedInstance() and validators(), or the configuration would name a different
    // class.
    static const base::Class& runtimeClass;

protected:
    std::optional<std::int64_t> partFailureBeforePattern(std::string_view part) const override {
        if (part.starts_with("506")) return 506;
        return ZKPEmailAddressValidator::partFailureBeforePattern(part);
    }
};

const base::Class& Code506EmailValidator::runtimeClass =
    base::ClassBuilder<Code506EmailValidator, ZKPEmailAddressValidator>("Code506EmailValidator");

// Builds the settings that select a validator class by name. The address and phone entries are
// fixed, so a test varies only the customer validator and, if it passes a second name, the e-mail
// validator.
base::Dictionary validators(const char* customerValidator, const char* emailValidator = "ZKPEmailAddressValidator") {
    return base::Dictionary{{"customerValidator", customerValidator},
                            {"addressValidator", "ZKPAddressValidator"},
                            {"phoneNumberValidator", "ZKPPhoneNumberValidator"},
                            {"emailAddressValidator", emailValidator}};
}

// An absent list and an empty one both count as 0. A test that must tell them apart has to ask
// has_value() itself, as the copyPropertiesFrom test does.
std::size_t addressCount(const ZKPCustomer& customer) {
    return customer.physicalAddresses() ? customer.physicalAddresses()->size() : 0;
}

// Makes a new object on each call, so a pointer comparison can show whether a copy duplicated its
// terms or kept the same object.
std::shared_ptr<ZKPTerms> terms(const char* id, const char* name) {
    auto t = std::make_shared<ZKPTerms>();
    t->setInternalId(std::string(id));
    t->setName(std::string(name));
    return t;
}

}  // namespace

// Each row starts from a customer that passes, applies one change and expects the code of the
// first step that fails. Rows with two faults fix the order: a long first name together with a
// long name gives 533, not the 500 that the long name gives alone.
TEST(CustomerTest, ValidationStepsInOrder) {
    TestPlatformConfiguration configuration{validators("ZKWCustomerValidator")};
    struct Case {
        const char* label;
        std::function<void(ZKPCustomer&)> change;
        std::int64_t code;
    };
    // For the name, the rows enclose the limit: 101 letters fail with 500 and 100 accented
    // characters pass, although those take 200 bytes in UTF-8. Counting bytes would break the
    // accented row. The other long texts only show that the given length fails.
    const Case cases[] = {
        {"valid", [](ZKPCustomer&) {}, 0},
        // Only the name is missing: 504 before any length.
        {"no name", [](ZKPCustomer& c) { c.setName(std::nullopt); c.setLastName(std::string(26, 'l')); }, 504},
        {"long first name and name",
         [](ZKPCustomer& c) { c.setFirstName(std::string(26, 'f')); c.setName(std::string(101, 'n')); }, 533},
        {"long last name and name",
         [](ZKPCustomer& c) { c.setLastName(std::string(26, 'l')); c.setName(std::string(101, 'n')); }, 534},
        {"long name", [](ZKPCustomer& c) { c.setName(std::string(101, 'n')); }, 500},
        {"long title", [](ZKPCustomer& c) { c.setTitle(std::string(16, 't')); }, 500},
        {"long middle name", [](ZKPCustomer& c) { c.setMiddleName(std::string(26, 'm')); }, 500},
        {"long suffix", [](ZKPCustomer& c) { c.setSuffix(std::string(11, 's')); }, 500},
        {"long company name", [](ZKPCustomer& c) { c.setCompanyName(std::string(51, 'c')); }, 516},
        // 100 characters counted in UTF-16 units: 50 of U+00E9 (two bytes each) pass.
        {"accented name", [](ZKPCustomer& c) { std::string n; for (int i = 0; i < 100; ++i) n += "\u00e9"; c.setName(n); }, 0},
        {"invalid name character", [](ZKPCustomer& c) { c.setName("Acme <West>"); }, 517},
        {"fax", [](ZKPCustomer& c) { c.setFax(std::string(22, '5')); }, 505},
        {"e-mail", [](ZKPCustomer& c) { c.setEmail("ann@"); }, 507},
        {"web site", [](ZKPCustomer& c) { c.setWebSite("localhost"); }, 530},
        {"shipping address",
         [](ZKPCustomer& c) { auto a = std::make_shared<ZKPAddress>(); a->setType("Shipping"); a->setZip("1+2");
                              // The zip "1+2" is the odd value in this address, so 515 shows that
                              // validating a customer also looks into its shipping address.
                              c.setShippingAddress(a); }, 515},
        {"note", [](ZKPCustomer& c) { c.setNote(std::string(4001, 'x')); }, 523},
    };
    for (const auto& c : cases) {
        ZKPCustomer customer;
        // Set before the change is applied, so that a row can overwrite the name or, as "no name"
        // does, remove it again.
        customer.setName("Acme");
        c.change(customer);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label
        // tells which row it was.
        EXPECT_EQ(codeOf(customer.validateCustomer()), c.code) << c.label;
    }
}

// Crosses two customer validators with two failing e-mails. ZKWCustomerValidator passes on both
// 507 and 506, while ZKPCustomerValidator lets 507 go and reports 506 alone.
TEST(CustomerTest, WithTheBaseValidatorOnlyAnEmailFailureOf506FailsTheCustomer) {
    // Must come before the loop, because each row's configuration refers to the e-mail validator
    // by this name.
    ZKPPlatformConfiguration::registerSharedInstance(
        "Code506EmailValidator", [] { return zkpSharedInstanceOf<Code506EmailValidator>(); });
    struct Case {
        const char* customerValidator;
        const char* email;
        std::int64_t code;
    };
    const Case cases[] = {
        {"ZKPCustomerValidator", "ann@", 0},  // answered YES, and without an error
        {"ZKPCustomerValidator", "506@example.com", 506},
        {"ZKWCustomerValidator", "ann@", 507},
        {"ZKWCustomerValidator", "506@example.com", 506},
    };
    for (const auto& c : cases) {
        // Built inside the loop, since the customer validator differs from row to row. It stays in
        // place for both validateCustomer() calls of the row.
        TestPlatformConfiguration configuration{validators(c.customerValidator, "Code506EmailValidator")};
        ZKPCustomer customer;
        customer.setName("Acme");
        customer.setEmail(std::string(c.email));
        EXPECT_EQ(codeOf(customer.validateCustomer()), c.code) << c.customerValidator << " " << c.email;
        // The steps after the e-mail still run.
        customer.setWebSite("localhost");
        // "localhost" fails with 530, but the first failure wins. The first row goes from 0 to
        // 530, which proves that validation carried on past the ignored 507, whereas the second
        // row answers 506 both times.
        EXPECT_EQ(codeOf(customer.validateCustomer()), c.code ? c.code : 530) << c.customerValidator;
    }
}

TEST(CustomerTest, AJobWithoutParentFailsWith524) {
    TestPlatformConfiguration configuration{validators("ZKWCustomerValidator")};
    ZKPJob job;
    // Named, so that a missing name cannot be the reason for the failure below.
    job.setName("Kitchen");
    EXPECT_EQ(codeOf(job.validateCustomer()), 524);
    // This parent has no name and would itself fail with 504, yet the job passes. The job needs a
    // parent to be present but doesn't validate it.
    job.setParent(std::make_shared<ZKPCustomer>());
    EXPECT_EQ(codeOf(job.validateCustomer()), 0);
}

// The order of calls matters here. The formatted forms have to be read while no address exists,
// because billingAddress() adds one and changes what they return afterwards.
TEST(CustomerTest, ReadingTheBillingAddressMakesItButTheFormattedFormDoesNot) {
    ZKPCustomer customer;
    EXPECT_EQ(customer.formattedBillingAddress(), std::nullopt);
    EXPECT_EQ(customer.formattedShippingAddress(), std::nullopt);
    // Still 0 after both formatted reads, so neither of them created an address.
    EXPECT_EQ(addressCount(customer), 0u);
    // This read has a side effect: it makes an empty address of type "Billing" and stores it in
    // the customer's list, taking the count from 0 to 1.
    const auto billing = customer.billingAddress();
    EXPECT_EQ(billing->type(), "Billing");
    EXPECT_TRUE(billing->isEmpty());
    EXPECT_EQ(addressCount(customer), 1u);
    // A second read returns the stored object instead of adding another.
    EXPECT_EQ(customer.billingAddress(), billing);
    // The result is now an empty text and no longer nullopt, so callers can tell an address
    // without content from no address.
    EXPECT_EQ(customer.formattedBillingAddress(), std::optional<std::string>(""));
    EXPECT_EQ(customer.parent(), nullptr);
    EXPECT_EQ(customer.level(), 0u);
    EXPECT_FALSE(customer.canConvertToCustomer());
}

// Checks which fields reach the JSON body and in what form. References shrink to a dictionary with
// the id under "value", and fields without content are left out.
TEST(CustomerTest, BodiesOfCustomerAndJob) {
    ZKPCustomer customer;
    customer.setInternalId("7");
    customer.setName("Acme");
    customer.setCreditLimit(base::Decimal::fromString("2500.10"));
    customer.setOpenBalance(base::Decimal::fromString("12.5"));
    customer.setNote("call first");
    customer.setTerms(terms("3", "Net 30"));
    customer.setPaymentMethod(std::make_shared<ZKPPaymentMethod>());  // no id: no member
    base::Dictionary body = customer.toV3Dictionary();
    EXPECT_EQ(body["DisplayName"], base::Value("Acme"));
    EXPECT_EQ(body["CreditLimit"], base::Value(base::Decimal::fromString("2500.10")));
    EXPECT_EQ(body["Balance"], base::Value(base::Decimal::fromString("12.5")));
    EXPECT_EQ(body["Notes"], base::Value("call first"));
    // Only the id travels. The name "Net 30" is not part of the reference.
    EXPECT_EQ(body["SalesTermRef"], base::Value(base::Dictionary{{"value", "3"}}));
    EXPECT_FALSE(body.contains("PaymentMethodRef"));
    EXPECT_FALSE(body.contains("ResaleNum"));
    EXPECT_FALSE(body.contains("Job"));

    // The parent carries nothing but an id, which is enough for "ParentRef".
    auto parent = std::make_shared<ZKPCustomer>();
    parent->setInternalId("7");
    ZKPJob job;
    job.setName("Kitchen");
    job.setParent(parent);
    job.setBillWithParent(false);
    body = job.toV3Dictionary();
    EXPECT_EQ(body["ParentRef"], base::Value(base::Dictionary{{"value", "7"}}));
    EXPECT_EQ(body["Job"], base::Value(true));
    EXPECT_EQ(body["BillWithParent"], base::Value(false));
    // Customers and jobs differ in their local type but share the V3 type "Customer". In the body,
    // the "Job" member, absent from the customer's body above, marks the difference.
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPJob>(), "job");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPJob>(), "Customer");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPCustomer>(), "customer");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPCustomer>(), "Customer");
}

// Shows how deep copy() goes. Terms and the contact photo are duplicated, the payment method and a
// job's parent stay shared, and the comparator is a new object of the class that fits the copy.
TEST(CustomerTest, CopiesAreIndependentAndKeepTheirClassComparator) {
    ZKPCustomer customer;
    customer.setName("Acme");
    customer.setTerms(terms("3", "Net 30"));
    customer.setPaymentMethod(std::make_shared<ZKPPaymentMethod>());
    customer.setContactPhotoAttachable(std::make_shared<accountingtest::FakeAttachable>());
    customer.setFetchedEstimates(true);
    const auto made = std::static_pointer_cast<ZKPCustomer>(customer.copy());
    EXPECT_EQ(made->name(), "Acme");
    // Different pointers with the same name below mean that the terms were duplicated, so changing
    // the copy's terms leaves the original's alone.
    EXPECT_NE(made->terms(), customer.terms());
    EXPECT_EQ(made->terms()->name(), "Net 30");
    EXPECT_EQ(made->paymentMethod(), customer.paymentMethod());  // shared
    ASSERT_TRUE(made->contactPhotoAttachable());
    EXPECT_NE(made->contactPhotoAttachable(), customer.contactPhotoAttachable());
    EXPECT_TRUE(made->fetchedEstimates());
    EXPECT_NE(made->comparator(), customer.comparator());
    EXPECT_TRUE(dynamic_cast<ZKPCustomerComparator*>(made->comparator().get()));

    ZKPJob job;
    job.setParent(made);
    const auto jobCopy = std::static_pointer_cast<ZKPJob>(job.copy());
    // The parent keeps its identity, so copying a job does not duplicate the customer above it.
    EXPECT_EQ(jobCopy->parent(), job.parent());
    EXPECT_TRUE(dynamic_cast<ZKPJobComparator*>(jobCopy->comparator().get()));
}

// The receiver starts with a phone and a billing address, the source with neither. Copying
// replaces the receiver's lists instead of merging them, and leaves them present but empty rather
// than absent.
TEST(CustomerTest, CopyPropertiesFromLeavesEmptyListsAndTheReceiversOrganizationFlag) {
    ZKPCustomer source;
    source.setInternalId("9");
    source.setName("Acme");
    source.setNote("n");
    source.setIsOrganization(true);
    ZKPCustomer receiver;
    receiver.setPhone("555-0100");
    auto address = std::make_shared<ZKPAddress>();
    address->setType("Billing");
    address->setLine1("1 Main St");
    receiver.setBillingAddress(address);
    receiver.copyPropertiesFrom(source);
    EXPECT_EQ(receiver.internalId(), "9");
    EXPECT_EQ(receiver.note(), "n");
    // The source's flag is true, but the receiver keeps its own value while id, name and note are
    // taken over.
    EXPECT_FALSE(receiver.isOrganization());
    for (bool present : {receiver.physicalAddresses().has_value(), receiver.phoneNumbers().has_value(),
                         receiver.emailAddresses().has_value(), receiver.webAddresses().has_value()})
        EXPECT_TRUE(present);
    EXPECT_TRUE(receiver.physicalAddresses()->empty());
    EXPECT_TRUE(receiver.phoneNumbers()->empty());

    // The lists are copies of the source's.
    source.setBillingAddress(address);
    receiver.copyPropertiesFrom(source);
    // ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(addressCount(receiver), 1u);
    // The source holds this very address object, so a different pointer with an equal first line
    // shows that the elements are copied, not just the list.
    EXPECT_NE(receiver.physicalAddresses()->front(), address);
    EXPECT_EQ(receiver.physicalAddresses()->front()->line1(), "1 Main St");

    // A job converted to a customer and back.
    ZKPJob job;
    job.copyPropertiesFrom(source);
    // The source is a plain customer, and the job bills with its parent after taking over its
    // properties.
    EXPECT_TRUE(job.billWithParent());
    const auto asJob = ZKPJob::convertCustomerToJob(source);
    EXPECT_EQ(asJob->name(), "Acme");
    EXPECT_TRUE(asJob->billWithParent());
    const auto back = asJob->convertToCustomer();
    // Checks the exact class, which the static pointer type alone would not prove. The id "9"
    // survives both conversions.
    EXPECT_TRUE(zkpIsExactlyCustomer(back.get()));
    EXPECT_EQ(back->internalId(), "9");
}

// Archives the job alone and reads the customer back through its parent, so one round trip covers
// the fields of both classes and the link between them.
TEST(CustomerTest, ArchiveKeepsTheFieldsAndTheClassComparator) {
    auto top = std::make_shared<ZKPCustomer>();
    top->setName("Acme");
    top->setNote("note");
    top->setCreditLimit(base::Decimal::fromString("10.25"));
    top->setTerms(terms("3", "Net 30"));
    top->setFetchedPaidInvoices(true);
    auto job = std::make_shared<ZKPJob>();
    job->setName("Kitchen");
    job->setParent(top);
    job->setBillWithParent(false);
    const auto data = base::Archiver::archivedData(base::Value(job));
    // Stops the test here on failure, since the next line dereferences the data.
    ASSERT_TRUE(data.has_value());
    const auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPJob>(*data);
    // Two things can be missing, the result and the object inside it, and both are checked before
    // the reference is bound.
    ASSERT_TRUE(read.has_value() && *read);
    const auto& job2 = *read;
    EXPECT_EQ(job2->name(), "Kitchen");
    EXPECT_FALSE(job2->billWithParent());
    ASSERT_TRUE(job2->parent());
    EXPECT_EQ(job2->parent()->note(), "note");
    EXPECT_EQ(job2->parent()->creditLimit(), base::Decimal::fromString("10.25"));
    EXPECT_EQ(job2->parent()->terms()->name(), "Net 30");
    EXPECT_TRUE(job2->parent()->fetchedPaidInvoices());
    EXPECT_TRUE(dynamic_cast<ZKPJobComparator*>(job2->comparator().get()));
    // The parent comes back as a plain customer, although the class asked for at the root was
    // ZKPJob.
    EXPECT_TRUE(zkpIsExactlyCustomer(job2->parent().get()));
}

// Follows the demo sequence: fudgeServerData() fills in the object, toV3Dictionary() builds the
// body from it, and fudgeServerJSONData() then adds to that same dictionary.
TEST(CustomerTest, DemoModeTakesTheCompanyDefaultTaxCodeAndWritesLevelAndBalance) {
    auto provider = FakeFinancialDataProvider::install();
    auto code = std::make_shared<ZKPSalesTaxCode>();
    code->setInternalId("TAX");
    provider->preferences = std::make_shared<ZKPCompanyPreferences>();
    provider->preferences->setDefaultSalesTaxCode(code);

    auto top = std::make_shared<ZKPCustomer>();
    top->setName("Acme");
    // A tax code without an id. It is replaced by the company default, and the pointer comparison
    // below shows that the default itself is used, not a copy.
    top->setSalesTaxCode(std::make_shared<ZKPSalesTaxCode>());
    top->fudgeServerData();
    EXPECT_EQ(top->salesTaxCode(), code);
    EXPECT_TRUE(top->internalId().has_value());
    base::Dictionary body = top->toV3Dictionary();
    top->fudgeServerJSONData(body);
    // No balance was set, so zero is written instead of the member being left out. A top-level
    // customer, at level 0, gets no "Level".
    EXPECT_EQ(body["Balance"], base::Value(base::Decimal()));
    EXPECT_FALSE(body.contains("Level"));
    EXPECT_EQ(body["DefaultTaxCodeRef"], base::Value(base::Dictionary{{"value", "TAX"}}));

    ZKPJob job;
    job.setParent(top);
    job.setOpenBalance(base::Decimal::fromString("4"));
    body = job.toV3Dictionary();
    job.fudgeServerJSONData(body);
    EXPECT_EQ(body["Level"], base::Value(base::Decimal::fromInt64(2)));  // level 1, written as 2
    EXPECT_EQ(body["Balance"], base::Value(base::Decimal::fromString("4")));

    // Without a company default, the next pass clears the customer's tax code instead of keeping
    // "TAX" from the first one.
    provider->preferences->setDefaultSalesTaxCode(nullptr);
    top->fudgeServerData();
    EXPECT_EQ(top->salesTaxCode(), nullptr);
    body = top->toV3Dictionary();
    top->fudgeServerJSONData(body);
    EXPECT_FALSE(body.contains("DefaultTaxCodeRef"));
}

// Looks for fragments instead of comparing whole texts, so other attributes may come and go. Each
// fragment must match to the letter, including the three spaces after an element name.
TEST(CustomerTest, XMLMappingAndDescriptions) {
    auto top = std::make_shared<ZKPCustomer>();
    top->setName("Acme");
    top->setCreditLimit(base::Decimal::fromString("50"));
    top->setNote("call first");
    auto job = std::make_shared<ZKPJob>();
    job->setName("Kitchen");
    job->setParent(top);
    job->setBillWithParent(false);
    // A reference object separate from the parent set above. Both carry the name "Acme", which the
    // XML is expected to show in two different elements.
    auto parentRef = std::make_shared<ZKPJobRef>();
    parentRef->setName("Acme");
    job->setParentCustomer(parentRef);
    const std::string xml = getXMLString(job);
    for (const char* part : {"billWithParent=\"false\"", "<parentJob   ><name>Acme</name></parentJob>",
                             "<customer   ><name>Acme</name></customer>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << " in " << xml;
    const std::string topXml = getXMLString(top);
    for (const char* part : {"creditLimit=\"50\"", "<note>call first</note>"})
        EXPECT_NE(topXml.find(part), std::string::npos) << part << " in " << topXml;
    EXPECT_TRUE(top->debugDescription().starts_with("#ZKPCustomer: [creditLimit=50; ")) << top->debugDescription();
    // The customer's part closes with its note and is followed directly by the ZKPContact part.
    // The job's text below chains on to ZKPCustomer in the same way.
    EXPECT_NE(top->debugDescription().find("level=0; note=call first]:#ZKPContact: "), std::string::npos);
    EXPECT_TRUE(job->debugDescription().starts_with("#ZKPJob: [parent=")) << job->debugDescription();
    EXPECT_NE(job->debugDescription().find("billWithParent=NO]:#ZKPCustomer: "), std::string::npos);
}
