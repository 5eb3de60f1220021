/*
 * Makes the recording scheme available by name: its runtime class and its registration both use
 * "RecordingTaxScheme".
 */
#include "CoreZK/support/RecordingTaxScheme.h"

#include "base/ClassBuilder.h"
#include "config/ZKPPlatformConfiguration.h"
#include "model/accounting/ZKPConfiguredClass.h"

namespace accountingtest {

const base::Class& RecordingTaxScheme::runtimeClass =
    base::ClassBuilder<RecordingTaxScheme, ZKPTaxSchemeProtocol>("RecordingTaxScheme").protocol("ZKPTaxSchemeProtocol");

std::vector<ZKPLineChangeType> RecordingTaxScheme::changeTypes() const {
    std::vector<ZKPLineChangeType> types;
    for (const auto& call : lineCalls) types.push_back(call.changeType);
    return types;
}

std::shared_ptr<RecordingTaxScheme> RecordingTaxScheme::sharedInstance() {
    return zkpSharedInstanceOf<RecordingTaxScheme>();
}

void RecordingTaxScheme::registerScheme() {
    // The lambda asks for the instance at each call instead of capturing one, so it does not hold
    // on to an instance that has since been replaced.
    ZKPPlatformConfiguration::registerSharedInstance("RecordingTaxScheme", [] { return sharedInstance(); });
}

}  // namespace accountingtest
