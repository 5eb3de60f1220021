#pragma once

#include <memory>

#include "AdvancedReports/ZKPAdvancedReportFilterNotificationClient.h"

// What a delivery task holds: a weak reference to its client, never the client.
class ZKPAdvancedReportFilterNotificationClientWeakWrapper {
public:
    static ZKPAdvancedReportFilterNotificationClientWeakWrapper wrapClient(
        const std::shared_ptr<ZKPAdvancedReportFilterNotificationClient>& client) {
        ZKPAdvancedReportFilterNotificationClientWeakWrapper wrapper;
        wrapper.client_ = client;
        return wrapper;
    }
    std::shared_ptr<ZKPAdvancedReportFilterNotificationClient> client() const { return client_.lock(); }

private:
    std::weak_ptr<ZKPAdvancedReportFilterNotificationClient> client_;
};
