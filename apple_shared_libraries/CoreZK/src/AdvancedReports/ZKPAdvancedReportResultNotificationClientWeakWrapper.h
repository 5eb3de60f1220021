#pragma once

#include <memory>

#include "AdvancedReports/ZKPAdvancedReportResultNotificationClient.h"

// What a delivery task holds: a weak reference to its client, never the client.
class ZKPAdvancedReportResultNotificationClientWeakWrapper {
public:
    static ZKPAdvancedReportResultNotificationClientWeakWrapper wrapClient(
        const std::shared_ptr<ZKPAdvancedReportResultNotificationClient>& client) {
        ZKPAdvancedReportResultNotificationClientWeakWrapper wrapper;
        wrapper.client_ = client;
        return wrapper;
    }
    std::shared_ptr<ZKPAdvancedReportResultNotificationClient> client() const { return client_.lock(); }

private:
    std::weak_ptr<ZKPAdvancedReportResultNotificationClient> client_;
};
