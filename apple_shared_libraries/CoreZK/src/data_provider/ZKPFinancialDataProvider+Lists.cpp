// The small lists of the v2 tables (terms, payment methods, messages, taxes, items, groups, templates),
// the company preferences and the remembered last used template per transaction type.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "app/ZKPAppContext.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/PropertyList.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPFinancialDataAccessor.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomerMsg.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPGroupItem.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

using Provider = ZKPFinancialDataProvider;

// The OR is bracketed here, so this filter can be joined with further AND conditions, as the type
// and externalId queries do. A NULL deleted column counts as not deleted, because in SQL
// deleted!=1 is not true for NULL and such rows would otherwise drop out.
constexpr std::string_view kActive = "active=1 AND (deleted IS NULL OR deleted!=1)";
// Has two placeholders, so each use needs the id bound twice, which twice() does. The OR is not
// bracketed: it works as the whole WHERE clause, but adding an AND beside it would bind to one
// half only.
constexpr std::string_view kById = "externalId=? OR internalId=?";
// Read by getLastUsedTemplateForTransactionType and passed as the file name by
// saveLastUsedTemplateId; both must name the same file or a saved choice is not found again.
constexpr std::string_view kTemplateFile = "template.plist";

// The order is a contract with termsFromRow, which reads by position: internalId is 0 and active
// is 12. Inserting a column in the middle shifts every index after it.
constexpr std::string_view kTermsColumns =
    "internalId, externalId, createTime, lastUpdateTime, name, dueDays, discountDays, discountPercent, "
    "dateDiscountPercent, discountDayOfMonth, dayOfMonthDue, dueNextMonthDays, active";
constexpr std::string_view kPaymentMethodColumns =
    "internalId, externalId, createTime, lastUpdateTime, name, paymentType, active";
constexpr std::string_view kTemplateColumns = "internalId, externalId, name, type, active";
// Read by position in both itemFromRow and newItemInGroupFromResultSet, and copied in shape by the
// discount query of getItemGroup, so a change of order has to be made in all of these. The active
// column is not selected, hence items built from it get no active flag set.
constexpr std::string_view kItemColumns =
    "internalId, externalId, createTime, lastUpdateTime, name, type, unitPrice, ratePercent, taxable, "
    "descriptionText";
// Types that getItemGroup accepts from item_table as members of a group. Discounts are not listed
// because they come from discountitem_table through a second query; a row of any other type is
// left out of the group.
constexpr std::array<std::string_view, 7> kGroupMemberTypes = {
    "Inventory", "Product", "Service", "Other Charge", "Subtotal", "Assembly", "Payment"};
// Allow-list for getTemplateByTransactionId. A table name cannot be bound to a placeholder, so it
// is compared with these names before it goes into the SQL text.
constexpr std::array<std::string_view, 3> kTransactionTables = {"invoice_table", "sales_receipt_table",
                                                                "estimate_table"};

// Keeps a missing text apart from an empty one: no text gives a default-constructed value, while
// "" is bound as a real, empty string.
base::Value bound(const std::optional<std::string>& text) {
    return text ? base::Value(*text) : base::Value();
}

// Fills each %@ in order with a string copy of the matching part. It is meant for SQL fragments
// made of constants, checked table names and placeholder lists; values from callers go through ?
// and the argument vector instead, so quotes in a name cannot change the statement.
std::string statement(std::string_view format, auto... parts) {
    return base::format(format, std::string(parts)...);
}

// The column as an integer number (NULL reads 0).
std::int64_t integerAt(const sql::ResultSet& rs, int index) { return rs.longLongIntForColumnIndex(index); }

// Expects the columns in the order of kTermsColumns. The day counts read 0 for NULL, so an unset
// dueDays cannot be told from zero days afterwards. For the percentages, discountPercent 2 with
// dateDiscountPercent NULL stays 2, while 2 and 3 ends as 3, since the later setter writes the
// same field.
std::shared_ptr<ZKPTerms> termsFromRow(const sql::ResultSet& rs) {
    auto terms = std::make_shared<ZKPTerms>();
    terms->setInternalId(rs.stringForColumnIndex(0));
    terms->setExternalId(rs.stringForColumnIndex(1));
    terms->setCreateTime(timeStampForColumnIndex(rs, 2));
    terms->setLastUpdateTime(timeStampForColumnIndex(rs, 3));
    terms->setName(rs.stringForColumnIndex(4));
    terms->setDueDays(integerAt(rs, 5));
    terms->setDiscountDays(integerAt(rs, 6));
    terms->setDiscountPercent(decimalNumberForColumnIndex(rs, 7));
    // One field: a NULL second column does not erase the first.
    if (auto datePercent = decimalNumberForColumnIndex(rs, 8))
        terms->setDateDiscountPercent(std::move(datePercent));
    terms->setDiscountDayOfMonth(integerAt(rs, 9));
    terms->setDayOfMonthDue(integerAt(rs, 10));
    terms->setDueNextMonthDays(integerAt(rs, 11));
    terms->setIsActive(rs.boolForColumnIndex(12));
    return terms;
}

