#include "model/accounting/ZKPConfiguredClass.h"

#include <functional>
#include <mutex>
#include <set>

#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "model/accounting/ZKPAccountValidator.h"
#include "model/accounting/ZKPAddressValidator.h"
#include "model/accounting/ZKPClassValidator.h"
#include "model/accounting/ZKPCompanyInfoValidator.h"
#include "model/accounting/ZKPCompanyPreferencesValidator.h"
#include "model/accounting/ZKPCustomerValidator.h"
#include "model/accounting/ZKPDepartmentValidator.h"
#include "model/accounting/ZKPEmailAddressValidator.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPItemValidator.h"
#include "model/accounting/ZKPPhoneNumberValidator.h"
#include "model/accounting/ZKWAddressValidator.h"
#include "model/accounting/ZKWCustomerValidator.h"
#include "model/accounting/ZKWEmailAddressValidator.h"
#include "model/accounting/ZKWEnablingInformant.h"
#include "model/accounting/ZKWPasswordValidator.h"
#include "model/accounting/ZKWPhoneNumberValidator.h"
#include "model/accounting/ZKWVendorValidator.h"
#include "utilities/ZKPLogger.h"

namespace {

template <class T>
void registerShared() {
    ZKPPlatformConfiguration::registerSharedInstance(T::runtimeClass.name(), [] { return T::sharedInstance(); });
}

}  // namespace

ZKPValidationResult ZKPConfiguredClass::refuseAsStandIn(std::int64_t code) const {
    static std::mutex lock;
    static auto* logged = new std::set<std::string, std::less<>>();
    bool first = false;
    {
        std::lock_guard guard(lock);
        first = logged->insert(standInKey_.value_or("")).second;
    }
    if (first)
        ZKP_LOG_ERROR(base::format("The platform configuration key %@ names no class for this check", standInKey_));
    return zkpValidationFailure(code);
}

void zkpRegisterConfiguredClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerShared<ZKPAddressValidator>();
        registerShared<ZKWAddressValidator>();
        registerShared<ZKPCustomerValidator>();
        registerShared<ZKWCustomerValidator>();
        registerShared<ZKPEmailAddressValidator>();
        registerShared<ZKWEmailAddressValidator>();
        registerShared<ZKPPhoneNumberValidator>();
        registerShared<ZKWPhoneNumberValidator>();
        registerShared<ZKWVendorValidator>();
        registerShared<ZKWPasswordValidator>();
        registerShared<ZKPClassValidator>();
        registerShared<ZKPDepartmentValidator>();
        registerShared<ZKPItemValidator>();
        registerShared<ZKPAccountValidator>();
        registerShared<ZKPCompanyInfoValidator>();
        registerShared<ZKPCompanyPreferencesValidator>();
        registerShared<ZKPEnablingInformant>();
        registerShared<ZKWEnablingInformant>();
    });
}

base::ObjectRef zkpConfiguredObject(std::string_view key) {
    zkpRegisterConfiguredClasses();
    return ZKPAppConfig::configuration()->singletonForKey(key);
}
