#include "model/accounting/ZKPJob.h"

#include <gtest/gtest.h>

#include "config/ZKPAppConfig.h"

namespace {

std::shared_ptr<ZKPCustomer> customer(const char* id, const char* name) {
    auto made = std::make_shared<ZKPCustomer>();
    made->setInternalId(std::string(id));
    made->setName(std::string(name));
    return made;
}

std::shared_ptr<ZKPJob> job(const char* id, const char* name, std::shared_ptr<ZKPCustomer> parent) {
    auto made = std::make_shared<ZKPJob>();
    made->setInternalId(std::string(id));
    made->setName(std::string(name));
    made->setParent(std::move(parent));
    return made;
}

std::shared_ptr<ZKPAddress> address(const char* tag, std::optional<std::string> line1) {
    auto made = std::make_shared<ZKPAddress>();
    made->setType(std::string(tag));
    made->setLine1(std::move(line1));
    return made;
}

std::shared_ptr<ZKPTerms> terms(const char* name) {
    auto made = std::make_shared<ZKPTerms>();
    made->setName(std::string(name));
    return made;
}

}  // namespace

TEST(JobTest, LevelsPathsAndTheTopCustomer) {
    const auto top = customer("1", "Acme");
    const auto middle = job("2", "West", top);
    const auto leaf = job("3", "Kitchen", middle);
    EXPECT_EQ(middle->level(), 1u);
    EXPECT_EQ(leaf->level(), 2u);
    EXPECT_EQ(leaf->rootLevelParent(), top);
    EXPECT_EQ(leaf->fullPathName(), "Acme:West:Kitchen");
    EXPECT_EQ(leaf->fullPathNameOfParent(), "Acme:West");
    EXPECT_EQ(middle->fullPathNameOfParent(), "Acme");
    EXPECT_EQ(top->fullPathName(), "Acme");
    EXPECT_EQ(leaf->searchableCustomerName(), "Acme");
    EXPECT_EQ(leaf->searchableJobName(), "Kitchen");
    EXPECT_TRUE(leaf->canConvertToCustomer());
    EXPECT_EQ(leaf->displayNameWithTopLevelParent(), "Acme... Kitchen");
    EXPECT_EQ(leaf->topLevelAndJobOnlyFormat(), "Acme\n... Kitchen");
    EXPECT_EQ(middle->topLevelAndJobOnlyFormat(), "Acme\nWest");
    EXPECT_EQ(leaf->jobOnlyFormat(), "...Kitchen");
    EXPECT_EQ(middle->jobOnlyFormat(), "West");
    EXPECT_EQ(job("4", "Orphan", nullptr)->rootLevelParent(), nullptr);
}

TEST(JobTest, TheTopCustomerReferenceIsBuiltOnceInV3ModeOnly) {
    const auto top = customer("1", "Acme");
    const auto leaf = job("3", "Kitchen", job("2", "West", top));
    const auto ref = leaf->topLevelCustomer();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->name(), "Acme");
    EXPECT_EQ(ref->internalId(), "1");
    leaf->setParent(customer("9", "Other"));
    EXPECT_EQ(leaf->topLevelCustomer(), ref);  // not rebuilt

    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion("V2");
    EXPECT_EQ(job("5", "Bath", top)->topLevelCustomer(), nullptr);
    ZKPAppConfig::cleanup();
}

TEST(JobTest, AParentChainThatReturnsEndsTheWalks) {
    const auto a = job("1", "A", nullptr);
    const auto b = job("2", "B", a);
    a->setParent(b);
    EXPECT_EQ(a->rootLevelParent(), nullptr);
    EXPECT_EQ(b->level(), 2u);
    EXPECT_EQ(b->fullPathName(), "A:B");
    a->setParent(nullptr);  // (lets the pair go)
}

TEST(JobTest, CopyParentPropertiesFillsOnlyWhatIsMissing) {
    const auto parent = customer("1", "Acme");
    parent->setPhone("555-0100");
    parent->setFax("555-0199");
    parent->setEmail("acme@example.com");
    parent->setCreditLimit(base::Decimal::fromString("100"));
    parent->setSalesTaxCode(std::make_shared<ZKPSalesTaxCode>());
    parent->setTerms(terms("Net 30"));
    parent->setBillingAddress(address("Billing", "1 Main St"));
    parent->setShippingAddress(address("Shipping", "2 Dock Rd"));
    auto other = address("Other", "3 Side St");
    parent->setAddressWithType(other, "Other");

    struct Case {
        const char* label;
        std::shared_ptr<ZKPTerms> jobTerms;
        bool takesParentTerms;
    };
    const Case cases[] = {
        {"no terms", nullptr, true},
        {"None terms", terms("None"), true},
        {"own terms", terms("Net 10"), false},
    };
    for (const auto& c : cases) {
        const auto kid = job("2", "Kitchen", parent);
        kid->setPhone("555-0200");
        kid->setTerms(c.jobTerms);
        const auto ownShipping = address("Shipping", "9 Own Rd");
        kid->setShippingAddress(ownShipping);
        auto emptyBilling = address("Billing", std::nullopt);
        kid->setPhysicalAddresses(std::vector{emptyBilling, ownShipping});
        kid->copyParentProperties(*parent);
        EXPECT_EQ(kid->phone(), "555-0200") << c.label;
        EXPECT_EQ(kid->fax(), "555-0199") << c.label;
        EXPECT_EQ(kid->email(), "acme@example.com") << c.label;
        EXPECT_EQ(kid->creditLimit(), base::Decimal::fromString("100")) << c.label;
        EXPECT_NE(kid->salesTaxCode(), parent->salesTaxCode()) << c.label;
        ASSERT_TRUE(kid->salesTaxCode()) << c.label;
        if (c.takesParentTerms) {
            ASSERT_TRUE(kid->terms()) << c.label;
            EXPECT_EQ(kid->terms()->name(), "Net 30") << c.label;
            EXPECT_NE(kid->terms(), parent->terms()) << c.label;
        } else {
            EXPECT_EQ(kid->terms(), c.jobTerms) << c.label;
        }
        // The empty billing address takes the parent's; the own shipping address stays; the other is added.
        ASSERT_EQ(kid->physicalAddresses()->size(), 3u) << c.label;
        EXPECT_EQ(kid->getAddressWithType("Billing")->line1(), "1 Main St") << c.label;
        EXPECT_EQ(kid->getAddressWithType("Shipping")->line1(), "9 Own Rd") << c.label;
        EXPECT_EQ(kid->getAddressWithType("Other")->line1(), "3 Side St") << c.label;
        EXPECT_NE(kid->getAddressWithType("Other"), other) << c.label;
    }
}
