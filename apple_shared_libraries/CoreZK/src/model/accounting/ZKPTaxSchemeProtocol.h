#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Decimal.h"
#include "base/Object.h"
#include "model/accounting/ZKPTransaction.h"

class ZKPTaxableTransaction;
class ZKPTransactionLineItem;

// Which field of a line the user changed, as a line tells its scheme.
enum ZKPLineChangeType : std::int32_t {
    ZKPLineChangeQuantity = 1,
    ZKPLineChangeRate = 2,
    ZKPLineChangeAmount = 3,
    ZKPLineChangeTaxCode = 4,
};

inline constexpr std::string_view ZKP_SALES_TAX_SCHEME_KEY = "salesTaxScheme";

// A calculation scheme: the arithmetic of taxable transactions and their lines. Each scheme class is one
// stateless shared instance registered by class name with the platform configuration; transactions and
// lines never name a scheme, they ask the configuration for the one under "salesTaxScheme". Every
// operation works only on the objects it is given, on the caller's thread.
class ZKPTaxSchemeProtocol : public base::Object {
public:
    using OptionalDecimal = std::optional<base::Decimal>;

    // The index lines send: no position given.
    static constexpr std::int64_t kNoLineIndex = -1;

    // Recomputes every derived amount of the transaction.
    virtual void calculateForTransaction(ZKPTaxableTransaction& transaction) const = 0;
    // The amount the scheme gives the line in view of the lines before it; none leaves the line's amount.
    virtual OptionalDecimal amountForLineItem(const ZKPTransactionLineItem& line,
                                              const ZKPTransaction::LineList& afterLineItems) const = 0;
    // Updates the line's own derived fields after an edit; the transaction may be absent.
    virtual void calculateForLineItem(ZKPTransactionLineItem& line, ZKPLineChangeType changeType,
                                      const std::shared_ptr<ZKPTransaction>& onTransaction,
                                      std::int64_t atIndex) const = 0;
    // A line's tax-inclusive rate; none where the scheme has no tax-inclusive amounts.
    virtual OptionalDecimal grossRateFromGrossAmount(const OptionalDecimal& grossAmount, const OptionalDecimal& quantity,
                                                     const OptionalDecimal& unitPrice, bool isTaxApplicable) const = 0;
    // The balance still due; none from a scheme without the arithmetic.
    virtual OptionalDecimal balanceFromTotalAmount(const OptionalDecimal& totalAmount, const OptionalDecimal& depositAmount,
                                                 const OptionalDecimal& additionalDeductibleAmount) const = 0;

    // The scheme the current platform configuration names under "salesTaxScheme", asked anew on every
    // call; none when the key is absent, not a text, or names no scheme.
    static std::shared_ptr<const ZKPTaxSchemeProtocol> configured();
    // Registers the library's scheme classes (once; configured() calls it).
    static void registerSchemes();

    static const base::Class& runtimeClass;
};
