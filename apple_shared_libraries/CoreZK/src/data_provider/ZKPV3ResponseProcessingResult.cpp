#include "data_provider/ZKPV3ResponseProcessingResult.h"

#include "base/Format.h"
#include "data_transfer/ZKPV3ResponseError.h"
#include "model/accounting/ZKPEntityBase.h"

void ZKPV3ResponseProcessingResult::addToResponseErrors(std::shared_ptr<ZKPV3ResponseError> error) {
    responseErrors_.push_back(std::move(error));
}

void ZKPV3ResponseProcessingResult::addToClientUpdatedEntities(std::shared_ptr<ZKPEntityBase> entity) {
    if (entity) clientUpdatedEntities_.push_back(std::move(entity));
}

std::string ZKPV3ResponseProcessingResult::debugDescription() const {
    auto join = [](const auto& objects) {
        std::string text = "(";
        for (const auto& object : objects) text += (text.size() > 1 ? ", " : "") + (object ? object->description() : "nil");
        return text + ")";
    };
    return base::format("updatedEntities: %@;\nresponseErrors: %@;\nclientUpdatedEntities: %@",
                        updatedEntitiesList_ ? updatedEntitiesList_->description() : std::string("nil"),
                        join(responseErrors_), join(clientUpdatedEntities_));
}
