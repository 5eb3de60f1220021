#include "model/accounting/ZKWEnablingInformant.h"

#include "base/ClassBuilder.h"

const base::Class& ZKWEnablingInformant::runtimeClass =
    base::ClassBuilder<ZKWEnablingInformant, ZKPEnablingInformant>("ZKWEnablingInformant");
