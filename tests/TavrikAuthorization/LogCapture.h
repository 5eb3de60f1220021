#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TavrikAuthorizationLogger.h"

namespace tavriktest {

// Collects the lines the library's logger hands out while it lives, at the given level; puts the logger
// back to level 0 without a delegate afterwards.
class LogCapture : public TavrikAuthorizationLoggerDelegate {
public:
    struct Line {
        std::string message;
        std::int64_t level;
    };

    static std::shared_ptr<LogCapture> install(std::int64_t level = 4) {
        auto capture = std::make_shared<LogCapture>();
        auto logger = TavrikAuthorizationLogger::sharedLogger();
        logger->setLogLevel(level);
        logger->setDelegate(capture);
        return capture;
    }
    ~LogCapture() override {
        auto logger = TavrikAuthorizationLogger::sharedLogger();
        logger->setDelegate({});
        logger->setLogLevel(0);
    }

    void tavrikAuthorizationLoggerLog(TavrikAuthorizationLogger&, const std::string& message,
                                      std::int64_t level) override {
        std::lock_guard lock(mutex_);
        lines_.push_back({message, level});
    }

    std::vector<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& line : lines()) out.push_back(line.message);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace tavriktest
