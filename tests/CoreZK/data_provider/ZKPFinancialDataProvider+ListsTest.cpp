/*
 * Checks how the financial data provider reads and writes its list data: terms, payment methods,
 * tax codes, items, item groups, templates and company preferences. The tests put rows straight
 * into the tables with exec or executeSQLQuery, or go through the provider's own write calls, and
 * then compare what the getters return. Rows are often inserted against their sorted order, or
 * marked inactive or deleted, so that the expected list shows sorting and filtering at once. The
 * tests for last used templates also depend on shared state: the current realm in ZKPAppContext
 * and a property list in the documents directory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2ProviderTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/PropertyList.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPSalesTransaction+DataAccessor.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPGroupItem.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "utilities/ZKPUtilities.h"

namespace {

using Strings = std::vector<std::string>;

// Turns a list into its names in list order, so one vector comparison checks content, order and
// size together. An entity without a name becomes "-" and one that is not a ZKPListEntity becomes
// "?", which keeps every position filled instead of shortening the result.
template <class List>
Strings namesOf(const List& list) {
    Strings names;
    for (const auto& entity : list) {
        const auto* named = dynamic_cast<const ZKPListEntity*>(entity.get());
        names.push_back(named ? named->name().value_or("-") : "?");
    }
    return names;
}

// Adds to the provider fixture what the group item tests need: a builder for groups and a reader
// for the stored memberships.
class ZKPFinancialDataProviderListsTest : public v2test::V2ProviderTest {
protected:
    // Every member takes its id as its name too, because the failure log is later searched for
    // that text. The fixed quantity of 2 is what the quantity count in the replace test looks for.
    std::shared_ptr<ZKPGroupItem> group(const std::string& id, const Strings& memberIds) {
        auto made = std::make_shared<ZKPGroupItem>();
        made->setExternalId(id);
        ZKPGroupItem::ItemList members;
        for (const auto& memberId : memberIds) {
            auto member = std::make_shared<ZKPItem>();
            member->setExternalId(memberId);
            member->setName(memberId);
            member->setQuantity(base::Decimal::fromInt64(2));
            members.push_back(member);
        }
        made->setItems(std::move(members));
        return made;
    }
    // Reads each membership as "group:item", for example "g1:a". Ordering by rowid gives the rows
    // in the order they were inserted, so the callers also check that members keep their order.
    Strings groupRows() {
        Strings rows;
        auto rs = manager->executeSQLQuery(
            "SELECT groupItemId || ':' || itemId FROM item_groups_table ORDER BY rowid");
        while (rs && rs->next()) rows.push_back(rs->stringForColumnIndex(0).value_or(""));
        return rows;
    }
};

// Callers have to tell two kinds of emptiness apart: these list getters return a null result when
// nothing matches, while payment methods and items return a container that is present but empty.
TEST_F(ZKPFinancialDataProviderListsTest, ListsWithoutRowsAreNullButItemsAnEmptyArray) {
    const auto v2 = provider();
    EXPECT_FALSE(v2->getAllTerms());
    EXPECT_FALSE(v2->getAllCustomerMessages());
    EXPECT_FALSE(v2->getAllSalesTaxes());
    EXPECT_FALSE(v2->getAllSalesTaxCodes());
    EXPECT_FALSE(v2->getAllDiscounts());
    EXPECT_FALSE(v2->getAllTemplatesOfType("invoice"));
    EXPECT_TRUE(v2->getAllPaymentMethods().empty());
    // Covers no type filter, an ordinary item type, and "Discount", whose rows live in a table of
    // their own. All three must give a value that holds no items.
    for (const Strings& types : {Strings{}, Strings{"Service"}, Strings{"Discount"}}) {
        const auto items = v2->getItemsWithTypes(types);
        ASSERT_TRUE(items.has_value());
        EXPECT_TRUE(items->empty());
    }
    // An inactive or deleted row does not make a list.
    exec(
        "INSERT INTO terms_table (internalId, externalId, name, active) VALUES ('t1', 't1', 'Old', 0);"
        "INSERT INTO terms_table (internalId, externalId, name, active, deleted) VALUES ('t2', 't2', 'Gone', "
        "1, 1);");
    // Each row fails for its own reason: t1 has active 0, while t2 is active but has deleted 1. If
    // either condition were dropped, a list with one entry would appear here.
    EXPECT_FALSE(v2->getAllTerms());
}

// Looking up by id ignores the active and deleted flags, so that records which still refer to a
// retired entry can resolve it. All five rows share the ids i1 and e1 and carry both flags in
// their unfavourable state.
TEST_F(ZKPFinancialDataProviderListsTest, LookupsFindEitherIdWhateverTheFlagsAndHoldTheExternalId) {
    exec(
        "INSERT INTO terms_table (internalId, externalId, name, dueDays, discountPercent, active, deleted) "
        "VALUES ('i1', 'e1', 'Net 30', 30, '1.5', 0, 1);"
        "INSERT INTO payment_method_table (internalId, externalId, name, paymentType, active, deleted) "
        "VALUES ('i1', 'e1', 'Visa', 'CreditCard', 0, 1);"
        "INSERT INTO salestaxcode_table (internalId, externalId, name, isTaxable, active, deleted) "
        "VALUES ('i1', 'e1', 'TAX', 1, 0, 1);"
        "INSERT INTO salestax_table (internalId, externalId, name, taxRate, active, deleted) "
        "VALUES ('i1', 'e1', 'State', '8.25', 0, 1);"
        "INSERT INTO template_table (internalId, externalId, name, type, active, deleted) "
        "VALUES ('i1', 'e1', 'Plain', 'invoice', 0, 1);");
    const auto v2 = provider();
    // The getters return different entity types. Wrapping each in a function that returns the
    // common base pointer lets one loop apply the same checks to all of them.
    const std::pair<const char*, std::function<std::shared_ptr<ZKPEntityBase>(const std::string&)>>
        lookups[] = {
            {"terms", [&](const std::string& id) { return v2->getTerms(id); }},
            {"payment method", [&](const std::string& id) { return v2->getPaymentMethod(id); }},
            {"tax code", [&](const std::string& id) { return v2->getSalesTaxCode(id); }},
            {"sales tax", [&](const std::string& id) { return v2->getSalesTax(id); }},
            {"template", [&](const std::string& id) { return v2->getTemplate(id); }},
        };
    for (const auto& [name, lookup] : lookups) {
        SCOPED_TRACE(name);
        for (const std::string id : {"i1", "e1"}) {
            const auto found = lookup(id);
            ASSERT_TRUE(found) << id;
            // Whichever id was asked for, the object reports the external one: asking for "i1"
            // still yields "e1".
            EXPECT_EQ(found->internalId(), "e1");
        }
        // Pasted into the SQL text, this id would close the quotes and match every row. Finding
        // nothing shows that it is compared as a plain value.
        EXPECT_FALSE(lookup("' OR 1=1 --"));
        EXPECT_FALSE(lookup("other"));
    }
    EXPECT_EQ(v2->getTerms(std::string("i1"))->discountPercent(), base::Decimal::fromString("1.5"));
    EXPECT_EQ(v2->getSalesTax(std::string("e1"))->taxRate(), base::Decimal::fromString("8.25"));
    EXPECT_TRUE(v2->getSalesTaxCode(std::string("e1"))->isTaxable());
    // A missing id is accepted and gives no result, so callers need not check for it first.
    EXPECT_FALSE(v2->getTerms(std::nullopt));
    // By name, a deleted row is not found.
    EXPECT_FALSE(v2->getTermsFromName(std::string("Net 30")));
}

// In each table the active rows are inserted against alphabetical order, so a list returned in
// insertion order would fail the comparisons.
TEST_F(ZKPFinancialDataProviderListsTest, ActiveListsComeInTheirOrderAndNullIntegersReadZero) {
    exec(
        "INSERT INTO terms_table (internalId, externalId, name, dueDays, active) VALUES "
        "('t1', 't1', 'Net 30', 30, 1), ('t2', 't2', 'Due on receipt', NULL, 1), ('t3', 't3', 'Old', 10, 0);"
        "INSERT INTO payment_method_table (internalId, externalId, name, paymentType, active) VALUES "
        "('p1', 'p1', 'Visa', 'CreditCard', 1), ('p2', 'p2', 'Cash', 'Cash', 1);"
        "INSERT INTO customer_msg_table (internalId, externalId, name, active) VALUES "
        "('m1', 'm1', 'Thanks', 1), ('m2', 'm2', 'Hello', 1);");
    const auto v2 = provider();
    const auto terms = v2->getAllTerms();
    ASSERT_TRUE(terms);
    EXPECT_EQ(namesOf(*terms), (Strings{"Due on receipt", "Net 30"}));
    // The first entry is 'Due on receipt', whose dueDays is NULL in the table. It reads as 0 and
    // not as an absent value.
    EXPECT_EQ(std::dynamic_pointer_cast<ZKPTerms>(terms->front())->dueDays(), 0);
    EXPECT_EQ(namesOf(v2->getAllPaymentMethods()), (Strings{"Cash", "Visa"}));
    EXPECT_EQ(namesOf(*v2->getAllCustomerMessages()), (Strings{"Hello", "Thanks"}));
    // The lookup by name does find an inactive row: t3 has active 0 but is not deleted. Only the
    // list getter leaves it out.
    EXPECT_EQ(v2->getTermsFromName(std::string("Old"))->internalId(), "t3");
}

// Item lists combine two tables, with the discounts placed after the ordinary items when their
// type is requested.
TEST_F(ZKPFinancialDataProviderListsTest, ItemsComeByTypeAndNameThenTheDiscounts) {
    // Only Design and Chair are live items. Design has a NULL deleted flag and Chair has 0, and
    // both must count as not deleted; Assembly is inactive and Gone is deleted.
    exec(
        "INSERT INTO item_table (internalId, externalId, name, type, unitPrice, taxable, active, deleted) "
        "VALUES "
        "('i1', 'i1', 'Design', 'Service', '75.00', 1, 1, NULL), ('i2', 'i2', 'Chair', 'Product', '40', 0, "
        "1, 0), "
        "('i3', 'i3', 'Assembly', 'Service', '1', 0, 0, NULL), ('i4', 'i4', 'Gone', 'Service', '1', 0, 1, 1);"
        "INSERT INTO discountitem_table (internalId, externalId, name, discountPercent, discountAmount, "
        "isTaxable, "
        "active) VALUES ('d1', 'd1', 'Ten off', '10', NULL, 1, 1), ('d2', 'd2', 'Old off', '5', NULL, 0, "
        "0);");
    const auto v2 = provider();
    // An empty type list means all ordinary items but no discounts, which have to be asked for by
    // type. The last case holds a quoted condition and must match no type at all.
    const struct {
        Strings types;
        Strings names;
    } cases[] = {
        {{}, {"Chair", "Design"}},    {{"Service"}, {"Design"}},
        {{"Discount"}, {"Ten off"}},  {{"Service", "Discount"}, {"Design", "Ten off"}},
        {{"Service' OR '1'='1"}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.types.empty() ? "-" : k.types.front());
        EXPECT_EQ(namesOf(*v2->getItemsWithTypes(k.types)), k.names);
    }
    // The list is copied out because the optional it comes from is a temporary that ends with this
    // statement; a reference into it would dangle.
    const auto withDiscount = *v2->getItemsWithTypes({"Discount"});
    ASSERT_EQ(withDiscount.size(), 1u);
    EXPECT_EQ(withDiscount[0]->className(), "ZKPDiscount");
    EXPECT_EQ(withDiscount[0]->type(), "Discount");
    EXPECT_EQ(withDiscount[0]->ratePercent(),
              base::Decimal::fromInt64(-10));  // a discount's rate is negative
    EXPECT_EQ(v2->getItemsWithTypes({"Service"})->front()->unitPrice(), base::Decimal::fromString("75.00"));
    // The count follows the same rules as the list: three rows have the type Service, but one is
    // inactive and one deleted, which leaves 1. Discounts are counted from their own table.
    EXPECT_EQ(v2->getNumberOfItemsInCategory(std::string("Service")), 1);
    EXPECT_EQ(v2->getNumberOfItemsInCategory(std::string("Discount")), 1);
    EXPECT_EQ(v2->getNumberOfItemsInCategory(std::string("Group")), 0);
}

// Membership rows alone do not decide what a group contains; each one must also lead to a usable
// item or discount.
TEST_F(ZKPFinancialDataProviderListsTest, AGroupHoldsItsLiveItemsAndDiscountsAndWithoutMembersIsNull) {
    // Five memberships point at g1 and two survive. i2 is deleted, i3 is itself a group, and
    // 'nowhere' exists in neither table, so only i1 and d1 remain.
    exec(
        "INSERT INTO item_table (internalId, externalId, name, type, unitPrice, active, deleted) VALUES "
        "('i1', 'i1', 'Design', 'Service', '75', 1, NULL), ('i2', 'i2', 'Gone', 'Service', '1', 1, 1), "
        "('i3', 'i3', 'Kit', 'Group', '1', 1, NULL);"
        "INSERT INTO discountitem_table (internalId, externalId, name, discountPercent, discountAmount, "
        "isTaxable, "
        "active) VALUES ('d1', 'd1', 'Five off', NULL, '5', 1, 1);"
        "INSERT INTO item_groups_table (itemId, groupItemId, quantity) VALUES "
        "('i1', 'g1', '2'), ('i2', 'g1', '1'), ('i3', 'g1', '1'), ('d1', 'g1', '1'), ('nowhere', 'g1', "
        "'1');");
    const auto v2 = provider();
    // The group is identified by the external id of the item passed in. No row in item_table has
    // the id g1, so its name can only come from this object.
    auto kit = std::make_shared<ZKPItem>();
    kit->setExternalId(std::string("g1"));
    kit->setName(std::string("Kitchen kit"));
    kit->setUnitPrice(base::Decimal::fromInt64(99));
    const auto group = std::dynamic_pointer_cast<ZKPGroupItem>(v2->getItemGroup(kit));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->externalId(), "g1");
    EXPECT_EQ(group->name(), "Kitchen kit") << "the name and the id, and nothing else, of the group item";
    // The price of 99 set on kit must not carry over to the group.
    EXPECT_FALSE(group->unitPrice());
    ASSERT_EQ(namesOf(group->items()), (Strings{"Design", "Five off"}));
    const auto& design = group->items()[0];
    const auto& discount = group->items()[1];
    EXPECT_EQ(design->className(), "ZKPItem");
    // The quantity comes from the membership row, which stores '2' for i1, since the item's own
    // row sets none.
    EXPECT_EQ(design->quantity(), base::Decimal::fromInt64(2));
    EXPECT_TRUE(design->isGroupMember());
    EXPECT_EQ(discount->className(), "ZKPDiscount");
    EXPECT_EQ(discount->type(), "Discount");
    // A discount given as an amount becomes a negative unit price: the stored 5 reads as -5.
    EXPECT_EQ(discount->unitPrice(), base::Decimal::fromInt64(-5));
    EXPECT_TRUE(discount->isTaxable());
    auto other = std::make_shared<ZKPItem>();
    other->setExternalId(std::string("g2"));
    // No membership row names g2, so the result is null and not a group with an empty member list.
    EXPECT_FALSE(v2->getItemGroup(other));
    EXPECT_FALSE(v2->getItemGroup(nullptr));
}

// The class passed in decides which kind of object is built from the row, and a class that is not
// an item is treated as a programming error.
TEST_F(ZKPFinancialDataProviderListsTest, AGroupMemberMustBeAnItemOrADiscount) {
    // Selecting ten literals yields a row in the column layout the method reads, without filling
    // any table. The method reads the current row, so next() has to succeed first.
    auto rs = manager->executeSQLQuery("SELECT 'i', 'e', NULL, NULL, 'n', 'Service', '1', NULL, 1, 'd'");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(provider()->newItemInGroupFromResultSet(*rs, ZKPItem::runtimeClass)->className(), "ZKPItem");
    // Caught by hand because the message is checked as well as the type. FAIL is reached only when
    // nothing was thrown.
    try {
        (void)provider()->newItemInGroupFromResultSet(*rs, ZKPTemplate::runtimeClass);
        FAIL() << "no assertion";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "getItemInGroupFromResultSet:withKlass: must be called with a ZKPItem class!");
    }
}

// An update replaces the whole membership table, not just the groups it names, and a failure has
// to leave the earlier content untouched.
TEST_F(ZKPFinancialDataProviderListsTest, GroupMembersAreReplacedWholeOrNotAtAll) {
    const auto v2 = provider();
    ASSERT_TRUE(v2->updateGroupItems({group("g1", {"a", "b"}), group("g2", {"c"})}));
    EXPECT_EQ(groupRows(), (Strings{"g1:a", "g1:b", "g2:c"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM item_groups_table WHERE quantity=2"), 3);

    // A row that cannot be written: the answer is false and the previous members stay.
    exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON item_groups_table WHEN NEW.itemId='bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The capture must exist before the call whose message it is meant to collect.
    zktest::LogCapture log;
    // In g3 the acceptable member x stands before bad. Neither x nor y from g4 may be left behind,
    // which shows that the whole update is undone and not only the refused row.
    EXPECT_FALSE(v2->updateGroupItems({group("g3", {"x", "bad"}), group("g4", {"y"})}));
    EXPECT_NE(log.text().find("Unable to update item_groups_table with: bad"), std::string::npos)
        << log.text();
    EXPECT_EQ(groupRows(), (Strings{"g1:a", "g1:b", "g2:c"}));
    // The failed update must also end its transaction, otherwise the updates that follow would run
    // inside it.
    EXPECT_FALSE(manager->inTransaction());

    // A group without members is no failure; an empty list empties the table.
    EXPECT_TRUE(v2->updateGroupItems({group("g5", {})}));
    // The rows of g1 and g2 are gone even though the update named only g5.
    EXPECT_TRUE(groupRows().empty());
    // Puts a row back, so that the empty list in the next call has something to remove.
    ASSERT_TRUE(v2->updateGroupItems({group("g1", {"a"})}));
    EXPECT_TRUE(v2->updateGroupItems({}));
    EXPECT_TRUE(groupRows().empty());
}

// The flag picks between the default for taxable and for exempt sales. Without a matching active
// row there is no default.
TEST_F(ZKPFinancialDataProviderListsTest, TheDefaultTaxCodeIsTheFirstByNameWithTheFlag) {
    const auto v2 = provider();
    EXPECT_FALSE(v2->getDefaultTaxCode(true));
    EXPECT_FALSE(v2->getDefaultTaxCode(false));
    // 'B Taxable' is inserted before 'A Taxable', so insertion order would give the wrong default.
    // 'C Exempt' would come first among the exempt codes but is inactive, which makes 'N Exempt'
    // the answer.
    exec(
        "INSERT INTO salestaxcode_table (internalId, externalId, name, isTaxable, active) VALUES "
        "('c1', 'c1', 'B Taxable', 1, 1), ('c2', 'c2', 'A Taxable', 1, 1), ('c3', 'c3', 'Z Exempt', 0, 1), "
        "('c4', 'c4', 'N Exempt', 0, 1), ('c5', 'c5', 'C Exempt', 0, 0);");
    EXPECT_EQ(v2->getDefaultTaxCode(true)->name(), "A Taxable");
    EXPECT_EQ(v2->getDefaultTaxCode(false)->name(), "N Exempt");
    EXPECT_EQ(namesOf(*v2->getAllSalesTaxCodes()),
              (Strings{"A Taxable", "B Taxable", "N Exempt", "Z Exempt"}));
}

// Goes through three stages: no preferences row, a row whose default tax id leads nowhere, and a
// row whose id resolves.
TEST_F(ZKPFinancialDataProviderListsTest, PreferencesGiveTheDefaultSalesTaxAndTheTaxSwitches) {
    const auto v2 = provider();
    EXPECT_FALSE(v2->getCompanyPreferences());
    EXPECT_FALSE(v2->getDefaultSalesTax());
    EXPECT_FALSE(v2->isSalesTaxEnabled());
    EXPECT_FALSE(v2->isSalesTaxSetUp());
    exec(
        "INSERT INTO salestax_table (internalId, externalId, name, taxRate, active) VALUES ('s1', 's1', "
        "'State', '6', 1);"
        "INSERT INTO companypreferences_table (pk, daysBillsAreDue, defaultSalesTaxId, discountEnabled, "
        "estimateEnabled, defaultCustomerMessage, eTransactionAttachPDF) VALUES (1, 14, 'missing', 1, 0, "
        "'Thanks', 1);");
    auto preferences = v2->getCompanyPreferences();
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->daysBillsAreDue(), 14);
    EXPECT_TRUE(preferences->discountEnabled());
    EXPECT_FALSE(preferences->estimateEnabled());
    EXPECT_EQ(preferences->defaultCustomerMessage(), "Thanks");
    EXPECT_TRUE(preferences->eTransactionAttachPDF());
    EXPECT_FALSE(preferences->defaultSalesTax());
    // The id column is filled with 'missing', yet sales tax counts as disabled. The switch depends
    // on a tax that can be found, not on an id being present.
    EXPECT_FALSE(v2->isSalesTaxEnabled());
    EXPECT_NE(v2->getCompanyPreferences(), preferences);  // a new object every time

    exec("UPDATE companypreferences_table SET defaultSalesTaxId='s1'");
    // Only the id in the preferences row changed; the tax row s1 was there all along. The getters
    // therefore read the tables afresh and do not keep the earlier null answer.
    EXPECT_EQ(v2->getDefaultSalesTax()->taxRate(), base::Decimal::fromInt64(6));
    EXPECT_TRUE(v2->isSalesTaxEnabled());
    EXPECT_TRUE(v2->isSalesTaxSetUp());
}

// The last used template is stored per company and per transaction type, so switching companies
// must neither lose nor mix the choices.
TEST_F(ZKPFinancialDataProviderListsTest, TwoCompaniesKeepTheirLastUsedTemplatesSideBySide) {
    // With useDummyTemplate off, a missing choice stays null. With it on, as in the next test, a
    // substitute would hide the absence.
    accountingtest::TestPlatformConfiguration configuration(base::Dictionary{{"useDummyTemplate", false}});
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V2"));
    exec(
        "INSERT INTO template_table (internalId, externalId, name, type, active) VALUES "
        "('ta', 'ta', 'A invoice', 'invoice', 1), ('tb', 'tb', 'B invoice', 'invoice', 1), "
        "('tbe', 'tbe', 'B estimate', 'estimate', 1);");
    const auto v2 = provider();
    auto context = ZKPAppContext::sharedInstance();
    EXPECT_FALSE(v2->getLastUsedTemplateForTransactionType("invoice"));  // no file yet

    // Saving takes no company argument and works on the current realm, so the realm has to be set
    // before each save.
    context->setCurrentRealm(cachetest::realm("123", "Acme"));
    const std::string acme = context->realmOfferingHash();
    v2->saveLastUsedTemplateId(std::string("ta"), "invoice");
    context->setCurrentRealm(cachetest::realm("456", "Bolt"));
    const std::string bolt = context->realmOfferingHash();
    v2->saveLastUsedTemplateId(std::string("tb"), "invoice");
    v2->saveLastUsedTemplateId(std::string("tbe"), "estimate");
    ASSERT_NE(acme, bolt);

    const auto root = base::PropertyList::readFile(ZKPUtilities::getDocumentsAbsolutePath("template.plist"));
    ASSERT_TRUE(root && root->asDictionary());
    // Three saves leave two entries at the top level, one per company, because both of Bolt's
    // choices sit under the same entry.
    EXPECT_EQ(root->asDictionary()->size(), 2u);
    const struct {
        const char* realm;
        const char* type;
        std::optional<std::string> name;
    } cases[] = {
        {"123", "invoice", "A invoice"},   {"123", "estimate", std::nullopt}, {"456", "invoice", "B invoice"},
        {"456", "estimate", "B estimate"}, {"789", "invoice", std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.realm) + "/" + k.type);
        // The company name differs from the one used when saving, yet the choices are found again,
        // so the name plays no part in the lookup.
        context->setCurrentRealm(cachetest::realm(k.realm, "Co"));
        const auto found = v2->getLastUsedTemplateForTransactionType(k.type);
        EXPECT_EQ(found ? found->name() : std::nullopt, k.name);
    }
}

// With the dummy switched on, the getter always has something to return here, even though no
// template was ever saved as last used.
TEST_F(ZKPFinancialDataProviderListsTest, TheDummyTemplateIsTheFirstOfTheTypeOrABlankOne) {
    accountingtest::TestPlatformConfiguration configuration(base::Dictionary{{"useDummyTemplate", true}});
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V2"));
    const auto v2 = provider();
    {
        // The inner block limits the capture to the case with an empty template table.
        zktest::LogCapture log;
        const auto blank = v2->getLastUsedTemplateForTransactionType("invoice");
        ASSERT_TRUE(blank);
        EXPECT_FALSE(blank->internalId());
        EXPECT_FALSE(blank->name());
        EXPECT_NE(log.text().find("Did not download the dummy template.  Using a blank template object."),
                  std::string::npos)
            << log.text();
    }
    // Alpha is expected although Zed is inserted first, so the choice goes by name. The estimate
    // template must not be considered for an invoice.
    exec(
        "INSERT INTO template_table (internalId, externalId, name, type, active) VALUES "
        "('t2', 't2', 'Zed', 'invoice', 1), ('t1', 't1', 'Alpha', 'invoice', 1), ('t3', 't3', 'Est', "
        "'estimate', 1);");
    EXPECT_EQ(v2->getLastUsedTemplateForTransactionType("invoice")->name(), "Alpha");
}

TEST_F(ZKPFinancialDataProviderListsTest, TemplatesByNameAndByTransaction) {
    exec(
        "INSERT INTO template_table (internalId, externalId, name, type, active, deleted) VALUES "
        "('t1', 't1', 'Shared', 'invoice', 0, 1), ('t2', 't2', 'Shared', 'estimate', 1, NULL);"
        "INSERT INTO invoice_table (internalId, externalId, templateId) VALUES ('inv1', 'inv1', 't2');"
        "INSERT INTO estimate_table (internalId, externalId, templateId) VALUES ('est1', 'est1', 't1');");
    const auto v2 = provider();
    // Unlike the lookup of terms by name, this one returns a deleted row: t1 is inactive and
    // deleted, yet it is chosen over the live t2 with the same name.
    EXPECT_EQ(v2->getTemplateByName(std::string("Shared"))->internalId(), "t1");
    EXPECT_FALSE(v2->getTemplateByName(std::string("Other")));
    // The id and the table must fit together: inv1 exists among the invoices but not among the
    // estimates. A table name other than a transaction table gives null, and est1 still reaches
    // its deleted template t1.
    const struct {
        const char* id;
        const char* table;
        std::optional<std::string> templateId;
    } cases[] = {
        {"inv1", "invoice_table", "t2"},
        {"est1", "estimate_table", "t1"},
        {"inv1", "estimate_table", std::nullopt},
        {"inv1", "customer_table", std::nullopt},  // not a transaction table
        {"inv1", "invoice_table; DROP TABLE template_table", std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.table);
        const auto found = v2->getTemplateByTransactionId(std::string(k.id), k.table);
        EXPECT_EQ(found ? found->internalId() : std::nullopt, k.templateId);
    }
    // Both template rows are still there, so the statement appended to the table name was never
    // run.
    EXPECT_EQ(count("SELECT COUNT(*) FROM template_table"), 2);
}

TEST_F(ZKPFinancialDataProviderListsTest, ASalesTransactionsDefaultTemplateIsFoundByItsName) {
    exec(
        "INSERT INTO template_table (internalId, externalId, name, type, active) VALUES "
        "('t1', 't1', 'Tavrik Product Invoice', 'invoice', 1), ('t2', 't2', 'Custom Estimate', 'estimate', "
        "1);");
    // The transactions are empty objects, so only their class can decide which template name is
    // looked up. The sales receipt finds none because no row for it was inserted, and the plain
    // base class has no default.
    const struct {
        const char* what;
        std::shared_ptr<ZKPSalesTransaction> transaction;
        std::optional<std::string> templateId;
    } cases[] = {
        {"invoice", std::make_shared<ZKPInvoice>(), "t1"},
        {"estimate", std::make_shared<ZKPEstimate>(), "t2"},
        {"sales receipt without its template", std::make_shared<ZKPSalesReceipt>(), std::nullopt},
        {"another sales transaction", std::make_shared<ZKPSalesTransaction>(), std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto found = getDefaultTemplate(*k.transaction);
        EXPECT_EQ(found ? found->internalId() : std::nullopt, k.templateId);
    }
}

// A number without any digit cannot serve as a starting point for the next one, so "none" is
// dropped and the estimate still reads as unset. "INV-12" is kept whole, prefix included.
TEST_F(ZKPFinancialDataProviderListsTest, TransactionNumbersAreKeptWhenTheyHoldADigit) {
    const auto v2 = provider();
    EXPECT_FALSE(v2->getLastUsedTransactionNumberForTransactionType("invoice"));
    v2->saveLastUsedTransactionNumber(std::string("INV-12"), "invoice");
    v2->saveLastUsedTransactionNumber(std::string("none"), "estimate");
    EXPECT_EQ(v2->getLastUsedTransactionNumberForTransactionType("invoice"), "INV-12");
    EXPECT_FALSE(v2->getLastUsedTransactionNumberForTransactionType("estimate"));
}

}  // namespace
