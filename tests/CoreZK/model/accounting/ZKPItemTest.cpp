#include "model/accounting/ZKPItem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "CoreZK/support/FakeListAccessors.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Archiver.h"
#include "support/LocaleScope.h"
#include "base/Unarchiver.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPGroupItem.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::FakeItemDA;
using accountingtest::TestEnablingInformant;
using accountingtest::TestPlatformConfiguration;

namespace {

std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

base::Decimal dec(std::string_view text) { return base::Decimal::fromString(text); }

std::shared_ptr<ZKPAccount> accountWithId(std::string id) {
    auto made = std::make_shared<ZKPAccount>();
    made->setInternalId(std::move(id));
    return made;
}

std::shared_ptr<ZKPSalesTaxCode> taxCode(std::string id, bool taxable) {
    auto code = std::make_shared<ZKPSalesTaxCode>();
    code->setInternalId(std::move(id));
    code->setIsTaxable(taxable);
    return code;
}

}  // namespace

TEST(ItemTest, TheTypeTableAndItsPredicates) {
    struct Row {
        const char* type;
        bool quantity, percentage, nonPositive;
    };
    const auto informant = TestEnablingInformant::install();
    for (const bool enabled : {false, true}) {
        TestEnablingInformant::sharedInstance()->percentageItem = enabled;
        for (const Row& row : {Row{"Service", true, true, false}, Row{"Inventory", true, false, false},
                               Row{"Product", true, true, false}, Row{"Assembly", true, false, false},
                               Row{"Group", false, false, false}, Row{"Subtotal", false, false, false},
                               Row{"Other Charge", true, true, false}, Row{"Discount", false, true, true},
                               Row{"Payment", false, true, true}}) {
            EXPECT_TRUE(ZKPItem::itemWithType(std::string(row.type))->isWritable()) << row.type;
            EXPECT_EQ(ZKPItem::supportsQuantity(std::string(row.type)), row.quantity) << row.type;
            EXPECT_EQ(ZKPItem::canBePercentage(std::string(row.type)), enabled && row.percentage) << row.type;
            EXPECT_EQ(ZKPItem::mustBeNonPositive(std::string(row.type)), row.nonPositive) << row.type;
        }
    }
    const auto unknown = ZKPItem::itemWithType(std::string("service"));
    EXPECT_FALSE(unknown->isWritable() || unknown->isService() || unknown->supportsQuantity() ||
                 unknown->canBePercentage() || unknown->mustBeNonPositive());
    EXPECT_TRUE(ZKPItem::itemWithDefaultServiceType()->isService());
    EXPECT_TRUE(ZKPItem::itemWithType(std::string("Other Charge"))->isOtherCharge());
    EXPECT_TRUE(ZKPItem::itemWithType(std::string("Product"))->isNonInventoryPart());
    EXPECT_EQ(ZKPItem::getLabelForItemType(std::string("Inventory")), "Stock Part");
    EXPECT_EQ(ZKPItem::getLabelForItemType(std::string("Product")), "Non-Stock Part");
    EXPECT_EQ(ZKPItem::itemWithType(std::string("Group"))->typeLabel(), "Group");
}

TEST(ItemTest, PseudoItemsAndFactories) {
    EXPECT_TRUE(ZKPItem::shippingItem()->isShippingCharge());
    EXPECT_EQ(ZKPItem::shippingItem()->type(), std::nullopt);
    EXPECT_TRUE(ZKPItem::depositItem()->isDeposit());
    ZKPItem v3Shipping;
    v3Shipping.setInternalId("SHIPPING_ITEM_ID");
    EXPECT_TRUE(v3Shipping.isShippingCharge());
    EXPECT_FALSE(v3Shipping.isDeposit());

    const auto sub = ZKPItem::itemWithTypeWithParentRef(std::string("Service"), std::string("7"));
    EXPECT_TRUE(sub->isSubItem());
    EXPECT_EQ(sub->parentItemRef(), "7");
    EXPECT_FALSE(ZKPItem::itemWithTypeWithParentRef(std::string("Service"), std::string(""))->isSubItem());
    ZKPItem parent;
    parent.setInternalId("7");
    EXPECT_TRUE(parent.isParentOfItem(*sub));
    EXPECT_FALSE(sub->isParentOfItem(parent));
}

