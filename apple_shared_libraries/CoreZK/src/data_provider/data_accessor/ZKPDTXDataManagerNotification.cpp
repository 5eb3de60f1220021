/*
 * Builds the runtime description of the notification class and its three factories. Six fields are
 * registered by name, along with the protocol; the states, accounts, changed lists, group and
 * error are not, so here they have typed accessors only. Each factory fills one field of a new
 * record and leaves the rest at their defaults, for the caller to set before posting.
 */
#include "data_provider/data_accessor/ZKPDTXDataManagerNotification.h"

#include "base/ClassBuilder.h"

using Notification = ZKPDTXDataManagerNotification;

const base::Class& ZKPDTXDataManagerNotification::runtimeClass =
    base::ClassBuilder<Notification>::lazy("ZKPDTXDataManagerNotification", [](auto& c) {
        // The strings are separate from the C++ member names, so renaming a member leaves the
        // registered name as it was.
        c.property("notificationState", &Notification::notificationState_)
            .property("filteringAndSortingPerformed", &Notification::filteringAndSortingPerformed_)
            .property("payeeChanged", &Notification::payeeChanged_)
            .property("asyncServiceOperationInitiated", &Notification::asyncServiceOperationInitiated_)
            .property("asyncServiceOperationComplete", &Notification::asyncServiceOperationComplete_)
            .property("requestorId", &Notification::requestorId_)
            .protocol("ZKPDTXDataManagerNotificationProtocol");
    });

std::shared_ptr<ZKPDTXDataManagerNotification> ZKPDTXDataManagerNotification::notificationWithStates(StateList states) {
    auto made = std::make_shared<Notification>();
    made->setStates(std::move(states));
    return made;
}

std::shared_ptr<ZKPDTXDataManagerNotification> ZKPDTXDataManagerNotification::notificationWithState(StatePtr state) {
    auto made = std::make_shared<Notification>();
    made->setState(std::move(state));
    return made;
}

std::shared_ptr<ZKPDTXDataManagerNotification>
ZKPDTXDataManagerNotification::notificationWithError(std::shared_ptr<ZKPError> error) {
    auto made = std::make_shared<Notification>();
    made->setError(std::move(error));
    return made;
}
