#include "model/accounting/ZKPInvoicePayment.h"

#include <cctype>

#include "base/ClassBuilder.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPInvoicePayment::runtimeClass =
    base::ClassBuilder<ZKPInvoicePayment, ZKPPaymentSplit>("ZKPInvoicePayment").factory([] {
        return std::make_shared<ZKPInvoicePayment>();
    });

namespace {

// The split's fixed "txn" would be inherited: this class answers the default rule (the class name without
// its prefix, first letter lowered).
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPInvoicePayment", {.getXMLElementName = [](const base::Class& cls) {
                           std::string name = cls.name();
                           if (name.starts_with("ZKP")) name.erase(0, 3);
                           if (!name.empty())
                               name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
                           return name;
                       }});

}  // namespace