// Column positions follow kPaymentMethodColumns, which both the lookup by id and the full list
// select.
std::shared_ptr<ZKPPaymentMethod> paymentMethodFromRow(const sql::ResultSet& rs) {
    auto method = std::make_shared<ZKPPaymentMethod>();
    method->setInternalId(rs.stringForColumnIndex(0));
    method->setExternalId(rs.stringForColumnIndex(1));
    method->setCreateTime(timeStampForColumnIndex(rs, 2));
    method->setLastUpdateTime(timeStampForColumnIndex(rs, 3));
    method->setName(rs.stringForColumnIndex(4));
    method->setPaymentType(rs.stringForColumnIndex(5));
    method->setIsActive(rs.boolForColumnIndex(6));
    return method;
}

// Positions follow kTemplateColumns. The join in getTemplateByTransactionId spells out the same
// five columns with a table prefix, so it must be changed together with that constant.
std::shared_ptr<ZKPTemplate> templateFromRow(const sql::ResultSet& rs) {
    auto made = std::make_shared<ZKPTemplate>();
    made->setInternalId(rs.stringForColumnIndex(0));
    made->setExternalId(rs.stringForColumnIndex(1));
    made->setName(rs.stringForColumnIndex(2));
    made->setType(rs.stringForColumnIndex(3));
    made->setIsActive(rs.boolForColumnIndex(4));
    return made;
}

// Matches the six columns that getAllCustomerMessages selects, with active last at position 5.
std::shared_ptr<ZKPCustomerMsg> customerMessageFromRow(const sql::ResultSet& rs) {
    auto message = std::make_shared<ZKPCustomerMsg>();
    message->setInternalId(rs.stringForColumnIndex(0));
    message->setExternalId(rs.stringForColumnIndex(1));
    message->setCreateTime(timeStampForColumnIndex(rs, 2));
    message->setLastUpdateTime(timeStampForColumnIndex(rs, 3));
    message->setName(rs.stringForColumnIndex(4));
    message->setIsActive(rs.boolForColumnIndex(5));
    return message;
}

// Columns internalId, externalId, createTime, lastUpdateTime, name, taxRate, descriptionText, active.
std::shared_ptr<ZKPSalesTax> salesTaxFromListRow(const sql::ResultSet& rs) {
    // Fits the list query only. getSalesTax selects no time stamps, so its name sits at position 2
    // instead of 4 and it carries its own row reader.
    auto tax = std::make_shared<ZKPSalesTax>();
    tax->setInternalId(rs.stringForColumnIndex(0));
    tax->setExternalId(rs.stringForColumnIndex(1));
    tax->setCreateTime(timeStampForColumnIndex(rs, 2));
    tax->setLastUpdateTime(timeStampForColumnIndex(rs, 3));
    tax->setName(rs.stringForColumnIndex(4));
    tax->setTaxRate(decimalNumberForColumnIndex(rs, 5));
    tax->setDescriptionText(rs.stringForColumnIndex(6));
    tax->setIsActive(rs.boolForColumnIndex(7));
    return tax;
}

// Columns internalId, externalId, createTime, lastUpdateTime, name, isTaxable, descriptionText, active.
std::shared_ptr<ZKPSalesTaxCode> taxCodeFromListRow(const sql::ResultSet& rs) {
    // Like the tax list reader, this one counts on the two time stamps at positions 2 and 3;
    // getSalesTaxCode selects without them and reads its rows itself.
    auto code = std::make_shared<ZKPSalesTaxCode>();
    code->setInternalId(rs.stringForColumnIndex(0));
    code->setExternalId(rs.stringForColumnIndex(1));
    code->setCreateTime(timeStampForColumnIndex(rs, 2));
    code->setLastUpdateTime(timeStampForColumnIndex(rs, 3));
    code->setName(rs.stringForColumnIndex(4));
    code->setIsTaxable(rs.boolForColumnIndex(5));
    code->setDescriptionText(rs.stringForColumnIndex(6));
    code->setIsActive(rs.boolForColumnIndex(7));
    return code;
}

