#include "data_provider/data_accessor/ZKPUnschematizedRegisterStore.h"

#include "data_provider/data_accessor/ZKPUnschematizedDataAccessor.h"

namespace {

std::shared_ptr<ZKPUnschematizedDataAccessor> registerAccessor() {
    return ZKPUnschematizedDataAccessor::accessorForDataType(std::string(ZKP_V3_UNSCHEMATIZED_REGISTER_DATA));
}

}  // namespace

std::string ZKPUnschematizedRegisterStore::dataType() const {
    auto accessor = registerAccessor();
    return accessor ? accessor->dataType() : std::string();
}

bool ZKPUnschematizedRegisterStore::updateLocalData(const base::Value& entries) {
    const base::Array* parsed = entries.asArray();
    auto accessor = parsed ? registerAccessor() : nullptr;
    if (accessor) accessor->updateLocalData(*parsed);
    return true;
}
