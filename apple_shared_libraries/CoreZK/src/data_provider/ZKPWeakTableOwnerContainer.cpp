#include "data_provider/ZKPWeakTableOwnerContainer.h"

#include <cstdio>

#include "base/ClassBuilder.h"
#include "base/Format.h"

namespace {

std::string addressText(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

const base::Class& kClass =
    base::ClassBuilder<ZKPWeakTableOwnerContainer>::lazy("ZKPWeakTableOwnerContainer", [](auto&) {});

}  // namespace

std::shared_ptr<ZKPWeakTableOwnerContainer> ZKPWeakTableOwnerContainer::containerWithOwner(
    const std::shared_ptr<base::Object>& owner) {
    auto container = std::make_shared<ZKPWeakTableOwnerContainer>();
    container->setOwner(owner);
    return container;
}

std::string ZKPWeakTableOwnerContainer::description() const {
    const auto held = owner();
    return base::format("<WeakTableOwnerContainer : %@> owner=<%@ %@>", addressText(this),
                        held ? held->className() : std::string("nil"), addressText(held.get()));
}