// Maps discount columns onto the item fields: discountPercent (position 5) becomes the rate
// percent and discountAmount (position 6) the unit price. The discount query in getItemGroup
// delivers the amount before the percent, so its rows must not be read with this function.
std::shared_ptr<ZKPDiscount> discountFromRow(const sql::ResultSet& rs) {
    auto discount = std::make_shared<ZKPDiscount>();
    discount->setInternalId(rs.stringForColumnIndex(0));
    discount->setExternalId(rs.stringForColumnIndex(1));
    discount->setCreateTime(timeStampForColumnIndex(rs, 2));
    discount->setLastUpdateTime(timeStampForColumnIndex(rs, 3));
    discount->setName(rs.stringForColumnIndex(4));
    discount->setRatePercent(decimalNumberForColumnIndex(rs, 5));
    discount->setUnitPrice(decimalNumberForColumnIndex(rs, 6));
    discount->setDescriptionText(rs.stringForColumnIndex(7));
    discount->setTaxable(rs.boolForColumnIndex(8));
    discount->setIsActive(rs.boolForColumnIndex(9));
    // The list query selects no type, so it is set here, to the same word that getItemsWithTypes
    // and getNumberOfItemsInCategory compare with and that the group query selects as a literal.
    discount->setType(std::string("Discount"));
    return discount;
}

// Positions follow kItemColumns. The group variant, newItemInGroupFromResultSet, reads the same
// layout but also marks the item as a group member.
std::shared_ptr<ZKPItem> itemFromRow(const sql::ResultSet& rs) {
    auto item = std::make_shared<ZKPItem>();
    item->setInternalId(rs.stringForColumnIndex(0));
    item->setExternalId(rs.stringForColumnIndex(1));
    item->setCreateTime(timeStampForColumnIndex(rs, 2));
    item->setLastUpdateTime(timeStampForColumnIndex(rs, 3));
    item->setName(rs.stringForColumnIndex(4));
    item->setType(rs.stringForColumnIndex(5));
    item->setUnitPrice(decimalNumberForColumnIndex(rs, 6));
    item->setRatePercent(decimalNumberForColumnIndex(rs, 7));
    item->setTaxable(rs.boolForColumnIndex(8));
    item->setDescriptionText(rs.stringForColumnIndex(9));
    return item;
}

// The first row of the query through `make`; none without a row or a database.
template <class Make>
auto firstRow(ZKPDBManager* db, const std::string& query, std::vector<base::Value> args, Make make)
    -> decltype(make(std::declval<const sql::ResultSet&>())) {
    // The result is a shared pointer that starts out null, so a missing database, a failed query
    // and an empty result all look the same to the caller. When several rows match, the statement
    // decides which comes first; the lookups here give no ORDER BY and so promise no particular
    // one.
    if (!db) return nullptr;
    auto rs = db->executeSQLQuery(query, std::move(args));
    if (!rs) return nullptr;
    // Filled before close(), because make reads its columns from the row the result set currently
    // stands on.
    decltype(make(*rs)) found;
    if (rs->next()) found = make(*rs);
    rs->close();
    return found;
}

// Every row of the query through `make`, in order; none when there is no row.
template <class T, class Make>
std::optional<std::vector<std::shared_ptr<T>>> everyRow(ZKPDBManager* db, const std::string& query,
                                                        std::vector<base::Value> args, Make make) {
    // A failed query and a query without rows both end as nullopt, so a returned list has at least
    // one element. Callers can test the optional alone, but cannot use it to detect a database
    // error.
    if (!db) return std::nullopt;
    auto rs = db->executeSQLQuery(query, std::move(args));
    if (!rs) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    while (rs->next()) out.push_back(make(*rs));
    rs->close();
    if (out.empty()) return std::nullopt;
    return out;
}

// Turns the typed list into a list of base entity pointers. The objects are shared, not copied,
// and nullopt passes through, so the result is still either absent or non-empty.
template <class T>
ZKPOptionalEntityList entities(std::optional<std::vector<std::shared_ptr<T>>> found) {
    if (!found) return std::nullopt;
    return ZKPEntityList(found->begin(), found->end());
}

// Supplies the two arguments for kById, one for externalId and one for internalId, so callers may
// pass either kind of id.
std::vector<base::Value> twice(const std::optional<std::string>& id) { return {bound(id), bound(id)}; }

// Without a loaded configuration the answer is false, which sends
// getLastUsedTemplateForTransactionType to the remembered template.
bool usesDummyTemplate() {
    auto configuration = ZKPAppConfig::configuration();
    return configuration && configuration->objectForKey("useDummyTemplate").boolValue();
}

}  // namespace

// ---- Lookups by id

std::shared_ptr<ZKPTerms> Provider::getTerms(const OptionalString& termsId) const {
    // The check comes first so that a missing id costs no query. The lookup has no active or
    // deleted filter: terms that are gone from getAllTerms can still be resolved by their id. The
    // other lookups by id in this group work the same way.
    if (!termsId) return nullptr;
    return firstRow(dbManager_.get(), statement("SELECT %@ FROM terms_table WHERE %@", kTermsColumns, kById),
                    twice(termsId), termsFromRow);
}

