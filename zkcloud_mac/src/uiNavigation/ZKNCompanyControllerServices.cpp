#include "uiNavigation/ZKNCompanyControllerServices.h"

namespace {

ZKNCompanyControllerServices& storage() {
    static ZKNCompanyControllerServices services;
    return services;
}

}  // namespace

ZKNCompanyControllerServices& ZKNCompanyControllerServices::shared() { return storage(); }

void ZKNCompanyControllerServices::install(ZKNCompanyControllerServices services) {
    storage() = std::move(services);
}
