/*
 * Exercises a contact's phones, emails, web and postal addresses: how the setters change the
 * tagged lists, and how those lists come out in the V3 dictionary, in copies, in archives and in
 * XML. The setters add, blank, replace or remove entries, and for emails and postal addresses the
 * outcome depends on the CDM version held by the shared app configuration. An absent list and an
 * empty one are different states, and several tests pin down which of them remains. The later
 * tests check the static text validators by their error codes.
 */
#include "model/accounting/ZKPContact.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "CoreZK/support/FakeAttachable.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "config/ZKPAppConfig.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TestPlatformConfiguration;

namespace {

// Maps success to 0, so that the tables below can hold one expected number for both outcomes.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

// The base edition's validators, in V3 mode unless a test says v2.
class ContactTest : public ::testing::Test {
protected:
    // Changes the shared configuration, and the fixture has no call to go back to V3. Tests that
    // cover both modes therefore run the V3 pass first.
    void useV2() { ZKPAppConfig::sharedInstance()->setDefaultCDMVersion("V2"); }

    // As a member, it is in place before a test body starts and stays until the body ends; the
    // phone and email checks find their validators through it.
    TestPlatformConfiguration configuration{base::Dictionary{{"phoneNumberValidator", "ZKPPhoneNumberValidator"},
                                                             {"emailAddressValidator", "ZKPEmailAddressValidator"}}};
};

// The tag is stored in the address as its type; passing no line1 would leave the address without a
// first line.
std::shared_ptr<ZKPAddress> address(std::string_view tag, std::optional<std::string> line1) {
    auto made = std::make_shared<ZKPAddress>();
    made->setType(std::string(tag));
    made->setLine1(std::move(line1));
    return made;
}

}  // namespace

// setPhone works on the entry tagged "Business". Once that entry exists, empty text overwrites its
// number and does not remove it, so the list keeps its size and the body still carries
// PrimaryPhone with an empty number.
TEST_F(ContactTest, AnEmptyPhoneForAnExistingTagKeepsTheEntry) {
    ZKPContact contact;
    contact.setPhone("555-0100");
    contact.setPhone("");
    ASSERT_TRUE(contact.phoneNumbers());
    EXPECT_EQ(contact.phoneNumbers()->size(), 1u);
    EXPECT_EQ(contact.phone(), "");
    const base::Dictionary body = contact.toV3Dictionary();
    EXPECT_EQ(body["PrimaryPhone"], base::Value(base::Dictionary{{"Tag", "Business"}, {"FreeFormNumber", ""}}));
    // A new tag with empty text adds nothing.
    contact.setMobilePhone("");
    EXPECT_EQ(contact.phoneNumbers()->size(), 1u);
}

// setAltPhone and altPhone() both use the "Home" tag, while the body takes AlternatePhone from the
// entry tagged "Other". A number stored by one route is therefore not visible through the other.
TEST_F(ContactTest, TheAlternatePhoneOfTheBodyIsTheOtherEntryNotTheHomeOne) {
    ZKPContact contact;
    contact.setAltPhone("555-0199");
    EXPECT_EQ(contact.getPhoneWithType("Home")->number(), "555-0199");
    EXPECT_EQ(contact.altPhone(), "555-0199");
    EXPECT_FALSE(contact.toV3Dictionary().contains("AlternatePhone"));

    // As read from the V3 cache: the alternate phone is tagged "Other".
    ZKPContact cached;
    cached.setPhoneNumbers(std::vector{std::make_shared<ZKPPhoneNumber>("Other", "555-0142")});
    EXPECT_EQ(cached.altPhone(), std::nullopt);
    EXPECT_EQ(cached.toV3Dictionary()["AlternatePhone"],
              base::Value(base::Dictionary{{"Tag", "Other"}, {"FreeFormNumber", "555-0142"}}));
}

