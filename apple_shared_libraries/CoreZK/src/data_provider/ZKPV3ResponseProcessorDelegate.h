#pragma once

#include <memory>

class ZKPEntityBase;
class ZKPV3ResponseProcessor;

// Told of an entity that the client had written and that is now saved, read back in full. Called on the
// cache's database queue after the response's transaction committed.
class ZKPV3ResponseProcessorDelegate {
public:
    virtual ~ZKPV3ResponseProcessorDelegate() = default;
    virtual void processorSavedClientUpdatedEntity(ZKPV3ResponseProcessor& processor,
                                                   const std::shared_ptr<ZKPEntityBase>& entity) = 0;
};
