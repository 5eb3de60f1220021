#pragma once

#include <memory>
#include <optional>

#include "base/Date.h"
#include "base/Object.h"
#include "zkw/services/VexoServiceDelegate.h"

class ZKNNotificationsControllerInterface;

// The feed's bank-feed count: adds up the unmatched transactions of the company's bank-feed accounts and
// reports one DTXFeedDTO (or nothing) to the feed controller as feed source 2. Never reports a failure:
// a failed call is logged and reported as an empty list. Main thread.
class DTXFeedService : public base::Object, public VexoServiceDelegate,
                       public std::enable_shared_from_this<DTXFeedService> {
public:
    std::string className() const override { return "DTXFeedService"; }

    // The "isEnabled" flag of the class's configuration section; NO when missing.
    static bool isDTXFeedServiceEnabled();
    // Once a banking item was seen today, only a forced refresh asks again.
    void callDTXFeedService(const std::shared_ptr<ZKNNotificationsControllerInterface>& controller);
    void asyncRefreshAllDTXAccounts();
    void processResponseData(const base::Value& model);
    static bool isToday(const std::optional<base::Date>& date);

    void serviceRetrievedResponse(const std::shared_ptr<VexoService>& service,
                                  const std::shared_ptr<VexoServiceResponse>& response) override;
    void serviceFailedWithError(const std::shared_ptr<VexoService>& service, const base::Error& error) override;

    std::shared_ptr<ZKNNotificationsControllerInterface> notificationsController() const {
        return notificationsController_.lock();
    }

private:
    void report(const base::Array& records);

    std::weak_ptr<ZKNNotificationsControllerInterface> notificationsController_;
};
