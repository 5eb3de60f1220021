/*
 * Sorts tax return lines into four picker lists by their type and supplies the not-applicable
 * entry that keeps each of those lists from being empty.
 */
#include "model/accounting/ZKPTaxReturnLine.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"

const base::Class& ZKPTaxReturnLine::runtimeClass = base::ClassBuilder<ZKPTaxReturnLine, ZKPListEntity>::lazy(
    "ZKPTaxReturnLine", [](base::ClassBuilder<ZKPTaxReturnLine, ZKPListEntity>& c) {
        c.property("type", &ZKPTaxReturnLine::type_)
            .property("descriptionText", &ZKPTaxReturnLine::descriptionText_);
    });

std::shared_ptr<ZKPTaxReturnLine> ZKPTaxReturnLine::notApplicableReturnLine() {
    auto line = std::make_shared<ZKPTaxReturnLine>();
    // Type -1 passes none of the four type tests, so such a line given as input to the filter
    // lands in no list.
    line->setType(-1);
    line->setInternalId("-1");
    line->setDescriptionText(ZKPAppConfig::sharedInstance()->localizedStringForKey(
        std::string("TAX.CODE.GLOBAL.NEW.RATE.TAX.RATE.RETURN.LINE.NOT.APPLICABLE"), std::string("Not Applicable (N/A)"),
        std::nullopt));
    return line;
}

base::Dictionary ZKPTaxReturnLine::filteredReturnLineDictionaryForLines(
    const std::vector<std::shared_ptr<ZKPTaxReturnLine>>& lines) {
    // Lines of types 1, 2, 7 and 0 give sales tax [1, 7], sales net [2, not applicable], and not
    // applicable alone in both purchase lists; type 0 fits nowhere and is dropped.
    base::Array salesTax, salesNet, purchaseTax, purchaseNet;
    for (const auto& line : lines) {
        if (!line) continue;
        if (line->isSelectableOnSalesRateTaxReturnLines()) salesTax.emplace_back(line);
        if (line->isSelectableOnSalesRateNetReturnLines()) salesNet.emplace_back(line);
        if (line->isSelectableOnPurchaseRateTaxReturnLines()) purchaseTax.emplace_back(line);
        if (line->isSelectableOnPurchaseRateNetReturnLines()) purchaseNet.emplace_back(line);
    }
    const auto notApplicable = notApplicableReturnLine();
    // Added after the loop, so that it comes last in the net lists and the emptiness tests below
    // see only real lines.
    salesNet.emplace_back(notApplicable);
    purchaseNet.emplace_back(notApplicable);
    if (salesTax.empty()) salesTax.emplace_back(notApplicable);
    if (purchaseTax.empty()) purchaseTax.emplace_back(notApplicable);
    // All four keys are present in the result, so a reader need not handle a missing list.
    return base::Dictionary{{std::string(kSalesTaxReturnLines), std::move(salesTax)},
                            {std::string(kSalesNetReturnLines), std::move(salesNet)},
                            {std::string(kPurchaseTaxReturnLines), std::move(purchaseTax)},
                            {std::string(kPurchaseNetReturnLines), std::move(purchaseNet)}};
}

std::string ZKPTaxReturnLine::description() const {
    return base::format("<#ZKPTaxReturnLine %@; type=%ld; descriptionText=%@>", ZKPListEntity::description(), type_,
                        descriptionText_);
}
