/*
 * Answers a status call from the page: the notification is posted first and the success reply is
 * returned only after that, so a page holding the reply knows its message was delivered.
 */
#include "zkw/ZKWWebStatusCommand.h"

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "web/server/ZKNWebServerConstants.h"

// The base is initialised before the member, so it copies the pointer before the move empties it.
ZKWWebStatusCommand::ZKWWebStatusCommand(std::shared_ptr<ZKWWebStatusRequest> request)
    : ZKNWebCommand(request), statusRequest_(std::move(request)) {}

std::shared_ptr<ZKNWebResponse> ZKWWebStatusCommand::execute() {
    auto response = ZKNWebCommand::execute();
    handleStatus();
    response->setStatus(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    response->setData(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    return response;
}

void ZKWWebStatusCommand::handleStatus() {
    base::Notification notification(std::string(kZKWStatusNotification), statusRequest_, info());
    // The notification is captured by value, so the block holds its own copy.
    base::RunLoop::performOnMainThread([notification] { base::NotificationCenter::defaultCenter().post(notification); },
                                       true);
}
