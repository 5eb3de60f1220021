#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data_provider/data_accessor/ZKPListHierarchyDA.h"

class ZKPAccount;

// The cached chart of accounts ("Account"), table account_table_v3, read in chart order: by the account-type
// rank, then number and name, as a tree flattened depth-first. Only active, live accounts are found by id.
// accessor() answers the registered instance, or the one installed with setAccessor (tests install fakes).
class ZKPAccountDA : public ZKPListHierarchyDA<ZKPAccount> {
public:
    std::string className() const override { return "ZKPAccountDA"; }
    static std::shared_ptr<ZKPAccountDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPAccountDA> accessor);

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::vector<int*> declaredColumnSlots() override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // A sub-account gets its parent read by id (null when that is not an active live row).
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    bool updateOneEntity(const base::Value& entity) override;

    std::shared_ptr<ZKPAccount> entryById(const OptionalString& id) const override;
    EntryList subEntriesOf(const std::string& parentId) const override;
    std::shared_ptr<ZKPAccount> entryNamed(std::string_view name) const override;

    // Tree lists; nil sort descriptors mean the standard order; empty when nothing matches.
    EntryList getAllAccountsSortedBy(const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors);
    EntryList getAccountsMatchingClassifications(
        const std::vector<std::string>& classifications,
        const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors);
    EntryList getAccountsMatchingTypes(const std::vector<std::string>& types,
                                       const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors);
    // `whereClause` is a condition ending in "AND" (or none) whose placeholders take `args`.
    EntryList getAccountsSortedBy(const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors,
                                  const std::optional<std::string>& whereClause,
                                  std::vector<base::Value> args = {});

    // The active live accounts among the `count` used on the most purchase lines, flat, in the given order;
    // none when there is none.
    std::optional<EntryList> getTopAccountsForPurchase(
        std::int64_t count, const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors);
    std::shared_ptr<ZKPAccount> getAccountById(const OptionalString& id) const;
    std::shared_ptr<ZKPAccount> getAccountByName(const OptionalString& name) const;
    // Active live rows under the account, in table order; none when there is none.
    std::optional<EntryList> getSubAccountsForAccount(const ZKPAccount& account) const;
    static EntryList getSubAccountsForAccount(const std::shared_ptr<ZKPAccount>& account,
                                              const ChildMap& map) {
        return descendantsOf(account, map);
    }
    bool isDuplicateAccountName(const ZKPAccount& candidate) const;

    static std::vector<ZKPSortDescriptor> standardSortDescriptors();
    static std::vector<ZKPSortDescriptor> nameFirstSortDescriptors();
    // "CASE accountType WHEN 'Bank' THEN 1 ... ELSE 16 END", built once.
    static const std::string& sortByAccountTypeClause();
    static std::string getOrderByString(const std::vector<ZKPSortDescriptor>& sortDescriptors);
    static std::string getWhereString(const std::optional<std::string>& whereClause);
    // "(?, ?, ?) " for the values; "" for none.
    static std::string convertedStringArrayToCommaSeparatedInClause(const std::vector<std::string>& values);

    int idIndex = 0, createTimeIndex = 0, lastUpdateTimeIndex = 0, syncTokenIndex = 0, nameIndex = 0,
        subAccountIndex = 0, parentIdIndex = 0, descriptionIndex = 0, activeIndex = 0,
        classificationIndex = 0, accountTypeIndex = 0, accountSubTypeIndex = 0, accountNumIndex = 0,
        currentBalanceIndex = 0, currentBalanceWithSubAcctsIndex = 0, currencyCodeIndex = 0, deletedIndex = 0;

private:
    EntryList matching(std::string_view column, const std::vector<std::string>& values,
                       const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors);
};