TEST_F(ContactTest, EmptyEmailRemovesTheFirstEntryInV3AndBlanksItInV2) {
    for (bool v2 : {false, true}) {
        if (v2) useV2();
        ZKPContact contact;
        // The first entry is deliberately not the "Business" one: setEmail picks its entry by
        // position and not by tag.
        contact.setEmailAddresses(std::vector{std::make_shared<ZKPEmailAddress>("Other", "a@example.com"),
                                              std::make_shared<ZKPEmailAddress>("Business", "b@example.com")});
        contact.setEmail("");
        ASSERT_TRUE(contact.emailAddresses());
        EXPECT_EQ(contact.emailAddresses()->size(), v2 ? 2u : 1u);
        EXPECT_EQ(contact.email(), v2 ? "" : "b@example.com");
        // Non-empty text re-tags the first entry.
        contact.setEmail("c@example.com");
        // In v2 mode this entry was tagged "Other" until now, so the tag really changes; in V3
        // mode the entry that moved up was "Business" already.
        EXPECT_EQ(contact.emailAddresses()->front()->type(), "Business");
        EXPECT_EQ(contact.email(), "c@example.com");
    }
}

// Empty text and no text both clear a detail here. When the last entry goes, the list itself
// becomes absent and not an empty vector, and the body then has no key for it.
TEST_F(ContactTest, TheLastEntryRemovedLeavesTheListAbsent) {
    ZKPContact contact;
    contact.setEmail("a@example.com");
    contact.setWebSite("example.com");
    contact.setEmail(std::nullopt);
    contact.setWebSite("");
    EXPECT_FALSE(contact.emailAddresses());
    EXPECT_FALSE(contact.webAddresses());
    const base::Dictionary body = contact.toV3Dictionary();
    EXPECT_FALSE(body.contains("PrimaryEmailAddr"));
    EXPECT_FALSE(body.contains("WebAddr"));

    // The web site goes in v2 mode too.
    useV2();
    contact.setWebSite("example.com");
    contact.setWebSite("");
    EXPECT_FALSE(contact.webAddresses());
}

TEST_F(ContactTest, SettingAnAddressOfAnExistingTag) {
    for (bool v2 : {false, true}) {
        if (v2) useV2();
        ZKPContact contact;
        // The pointer is kept so that the test can tell an entry changed in place from one
        // exchanged for another object.
        const auto billing = address("Billing", "1 Main St");
        contact.setAddressWithType(billing, "Billing");
        contact.setAddressWithType(address("Shipping", "2 Side St"), "Shipping");
        // A filled address is copied into the entry, which keeps its place and identity.
        contact.setAddressWithType(address("Billing", "3 High St"), "Billing");
        // Compares pointers: the list still holds the very object added first, now with the new
        // text. Code that holds on to an address sees later edits to it.
        EXPECT_EQ(contact.physicalAddresses()->front(), billing);
        EXPECT_EQ(billing->line1(), "3 High St");
        // An empty one removes the entry; v2 mode appends an empty address in its place.
        contact.setAddressWithType(nullptr, "Billing");
        ASSERT_EQ(contact.physicalAddresses()->size(), v2 ? 2u : 1u);
        // Billing stood in front, so its removal moves Shipping up; the v2 replacement goes to the
        // end and not into the old place.
        EXPECT_EQ(contact.physicalAddresses()->front()->type(), "Shipping");
        if (v2) {
            EXPECT_TRUE(contact.physicalAddresses()->back()->isEmpty());
        }
        // In v2 mode the list still has two addresses here, but the empty one is not written as a
        // billing address.
        EXPECT_FALSE(contact.toV3Dictionary().contains("BillAddr"));
    }
}

TEST_F(ContactTest, TheBodyWritesTheNamesAndTheDetails) {
    ZKPContact contact;
    contact.setInternalId("7");
    contact.setFirstName("Ann");
    contact.setLastName("Lee");
    contact.setCompanyName("Lee & Co");
    contact.setPhone("555-0100");
    contact.setFax("555-0101");
    contact.setEmail("ann@example.com");
    contact.setWebSite("lee.example.com");
    auto billing = address("Billing", "1 Main St");
    contact.setAddressWithType(billing, "Billing");
    const base::Dictionary body = contact.toV3Dictionary();
    // Comparing the key list as a vector fixes the order as well as the names. "sparse", "Active"
    // and "Organization" appear although the test sets none of them, whereas ShipAddr and the
    // other unset details leave no key.
    EXPECT_EQ(body.keys(), (std::vector<std::string>{"Id", "sparse", "Active", "GivenName", "FamilyName", "Organization",
                                                     "CompanyName", "BillAddr", "PrimaryPhone", "Fax",
                                                     "PrimaryEmailAddr", "WebAddr"}));
    // Stays false even though a company name is set.
    EXPECT_EQ(body["Organization"], base::Value(false));
    EXPECT_EQ(body["BillAddr"], base::Value(base::Dictionary{{"Tag", "Billing"}, {"Line1", "1 Main St"}}));
    EXPECT_EQ(body["WebAddr"], base::Value(base::Dictionary{{"Tag", "Business"}, {"URI", "lee.example.com"}}));
    EXPECT_EQ(contact.address(), "1 Main St");
}