TEST(ItemTest, TheSignRuleSeesTheTypeHeldWhenAPriceIsSet) {
    ZKPDiscount discount;
    EXPECT_EQ(discount.type(), "Discount");
    discount.setUnitPrice(dec("10"));
    EXPECT_EQ(discount.unitPrice(), dec("-10"));
    discount.setUnitPrice(dec("-5"));
    EXPECT_EQ(discount.unitPrice(), dec("-5"));
    discount.setRatePercent(dec("3"));
    EXPECT_EQ(discount.ratePercent(), dec("-3"));
    EXPECT_TRUE(discount.isPercentItem());

    const auto service = ZKPItem::itemWithDefaultServiceType();
    service->setUnitPrice(dec("10"));
    EXPECT_EQ(service->unitPrice(), dec("10"));

    ZKPItem early;
    early.setUnitPrice(dec("10"));
    early.setType(std::string("Discount"));
    EXPECT_EQ(early.unitPrice(), dec("10"));

    // Copies and archives apply the type before the prices.
    const auto copied = std::static_pointer_cast<ZKPItem>(early.copy());
    EXPECT_EQ(copied->unitPrice(), dec("-10"));
    const auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPItem>(early)));
    ASSERT_TRUE(data.has_value());
    const auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPItem>(*data);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)->unitPrice(), dec("-10"));
}

TEST(ItemTest, TaxCodesDecideTaxabilityWhenTheConfigurationSaysSo) {
    ZKPItem item;
    item.setSalesTaxCode(taxCode("TAX", true));
    item.setTaxable(false);
    EXPECT_FALSE(item.isTaxable());
    {
        TestPlatformConfiguration configuration{base::Dictionary{{"hasTaxCodesOnItems", true}}};
        EXPECT_TRUE(item.isTaxable());
        EXPECT_EQ(item.toV3Dictionary()["Taxable"], base::Value(true));
        item.setSalesTaxCode(taxCode("NON", false));
        item.setTaxable(true);
        EXPECT_FALSE(item.isTaxable());
        item.setPurchaseTaxCode(taxCode("PT", true));
        EXPECT_TRUE(item.isTaxable());
    }
    item.setTaxable(false);
    EXPECT_FALSE(item.isTaxable());
}

TEST(ItemTest, TheBodyWritesItsConditionalMembers) {
    ZKPItem untracked;
    untracked.setName("Widget");
    untracked.setType(std::string("Inventory"));
    untracked.setQtyOnHand(dec("4"));
    untracked.setInvStartDate(base::Date(0));
    untracked.setPurchaseCost(dec("2"));
    untracked.setPurchaseDescription("Bought");
    untracked.setSalesTaxCode(taxCode("TAX", true));
    untracked.setIncomeAccount(accountWithId("40"));
    const base::Dictionary body = untracked.toV3Dictionary();
    EXPECT_EQ(body["TrackQtyOnHand"], base::Value(false));
    EXPECT_FALSE(body.contains("QtyOnHand"));
    EXPECT_FALSE(body.contains("InvStartDate"));
    EXPECT_FALSE(body.contains("PurchaseCost"));
    EXPECT_FALSE(body.contains("PurchaseDesc"));
    EXPECT_FALSE(body.contains("ParentRef"));
    EXPECT_EQ(body["Name"], base::Value("Widget"));
    EXPECT_EQ(body["Type"], base::Value("Inventory"));
    EXPECT_EQ(body["Taxable"], base::Value(false));
    EXPECT_EQ(body["SubItem"], base::Value(false));
    EXPECT_EQ(body["SalesTaxCodeRef"], base::Value(base::Dictionary{{"value", "TAX"}}));
    EXPECT_EQ(body["IncomeAccountRef"], base::Value(base::Dictionary{{"value", "40"}}));

    ZKPItem tracked = untracked;
    tracked.setTrackQtyOnHand(true);
    tracked.setExpenseAccount(accountWithId("50"));
    tracked.setParentItemRef("3");
    const base::Dictionary trackedBody = tracked.toV3Dictionary();
    EXPECT_EQ(trackedBody["QtyOnHand"], base::Value(dec("4")));
    EXPECT_EQ(trackedBody["InvStartDate"].asString() != nullptr, true);
    EXPECT_EQ(trackedBody["PurchaseCost"], base::Value(dec("2")));
    EXPECT_EQ(trackedBody["PurchaseDesc"], base::Value("Bought"));
    EXPECT_EQ(trackedBody["ExpenseAccountRef"], base::Value(base::Dictionary{{"value", "50"}}));
    EXPECT_EQ(trackedBody["ParentRef"], base::Value(base::Dictionary{{"value", "3"}}));

    tracked.setQtyOnHand(base::Decimal::notANumber());
    EXPECT_FALSE(tracked.toV3Dictionary().contains("QtyOnHand"));
}

