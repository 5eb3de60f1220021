#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "data_provider/data_accessor/ZKPPurchaseLineItemDA.h"
#include "data_provider/data_accessor/ZKPTaxableTransactionDA.h"

class TAVRMutableGroupedArray;
class ZKPAccount;
class ZKPAccountDA;
class ZKPContact;
class ZKPCustomer;
class ZKPCustomerDataAccessor;
class ZKPPurchase;
class ZKPVendorDA;

// Keys of a group record of a keyed purchase summary; each text is the system's own.
inline constexpr std::string_view EXPENSE_TOTAL = "total";
inline constexpr std::string_view EXPENSES_UNDER_CONTACT = "expensesUnderContact";
inline constexpr std::string_view EXPENSES_UNDER_CATEGORY = "expensesUnderCategory";
inline constexpr std::string_view EXPENSES_UNDER_ACCOUNT = "expensesUnderAccount";

// A section of a sectioned purchase summary: its top-level account (account and category summaries) or
// payee (payee summary), and its total. Equal to a record of its class with the same account (the same id,
// both missing included, or equal accounts), else, without an account, the same test on the contacts.
class ZKPPurchasesSection : public base::Object {
public:
    std::string className() const override { return "ZKPPurchasesSection"; }
    bool isEqual(const base::Object& other) const override;

    base::Decimal total;
    std::shared_ptr<ZKPAccount> account;
    std::shared_ptr<ZKPContact> contact;
};

// A row of the purchase sub-field probe.
struct ZKPPurchaseSubFields {
    std::optional<std::string> id;
    std::optional<std::string> purchaseNumber;
    std::optional<base::Date> txnDate;
    std::optional<base::Decimal> totalAmount;
    std::optional<std::string> entityType;
    std::optional<std::string> entityRef;
    std::optional<std::string> accountId;
    std::int64_t numLineItems = 0;
};

// One group of a keyed purchase summary: the group's entity (null for purchases without payee), its
// total and its purchases in list order.
struct ZKPPurchaseGroup {
    std::shared_ptr<ZKPEntityBase> key;
    base::Decimal total;
    std::vector<std::shared_ptr<ZKPPurchase>> purchases;
};

// A keyed summary: its groups in first-use order. Keys are found by entity equality; a key without id
// equals no other key, while the null key (no payee) is one group.
class ZKPPurchaseSummary {
public:
    const std::vector<ZKPPurchaseGroup>& groups() const { return groups_; }
    std::size_t size() const { return groups_.size(); }
    bool empty() const { return groups_.empty(); }
    // The group of an equal key (the null key for null); null when there is none.
    const ZKPPurchaseGroup* find(const std::shared_ptr<ZKPEntityBase>& key) const;
    // The group of the key, made (total zero) when there is none.
    ZKPPurchaseGroup& groupFor(const std::shared_ptr<ZKPEntityBase>& key);
    // The group at `index` of groups().
    ZKPPurchaseGroup& group(std::size_t index) { return groups_.at(index); }

private:
    std::vector<ZKPPurchaseGroup> groups_;
    std::map<std::string, std::size_t> index_;
};

// The company's purchases (purchase_table_v3), read by column position with their payee, accounts, class,
// location, lines and tax details. Lists leave out deleted rows; the general lists and counts leave out
// purchases paid to employees. Sort descriptors reach ORDER BY only with keys that name a purchase column.
class ZKPPurchaseDA : public ZKPTaxableTransactionDA {
public:
    using PurchasePtr = std::shared_ptr<ZKPPurchase>;
    using PurchaseList = std::vector<PurchasePtr>;
    using SortDescriptors = std::optional<std::vector<ZKPSortDescriptor>>;
    using OptionalDate = std::optional<base::Date>;

    std::string className() const override { return "ZKPPurchaseDA"; }
    static std::shared_ptr<ZKPPurchaseDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool makesRowsAhead() const override { return true; }
    std::vector<int*> declaredColumnSlots() override;
    std::optional<std::string> getReferenceNumberFieldName() const override { return "purchaseNumber"; }
    std::optional<std::string> getTxnType() const override { return "Purchase"; }
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;

    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;

