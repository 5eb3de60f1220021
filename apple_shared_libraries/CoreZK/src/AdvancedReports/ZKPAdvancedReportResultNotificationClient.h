/*
 * Ties a set of result keys to the closures of one registration, while the base class receives the
 * options, token, queue and context. The members declared here are const and set once by the
 * constructor, so they can be read without a lock. The accessors answer references, which are
 * valid only as long as the client lives.
 */
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportNotificationClient.h"
#include "AdvancedReports/ZKPAdvancedReportResult.h"

// A declaration is enough, as the closure types name the report only through shared_ptr.
class ZKPAdvancedReport;

// One result-change registration for a set of keys.
class ZKPAdvancedReportResultNotificationClient : public ZKPAdvancedReportNotificationClient {
public:
    // Kept, never called.
    using ProgressBlock =
        std::function<void(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key, double fraction)>;
    // The value's state is read at delivery.
    using StatusChangeBlock = std::function<void(const std::shared_ptr<ZKPAdvancedReport>& report,
                                                 const std::string& key, ZKPAdvancedReportResultState state,
                                                 const std::shared_ptr<ZKPAdvancedReportResult>& value)>;

    // Empty closures are accepted and stored as they are; calling an empty std::function throws,
    // so a caller has to test it first.
    ZKPAdvancedReportResultNotificationClient(std::set<std::string, std::less<>> keys,
                                              ZKPAdvancedReportNotificationOptions options,
                                              const std::shared_ptr<ZKPAdvancedReportNotifierToken>& token,
                                              std::shared_ptr<base::DispatchQueue> queue,
                                              std::shared_ptr<base::Object> context, ProgressBlock progressBlock,
                                              StatusChangeBlock notifierBlock)
        : ZKPAdvancedReportNotificationClient(options, token, std::move(queue), std::move(context)),
          keys_(std::move(keys)),
          progressBlock_(std::move(progressBlock)),
          notifierBlock_(std::move(notifierBlock)) {}
    std::string className() const override { return "ZKPAdvancedReportResultNotificationClient"; }

    const std::set<std::string, std::less<>>& keys() const { return keys_; }
    const ProgressBlock& progressBlock() const { return progressBlock_; }
    const StatusChangeBlock& notifierBlock() const { return notifierBlock_; }

private:
    // The transparent comparator lets find() take a string_view or literal without building a
    // std::string.
    const std::set<std::string, std::less<>> keys_;
    const ProgressBlock progressBlock_;
    const StatusChangeBlock notifierBlock_;
};
