#include "dto/ZKPNvsEstimate.h"

#include <optional>
#include <string>

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPEstimate.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsEstimate::runtimeClass =
    base::ClassBuilder<ZKPNvsEstimate, ZKPNvsTransaction>::lazy("ZKPNvsEstimate", [](auto&) {});

namespace {

// The transaction's mapping under the element name; nothing added.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsEstimate", {.getXMLElementName = [](const base::Class&) { return std::string("Estimate"); },
                       .fillXMLMetaData = [](XMLComplexElementMetaData&) {}});

}  // namespace

const base::Class* ZKPNvsEstimate::zkpTransactionKlass() const { return &ZKPEstimate::runtimeClass; }

std::shared_ptr<ZKPSalesTransaction> ZKPNvsEstimate::zkpTransaction() const {
    auto made = ZKPNvsTransaction::zkpTransaction();
    if (auto* estimate = dynamic_cast<ZKPEstimate*>(made.get())) {
        estimate->setEstimateNumber(header() ? header()->docNumber() : std::nullopt);
        // The model writer sends "Active" or "NotActive".
        estimate->setIsActive(header() && header()->status() == std::string("Active"));
    }
    return made;
}
