#include "model/accounting/ZKPEnablingInformant.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPEnablingInformant::runtimeClass =
    base::ClassBuilder<ZKPEnablingInformant, ZKPConfiguredClass>("ZKPEnablingInformant");

std::shared_ptr<const ZKPEnablingInformant> ZKPEnablingInformant::configured() {
    return zkpConfiguredInstance<ZKPEnablingInformant>(ZKP_ENABLING_INFORMANT_KEY);
}