// copy() duplicates the phone and address entries, so editing the copy's details leaves the
// original alone. The overdue balance and the photo are not carried over, and an empty email list
// arrives as an absent one. A new field has to be considered in copy() separately from the
// archive, since the two keep different sets.
TEST_F(ContactTest, ACopyHasItsOwnDetails) {
    ZKPContact contact;
    contact.setName("Ann Lee");
    contact.setFirstName("Ann");
    contact.setOpenBalance(base::Decimal::fromString("12.50"));
    contact.setOverdueBalance(base::Decimal::fromString("3"));
    contact.setPhone("555-0100");
    contact.setAddressWithType(address("Billing", "1 Main St"), "Billing");
    contact.setEmailAddresses(std::vector<std::shared_ptr<ZKPEmailAddress>>{});  // empty, not absent
    contact.setContactPhotoAttachable(std::make_shared<accountingtest::FakeAttachable>());
    // The result comes back under a more general type; the cast relies on the copy being a
    // ZKPContact, like its source.
    const auto copy = std::static_pointer_cast<ZKPContact>(contact.copy());
    EXPECT_EQ(copy->name(), "Ann Lee");
    EXPECT_EQ(copy->firstName(), "Ann");
    EXPECT_EQ(copy->openBalance(), contact.openBalance());
    EXPECT_FALSE(copy->overdueBalance());
    EXPECT_FALSE(copy->contactPhotoAttachable());
    EXPECT_EQ(copy->phone(), "555-0100");
    EXPECT_NE(copy->getPhoneWithType("Business"), contact.getPhoneWithType("Business"));
    EXPECT_NE(copy->getAddressWithType("Billing"), contact.getAddressWithType("Billing"));
    EXPECT_EQ(copy->getAddressWithType("Billing")->line1(), "1 Main St");
    EXPECT_FALSE(copy->emailAddresses());
}

TEST_F(ContactTest, AnArchiveKeepsTheListsAsTheyWere) {
    ZKPContact contact;
    contact.setFirstName("Ann");
    contact.setOpenBalance(base::Decimal::fromString("12.50"));
    contact.setDistanceFromCurrentLocation(4.5);
    contact.setShouldCopyBillingToShipping(true);
    // "Other" is put before "Business" so that a list regrouped by tag on reading would be
    // noticed.
    contact.setPhoneNumbers(std::vector{std::make_shared<ZKPPhoneNumber>("Other", "555-0142"),
                                        std::make_shared<ZKPPhoneNumber>("Business", "555-0100")});
    contact.setAddressWithType(address("Billing", "1 Main St"), "Billing");
    contact.setTitle("Dr");  // not archived
    // The archiver takes the object through a shared pointer, so the local contact is first copied
    // to the heap.
    auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPContact>(contact)));
    ASSERT_TRUE(data.has_value());
    auto unarchived = base::Unarchiver::unarchivedObjectOfClass<ZKPContact>(*data);
    // Two separate checks: decoding may fail, or it may succeed and still hold a null pointer,
    // which the lines below would dereference.
    ASSERT_TRUE(unarchived.has_value());
    const auto& read = *unarchived;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->firstName(), "Ann");
    EXPECT_EQ(read->openBalance(), contact.openBalance());
    EXPECT_EQ(read->distanceFromCurrentLocation(), 4.5);
    EXPECT_TRUE(read->shouldCopyBillingToShipping());
    EXPECT_FALSE(read->title());
    ASSERT_TRUE(read->phoneNumbers());
    ASSERT_EQ(read->phoneNumbers()->size(), 2u);
    EXPECT_EQ(read->phoneNumbers()->front()->type(), "Other");
    EXPECT_EQ(read->getAddressWithType("Billing")->line1(), "1 Main St");
    // A list that was never set is read back as absent, not as empty.
    EXPECT_FALSE(read->emailAddresses());
}

