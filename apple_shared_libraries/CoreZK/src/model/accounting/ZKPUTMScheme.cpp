/*
 * Registers the scheme's runtime class with the ZKPTaxSchemeProtocol protocol and gets the shared
 * instance of the scheme from zkpSharedInstanceOf.
 */
#include "model/accounting/ZKPUTMScheme.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPConfiguredClass.h"

const base::Class& ZKPUTMScheme::runtimeClass = base::ClassBuilder<ZKPUTMScheme, ZKPTaxSchemeProtocol>::lazy(
    "ZKPUTMScheme",
    [](base::ClassBuilder<ZKPUTMScheme, ZKPTaxSchemeProtocol>& c) { c.protocol("ZKPTaxSchemeProtocol"); });

std::shared_ptr<ZKPUTMScheme> ZKPUTMScheme::sharedInstance() { return zkpSharedInstanceOf<ZKPUTMScheme>(); }
