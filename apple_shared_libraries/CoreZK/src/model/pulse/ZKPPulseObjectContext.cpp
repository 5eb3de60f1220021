#include "model/pulse/ZKPPulseObjectContext.h"

#include "model/pulse/ZKPEvent.h"

namespace {

template <class T>
std::shared_ptr<base::Object> insert(base::ManagedObjectContext& context) {
    return context.insertNewObjectOfClass<T>(T::entityDescription());
}

}  // namespace

std::shared_ptr<base::Object> ZKPPulseObjectContext::insertNewObjectForEntityForName(std::string_view entityName) {
    if (!context_) return nullptr;
    if (entityName == "ZKPEvent") return insert<ZKPEvent>(*context_);
    if (entityName == "ZKPTransactionEvent") return insert<ZKPTransactionEvent>(*context_);
    if (entityName == "ZKPPastDueEvent") return insert<ZKPPastDueEvent>(*context_);
    if (entityName == "ZKPAccountEvent") return insert<ZKPAccountEvent>(*context_);
    return nullptr;
}
