#include "zkw/ZKWWebViewControllerServices.h"

namespace {

ZKWWebViewControllerServices& storage() {
    static ZKWWebViewControllerServices services;
    return services;
}

}  // namespace

ZKWWebViewControllerServices& ZKWWebViewControllerServices::shared() { return storage(); }

void ZKWWebViewControllerServices::install(ZKWWebViewControllerServices services) { storage() = std::move(services); }