TEST_F(ContactTest, TheXMLMappingNamesTheDetails) {
    ZKPContact contact;
    contact.setFirstName("Ann");
    contact.setEmail("ann@example.com");
    contact.setPhone("555-0100");
    contact.setWebSite("lee.example.com");
    const std::string xml = getXMLString(std::make_shared<ZKPContact>(contact));
    EXPECT_NE(xml.find("firstName=\"Ann\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<email"), std::string::npos) << xml;
    EXPECT_NE(xml.find("address=\"ann@example.com\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("number=\"555-0100\""), std::string::npos) << xml;
    // The web address is left out of the XML, although the V3 body writes it.
    EXPECT_EQ(xml.find("lee.example.com"), std::string::npos) << xml;
}

TEST_F(ContactTest, PhoneAndEmailChecks) {
    EXPECT_EQ(codeOf(ZKPPhoneNumber::validatePhoneNumberWithString(std::string(21, '5'))), 0);
    // The limit lies between 21 characters, which pass, and 22, which give 505. A missing number
    // passes as well.
    EXPECT_EQ(codeOf(ZKPPhoneNumber::validatePhoneNumberWithString(std::string(22, '5'))), 505);
    EXPECT_EQ(codeOf(ZKPPhoneNumber("Business", std::nullopt).validatePhoneNumber()), 0);
    struct Case {
        const char* text;
        bool allowMultiple;
        std::int64_t code;
    };
    // Makes 250 + 7 = 257 characters. The string needs a name of its own because the table keeps a
    // bare pointer into it.
    const std::string tooLong = std::string(250, 'a') + "@b.com1";
    // The same two-address text gives 47 or 0 depending on the flag alone. The overlong text is
    // tried with multiple addresses allowed, so its 41 cannot come from the number of addresses.
    const Case cases[] = {
        {"a@b.co", false, 0},
        {"a@b.c,", false, 47},  // the empty part after the comma counts as an address
        {"a@b.co,c@d.co", false, 47},
        {"a@b.co,c@d.co", true, 0},
        {"a@", false, 507},
        {tooLong.c_str(), true, 41},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codeOf(ZKPEmailAddress::validateEmailWithStringAllowMultipleAddresses(c.text, c.allowMultiple)),
                  c.code)
            << c.text;
}

TEST_F(ContactTest, WebAddressChecks) {
    const std::string label(995, 'a');
    struct Case {
        // An owning string, unlike the pointer in the email table, because the long rows are built
        // from temporaries.
        std::string text;
        std::int64_t code;
    };
    const Case cases[] = {
        {"", 0},
        {"www.example.com", 0},  // a bare host with dots, through "http://"
        {"https://shop.example.co.uk/a?b=c", 0},
        {"bücher.example", 0},  // escaped first
        {"localhost", 530},
        {"http://localhost", 530},
        {"www.example .com", 530},
        {"www.example.com\n", 530},
        {label + ".com", 0},     // 999 characters
        {label + ".comm", 0},    // exactly 1000
        {label + ".commm", 531},  // 1001
    };
    for (const auto& c : cases) EXPECT_EQ(codeOf(ZKPWebAddress::validateUriWithString(c.text)), c.code) << c.text;
    EXPECT_EQ(codeOf(ZKPWebAddress::validateUriWithString(std::nullopt)), 0);
    // The bare host that validateUriWithString accepts is refused here: this check adds no scheme,
    // so callers must pass a complete URI.
    EXPECT_FALSE(ZKPWebAddress::isURIStringValid("www.example.com"));
    EXPECT_TRUE(ZKPWebAddress::isURIStringValid("http://ab.c"));
}

TEST_F(ContactTest, SearchNamesAndHooks) {
    ZKPContact contact;
    contact.setName("Ann Lee");
    // The search name comes from the contact name and not from the name, and it is an empty string
    // while no contact name is set. fullPathName() goes the other way and uses the name.
    EXPECT_EQ(contact.searchableContactName(), "");
    contact.setContactName("Bo");
    EXPECT_EQ(contact.searchableContactName(), "Bo");
    EXPECT_EQ(contact.fullPathName(), "Ann Lee");
    EXPECT_EQ(contact.getExistingElementsQueryName(), "getContactsInIdList");
    EXPECT_TRUE(contact.isActive());
}
