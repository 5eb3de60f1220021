#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPListEntity.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPValidation.h"

inline constexpr std::string_view ZKP_V3_SHIPPING_ITEM_ID = "SHIPPING_ITEM_ID";
inline constexpr std::string_view ZKP_ITEM_SHIPPING_LINE_ID = "ZKW!SHIPPING_LINE_ID";
inline constexpr std::string_view ZKP_ITEM_DEPOSIT_LINE_ID = "ZKW!DEPOSIT_LINE_ID";

inline constexpr std::string_view ZKP_ITEM_TYPE_SERVICE = "Service";
inline constexpr std::string_view ZKP_ITEM_TYPE_INVENTORY = "Inventory";
inline constexpr std::string_view ZKP_ITEM_TYPE_NON_INVENTORY = "Product";
inline constexpr std::string_view ZKP_ITEM_TYPE_ASSEMBLY = "Assembly";
inline constexpr std::string_view ZKP_ITEM_TYPE_GROUP = "Group";
inline constexpr std::string_view ZKP_ITEM_TYPE_SUBTOTAL = "Subtotal";
inline constexpr std::string_view ZKP_ITEM_TYPE_OTHER_CHARGE = "Other Charge";
inline constexpr std::string_view ZKP_ITEM_TYPE_DISCOUNT = "Discount";
inline constexpr std::string_view ZKP_ITEM_TYPE_PAYMENT = "Payment";

inline constexpr std::string_view ZKP_V3_ITEM_UNIT_PRICE = "UnitPrice";
inline constexpr std::string_view ZKP_V3_ITEM_RATE_PERCENT = "RatePercent";
inline constexpr std::string_view ZKP_V3_ITEM_TAXABLE = "Taxable";
inline constexpr std::string_view ZKP_V3_ITEM_SUB_ITEM = "SubItem";
inline constexpr std::string_view ZKP_V3_ITEM_SALES_TAX_INCLUDED = "SalesTaxIncluded";
inline constexpr std::string_view ZKP_V3_ITEM_PURCHASE_TAX_INCLUDED = "PurchaseTaxIncluded";
inline constexpr std::string_view ZKP_V3_ITEM_TRACK_QTY_ON_HAND = "TrackQtyOnHand";
inline constexpr std::string_view ZKP_V3_ITEM_INV_START_DATE = "InvStartDate";
inline constexpr std::string_view ZKP_V3_ITEM_QTY_ON_HAND = "QtyOnHand";
inline constexpr std::string_view ZKP_V3_ITEM_SALES_TAX_CODE_REF_VALUE = "SalesTaxCodeRef.value";
inline constexpr std::string_view ZKP_V3_ITEM_PURCHASE_TAX_CODE_REF = "PurchaseTaxCodeRef.value";
inline constexpr std::string_view ZKP_V3_ITEM_INCOME_ACCOUNT_REF_VALUE = "IncomeAccountRef.value";
inline constexpr std::string_view ZKP_V3_ITEM_ASSET_ACCOUNT = "AssetAccountRef.value";
inline constexpr std::string_view ZKP_V3_ITEM_EXPENSE_ACCOUNT = "ExpenseAccountRef.value";
inline constexpr std::string_view ZKP_V3_ITEM_PURCHASE_COST = "PurchaseCost";
inline constexpr std::string_view ZKP_V3_ITEM_PURCHASE_DESC = "PurchaseDesc";

// A product or service of the item list: price or rate, tax treatment, accounts, stock tracking and its
// place in the item hierarchy. Discount and payment items store their prices non-positive; the rule sees
// the type held when a price is set, so the type is set first wherever an item is built from stored values.
// The parent item is read through the item accessor on each access.
class ZKPItem : public ZKPListEntity {
public:
    ZKPItem() = default;

    // ---- Factories; each makes a ZKPItem.
    static std::shared_ptr<ZKPItem> itemWithDefaultServiceType();
    static std::shared_ptr<ZKPItem> itemWithType(const OptionalString& type);
    // Not deleted, the parent id given, a sub-item when that id is non-empty.
    static std::shared_ptr<ZKPItem> itemWithTypeWithParentRef(const OptionalString& type,
                                                              const OptionalString& parentRef);
    static std::shared_ptr<ZKPItem> shippingItem();
    static std::shared_ptr<ZKPItem> depositItem();
    static bool canBePercentage(const OptionalString& type);
    static bool mustBeNonPositive(const OptionalString& type);
    static bool supportsQuantity(const OptionalString& type);
    // "Inventory" and "Product" answer their localized labels; other types themselves.
    static OptionalString getLabelForItemType(const OptionalString& type);

