/*
 * Extends the purchase line with an optional markup percent. The markup is set through a setter
 * that may first change the line's type, and it is then written to the V3 body, copied, coded and
 * printed after the purchase layer's part.
 */
#include "model/accounting/ZKPBillLineItem.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"

const base::Class& ZKPBillLineItem::runtimeClass =
    base::ClassBuilder<ZKPBillLineItem, ZKPPurchaseLineItem>::lazy(
        "ZKPBillLineItem", [](base::ClassBuilder<ZKPBillLineItem, ZKPPurchaseLineItem>& c) {
            c.property("markup", &ZKPBillLineItem::markup_).factory([] {
                return std::make_shared<ZKPBillLineItem>();
            });
        });

void ZKPBillLineItem::setMarkup(OptionalDecimal v) {
    // The type change comes before the store, so a description line is converted before it holds a
    // markup.
    changeLineItemTypeFromDescriptionToAccountBasedIfRequired();
    markup_ = std::move(v);
}

void ZKPBillLineItem::toV3Map(base::Dictionary& body) const {
    ZKPPurchaseLineItem::toV3Map(body);
    // A markup of 0 is still present and is written as a percent; only an absent one gives the
    // empty dictionary.
    if (markup_)
        setJSONValue(body, base::Value(*markup_), "MarkupInfo.Percent");
    else
        setJSONValue(body, base::Value(base::Dictionary()), "MarkupInfo");
}

std::shared_ptr<base::Object> ZKPBillLineItem::copy() const {
    auto made = std::make_shared<ZKPBillLineItem>();
    copyValuesTo(*made);
    made->setMarkup(markup_);
    return made;
}

void ZKPBillLineItem::encodeWithCoder(base::Coder& coder) const {
    ZKPPurchaseLineItem::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(markup_), "markup");
}

bool ZKPBillLineItem::initWithCoder(base::Coder& coder) {
    if (!ZKPPurchaseLineItem::initWithCoder(coder)) return false;
    // Assigned directly rather than through setMarkup, so restoring a line does not run the type
    // conversion.
    markup_ = zkpDecodeDecimal(coder, "markup");
    return !coder.error();
}

std::string ZKPBillLineItem::debugDescription() const {
    return base::format("#ZKPBillLineItem: [markup=%@]:%@", zkpOptionalValue(markup_),
                        ZKPPurchaseLineItem::debugDescription());
}