TEST(ItemTest, ValidationStepsInOrder) {
    auto items = FakeItemDA::install();
    auto top = items->add("p0", "P0");
    for (int i = 1; i <= 4; ++i) items->add("p" + std::to_string(i), "P", "p" + std::to_string(i - 1));
    struct Row {
        std::optional<std::string> name;
        std::size_t descriptionLength;
        bool income, asset, expense, tracked;
        std::optional<std::string> parent;
        std::int64_t code;
    };
    const std::string longName(101, 'n');
    for (const Row& row :
         {Row{std::nullopt, 0, true, true, true, false, {}, 810},
          Row{"  ", 0, true, true, true, false, {}, 810}, Row{longName, 0, true, true, true, false, {}, 811},
          Row{"A:B", 0, true, true, true, false, {}, 810},
          Row{"Fine", 4001, true, true, true, false, {}, 813},
          Row{"Fine", 0, false, true, true, false, {}, 814},
          Row{"Fine", 0, true, true, true, false, "p4", 818},
          Row{"Fine", 0, true, true, true, false, "p3", 0}, Row{"Fine", 0, true, false, true, true, {}, 819},
          Row{"Fine", 0, true, true, false, true, {}, 820},
          Row{"Fine", 0, true, false, false, false, {}, 0}}) {
        auto item = ZKPItem::itemWithTypeWithParentRef(std::string("Inventory"), row.parent);
        item->setName(row.name);
        item->setDescriptionText(std::string(row.descriptionLength, 'd'));
        if (row.income) item->setIncomeAccount(accountWithId("i"));
        if (row.asset) item->setAssetAccount(accountWithId("a"));
        if (row.expense) item->setExpenseAccount(accountWithId("e"));
        item->setTrackQtyOnHand(row.tracked);
        EXPECT_EQ(codeOf(item->validateItem()), row.code) << row.name.value_or("(none)") << row.code;
    }
    EXPECT_EQ(top->level(), 0u);
}

TEST(ItemTest, TheUnitPriceLimitComesFromTheConfiguration) {
    TestPlatformConfiguration configuration{base::Dictionary{{"maximumUnitPrice", "100"}}};
    auto item = ZKPItem::itemWithDefaultServiceType();
    item->setName("Fine");
    item->setIncomeAccount(accountWithId("i"));
    item->setUnitPrice(dec("100"));
    EXPECT_EQ(codeOf(item->validateItem()), 0);
    item->setUnitPrice(dec("100.01"));
    EXPECT_EQ(codeOf(item->validateItem()), 812);
}

TEST(ItemTest, LevelsAndFullPathsWalkTheCachedParents) {
    auto items = FakeItemDA::install();
    items->add("1", "Top");
    items->add("2", "Middle", "1");
    auto leaf = items->add("3", "Leaf", "2");
    EXPECT_EQ(leaf->level(), 2u);
    EXPECT_EQ(leaf->fullPathName(), "Top:Middle:Leaf");
    EXPECT_EQ(leaf->parentItem(), items->items[1]);

    auto orphan = ZKPItem::itemWithTypeWithParentRef(std::string("Service"), std::string("gone"));
    orphan->setName("Orphan");
    EXPECT_EQ(orphan->parentItem(), nullptr);
    EXPECT_EQ(orphan->level(), 1u);
    EXPECT_EQ(orphan->fullPathName(), "Orphan");

    auto first = items->add("a", "A", "b");
    items->add("b", "B", "a");
    zktest::StdoutCapture capture;
    EXPECT_EQ(first->level(), 2u);
    EXPECT_EQ(first->fullPathName(), "B:A");
    const std::string logged = capture.finish();
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = logged.find("the parent chain returns to", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 2u) << logged;  // one line for each walk
}

TEST(ItemTest, AnItemHoldingAnIncomeAccountIsNotPurchaseOnly) {
    ZKPItem held;
    held.setIncomeAccount(accountWithId("40"));
    EXPECT_FALSE(held.isPurchaseOnlyItem());
}

