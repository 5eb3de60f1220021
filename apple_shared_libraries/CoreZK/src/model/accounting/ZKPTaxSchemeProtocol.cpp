/*
 * Connects the configuration's choice of tax scheme with the scheme classes: these are registered
 * under their class names, and the configured one is then fetched through its key.
 */
#include "model/accounting/ZKPTaxSchemeProtocol.h"

#include <mutex>

#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "model/accounting/ZKPSalesTaxScheme.h"
#include "model/accounting/ZKPUTMScheme.h"
#include "model/accounting/ZKWSalesTaxScheme.h"
#include "model/accounting/ZKWUTMScheme.h"

const base::Class& ZKPTaxSchemeProtocol::runtimeClass =
    base::ClassBuilder<ZKPTaxSchemeProtocol>::lazy("ZKPTaxSchemeProtocol", [](auto&) {});

void ZKPTaxSchemeProtocol::registerSchemes() {
    static std::once_flag once;
    // Runs once per process even when several threads ask at the same time. Each entry hands over
    // a function that yields the shared instance, not the instance itself.
    std::call_once(once, [] {
        ZKPPlatformConfiguration::registerSharedInstance(ZKPUTMScheme::runtimeClass.name(),
                                                         [] { return ZKPUTMScheme::sharedInstance(); });
        ZKPPlatformConfiguration::registerSharedInstance(ZKPSalesTaxScheme::runtimeClass.name(),
                                                         [] { return ZKPSalesTaxScheme::sharedInstance(); });
        ZKPPlatformConfiguration::registerSharedInstance(ZKWSalesTaxScheme::runtimeClass.name(),
                                                         [] { return ZKWSalesTaxScheme::sharedInstance(); });
        ZKPPlatformConfiguration::registerSharedInstance(ZKWUTMScheme::runtimeClass.name(),
                                                         [] { return ZKWUTMScheme::sharedInstance(); });
    });
}

std::shared_ptr<const ZKPTaxSchemeProtocol> ZKPTaxSchemeProtocol::configured() {
    // Must come before the lookup, which can only find classes already registered. The cast turns
    // an object that is not a scheme into null, so callers have to test the result.
    registerSchemes();
    return std::dynamic_pointer_cast<const ZKPTaxSchemeProtocol>(
        ZKPAppConfig::configuration()->singletonForKey(ZKP_SALES_TAX_SCHEME_KEY));
}
