/*
 * Builds the lines of sales documents from short decimal strings: items sold, subtotals,
 * discounts, payments and comments. Amounts are stored as given or multiplied here, so a test can
 * work out its expected totals from the arguments alone. The short forms regular(),
 * percentDiscount() and fixedDiscount() go through line() and discount(), so a change to those two
 * reaches them as well.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace accountingtest {

// Lines of sales documents as the readers make them (not editing, fields stored raw), for the US schemes.
struct SalesLines {
    // Takes text rather than a double, so a rate such as 8.1 does not pass through binary floating
    // point first.
    static base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

    static std::shared_ptr<ZKPSalesTaxCode> code(bool taxable, const char* id = nullptr) {
        auto made = std::make_shared<ZKPSalesTaxCode>();
        made->setIsTaxable(taxable);
        // Without an id the flag supplies it: code(true) gets "TAX", code(false) gets "NON", and
        // code(true, "5") gets "5".
        made->setInternalId(std::string(id ? id : (taxable ? "TAX" : "NON")));
        return made;
    }
    static std::shared_ptr<ZKPSalesTax> rate(const char* percent) {
        auto made = std::make_shared<ZKPSalesTax>();
        // The same id for each rate made here, so a test that tells two rates apart by id must
        // change one of them.
        made->setInternalId(std::string("7"));
        made->setTaxRate(dec(percent));
        return made;
    }

    // A line of an item of the type, at the price (quantity 1 unless given), amount = price × quantity.
    static std::shared_ptr<ZKPTransactionLineItem> line(const char* type, const char* price, bool taxable,
                                                        const char* quantity = "1") {
        auto made = ZKPTransactionLineItem::makeInternal();
        made->setItem(ZKPItem::itemWithType(std::string(type)));
        made->setRawUnitPrice(dec(price));
        made->setQuantity(dec(quantity));
        // Multiplied here and stored raw: a price of "10.00" with a quantity of "3" gives 30.00.
        made->setRawAmount(dec(price) * dec(quantity));
        made->setRawSalesTaxCode(code(taxable));
        return made;
    }
    static std::shared_ptr<ZKPTransactionLineItem> regular(const char* amount, bool taxable = true) {
        return line("Service", amount, taxable);
    }
    static std::shared_ptr<ZKPTransactionLineItem> subtotal() {
        auto made = ZKPTransactionLineItem::makeInternal();
        made->setItem(ZKPItem::itemWithType(std::string("Subtotal")));
        // An explicit zero, unlike comment(), which leaves the amount unset.
        made->setRawAmount(base::Decimal());
        return made;
    }
    // A discount line: a percent one (the percent on its discount item) or a fixed one (the price there).
    static std::shared_ptr<ZKPTransactionLineItem> discount(std::optional<const char*> percent,
                                                            std::optional<const char*> price, bool taxable = true) {
        auto item = ZKPItem::itemWithType(std::string("Discount"));
        // Two separate checks, not alternatives: given both, the item carries the percent and the
        // price, and the line's amount is the price.
        if (percent) item->setRatePercent(dec(*percent));
        if (price) item->setUnitPrice(dec(*price));
        auto made = ZKPTransactionLineItem::makeInternal();
        made->setVItem(item);
        // A percent discount starts at zero, since its value depends on other lines:
        // percentDiscount("10") stores 0 here and 10 on the item. fixedDiscount("5.00") stores
        // 5.00 in both places. The sign is kept as given, so a test that wants a negative amount
        // must pass one.
        made->setRawAmount(price ? dec(*price) : base::Decimal());
        made->setRawSalesTaxCode(code(taxable));
        return made;
    }
    static std::shared_ptr<ZKPTransactionLineItem> percentDiscount(const char* percent, bool taxable = true) {
        return discount(percent, std::nullopt, taxable);
    }
    static std::shared_ptr<ZKPTransactionLineItem> fixedDiscount(const char* amount, bool taxable = true) {
        return discount(std::nullopt, amount, taxable);
    }
    // Sets only the item and the amount; unlike line(), it gives no price, quantity or tax code.
    static std::shared_ptr<ZKPTransactionLineItem> payment(const char* amount) {
        auto made = ZKPTransactionLineItem::makeInternal();
        made->setItem(ZKPItem::itemWithType(std::string("Payment")));
        made->setRawAmount(dec(amount));
        return made;
    }
    // Text only: no item, no amount.
    static std::shared_ptr<ZKPTransactionLineItem> comment() {
        auto made = ZKPTransactionLineItem::makeInternal();
        made->setDescriptionText(std::string("note"));
        return made;
    }
};

}  // namespace accountingtest
