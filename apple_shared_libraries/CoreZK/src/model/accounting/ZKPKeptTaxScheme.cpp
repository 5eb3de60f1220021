/*
 * Returns the kept tax scheme, or asks the configuration for one; a null answer is returned too,
 * so callers must check before use.
 */
#include "model/accounting/ZKPKeptTaxScheme.h"

#include "utilities/ZKPLogger.h"

std::shared_ptr<const ZKPTaxSchemeProtocol> ZKPKeptTaxScheme::get() {
    if (!scheme_) {
        scheme_ = ZKPTaxSchemeProtocol::configured();
        if (!scheme_)
            ZKPLogError("Unable to determine platform configuration for ZKPTaxableTransaction. Calculations will be "
                        "incorrect.",
                        "-[ZKPTaxableTransaction taxScheme]");
    }
    return scheme_;
}
