/*
 * Adds the callback for filter changes to the registration state kept by the base class, which
 * receives the options, token, queue and context unchanged. The callback is fixed at construction,
 * so it can be read from several threads without a lock.
 */
#pragma once

#include <functional>
#include <memory>

#include "AdvancedReports/ZKPAdvancedReportFilter.h"
#include "AdvancedReports/ZKPAdvancedReportNotificationClient.h"

class ZKPAdvancedReport;

// One filter-change registration.
class ZKPAdvancedReportFilterNotificationClient : public ZKPAdvancedReportNotificationClient {
public:
    using NotifierBlock = std::function<void(const std::shared_ptr<ZKPAdvancedReport>& report,
                                             const std::shared_ptr<ZKPAdvancedReportFilter>& previous,
                                             const std::shared_ptr<ZKPAdvancedReportFilter>& current,
                                             const std::shared_ptr<base::Object>& context)>;

    ZKPAdvancedReportFilterNotificationClient(ZKPAdvancedReportNotificationOptions options,
                                              const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token,
                                              std::shared_ptr<base::DispatchQueue> queue,
                                              std::shared_ptr<base::Object> context, NotifierBlock notifierBlock)
        : ZKPAdvancedReportNotificationClient(options, token, std::move(queue), std::move(context)),
          notifierBlock_(std::move(notifierBlock)) {}
    std::string className() const override { return "ZKPAdvancedReportFilterNotificationClient"; }

    // The reference points into the client, so a caller must keep the client alive while using it.
    // An empty block is stored as given, and calling one throws std::bad_function_call.
    const NotifierBlock& notifierBlock() const { return notifierBlock_; }

private:
    const NotifierBlock notifierBlock_;
};
