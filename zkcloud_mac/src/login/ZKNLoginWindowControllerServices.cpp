#include "login/ZKNLoginWindowControllerServices.h"

ZKNLoginWindowControllerServices& ZKNLoginWindowControllerServices::shared() {
    static ZKNLoginWindowControllerServices services;
    return services;
}

void ZKNLoginWindowControllerServices::install(ZKNLoginWindowControllerServices services) {
    shared() = std::move(services);
}
