/*
 * Turns the handler names of the migrations list into objects that do the work. Most names differ
 * only in the entity types whose synchronisation marks they clear, so they are rows of one table
 * served by ZKPEntityClearingMigration, some with a condition on the configuration. The original
 * schema migration stands apart, because it writes the first metadata row. ZKPMakeMigrationHandler
 * chooses between the two, and ZKPMigrationHandlerNames lists the names it accepts.
 */
#include "data_provider/data_migration/ZKPMigrationHandlers.h"

#include <map>

#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/data_migration/ZKPLastUpdateTimeStore.h"
#include "error_handling/ZKPError.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPLogger.h"

namespace {

// A missing configuration path counts as not global, so ZKPMulticurrencyUSHotfixMigration then
// applies and ZKPTaxInclusiveMigration does not.
bool configurationIsGlobal() {
    auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

// What distinguishes one clearing migration from another. An empty condition means that it applies
// everywhere.
struct Handler {
    std::vector<std::string> types;
    ZKPEntityClearingMigration::Condition condition;
};

// The keys are matched exactly against the handlerClassName of a migration entry, so renaming one
// makes the entries that use it fail. The table is built at the first call and never changed after
// that. The transparent comparison lets a string_view be looked up without making a string.
const std::map<std::string, Handler, std::less<>>& handlerTable() {
    static const std::map<std::string, Handler, std::less<>> table{
        {"ZKPAddressGeoCodeMigration", {{"customer"}, {}}},
        {"ZKPAddressLine3Migration", {{"customer"}, {}}},
        {"ZKPCustomerEditMigration", {{"customer"}, {}}},
        {"ZKPCustomerNoteMigration", {{"customer"}, {}}},
        {"ZKPJobsMigration", {{"customer"}, {}}},
        {"ZKPTopLevelCustomerMigration", {{"customer"}, {}}},
        {"ZKPDiscountRateMigration", {{"invoice", "estimate", "sales_receipt"}, {}}},
        {"ZKPSalesTransactionMigration", {{"invoice", "estimate", "sales_receipt"}, {}}},
        {"ZKPSalesTaxIdToTransactionsMigration", {{"estimate", "sales_receipt", "invoice"}, {}}},
        {"ZKPTransactionCustomAddressMigration", {{"estimate", "sales_receipt", "invoice"}, {}}},
        {"ZKPTransactionEditMigration", {{"estimate", "invoice", "sales_receipt"}, {}}},
        {"ZKPTransactionClearUpdateTimesMigration", {{"invoice", "sales_receipt", "estimate", "payment"}, {}}},
        {"ZKPEstimateStatusMigration", {{"estimate"}, {}}},
        {"ZKPEstimateDueDateMigration", {{"estimate"}, {}}},
        {"ZKPEstimateAcceptedByMigration", {{"estimate"}, {}}},
        {"ZKPSalesReceiptStatusMigration", {{"sales_receipt"}, {}}},
        {"ZKPItemGroupsMigration", {{"item"}, {}}},
        {"ZKPItemRatePercentMigration", {{"item"}, {}}},
        {"ZKPItemsInventoryMigration", {{"item"}, {}}},
        {"ZKPSalesTaxCodeDescMigration", {{"taxcode"}, {}}},
        {"ZKPPurchaseAndTaxMigration", {{"purchase", "taxcode", "sales_tax"}, {}}},
        {"ZKPFixupPreviousMigrations_v66", {{"sales_receipt", "payment", "item", "sales_tax"}, {}}},
        {"ZKPPurchasePaymentMethodMigration", {{"purchase"}, {}}},
        {"ZKPPurchaseMigration", {{"Purchase"}, {}}},
        {"ZKPDepositsDepartmentMigration", {{"deposit"}, {}}},
        {"ZKPJournalEntryDeletedMigration", {{"JournalEntry"}, {}}},
        {"ZKPEstimateEnabledMigration", {{"companyPreferences"}, {}}},
        {"ZKPDefaultCustomerMessageMigration", {{"companyPreferences"}, {}}},
        {"ZKPPreferencesMigration", {{"companyPreferences"}, {}}},
        {"ZKPCompanyInfoMigration", {{"company"}, {}}},
        {"ZKPAttachableMigration", {{"attachable"}, {}}},
        // The entity types of the purchase and the invoice.
        {"ZKPTransactionSourceMigration", {{"Purchase", "invoice"}, {}}},
        // Of the estimate, invoice, sales receipt, received payment and purchase.
        {"ZKPTransactionLinkMigration", {{"estimate", "invoice", "sales_receipt", "payment", "Purchase"}, {}}},
        {"ZKPMulticurrencyUSHotfixMigration",
         {{"companyPreferences", "invoice", "Purchase", "Bill", "BillPayment", "sales_receipt", "account", "vendor",
           "customer", "estimate", "refundReceipt", "JournalEntry", "payment", "Transfer", "Deposit"},
          [] { return !configurationIsGlobal(); }}},
        {"ZKPTaxInclusiveMigration", {{"invoice", "estimate", "sales_receipt", "purchase"}, configurationIsGlobal}},
    };
    return table;
}

}  // namespace

ZKPEntityClearingMigration::ZKPEntityClearingMigration(std::string name, std::vector<std::string> entityTypes,
                                                       Condition condition)
    : name_(std::move(name)), entityTypes_(std::move(entityTypes)), condition_(std::move(condition)) {}

// Answers YES on every path and never touches the error slot, so a clearing migration cannot cause
// the run to be rolled back.
bool ZKPEntityClearingMigration::migrate(ZKPErrorSlot) {
    // Where the condition does not hold, the migration still counts as done and the file's version
    // moves past it; it is not tried again if the configuration changes later.
    if (condition_ && !condition_()) return true;
    auto store = ZKPLastUpdateTimeStore::shared();
    if (!store) return true;
    // Each type is cleared on its own, so one that fails does not keep the following ones from
    // being cleared.
    for (const auto& type : entityTypes_)
        (void)store->setLastUpdateTimeFor(type, std::nullopt, std::nullopt);  // a failed clear is not fatal
    return true;
}

// Depends on the condition alone, not on whether a store is installed or the clearing worked. With
// a global configuration ZKPTaxInclusiveMigration answers YES; otherwise it answers NO and migrate
// clears nothing.
bool ZKPEntityClearingMigration::requiresRefresh() const { return !condition_ || condition_(); }

// Inserts a row rather than updating one, so cache_metadata_table must exist by then; the entry's
// script runs before its handler and can create it.
bool ZKPOriginalSchemaMigration::migrate(ZKPErrorSlot error) {
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    // The row starts with data version 100, and the manager stores the entry's own version after
    // the handler succeeds. Without a current realm, or with one lacking a name or id, the columns
    // concerned get NULL.
    const bool inserted = ZKPDBManager::sharedInstance()->executeSQLUpdate(
        "INSERT INTO cache_metadata_table (dataVersion, companyName, realmId) VALUES (?, ?, ?)",
        {base::Value(std::int64_t(100)), realm && realm->name() ? base::Value(*realm->name()) : base::Value(),
         realm && realm->id() ? base::Value(*realm->id()) : base::Value()});
    if (!inserted) {
        ZKP_LOG_ERROR(base::format("Unable to update cache_metadata_table as part of %@ migration", className()));
        if (error) *error = ZKPError::errorWithCode(13);
    }
    // Unlike a failed clear, a failed insert is fatal: the NO ends the run, and the manager rolls
    // it back.
    return inserted;
}

std::shared_ptr<ZKPCustomMigration> ZKPMakeMigrationHandler(std::string_view className) {
    // Tested before the lookup because this handler has a class of its own and no row in the
    // table.
    if (className == "ZKPOriginalSchemaMigration") return std::make_shared<ZKPOriginalSchemaMigration>();
    const auto& table = handlerTable();
    auto found = table.find(className);
    // Null for an unknown name is an answer, not yet an error: ZKPDataMigration::migrate turns it
    // into a failure, while its requiresRefresh reads it as NO.
    if (found == table.end()) return nullptr;
    // Each call makes a new object from the table's row, named by its key.
    return std::make_shared<ZKPEntityClearingMigration>(found->first, found->second.types, found->second.condition);
}

// The original schema migration comes first, then the table's names in the map's alphabetical
// order, not in the order they are written above. A handler added outside the table must be added
// here by hand, as well as in ZKPMakeMigrationHandler.
std::vector<std::string> ZKPMigrationHandlerNames() {
    std::vector<std::string> names{"ZKPOriginalSchemaMigration"};
    for (const auto& [name, handler] : handlerTable()) names.push_back(name);
    return names;
}
