#include "uiNavigation/ZKCloudAppDelegateServices.h"

#include <utility>

namespace {

ZKCloudAppDelegateServices& storage() {
    static ZKCloudAppDelegateServices services;
    return services;
}

}  // namespace

ZKCloudAppDelegateServices& ZKCloudAppDelegateServices::shared() { return storage(); }

void ZKCloudAppDelegateServices::install(ZKCloudAppDelegateServices services) { storage() = std::move(services); }
