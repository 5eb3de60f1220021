#include "data_provider/data_accessor/ZKPBillPaymentLineItemDA.h"

#include <algorithm>

#include "base/SharedSlot.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPBillPayment.h"

namespace {

base::SharedSlot<ZKPBillPaymentLineItemDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPBillPaymentLineItemDA>(
        [] { return std::make_shared<ZKPBillPaymentLineItemDA>(); });
    return *shared;
}

constexpr std::string_view kBill = "Bill";

}  // namespace

std::shared_ptr<ZKPBillPaymentLineItemDA> ZKPBillPaymentLineItemDA::accessor() { return slot().get(); }

void ZKPBillPaymentLineItemDA::setAccessor(std::shared_ptr<ZKPBillPaymentLineItemDA> accessor) {
    slot().set(std::move(accessor));
}

bool ZKPBillPaymentLineItemDA::hasNonBillLineItems(const ZKPBillPayment& payment) const {
    const auto& id = payment.internalId();
    if (!id || isBlank(*id)) return false;
    const auto types = lineTxnTypesForPayment(*id);
    return std::any_of(types.begin(), types.end(), [](const auto& type) { return type && *type != kBill; });
}

std::vector<std::optional<std::string>> ZKPBillPaymentLineItemDA::lineTxnTypesForPayment(const std::string&) const {
    return {};
}