std::shared_ptr<ZKPTerms> Provider::getTermsFromName(const OptionalString& name) const {
    // Unlike the lookup by id, this skips deleted rows, yet it does not ask for active=1, so
    // inactive terms can be returned although getAllTerms leaves them out.
    if (!name) return nullptr;
    return firstRow(dbManager_.get(),
                    statement("SELECT %@ FROM terms_table WHERE name=? AND (deleted IS NULL OR deleted!=1)",
                              kTermsColumns),
                    {bound(name)}, termsFromRow);
}

std::shared_ptr<ZKPPaymentMethod> Provider::getPaymentMethod(const OptionalString& paymentMethodId) const {
    if (!paymentMethodId) return nullptr;
    return firstRow(dbManager_.get(),
                    statement("SELECT %@ FROM payment_method_table WHERE %@", kPaymentMethodColumns, kById),
                    twice(paymentMethodId), paymentMethodFromRow);
}

std::shared_ptr<ZKPSalesTaxCode> Provider::getSalesTaxCode(const OptionalString& taxCodeId) const {
    // The columns are a shorter set than in the list query, so this reader has its own positions.
    // A code loaded this way has no create or update time set, unlike one from
    // getAllSalesTaxCodes.
    if (!taxCodeId) return nullptr;
    return firstRow(
        dbManager_.get(),
        statement(
            "SELECT internalId, externalId, name, isTaxable, descriptionText, active FROM salestaxcode_table "
            "WHERE %@",
            kById),
        twice(taxCodeId), [](const sql::ResultSet& rs) {
            auto code = std::make_shared<ZKPSalesTaxCode>();
            code->setInternalId(rs.stringForColumnIndex(0));
            code->setExternalId(rs.stringForColumnIndex(1));
            code->setName(rs.stringForColumnIndex(2));
            code->setIsTaxable(rs.boolForColumnIndex(3));
            code->setDescriptionText(rs.stringForColumnIndex(4));
            code->setIsActive(rs.boolForColumnIndex(5));
            return code;
        });
}

std::shared_ptr<ZKPSalesTax> Provider::getSalesTax(const OptionalString& salesTaxId) const {
    // Also used by getCompanyPreferences to resolve the default tax. As it does not filter on
    // active, a default tax that has been deactivated is still found; its own active flag tells
    // the difference.
    if (!salesTaxId) return nullptr;
    return firstRow(
        dbManager_.get(),
        statement("SELECT internalId, externalId, name, taxRate, descriptionText, active FROM salestax_table "
                  "WHERE %@",
                  kById),
        twice(salesTaxId), [](const sql::ResultSet& rs) {
            auto tax = std::make_shared<ZKPSalesTax>();
            tax->setInternalId(rs.stringForColumnIndex(0));
            tax->setExternalId(rs.stringForColumnIndex(1));
            tax->setName(rs.stringForColumnIndex(2));
            tax->setTaxRate(decimalNumberForColumnIndex(rs, 3));
            tax->setDescriptionText(rs.stringForColumnIndex(4));
            tax->setIsActive(rs.boolForColumnIndex(5));
            return tax;
        });
}

std::shared_ptr<ZKPTemplate> Provider::getTemplate(const OptionalString& templateId) const {
    if (!templateId) return nullptr;
    return firstRow(dbManager_.get(),
                    statement("SELECT %@ FROM template_table WHERE %@", kTemplateColumns, kById),
                    twice(templateId), templateFromRow);
}

std::shared_ptr<ZKPTemplate> Provider::getTemplateByName(const OptionalString& name) const {
    // Searches by name alone, without regard to type, active or deleted, so the result can be a
    // template that getAllTemplatesOfType would not list.
    if (!name) return nullptr;
    return firstRow(dbManager_.get(),
                    statement("SELECT %@ FROM template_table WHERE name=?", kTemplateColumns), {bound(name)},
                    templateFromRow);
}

std::shared_ptr<ZKPTemplate> Provider::getTemplateByTransactionId(const OptionalString& transactionId,
                                                                  std::string_view tableName) const {
    // The table name becomes part of the statement: only the three transaction tables are taken.
    if (!transactionId || std::find(kTransactionTables.begin(), kTransactionTables.end(), tableName) ==
                              kTransactionTables.end())
        return nullptr;
    // The table name is used four times, so it is passed four times. With "invoice_table" the
    // statement joins invoice_table and ends in WHERE invoice_table.internalId=?. The templateId
    // of the transaction may hold either id of the template, hence the OR in the join, while the
    // transaction itself is matched by internalId only.
    return firstRow(dbManager_.get(),
                    statement("SELECT template_table.internalId, template_table.externalId, "
                              "template_table.name, template_table.type, "
                              "template_table.active FROM template_table INNER JOIN %@ ON (%@.templateId = "
                              "template_table.externalId OR "
                              "%@.templateId = template_table.internalId) WHERE %@.internalId=?",
                              tableName, tableName, tableName, tableName),
                    {bound(transactionId)}, templateFromRow);
}

