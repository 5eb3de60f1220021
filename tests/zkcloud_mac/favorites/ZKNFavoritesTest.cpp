#include "favorites/ZKNFavorites.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "config/ZKPAppConfig.h"

namespace {

std::shared_ptr<ZKNFavorites> favorite(std::optional<std::string> title, std::optional<std::string> shortURL,
                                       std::optional<std::string> fullURL) {
    auto made = std::make_shared<ZKNFavorites>();
    made->setTitle(std::move(title));
    made->setShortURL(std::move(shortURL));
    made->setFullURL(std::move(fullURL));
    return made;
}

class ZKNFavoritesTest : public ::testing::Test {
protected:
    void TearDown() override { ZKPAppConfig::cleanup(); }
};

TEST_F(ZKNFavoritesTest, ArchivesEveryFieldUnderItsKey) {
    auto original = favorite("Invoices", "invoices", "https://app.example/app/invoices");
    original->setDescr(std::string("all of them"));
    original->setIconName(std::string("Transaction"));
    original->setMenuPosition(3);
    auto data = base::Archiver::archivedData(base::Value(original));
    ASSERT_TRUE(data);
    auto read = base::Unarchiver::unarchivedObjectOfClass<ZKNFavorites>(*data);
    ASSERT_TRUE(read && *read);
    EXPECT_TRUE((*read)->isEqual(*original));
    EXPECT_EQ((*read)->descr(), "all of them");
    EXPECT_EQ((*read)->iconName(), "Transaction");
    EXPECT_EQ((*read)->getMenuPosition(), 3);
}

TEST_F(ZKNFavoritesTest, EqualityNeedsEveryTextPresentAndEqual) {
    auto full = [] {
        auto made = favorite("T", "s", "f");
        made->setDescr(std::string("d"));
        made->setIconName(std::string("i"));
        return made;
    };
    auto a = full(), b = full();
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_TRUE(a->isEqual(*a));
    b->setMenuPosition(1);
    EXPECT_FALSE(a->isEqual(*b));
    // Without a description two distinct favourites are never equal.
    auto c = favorite("T", "s", "f"), d = favorite("T", "s", "f");
    EXPECT_FALSE(c->isEqual(*d));
    EXPECT_TRUE(c->isEqual(*c));
}

TEST_F(ZKNFavoritesTest, IconsFollowTheFirstMatchingPrefix) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"homepage", "ZKGeneric"},   {"customerdetail?nameId=1", "Customer"}, {"vendors", "Vendor"},
        {"employees", "Employee"},   {"banking", "Transaction"},            {"salestax", "Taxes"},
        {"salesreceipt", "Transaction"}, {"expenses", "Transaction"},       {"apps", "Apps"},
        {"payrolltax", "Taxes"},     {"chartofaccounts", "Transaction"},    {"reportv2?rptId=PANDL", "Report"},
        {"usermgt", "ZKGeneric"},    {"", "ZKGeneric"},
    };
    for (const auto& [route, icon] : cases) {
        auto made = favorite("x", route, "y");
        EXPECT_EQ(ZKNFavorites::getIconNameForFav(*made), icon) << route;
    }
    EXPECT_EQ(ZKNFavorites::getIconNameForFav(*favorite("x", std::nullopt, "y")), "ZKGeneric");
}

TEST_F(ZKNFavoritesTest, ProposedTitles) {
    using Ids = std::optional<std::vector<std::string>>;
    const Ids none;
    const Ids id42 = std::vector<std::string>{"invoice", "42"};
    const Ids id7 = std::vector<std::string>{"recvpayment", "7"};
    const Ids id5 = std::vector<std::string>{"check", "5"};
    const Ids emptyId = std::vector<std::string>{"check", ""};
    struct Case {
        std::string route;
        Ids typeAndId;
        std::optional<std::string> content;
        std::optional<std::string> webView;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"report?rptId=PANDL", none, std::nullopt, std::nullopt, "Report - Profit and Loss"},
        {"reportv2?rptId=AR_AGING", none, std::nullopt, std::nullopt, "Report - A/R Aging Summary"},
        {"report?rptId=BAL_SHEET", none, std::nullopt, std::nullopt, "Report - Balance Sheet"},
        {"reportv2?rptId=AP_AGING", none, std::nullopt, std::nullopt, "Report - A/P Aging Summary"},
        {"report?rptId=OTHER", none, std::string("Mine"), std::nullopt, "Reports"},
        {"usermgt", none, std::string("Customers"), std::nullopt, "Team"},
        {"check?txnId=5", id5, std::nullopt, std::nullopt, "Check #5"},
        {"check", emptyId, std::nullopt, std::nullopt, "New Check"},
        {"check", none, std::string("Check 1001"), std::nullopt, "Check 1001"},
        {"invoice?txnId=42", id42, std::nullopt, std::nullopt, "Invoice #42"},
        {"invoice?txnId=42", id42, std::string(""), std::nullopt, "Zelkara"},
        {"recvpayment?txnId=7", id7, std::string("Payment 9"), std::nullopt, "Receive Payment #7"},
        {"recvpayment", none, std::nullopt, std::nullopt, "New Receive Payment"},
        {"expense?txnId=42", id42, std::string("Expense"), std::nullopt, "Expense #42"},
        {"expense?txnId=42", id42, std::string("Lunch"), std::nullopt, "Lunch"},
        {"expenses", none, std::string(""), std::string("Expenses page"), "Expenses page"},
        {"billpayment", none, std::nullopt, std::nullopt, "New Bill Payment"},
        {"bill?txnId=42", id42, std::string("Bill"), std::nullopt, "Bill #42"},
        {"creditcardcredit?txnId=42", id42, std::nullopt, std::nullopt, "Zelkara"},
        {"customerdetail?nameId=42", id42, std::nullopt, std::nullopt, "Customer #42"},
        {"customers", none, std::nullopt, std::nullopt, "Customers"},
        {"clientdetail?nameId=42", id42, std::nullopt, std::nullopt, "Client #42"},
        {"edituser", none, std::nullopt, std::nullopt, "Zelkara"},
        {"salestax", none, std::string("Ignored"), std::nullopt, "Sales Tax"},
        {"homepage", none, std::string("Home"), std::string("Home"), "Zelkara"},
        {"somewhere", none, std::nullopt, std::nullopt, "Zelkara"},
        {"somewhere", none, std::string("Page"), std::string("View"), "Page"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZKNFavorites::titleForNewFave(c.route, c.typeAndId, c.content, c.webView), c.title) << c.route;
}

}  // namespace
