#pragma once

#include <memory>
#include <optional>

#include "base/Error.h"
#include "base/Value.h"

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
    // Optional: called only when implementsDataTransferHadConflicts() answers true.
    virtual bool implementsDataTransferHadConflicts() const { return false; }
    virtual void dataTransferHadConflicts(const std::shared_ptr<base::Object>& conflicts) { (void)conflicts; }
    // Optional: called only when implementsDataTransferFailedWithError() answers true; `info` holds
    // ZKP_RESPONSE_TRANSFER_CANCELLED_KEY (bool) and ZKP_RESPONSE_ERROR_KEY (array of errors as objects).
    virtual bool implementsDataTransferFailedWithError() const { return false; }
    virtual void dataTransferFailedWithError(const base::Dictionary& info) { (void)info; }
};

inline constexpr std::string_view ZKP_RESPONSE_TRANSFER_CANCELLED_KEY = "wasCancelled";
inline constexpr std::string_view ZKP_RESPONSE_ERROR_KEY = "responseErrors";