// ---- Active lists

ZKPOptionalEntityList Provider::getAllTerms() const {
    // The optional is empty when there are no active terms, so callers must test it before
    // iterating. The other entity lists below follow the same rule.
    return entities(everyRow<ZKPTerms>(
        dbManager_.get(),
        statement("SELECT %@ FROM terms_table WHERE %@ ORDER BY name", kTermsColumns, kActive), {},
        termsFromRow));
}

// Differs from its neighbours in two ways: an empty result or a failed query gives an empty vector
// instead of nullopt, and the order is by paymentType, not by name.
std::vector<std::shared_ptr<ZKPPaymentMethod>> Provider::getAllPaymentMethods() const {
    return everyRow<ZKPPaymentMethod>(
               dbManager_.get(),
               statement("SELECT %@ FROM payment_method_table WHERE %@ ORDER BY paymentType",
                         kPaymentMethodColumns, kActive),
               {}, paymentMethodFromRow)
        .value_or(std::vector<std::shared_ptr<ZKPPaymentMethod>>{});
}

ZKPOptionalEntityList Provider::getAllCustomerMessages() const {
    return entities(
        everyRow<ZKPCustomerMsg>(dbManager_.get(),
                                 statement("SELECT internalId, externalId, createTime, lastUpdateTime, name, "
                                           "active FROM customer_msg_table WHERE %@ "
                                           "ORDER BY name",
                                           kActive),
                                 {}, customerMessageFromRow));
}

ZKPOptionalEntityList Provider::getAllSalesTaxes() const {
    return entities(
        everyRow<ZKPSalesTax>(dbManager_.get(),
                              statement("SELECT internalId, externalId, createTime, lastUpdateTime, name, "
                                        "taxRate, descriptionText, active FROM "
                                        "salestax_table WHERE %@ ORDER BY name",
                                        kActive),
                              {}, salesTaxFromListRow));
}

ZKPOptionalEntityList Provider::getAllSalesTaxCodes() const {
    return entities(
        everyRow<ZKPSalesTaxCode>(dbManager_.get(),
                                  statement("SELECT internalId, externalId, createTime, lastUpdateTime, "
                                            "name, isTaxable, descriptionText, active FROM "
                                            "salestaxcode_table WHERE %@ ORDER BY name",
                                            kActive),
                                  {}, taxCodeFromListRow));
}

ZKPOptionalEntityList Provider::getAllDiscounts() const {
    // Percent comes before amount in this column list, as discountFromRow expects.
    // getItemsWithTypes appends this list when discounts are asked for.
    return entities(everyRow<ZKPDiscount>(
        dbManager_.get(),
        statement("SELECT internalId, externalId, createTime, lastUpdateTime, name, discountPercent, "
                  "discountAmount, "
                  "descriptionText, isTaxable, active FROM discountitem_table WHERE %@ ORDER BY name",
                  kActive),
        {}, discountFromRow));
}

ZKPFinancialDataProvider::OptionalList<ZKPTemplate> Provider::getAllTemplatesOfType(
    std::string_view type) const {
    // The type is bound as a value, so an unknown type simply matches nothing and gives nullopt.
    // The name order matters to getZKWTemplateForTransactionType, which takes the first entry.
    return everyRow<ZKPTemplate>(dbManager_.get(),
                                 statement("SELECT %@ FROM template_table WHERE %@ AND type=? ORDER BY name",
                                           kTemplateColumns, kActive),
                                 {base::Value(std::string(type))}, templateFromRow);
}

// ---- Items

ZKPFinancialDataProvider::OptionalList<ZKPItem> Provider::getItemsWithTypes(
    const std::vector<std::string>& types) const {
    // Collects from two tables: item_table for the given types, then discountitem_table if
    // "Discount" is among them. An empty type list adds no condition and returns the active rows
    // of item_table, but no discounts, since the word is not in the list.
    std::vector<std::shared_ptr<ZKPItem>> items;
    std::string typeCondition;
    std::vector<base::Value> args;
    if (!types.empty()) {
        typeCondition = " AND type IN (";
        // Builds one placeholder per type and its argument in the same pass, which keeps both
        // counts equal. For {"Service", "Discount"} the condition becomes " AND type IN (?, ?)"
        // with those two words as arguments.
        for (std::size_t i = 0; i < types.size(); ++i) {
            typeCondition += i ? ", ?" : "?";
            args.emplace_back(types[i]);
        }
        typeCondition += ")";
    }
    if (auto found = everyRow<ZKPItem>(dbManager_.get(),
                                       statement("SELECT %@ FROM item_table WHERE %@%@ ORDER BY type, name",
                                                 kItemColumns, kActive, typeCondition),
                                       std::move(args), itemFromRow))
        items = std::move(*found);
    // Discounts are put after the items, ordered by name among themselves, so the combined list is
    // not sorted by type and name as a whole. For {"Discount", "Service"} the services from
    // item_table still come first.
    if (std::find(types.begin(), types.end(), "Discount") != types.end()) {
        if (auto discounts = getAllDiscounts()) {
            for (const auto& discount : *discounts) {
                // getAllDiscounts hands out base entity pointers, so the item type has to be
                // recovered by a cast; an entry that is no item would be skipped.
                if (auto item = std::dynamic_pointer_cast<ZKPItem>(discount))
                    items.push_back(std::move(item));
            }
        }
    }
    return items;
}

