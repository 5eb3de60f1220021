#pragma once

#include <memory>

#include "base/Error.h"

class VexoService;
class VexoServiceResponse;

// Told of a services-platform answer, on the main thread (a mock answer: on the caller's thread).
class VexoServiceDelegate {
public:
    virtual ~VexoServiceDelegate() = default;
    virtual void serviceRetrievedResponse(const std::shared_ptr<VexoService>& service,
                                          const std::shared_ptr<VexoServiceResponse>& response) = 0;
    virtual void serviceFailedWithError(const std::shared_ptr<VexoService>& service, const base::Error& error) = 0;
};
