#include "login/ZKNSingleSignOnManagerServices.h"

ZKNSingleSignOnManagerServices& ZKNSingleSignOnManagerServices::shared() {
    static ZKNSingleSignOnManagerServices services;
    return services;
}

void ZKNSingleSignOnManagerServices::install(ZKNSingleSignOnManagerServices services) {
    shared() = std::move(services);
}
