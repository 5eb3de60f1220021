#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "base/Object.h"

// One queued notification of a client: the result key and value (none for filter notifications) and the
// closure that calls the client's own closure on delivery.
class ZKPAdvancedReportNotificationInfo : public base::Object {
public:
    ZKPAdvancedReportNotificationInfo(std::optional<std::string> key, std::shared_ptr<ZKPAdvancedReportResult> result,
                                      std::function<void()> notificationBlock)
        : key_(std::move(key)), result_(std::move(result)), notificationBlock_(std::move(notificationBlock)) {}
    std::string className() const override { return "ZKPAdvancedReportNotificationInfo"; }

    const std::optional<std::string>& key() const { return key_; }
    const std::shared_ptr<ZKPAdvancedReportResult>& result() const { return result_; }
    const std::function<void()>& notificationBlock() const { return notificationBlock_; }

private:
    std::optional<std::string> key_;
    std::shared_ptr<ZKPAdvancedReportResult> result_;
    std::function<void()> notificationBlock_;
};