    // ---- Stored fields
    const OptionalString& type() const { return type_; }
    void setType(OptionalString v) { type_ = std::move(v); }
    const std::optional<base::Decimal>& unitPrice() const { return unitPrice_; }
    // A positive value is stored negated when the type must be non-positive.
    void setUnitPrice(std::optional<base::Decimal> v);
    const std::optional<base::Decimal>& ratePercent() const { return ratePercent_; }
    void setRatePercent(std::optional<base::Decimal> v);
    // With "hasTaxCodesOnItems" in the platform configuration, whether the sales or the purchase tax code is
    // taxable; otherwise the stored flag.
    bool isTaxable() const;
    void setTaxable(bool v) { taxable_ = v; }
    const OptionalString& descriptionText() const { return descriptionText_; }
    void setDescriptionText(OptionalString v) { descriptionText_ = std::move(v); }
    const std::shared_ptr<ZKPSalesTaxCode>& salesTaxCode() const { return salesTaxCode_; }
    void setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) { salesTaxCode_ = std::move(v); }
    const std::shared_ptr<ZKPSalesTaxCode>& purchaseTaxCode() const { return purchaseTaxCode_; }
    void setPurchaseTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) { purchaseTaxCode_ = std::move(v); }
    const std::optional<base::Decimal>& quantity() const { return quantity_; }
    void setQuantity(std::optional<base::Decimal> v) { quantity_ = std::move(v); }
    const std::optional<base::Decimal>& qtyOnHand() const { return qtyOnHand_; }
    void setQtyOnHand(std::optional<base::Decimal> v) { qtyOnHand_ = std::move(v); }
    const std::optional<base::Date>& invStartDate() const { return invStartDate_; }
    void setInvStartDate(std::optional<base::Date> v) { invStartDate_ = v; }
    bool isGroupMember() const { return isGroupMember_; }
    void setIsGroupMember(bool v) { isGroupMember_ = v; }
    bool isSubItem() const { return isSubItem_; }
    void setIsSubItem(bool v) { isSubItem_ = v; }
    bool trackQtyOnHand() const { return trackQtyOnHand_; }
    void setTrackQtyOnHand(bool v) { trackQtyOnHand_ = v; }
    bool isParentItem() const { return isParentItem_; }
    void setIsParentItem(bool v) { isParentItem_ = v; }
    const OptionalString& parentItemRef() const { return parentItemRef_; }
    void setParentItemRef(OptionalString v) { parentItemRef_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& incomeAccount() const { return incomeAccount_; }
    void setIncomeAccount(std::shared_ptr<ZKPAccount> v) { incomeAccount_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& assetAccount() const { return assetAccount_; }
    void setAssetAccount(std::shared_ptr<ZKPAccount> v) { assetAccount_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& expenseAccount() const { return expenseAccount_; }
    void setExpenseAccount(std::shared_ptr<ZKPAccount> v) { expenseAccount_ = std::move(v); }
    const std::optional<base::Decimal>& purchaseCost() const { return purchaseCost_; }
    void setPurchaseCost(std::optional<base::Decimal> v) { purchaseCost_ = std::move(v); }
    const OptionalString& purchaseDescription() const { return purchaseDescription_; }
    void setPurchaseDescription(OptionalString v) { purchaseDescription_ = std::move(v); }
    bool priceIncludesTax() const { return priceIncludesTax_; }
    void setPriceIncludesTax(bool v) { priceIncludesTax_ = v; }
    bool priceIncludesPurchaseTax() const { return priceIncludesPurchaseTax_; }
    void setPriceIncludesPurchaseTax(bool v) { priceIncludesPurchaseTax_ = v; }

    // ---- Type predicates (a type outside the table answers NO to each)
    bool isService() const;
    bool isInventoryPart() const;
    bool isNonInventoryPart() const;
    bool isAssembly() const;
    bool isGroup() const;
    bool isSubtotal() const;
    bool isOtherCharge() const;
    bool isDiscount() const;
    bool isPayment() const;
    bool isShippingCharge() const;
    bool isDeposit() const;
    bool isWritable() const;
    // Only while the configured informant allows percentage items.
    bool canBePercentage() const;
    bool mustBeNonPositive() const;
    bool supportsQuantity() const;
    bool isPercentItem() const { return ratePercent_.has_value(); }

    // ---- Derived
    // None without a parent id; else the item of that id from the item accessor.
    std::shared_ptr<ZKPItem> parentItem() const;
    void setParentItem(const std::shared_ptr<ZKPItem>& parent);
    bool isParentOfItem(const ZKPItem& other) const;
    // 0 unless a sub-item; else 1 more than the parent's (1 without a parent; a cycle ends the count).
    std::uint64_t level() const;
    // NO with an income account; else whether the accessor has no stored income account id for the item.
    bool isPurchaseOnlyItem() const;
    std::string searchableUnitPrice() const;
    OptionalString typeLabel() const { return getLabelForItemType(type_); }
    // The names from the top ancestor down, joined by ":".
    std::string fullPathName() const;

    // 810 to 820 in the documented order; the first failure decides.
    [[nodiscard]] ZKPValidationResult validateItem() const;

    void toV3Map(base::Dictionary& body) const override;
    // The type first, so the sign rule applies to the copied prices; accounts and tax codes are copied.
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    bool hasType(std::string_view text) const { return type_ && *type_ == text; }

    OptionalString type_;
    std::optional<base::Decimal> unitPrice_;
    std::optional<base::Decimal> ratePercent_;
    bool taxable_ = false;
    OptionalString descriptionText_;
    std::shared_ptr<ZKPSalesTaxCode> salesTaxCode_;
    std::shared_ptr<ZKPSalesTaxCode> purchaseTaxCode_;
    std::optional<base::Decimal> quantity_;
    std::optional<base::Decimal> qtyOnHand_;
    std::optional<base::Date> invStartDate_;
    bool isGroupMember_ = false;
    bool isSubItem_ = false;
    bool trackQtyOnHand_ = false;
    bool isParentItem_ = false;
    OptionalString parentItemRef_;
    std::shared_ptr<ZKPAccount> incomeAccount_;
    std::shared_ptr<ZKPAccount> assetAccount_;
    std::shared_ptr<ZKPAccount> expenseAccount_;
    std::optional<base::Decimal> purchaseCost_;
    OptionalString purchaseDescription_;
    bool priceIncludesTax_ = false;
    bool priceIncludesPurchaseTax_ = false;
};
