/*
 * Holds the payment part of a record as three slots of which at most one is filled, and maps,
 * copies and prints them. The setters keep that rule by emptying the other two slots, and the
 * properties go through the setters, so values set by property name obey it too. copy() writes the
 * slots directly and relies on the source already keeping the rule.
 */
#include "dto/ZKPNvsPaymentDetail.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Detail = ZKPNvsPaymentDetail;

const base::Class& ZKPNvsPaymentDetail::runtimeClass =
    base::ClassBuilder<Detail>::lazy("ZKPNvsPaymentDetail", [](base::ClassBuilder<Detail>& c) {
        // Registered by getter and setter, not by field; binding the fields directly would let two
        // payments stand side by side.
        c.property("cashPayment", &Detail::cashPayment, &Detail::setCashPayment)
            .property("checkPayment", &Detail::checkPayment, &Detail::setCheckPayment)
            .property("creditCardPayment", &Detail::creditCardPayment, &Detail::setCreditCardPayment);
    });

void ZKPNvsPaymentDetail::setCashPayment(std::shared_ptr<ZKPNvsCashPayment> v) {
    // The comma joins both resets under the one condition. A null argument empties only its own
    // slot: with a check held, setCashPayment(nullptr) keeps the check.
    if (v) checkPayment_.reset(), creditCardPayment_.reset();
    cashPayment_ = std::move(v);
}

void ZKPNvsPaymentDetail::setCheckPayment(std::shared_ptr<ZKPNvsCheckPayment> v) {
    if (v) cashPayment_.reset(), creditCardPayment_.reset();
    checkPayment_ = std::move(v);
}

void ZKPNvsPaymentDetail::setCreditCardPayment(std::shared_ptr<ZKPNvsCreditCardPayment> v) {
    if (v) cashPayment_.reset(), checkPayment_.reset();
    creditCardPayment_ = std::move(v);
}

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsPaymentDetail", {.getXMLElementName = [](const base::Class&) { return std::string("Detail"); },
                            .fillXMLMetaData =
                                [](XMLComplexElementMetaData& node) {
                                    // The order of the calls below is the order of the child
                                    // elements, and it differs from the order of the properties
                                    // above.
                                    node.setIsOrdered(true);
                                    node.addChildElement("Cash", "cashPayment");
                                    node.addChildElement("CreditCard", "creditCardPayment");
                                    node.addChildElement("Check", "checkPayment");
                                }});

}  // namespace

std::shared_ptr<ZKPNvsPaymentDetail> ZKPNvsPaymentDetail::copy() const {
    auto made = std::make_shared<ZKPNvsPaymentDetail>();
    // Each part is duplicated, since copying the pointers would leave both records editing the
    // same payment.
    made->cashPayment_ = cashPayment_ ? cashPayment_->copy() : nullptr;
    made->checkPayment_ = checkPayment_ ? checkPayment_->copy() : nullptr;
    made->creditCardPayment_ = creditCardPayment_ ? creditCardPayment_->copy() : nullptr;
    return made;
}

std::string ZKPNvsPaymentDetail::description() const {
    // For a credit card only its presence is printed, so none of its contents reach the text.
    return base::format("<#ZKPNvsPaymentDetail cash=%@; creditCard=%@; check=%@>",
                        cashPayment_ ? cashPayment_->description() : std::string("(null)"),
                        creditCardPayment_ ? std::string("YES") : std::string("(null)"),
                        checkPayment_ ? checkPayment_->description() : std::string("(null)"));
}
