/*
 * Adds a vendor reference to the purchase transaction and carries it through copying, the V3 body,
 * the text form and coding. The overrides that copy, write the body, encode or decode run the
 * purchase layer first and then handle the vendor on top of its result. Copies point to the same
 * vendor object as the source bill.
 */
#include "model/accounting/ZKPBill.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"

const base::Class& ZKPBill::runtimeClass = base::ClassBuilder<ZKPBill, ZKPPurchaseTransaction>::lazy(
    "ZKPBill", [](base::ClassBuilder<ZKPBill, ZKPPurchaseTransaction>& c) {
        c.property("vendorRef", &ZKPBill::vendorRef_);
    });

namespace {

[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPBill", {.entityType = "Bill", .v3EntityType = "Bill"});

}  // namespace

std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError> ZKPBill::copyPurchaseTransaction(
    bool copyLineItemIds) const {
    // A failed or null base result is returned as it came; the vendor is set only after the cast
    // confirms that the copy is a bill.
    auto made = ZKPPurchaseTransaction::copyPurchaseTransaction(copyLineItemIds);
    if (made && *made)
        if (const auto bill = std::dynamic_pointer_cast<ZKPBill>(*made)) bill->setVendorRef(vendorRef_);
    return made;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPBill::copyTransactionForEdit(
    const base::Class& targetClass) const {
    // The target class may make something other than a bill; the cast then gives null and the copy
    // is returned without a vendor.
    auto made = ZKPPurchaseTransaction::copyTransactionForEdit(targetClass);
    if (made && *made)
        if (const auto bill = std::dynamic_pointer_cast<ZKPBill>(*made)) bill->setVendorRef(vendorRef_);
    return made;
}

void ZKPBill::toV3Map(base::Dictionary& body) const {
    ZKPPurchaseTransaction::toV3Map(body);
    if (vendorRef_) setJSONValue(body, zkpBodyValue(vendorRef_->internalId()), "VendorRef.value");
    // The payables account is the inherited accountRef, not a field of the bill.
    if (accountRef()) setJSONValue(body, zkpBodyValue(accountRef()->internalId()), "APAccountRef.value");
}

std::string ZKPBill::description() const {
    return base::format("#ZKPBill: [vendorRef=%@]:%@", vendorRef_ ? vendorRef_->description() : std::string("(null)"),
                        ZKPPurchaseTransaction::description());
}

std::string ZKPBill::debugDescription() const { return description(); }

void ZKPBill::encodeWithCoder(base::Coder& coder) const {
    ZKPPurchaseTransaction::encodeWithCoder(coder);
    coder.encodeObject(vendorRef_ ? base::Value(std::static_pointer_cast<base::Object>(vendorRef_)) : base::Value(),
                       "vendorRef");
}

bool ZKPBill::initWithCoder(base::Coder& coder) {
    // Values are read in the layer order of encoding, and a failure in the purchase layer ends
    // decoding before the vendor is touched.
    if (!ZKPPurchaseTransaction::initWithCoder(coder)) return false;
    vendorRef_ = coder.decodeObjectOfClass<ZKPVendor>("vendorRef");
    return !coder.error();
}

std::vector<std::shared_ptr<ZKPAttachable>> ZKPBill::attachedImages() const { return receiptsOrImages(); }
