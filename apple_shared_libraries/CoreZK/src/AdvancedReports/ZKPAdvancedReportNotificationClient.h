#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportAtomicCollections.h"
#include "AdvancedReports/ZKPAdvancedReportNotifierToken.h"
#include "base/DispatchQueue.h"
#include "base/Object.h"

// Registration options, bits of a 32-bit integer.
using ZKPAdvancedReportNotificationOptions = std::int32_t;
// At registration, queue the present state (the current filter; each key's present value).
inline constexpr ZKPAdvancedReportNotificationOptions kZKPAdvancedReportNotificationSendPresentState = 1;
// Filter clients: keep every pending filter notification (else a new one blanks the older ones).
inline constexpr ZKPAdvancedReportNotificationOptions kZKPAdvancedReportNotificationKeepPendingFilterChanges = 2;
// Result clients: keep every pending notification when the new result is not Valid.
inline constexpr ZKPAdvancedReportNotificationOptions kZKPAdvancedReportNotificationKeepPendingOnNonValid = 4;
// Result clients: keep every pending notification when the new result is Valid.
inline constexpr ZKPAdvancedReportNotificationOptions kZKPAdvancedReportNotificationKeepPendingOnValid = 8;
// Result clients: a new Valid result blanks older ones of the key in every state, not only the Valid ones.
inline constexpr ZKPAdvancedReportNotificationOptions kZKPAdvancedReportNotificationValidBlanksEveryState = 16;
// Result clients: a new non-Valid result blanks the older Valid ones of the key too.
inline constexpr ZKPAdvancedReportNotificationOptions kZKPAdvancedReportNotificationNonValidBlanksValid = 32;

// What filter and result clients share: the registration's options, token (weak: the report's token map
// holds it), delivery queue (none: the main queue), context and the pending notifications, newest first,
// under the list's own lock.
class ZKPAdvancedReportNotificationClient : public base::Object {
public:
    ZKPAdvancedReportNotificationClient(ZKPAdvancedReportNotificationOptions options,
                                        const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token,
                                        std::shared_ptr<base::DispatchQueue> queue,
                                        std::shared_ptr<base::Object> context)
        : options_(options), token_(token), queue_(std::move(queue)), context_(std::move(context)) {}

    bool isValid() const { return valid_.load(std::memory_order_acquire); }
    void setValid(bool valid) { valid_.store(valid, std::memory_order_release); }
    ZKPAdvancedReportNotificationOptions options() const { return options_; }
    std::shared_ptr<ZKPAdvancedReportNotifierToken> token() const { return token_.lock(); }
    const std::shared_ptr<base::DispatchQueue>& queue() const { return queue_; }
    // The queue deliveries run on.
    std::shared_ptr<base::DispatchQueue> deliveryQueue() const { return queue_ ? queue_ : base::DispatchQueue::main(); }
    const std::shared_ptr<base::Object>& context() const { return context_; }
    ZKPAdvancedReportLockedArray& pendingNotifications() { return pendingNotifications_; }

private:
    std::atomic<bool> valid_{true};
    const ZKPAdvancedReportNotificationOptions options_;
    const std::weak_ptr<ZKPAdvancedReportNotifierToken> token_;
    const std::shared_ptr<base::DispatchQueue> queue_;
    const std::shared_ptr<base::Object> context_;
    ZKPAdvancedReportLockedArray pendingNotifications_;
};
