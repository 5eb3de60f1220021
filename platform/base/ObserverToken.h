#pragma once

#include <functional>
#include <utility>

namespace base {

// A registration that ends when the token is destroyed or reset: notification observers, operation state
// observers, run loop activity observers. Move-only.
class ObserverToken {
public:
    ObserverToken() = default;
    explicit ObserverToken(std::function<void()> remove) : remove_(std::move(remove)) {}
    ObserverToken(ObserverToken&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    ObserverToken& operator=(ObserverToken&& other) noexcept {
        if (this != &other) {
            reset();
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken() { reset(); }

    // Ends the registration now; idempotent.
    void reset() {
        if (auto remove = std::exchange(remove_, nullptr)) remove();
    }
    // Keeps the registration for the rest of the process.
    void release() { remove_ = nullptr; }
    explicit operator bool() const { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
};

}  // namespace base