    // ---- Reads
    // The cached purchase, else its row (deleted or not) with its dependents; error 500000 without one.
    ZKPEntityResult getPurchaseDetail(const std::optional<std::string>& entityId);
    PurchasePtr getPurchaseById(const std::optional<std::string>& entityId);
    // Accounts, customers and vendors into their memory caches, then every purchase line.
    void cacheSubObjects();
    void clearPurchasesCache();
    // txnDate descending, then lastUpdateTime descending.
    static std::vector<ZKPSortDescriptor> standardSortDescriptors();
    // "%" + text + "%".
    static std::string typeComparisonParam(std::string_view text);

    // ---- Lists (empty for no row) and counts
    PurchaseList getAllPurchasesSortedBy(const SortDescriptors& sort);
    PurchaseList getAllPurchasesForEntityType(std::string_view type, const SortDescriptors& sort);
    PurchaseList getAllPurchasesForAccount(const std::shared_ptr<ZKPAccount>& account, const SortDescriptors& sort);
    PurchaseList getAllPurchasesForContactId(const std::optional<std::string>& contactId, const SortDescriptors& sort);
    PurchaseList getAllPurchasesForCustomer(const std::shared_ptr<ZKPCustomer>& customer, const SortDescriptors& sort);
    PurchaseList getAllPurchasesForAccount(const std::shared_ptr<ZKPAccount>& paymentAccount,
                                           const std::shared_ptr<ZKPAccount>& purchaseAccount,
                                           const SortDescriptors& sort);
    PurchaseList getAllPurchasesSortedBy(const SortDescriptors& sort, const OptionalDate& startDate,
                                         const OptionalDate& endDate);
    PurchaseList getAllPurchasesForEntityType(std::string_view type, const SortDescriptors& sort,
                                              const OptionalDate& startDate, const OptionalDate& endDate);
    std::int64_t purchasesCount();
    // Lower-case payee type ("None" without one) to count.
    std::map<std::string, std::int64_t> purchasesCountByEntityType();

    // ---- Keyed summaries
    ZKPPurchaseSummary getAllPurchasesGroupedByContactSortedBy(const SortDescriptors& sort, std::string_view type);
    ZKPPurchaseSummary getAllPurchasesGroupedByContactSortedBy(const SortDescriptors& sort, std::string_view type,
                                                               const OptionalDate& startDate,
                                                               const OptionalDate& endDate);
    static ZKPPurchaseSummary getAllPurchasesGroupedByContactWithPurchases(const PurchaseList& purchases);
    ZKPPurchaseSummary getAllPurchasesGroupedByCategorySortedBy(const SortDescriptors& sort);
    ZKPPurchaseSummary getAllPurchasesGroupedByCategorySortedBy(const SortDescriptors& sort,
                                                                const OptionalDate& startDate,
                                                                const OptionalDate& endDate);
    static ZKPPurchaseSummary getAllPurchasesGroupedByCategoryWithPurchases(const PurchaseList& purchases);
    ZKPPurchaseSummary getAllPurchasesGroupedByAccountSortedBy(const SortDescriptors& sort);
    ZKPPurchaseSummary getAllPurchasesGroupedByAccountSortedBy(const SortDescriptors& sort,
                                                               const OptionalDate& startDate,
                                                               const OptionalDate& endDate);
    static ZKPPurchaseSummary getAllPurchasesGroupedByAccountWithPurchases(const PurchaseList& purchases);

