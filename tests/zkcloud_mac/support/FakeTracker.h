#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

namespace zktest {

// One usage event a test's tracker received.
struct TrackedEvent {
    std::string category;
    std::string action;
    std::optional<base::Dictionary> segments;

    // "category/action".
    std::string name() const { return category + "/" + action; }
};

// One exception report a test's tracker received.
struct TrackedException {
    std::string exception;
    std::string className;
    std::string selector;
};

// The usage-event tracker of a test: records every event and exception; its other operations are gmock
// methods (make it as testing::NiceMock<FakeTracker> unless a test expects them).
class FakeTracker : public ZKNAnalyticsWebTrackerInterface {
public:
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<base::Dictionary>& segments) override {
        events.push_back({category, action, segments});
        if (onEvent) onEvent(events.back());
    }
    void trackException(const std::string& exception, const std::string& className,
                        const std::string& selector) override {
        exceptions.push_back({exception, className, selector});
    }
    MOCK_METHOD(void, setUser, (const std::shared_ptr<ZKNAnalyticsUser>& user), (override));
    MOCK_METHOD(void, setAppIsTerminating, (bool terminating), (override));
    MOCK_METHOD(void, setupUserData,
                (const std::shared_ptr<ZKNAnalyticsUser>& user,
                 const std::shared_ptr<ZKNAnalyticsCommonProperties>& common),
                (override));
    MOCK_METHOD(void, setCalculatedProperties,
                (const std::shared_ptr<ZKNAnalyticsCommonCalculatedPropertiesProtocol>& properties), (override));

    // "category/action" of every event, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name());
        return out;
    }
    // The segments of every event, in order (an empty dictionary for an event without).
    std::vector<base::Dictionary> segments() const {
        std::vector<base::Dictionary> out;
        for (const auto& e : events) out.push_back(e.segments.value_or(base::Dictionary()));
        return out;
    }
    // The segments of the first event of that name (an empty dictionary when it came without); none when
    // no such event came.
    std::optional<base::Dictionary> segmentsOf(const std::string& name) const {
        for (const auto& e : events)
            if (e.name() == name) return e.segments.value_or(base::Dictionary());
        return std::nullopt;
    }

    // "exception className selector" of every exception report.
    std::vector<std::string> exceptionTexts() const {
        std::vector<std::string> out;
        for (const auto& e : exceptions) out.push_back(e.exception + " " + e.className + " " + e.selector);
        return out;
    }
    // "className/selector" of every exception report.
    std::vector<std::string> exceptionSites() const {
        std::vector<std::string> out;
        for (const auto& e : exceptions) out.push_back(e.className + "/" + e.selector);
        return out;
    }

    std::vector<TrackedEvent> events;
    std::vector<TrackedException> exceptions;
    // Called with every event as it arrives (a test that logs the calls of several fakes in one order).
    std::function<void(const TrackedEvent&)> onEvent;
};

using NiceTracker = testing::NiceMock<FakeTracker>;

}  // namespace zktest