std::int64_t Provider::getNumberOfItemsInCategory(const OptionalString& type) const {
    // Counts with the same active filter as the lists and chooses the table by type, as discounts
    // have a table of their own. A missing type does not equal "Discount", so it goes to the
    // item_table query. Without a database the count is 0.
    if (!dbManager_) return 0;
    if (type == "Discount")
        return dbManager_->intForSQLQuery(
            statement("SELECT COUNT(*) FROM discountitem_table WHERE %@", kActive));
    return dbManager_->intForSQLQuery(
        statement("SELECT COUNT(*) FROM item_table WHERE %@ AND type=?", kActive), {bound(type)});
}

// Builds a group member from a row laid out like kItemColumns. The class is compared by its exact
// name, so a subclass of ZKPItem other than ZKPDiscount is refused with an exception, before a
// column is read. Both calls in getItemGroup pass one of the two accepted classes.
std::shared_ptr<ZKPItem> Provider::newItemInGroupFromResultSet(const sql::ResultSet& rs,
                                                               const base::Class& klass) const {
    std::shared_ptr<ZKPItem> member;
    if (klass.name() == "ZKPItem")
        member = std::make_shared<ZKPItem>();
    else if (klass.name() == "ZKPDiscount")
        member = std::make_shared<ZKPDiscount>();
    else
        throw base::InternalInconsistency(
            "getItemInGroupFromResultSet:withKlass: must be called with a ZKPItem class!");
    member->setInternalId(rs.stringForColumnIndex(0));
    member->setExternalId(rs.stringForColumnIndex(1));
    member->setCreateTime(timeStampForColumnIndex(rs, 2));
    member->setLastUpdateTime(timeStampForColumnIndex(rs, 3));
    member->setName(rs.stringForColumnIndex(4));
    member->setType(rs.stringForColumnIndex(5));
    member->setUnitPrice(decimalNumberForColumnIndex(rs, 6));
    member->setRatePercent(decimalNumberForColumnIndex(rs, 7));
    member->setTaxable(rs.boolForColumnIndex(8));
    member->setDescriptionText(rs.stringForColumnIndex(9));
    // This flag is what sets a member apart from the same item loaded by itemFromRow; the quantity
    // is added by getItemGroup, because it is stored in the link table and not in the item row.
    member->setIsGroupMember(true);
    return member;
}

