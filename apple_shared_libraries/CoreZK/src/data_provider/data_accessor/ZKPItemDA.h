#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPAccountDA;
class ZKPItem;
class ZKPSalesTaxCodeDataAccessor;

// The cached products and services ("Item"), table item_table_v3, read by position; the hierarchy list puts
// each item before its sub-items, names beginning with a letter first at every level. accessor() answers the
// registered instance, or the one installed with setAccessor (tests install fakes).
class ZKPItemDA : public ZKPDataAccessor {
public:
    using OptionalString = std::optional<std::string>;
    using ItemList = std::vector<std::shared_ptr<ZKPItem>>;
    // Parent item id to its direct sub-items.
    using ItemMap = std::unordered_map<std::string, ItemList>;

    std::string className() const override { return "ZKPItemDA"; }
    static std::shared_ptr<ZKPItemDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPItemDA> accessor);

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::vector<int*> declaredColumnSlots() override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // The placeholder accounts and tax codes become the full objects (null when there is none).
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    bool updateOneEntity(const base::Value& entity) override;

    // The item with that id in full, whatever its state, or null (also for an empty id).
    virtual std::shared_ptr<ZKPItem> getItemById(const OptionalString& id) const;
    // The stored income account id of the item; none for an empty id, a missing item or an empty value.
    virtual OptionalString incomeAccountIdForItemId(const OptionalString& itemId) const;

    // The live active items of those types in the standard order; none when there is none.
    std::optional<ItemList> getItemsWithTypes(const std::vector<std::string>& types);
    // The live active named items of those types in hierarchy order; empty when there is none.
    ItemList getAllItemsOfType(const std::vector<std::string>& types,
                               const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors);
    // The item's descendants depth-first from the map.
    static ItemList getSubItemsForItem(const ZKPItem& item, const ItemMap& map);
    // Live active rows of the type ("Discount" counts the discount-item table); 0 on failure.
    std::int64_t numItemsOfType(const OptionalString& type);

    static std::vector<ZKPSortDescriptor> standardSortDescriptors();
    // "type IN (?, ?)" for the names, bound in order; "1" for none.
    static std::string getTypeCondition(const std::vector<std::string>& types);

    int idIndex = 0, createTimeIndex = 0, lastUpdateTimeIndex = 0, syncTokenIndex = 0, nameIndex = 0,
        typeIndex = 0, unitPriceIndex = 0, priceIncludesTaxIndex = 0, ratePercentIndex = 0, taxableIndex = 0,
        salesTaxCodeIdIndex = 0, descriptionTextIndex = 0, activeIndex = 0, subItemIndex = 0,
        parentItemRefIndex = 0, incomeAccountRefIndex = 0, deletedIndex = 0, expenseAccountRefIndex = 0,
        purchaseCostIndex = 0, purchaseDescIndex = 0, assetAccountRefIndex = 0, trackQtyOnHandIndex = 0,
        qtyOnHandIndex = 0, invStartDateIndex = 0, purchaseTaxCodeIdIndex = 0, purchaseTaxIncludedIndex = 0;

private:
    std::shared_ptr<ZKPAccountDA> accountDA_;
    std::shared_ptr<ZKPSalesTaxCodeDataAccessor> salesTaxCodeDA_;
};