    // ---- Sectioned summaries: sections of ZKPPurchasesSection in first-use order, purchases as objects.
    std::shared_ptr<TAVRMutableGroupedArray> getAllPurchasesByContactSortedBy(const SortDescriptors& sort,
                                                                              std::string_view type,
                                                                              const OptionalDate& startDate,
                                                                              const OptionalDate& endDate);
    static std::shared_ptr<TAVRMutableGroupedArray> groupPurchasesByContact(const PurchaseList& purchases);
    std::shared_ptr<TAVRMutableGroupedArray> getAllPurchasesByAccountSortedBy(const SortDescriptors& sort,
                                                                              const OptionalDate& startDate,
                                                                              const OptionalDate& endDate);
    static std::shared_ptr<TAVRMutableGroupedArray> groupPurchasesByAccount(const PurchaseList& purchases);
    std::shared_ptr<TAVRMutableGroupedArray> getAllPurchasesByCategorySortedBy(const SortDescriptors& sort,
                                                                               const OptionalDate& startDate,
                                                                               const OptionalDate& endDate);
    static std::shared_ptr<TAVRMutableGroupedArray> groupPurchasesByCategory(const PurchaseList& purchases);
    // One section "" holding a ZKPPurchasesSection per top-level expense account, in first-use order.
    std::shared_ptr<TAVRMutableGroupedArray> getCategoriesFromAllPurchasesSortedBy(const SortDescriptors& sort,
                                                                                   const OptionalDate& startDate,
                                                                                   const OptionalDate& endDate);

    // ---- Probes: they time copying a query's rows into the named (ordinary) table, or stepping through at
    // most 101 rows of a query, and log the laps. The SQL texts are the library's own.
    static void queryUsingSQL(std::string_view sql, std::string_view tableName);
    static void testReadingInvoiceSubFieldsIntoTempTable(std::string_view tableName);
    static void testReadingPurchaseSubFieldsIntoTempTable(std::string_view tableName);
    static void testReadingCustomerSubFieldsIntoTempTable(std::string_view tableName);
    static void testReadingFromTempTable(std::string_view sql);

    // The first account up the parent chain that is not a sub-account; null when a parent is missing.
    static std::shared_ptr<ZKPAccount> topLevelAccount(std::shared_ptr<ZKPAccount> account);

    const std::shared_ptr<ZKPCustomerDataAccessor>& customerDA();
    const std::shared_ptr<ZKPVendorDA>& vendorDA();
    const std::shared_ptr<ZKPAccountDA>& accountDA();
    const std::shared_ptr<ZKPPurchaseLineItemDA>& purchaseLineItemDA();

    int idIndex = 0, createTimeIndex = 0, lastUpdateTimeIndex = 0, txnDateIndex = 0, syncTokenIndex = 0,
        purchaseNumberIndex = 0, accountRefIndex = 0, paymentTypeIndex = 0, entityTypeIndex = 0,
        entityRefIndex = 0, totalAmountIndex = 0, memoIndex = 0, classIdIndex = 0, deletedIndex = 0,
        isCreditIndex = 0, printStatusIndex = 0, globalTaxCalculationIndex = 0, exchangeRateIndex = 0,
        currencyCodeIndex = 0, departmentIdIndex = 0, txnSourceIndex = 0, paymentMethodIdIndex = 0;

private:
    struct ListRead;
    // The row's purchase (the cached one when there is one); references hollow, shared through `read`.
    ZKPEntityPtr purchaseFromResult(const sql::ResultSet& resultSet, ListRead* read);
    // The rows' purchases, then their dependents, each distinct dependent read once. With `read`'s lines
    // (every line, as cacheSubObjects read them) also every tax row of the purchase type in one query.
    PurchaseList list(const std::string& sql, std::vector<base::Value> args, ListRead* read = nullptr);
    // With `lines`, the purchase's cached lines already found.
    void readPurchaseDependents(const std::shared_ptr<ZKPPurchase>& purchase, ListRead* read,
                                const std::shared_ptr<ZKPPurchaseLineItemDA::LineArray>& lines = nullptr);
    // cacheSubObjects, answering every purchase's lines.
    void cacheSubObjects(ListRead& read);
    std::string orderBy(const SortDescriptors& sort) const;

    std::shared_ptr<ZKPCustomerDataAccessor> customerDA_;
    std::shared_ptr<ZKPVendorDA> vendorDA_;
    std::shared_ptr<ZKPAccountDA> accountDA_;
    std::shared_ptr<ZKPPurchaseLineItemDA> purchaseLineItemDA_;
};
