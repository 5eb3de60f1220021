#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Value.h"
#include "model/accounting/ZKPListEntity.h"

// One line (box) of an agency's tax return. Its type decides on which of the four pickers it may be
// chosen; the not-applicable line (type -1, internal id "-1") lets the user choose none.
class ZKPTaxReturnLine : public ZKPListEntity {
public:
    static constexpr std::string_view kSalesTaxReturnLines = "salesTaxReturnLines";
    static constexpr std::string_view kSalesNetReturnLines = "salesNetReturnLines";
    static constexpr std::string_view kPurchaseTaxReturnLines = "purchaseTaxReturnLines";
    static constexpr std::string_view kPurchaseNetReturnLines = "purchaseNetReturnLines";

    ZKPTaxReturnLine() = default;

    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    const OptionalString& descriptionText() const { return descriptionText_; }
    void setDescriptionText(OptionalString text) { descriptionText_ = std::move(text); }

    // Types 1 and 7; 2; 6 and 10; 8.
    bool isSelectableOnSalesRateTaxReturnLines() const { return type_ == 1 || type_ == 7; }
    bool isSelectableOnSalesRateNetReturnLines() const { return type_ == 2; }
    bool isSelectableOnPurchaseRateTaxReturnLines() const { return type_ == 6 || type_ == 10; }
    bool isSelectableOnPurchaseRateNetReturnLines() const { return type_ == 8; }

    // A new not-applicable line, its text from the default table.
    static std::shared_ptr<ZKPTaxReturnLine> notApplicableReturnLine();
    // The four pickers' lists, each line in input order in every list its type allows; one not-applicable
    // line (shared) ends both net lists and stands alone in a tax list that is still empty.
    static base::Dictionary filteredReturnLineDictionaryForLines(const std::vector<std::shared_ptr<ZKPTaxReturnLine>>& lines);

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::int64_t type_ = 0;
    OptionalString descriptionText_;
};
