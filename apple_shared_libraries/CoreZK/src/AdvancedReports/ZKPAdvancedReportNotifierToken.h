#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/Object.h"

// What a report hands to a party that registers for its notifications: the registration's number (per
// report, from 1) and whether the registration still stands. Withdrawing it clears `valid` at once.
class ZKPAdvancedReportNotifierToken : public base::Object {
public:
    explicit ZKPAdvancedReportNotifierToken(std::int64_t index) : index_(index) {}
    std::string className() const override { return "ZKPAdvancedReportNotifierToken"; }

    std::int64_t index() const { return index_; }
    bool isValid() const { return valid_.load(std::memory_order_acquire); }
    void setValid(bool valid) { valid_.store(valid, std::memory_order_release); }

private:
    const std::int64_t index_;
    std::atomic<bool> valid_{true};
};
