#pragma once

#include <memory>
#include <string>

#include "model/accounting/ZKPPurchaseLineItem.h"

// The line of a bill: a purchase line with the markup percent of a billable line.
class ZKPBillLineItem : public ZKPPurchaseLineItem {
public:
    ZKPBillLineItem() = default;

    const OptionalDecimal& markup() const { return markup_; }
    // The conversion rule first, as for the amounts.
    void setMarkup(OptionalDecimal v);

    // The purchase line's body, then "MarkupInfo.Percent" (an empty "MarkupInfo" without a markup).
    void toV3Map(base::Dictionary& body) const override;
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    OptionalDecimal markup_;
};