// Loads a group in two steps: first the member ids and quantities from item_groups_table, then
// each member by its externalId. The group is identified by the externalId of the given item, the
// same key updateGroupItems writes. Null is returned for a missing item, id or database and for a
// group without link rows.
ZKPEntityPtr Provider::getItemGroup(const std::shared_ptr<ZKPItem>& groupItem) const {
    const OptionalString groupId = groupItem ? groupItem->externalId() : std::nullopt;
    if (!dbManager_ || !groupId) return nullptr;
    // The link rows are copied out and the result set closed before the members are loaded, so no
    // cursor is left open while the queries of the loop below run.
    std::vector<std::pair<std::optional<std::string>, std::optional<base::Decimal>>> rows;
    if (auto rs = dbManager_->executeSQLQuery(
            "SELECT itemId, quantity FROM item_groups_table WHERE groupItemId=?", {base::Value(*groupId)})) {
        while (rs->next())
            rows.emplace_back(rs->stringForColumnIndex(0), decimalNumberForColumnIndex(*rs, 1));
        rs->close();
    }
    if (rows.empty()) return nullptr;

    auto group = std::make_shared<ZKPGroupItem>();
    // Only the name and the external id are taken over from the given item; other fields of the
    // new group are not filled here.
    group->setName(groupItem->name());
    group->setExternalId(groupId);
    std::string typeList;
    std::vector<base::Value> typeArgs;
    // The seven types become seven placeholders, "?, ?, ?, ?, ?, ?, ?", and seven arguments in the
    // same order. Both are built once and reused for every member.
    for (const auto type : kGroupMemberTypes) {
        typeList += typeList.empty() ? "?" : ", ?";
        typeArgs.emplace_back(std::string(type));
    }
    const std::string itemQuery =
        statement("SELECT %@ FROM item_table WHERE %@ AND externalId=? AND type IN (%@)", kItemColumns,
                  kActive, typeList);
    // Imitates the layout of kItemColumns so that one row reader serves both tables: the literal
    // 'Discount' stands at position 5, the amount at 6 as unit price and the percent at 7 as rate
    // percent.
    const std::string discountQuery = statement(
        "SELECT internalId, externalId, createTime, lastUpdateTime, name, 'Discount' AS type, "
        "discountAmount, "
        "discountPercent, isTaxable, descriptionText FROM discountitem_table WHERE %@ AND externalId=?",
        kActive);
    ZKPGroupItem::ItemList members;
    for (const auto& [itemId, quantity] : rows) {
        // The member id must go in first, since externalId=? stands before the type list in the
        // statement. One id and seven types make eight arguments.
        auto itemArgs = std::vector<base::Value>{bound(itemId)};
        itemArgs.insert(itemArgs.end(), typeArgs.begin(), typeArgs.end());
        auto member = firstRow(
            dbManager_.get(), itemQuery, std::move(itemArgs),
            [&](const sql::ResultSet& rs) { return newItemInGroupFromResultSet(rs, ZKPItem::runtimeClass); });
        // The discount table is asked only when item_table had no match, so if an external id
        // occurs in both tables, the item wins.
        if (!member) {
            member =
                firstRow(dbManager_.get(), discountQuery, {bound(itemId)}, [&](const sql::ResultSet& rs) {
                    return newItemInGroupFromResultSet(rs, ZKPDiscount::runtimeClass);
                });
        }
        // An id found in neither table, for example of an inactive or deleted item, is dropped
        // without a message. A group can therefore return fewer members than it has link rows, or
        // even an empty list, which is not the same as the null returned when there are no link
        // rows.
        if (!member) continue;
        member->setQuantity(quantity);
        members.push_back(std::move(member));
    }
    group->setItems(std::move(members));
    return group;
}

// Replaces the members of all groups, not just those passed in, so the caller has to hand over the
// complete set. Null groups and null members are skipped; a missing external id or quantity is
// stored as an empty value.
bool Provider::updateGroupItems(const std::vector<std::shared_ptr<ZKPGroupItem>>& groups) const {
    if (!dbManager_) return false;
    // The whole replacement is one transaction (joined when the caller has one open): a failed row leaves
    // the previous members in place.
    const bool ownTransaction = !dbManager_->inTransaction();
    // Set only when no transaction was open before. Whoever began the transaction also ends it, so
    // a joined call must neither commit nor roll back here.
    if (ownTransaction && !dbManager_->beginTransaction()) return false;
    bool ok = true;
    if (!dbManager_->truncateTable("item_groups_table"))
        ZKP_LOG_WARNING(std::string("Unable to truncate table item_groups_table"));
    // A failed insert clears ok, leaves the inner loop by break and stops the outer one through
    // its condition, so no more rows are written after the first failure.
    for (std::size_t g = 0; ok && g < groups.size(); ++g) {
        const auto& group = groups[g];
        if (!group) continue;
        for (const auto& member : group->items()) {
            if (!member) continue;
            if (!dbManager_->executeSQLUpdateWithArgs(
                    "INSERT INTO item_groups_table (itemId, groupItemId, quantity) VALUES (?, ?, ?)",
                    {bound(member->externalId()), bound(group->externalId()),
                     member->quantity() ? base::Value(*member->quantity()) : base::Value()})) {
                ZKP_LOG_ERROR(base::format("Unable to update item_groups_table with: %@", member->name()));
                ok = false;
                break;
            }
        }
    }
    // In a joined transaction the result is merely reported: on false, the caller has to roll
    // back, or the rows written so far stay part of its transaction.
    if (!ownTransaction) return ok;
    // A commit that fails falls through to the rollback as well, so true means the new rows were
    // committed.
    if (ok && dbManager_->commit()) return true;
    (void)dbManager_->rollback();  // the failure is the answer; a failed rollback adds nothing to it
    return false;
}

// ---- Company settings and taxes

