#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"

class ZKPEntityBase;
class ZKPV3ResponseError;

// What applying one response gave: the faults of single items, the client's entities now saved, and what
// changed by entity type.
class ZKPV3ResponseProcessingResult : public base::Object {
public:
    using ResponseErrors = std::vector<std::shared_ptr<ZKPV3ResponseError>>;
    using Entities = std::vector<std::shared_ptr<ZKPEntityBase>>;

    std::string className() const override { return "ZKPV3ResponseProcessingResult"; }

    const ResponseErrors& responseErrors() const { return responseErrors_; }
    void addToResponseErrors(std::shared_ptr<ZKPV3ResponseError> error);
    const Entities& clientUpdatedEntities() const { return clientUpdatedEntities_; }
    // Ignores null.
    void addToClientUpdatedEntities(std::shared_ptr<ZKPEntityBase> entity);
    const std::shared_ptr<ZKPUpdatedEntitiesList>& updatedEntitiesList() const { return updatedEntitiesList_; }
    void setUpdatedEntitiesList(std::shared_ptr<ZKPUpdatedEntitiesList> list) { updatedEntitiesList_ = std::move(list); }

    std::string debugDescription() const;

private:
    ResponseErrors responseErrors_;
    Entities clientUpdatedEntities_;
    std::shared_ptr<ZKPUpdatedEntitiesList> updatedEntitiesList_ = std::make_shared<ZKPUpdatedEntitiesList>();
};