TEST(ItemTest, CopyAndArchiveKeepTheStoredFields) {
    testsupport::LocaleScope english("en_US");
    ZKPItem source;
    source.setName("Widget");
    source.setType(std::string("Inventory"));
    source.setUnitPrice(dec("3.25"));
    source.setTrackQtyOnHand(true);
    source.setQtyOnHand(dec("8"));
    source.setAssetAccount(accountWithId("a"));
    source.setInvStartDate(base::Date(86400 * 3 + 43200));
    source.setPriceIncludesPurchaseTax(true);
    source.setIsParentItem(true);
    source.setTaxable(true);
    EXPECT_EQ(source.searchableUnitPrice(), "  3.25  3.25");

    const auto copied = std::static_pointer_cast<ZKPItem>(source.copy());
    EXPECT_NE(copied->assetAccount(), source.assetAccount());
    EXPECT_EQ(copied->assetAccount()->internalId(), "a");
    EXPECT_TRUE(copied->priceIncludesPurchaseTax());
    EXPECT_FALSE(copied->isParentItem());
    EXPECT_TRUE(copied->isTaxable());

    const auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPItem>(source)));
    ASSERT_TRUE(data.has_value());
    const auto unarchived = base::Unarchiver::unarchivedObjectOfClass<ZKPItem>(*data);
    ASSERT_TRUE(unarchived.has_value());
    const auto& read = *unarchived;
    EXPECT_TRUE(read->trackQtyOnHand());
    EXPECT_EQ(read->qtyOnHand(), dec("8"));
    ASSERT_NE(read->assetAccount(), nullptr);
    EXPECT_EQ(read->assetAccount()->internalId(), "a");
    EXPECT_EQ(read->invStartDate(), base::Date(86400 * 3 + 43200));
    EXPECT_FALSE(read->priceIncludesPurchaseTax());
    EXPECT_TRUE(read->isTaxable());
}

TEST(ItemTest, GroupsHoldComponentsThatCopiesLeaveOut) {
    ZKPGroupItem group;
    EXPECT_EQ(group.entityType(), "item_group_component");
    auto component = ZKPItem::itemWithDefaultServiceType();
    component->setInternalId("c");
    group.addItem(component);
    group.addItem(nullptr);
    auto sameId = std::make_shared<ZKPDiscount>();
    sameId->setInternalId("c");
    group.addItem(sameId);
    auto other = ZKPItem::itemWithDefaultServiceType();
    other->setInternalId("o");
    group.addItem(other);
    EXPECT_EQ(group.items().size(), 3u);
    EXPECT_NE(group.description().find("<#item_group_component items="), std::string::npos);
    EXPECT_TRUE(std::static_pointer_cast<ZKPGroupItem>(group.copy())->items().empty());

    auto probe = ZKPItem::itemWithDefaultServiceType();
    probe->setInternalId("c");
    group.removeItem(probe);
    group.removeItem(nullptr);
    ASSERT_EQ(group.items().size(), 1u);
    EXPECT_EQ(group.items().front(), other);
    EXPECT_EQ(ZKPDiscount().entityType(), "discount");
    EXPECT_EQ(ZKPItem().v3EntityType(), "Item");
}

TEST(ItemTest, XMLMappingsOfTheItemKinds) {
    const auto attributes = [](const base::Class& cls) {
        std::vector<std::string> names;
        const auto node = getXMLMetaData(cls);
        if (node && node->attributesMetaData())
            for (const auto& attribute : *node->attributesMetaData())
                names.push_back(attribute->name() + "=" + attribute->propertyName());
        return names;
    };
    EXPECT_EQ(getXMLElementName(ZKPItem::runtimeClass), "item");
    EXPECT_EQ(getXMLElementName(ZKPDiscount::runtimeClass), "discount");
    EXPECT_EQ(getXMLElementName(ZKPGroupItem::runtimeClass), "itemGroup");
    const auto item = attributes(ZKPItem::runtimeClass);
    for (const char* expected :
         {"type=type", "taxable=taxable", "unitPrice=unitPrice", "ratePercent=ratePercent"})
        EXPECT_NE(std::ranges::find(item, expected), item.end()) << expected;
    const auto discount = attributes(ZKPDiscount::runtimeClass);
    for (const char* expected :
         {"discountPercent=ratePercent", "discountAmount=unitPrice", "isTaxable=taxable"})
        EXPECT_NE(std::ranges::find(discount, expected), discount.end()) << expected;
    for (const char* removed : {"type=type", "taxable=taxable", "unitPrice=unitPrice", "quantity=quantity"})
        EXPECT_EQ(std::ranges::find(discount, removed), discount.end()) << removed;
    const auto itemNode =
        std::dynamic_pointer_cast<XMLComplexElementMetaData>(getXMLMetaData(ZKPItem::runtimeClass));
    ASSERT_NE(itemNode, nullptr);
    EXPECT_NE(itemNode->childInfo("salesTaxCode"), nullptr);
    const auto groupNode =
        std::dynamic_pointer_cast<XMLComplexElementMetaData>(getXMLMetaData(ZKPGroupItem::runtimeClass));
    ASSERT_NE(groupNode, nullptr);
    EXPECT_NE(groupNode->childInfo("items"), nullptr);
}
