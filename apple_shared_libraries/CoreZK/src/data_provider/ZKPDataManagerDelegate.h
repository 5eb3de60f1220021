#pragma once

#include <memory>
#include <optional>

#include "base/Error.h"

namespace base {
class Object;
}

// Told about the data manager's transfers.
class ZKPDataManagerDelegate {
public:
    virtual ~ZKPDataManagerDelegate() = default;

    virtual bool dataTransferCanStart() = 0;
    virtual void dataReceived(const std::shared_ptr<base::Object>& data) = 0;
    virtual void dataTransferComplete() = 0;
    // The error's code is its integer errorCode.
    virtual void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) = 0;
    virtual void dataTransferHadConflicts(const std::shared_ptr<base::Object>& conflicts) { (void)conflicts; }
    virtual void dataTransferFailedWithError(const base::Error& error) { (void)error; }
};