std::shared_ptr<ZKPCompanyPreferences> Provider::getCompanyPreferences() const {
    // Holds the tax id outside the row reader, because the tax is loaded by a second query that
    // runs after firstRow has closed the first result set.
    OptionalString defaultSalesTaxId;
    auto preferences = firstRow(dbManager_.get(),
                                "SELECT daysBillsAreDue, defaultSalesTaxId, discountEnabled, "
                                "estimateEnabled, defaultCustomerMessage, "
                                "eTransactionAttachPDF FROM companypreferences_table",
                                {}, [&](const sql::ResultSet& rs) {
                                    auto made = std::make_shared<ZKPCompanyPreferences>();
                                    made->setDaysBillsAreDue(rs.intForColumnIndex(0));
                                    defaultSalesTaxId = rs.stringForColumnIndex(1);
                                    made->setDiscountEnabled(rs.boolForColumnIndex(2));
                                    made->setEstimateEnabled(rs.boolForColumnIndex(3));
                                    made->setDefaultCustomerMessage(rs.stringForColumnIndex(4));
                                    made->setETransactionAttachPDF(rs.boolForColumnIndex(5));
                                    return made;
                                });
    // An id that matches no tax sets a null default tax, and a missing id leaves the field
    // untouched. The preferences are returned in both cases.
    if (preferences && defaultSalesTaxId) preferences->setDefaultSalesTax(getSalesTax(defaultSalesTaxId));
    return preferences;
}

// Nothing is cached: each call reads the preferences and, if an id is set, the tax.
// isSalesTaxEnabled and isSalesTaxSetUp go through here too, so it pays to keep the result when it
// is needed several times.
std::shared_ptr<ZKPSalesTax> Provider::getDefaultSalesTax() const {
    auto preferences = getCompanyPreferences();
    return preferences ? preferences->defaultSalesTax() : nullptr;
}

// Depends on the tax row being found, not just on an id in the preferences: an id that points to
// no row counts as disabled.
bool Provider::isSalesTaxEnabled() const { return getDefaultSalesTax() != nullptr; }

bool Provider::isSalesTaxSetUp() const { return isSalesTaxEnabled(); }

// Picks the first active code with the wanted flag in name order. With "Non" (not taxable) and
// "Tax" (taxable), true gives "Tax" and false gives "Non"; if no code has the flag, the result is
// null.
std::shared_ptr<ZKPSalesTaxCode> Provider::getDefaultTaxCode(bool taxable) const {
    const auto codes = getAllSalesTaxCodes();
    if (!codes) return nullptr;
    for (const auto& entity : *codes) {
        auto code = std::dynamic_pointer_cast<ZKPSalesTaxCode>(entity);
        if (code && code->isTaxable() == taxable) return code;
    }
    return nullptr;
}

// ---- Templates and numbers

std::shared_ptr<ZKPTemplate> Provider::getZKWTemplateForTransactionType(std::string_view type) const {
    // Asks the shared provider, not this object, so the database of the shared instance decides
    // the result. The first active template by name is taken. This method does not return null:
    // without a match the caller gets a blank template with no id set here.
    auto found = sharedInstance()->getAllTemplatesOfType(type);
    if (found && !found->empty()) return found->front();
    ZKP_LOG_WARNING(std::string("Did not download the dummy template.  Using a blank template object."));
    return std::make_shared<ZKPTemplate>();
}

// Reads nested dictionaries from the file: the realm offering hash leads to the company entry, the
// transaction type to the template id. Each step passes null on, so a missing file, company or
// type, or an id that is not a string, ends in null. With the dummy template switched on, the file
// is not read at all.
std::shared_ptr<ZKPTemplate> Provider::getLastUsedTemplateForTransactionType(std::string_view type) const {
    if (usesDummyTemplate()) return getZKWTemplateForTransactionType(type);
    auto root = base::PropertyList::readFile(ZKPUtilities::getDocumentsAbsolutePath(kTemplateFile));
    const auto* companies = root ? root->asDictionary() : nullptr;
    const auto* company =
        companies ? companies->find(ZKPAppContext::sharedInstance()->realmOfferingHash()) : nullptr;
    const auto* types = company ? company->asDictionary() : nullptr;
    const auto* id = types ? types->find(type) : nullptr;
    const auto* text = id ? id->asString() : nullptr;
    if (!text) return nullptr;
    // The remembered id is looked up afresh, so null is also returned when the template no longer
    // exists. An inactive one is still returned, since getTemplate does not filter.
    return getTemplate(*text);
}

void Provider::saveLastUsedTemplateId(const OptionalString& templateId, std::string_view type) const {
    // A missing id is ignored and the earlier choice stays, so this method cannot be used to clear
    // it.
    if (!templateId) return;
    ZKPFinancialDataAccessor::sharedInstance()->saveValue(*templateId, type, kTemplateFile);
}

void Provider::saveLastUsedTransactionNumber(const OptionalString& number, std::string_view type) const {
    // Passes a missing number on to the accessor unchanged, unlike the template id above, which is
    // stopped here.
    ZKPFinancialDataAccessor::sharedInstance()->saveLastUsedTransactionNumber(number, type);
}

ZKPFinancialDataProvider::OptionalString Provider::getLastUsedTransactionNumberForTransactionType(
    std::string_view type) const {
    return ZKPFinancialDataAccessor::sharedInstance()->getLastUsedTransactionNumberForTransactionType(type);
}
