#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/SequenceChecker.h"

namespace base {
class Timer;
}

// A named ticket for work that the system may cut short. This platform grants no such tickets: a ticket
// is never valid, has unlimited time and expires only through expireTicket. Thread-safe.
class ZKPBackgroundTaskTicket : public base::Object {
public:
    using ExpirationBlock = std::function<void(ZKPBackgroundTaskTicket&)>;
    // The largest single-precision value: unlimited.
    static constexpr double kUnlimitedTime = 3.4028234663852886e38;
    static constexpr double kNearlyExpiredSeconds = 20;

    ZKPBackgroundTaskTicket() = default;
    explicit ZKPBackgroundTaskTicket(std::optional<std::string> name) : name_(std::move(name)) {}
    ~ZKPBackgroundTaskTicket() override;
    ZKPBackgroundTaskTicket(const ZKPBackgroundTaskTicket&) = delete;
    ZKPBackgroundTaskTicket& operator=(const ZKPBackgroundTaskTicket&) = delete;

    std::string className() const override { return "ZKPBackgroundTaskTicket"; }

    std::optional<std::string> name() const;
    void setName(std::optional<std::string> name);
    ExpirationBlock expirationBlock() const;
    void setExpirationBlock(ExpirationBlock block);
    std::shared_ptr<base::Timer> timer() const;
    void setTimer(std::shared_ptr<base::Timer> timer);

    // Marks the ticket expired, calls the expiration block with it, then releases it.
    void expireTicket();
    void releaseTicket() {}
    void startTimer() {}
    // Calls the expiration block when nearly expired (never here).
    void timerFired();
    void killTimer();

    [[nodiscard]] double timeRemaining() const { return kUnlimitedTime; }
    [[nodiscard]] bool nearlyExpired() const { return timeRemaining() < kNearlyExpiredSeconds; }
    [[nodiscard]] bool expired() const;
    [[nodiscard]] bool isValid() const { return false; }

private:
    mutable base::Mutex mutex_;
    std::optional<std::string> name_;
    ExpirationBlock expirationBlock_;
    std::shared_ptr<base::Timer> timer_;
    bool wasExpired_ = false;
};
