/*
 * Answers bank-feed and login requests from state the test sets beforehand or changes while the
 * service runs. Each install registers a handler that keeps a pointer to its object, so the object
 * must outlive the requests the test service passes on. Setters and handlers take the same mutex,
 * and a handler reads the state afresh on each request, so the order of setting and installing is
 * free.
 */
#include "support/BankFeedService.h"

namespace zktest {

TestService::Reply BankFeedService::json(std::string body, int status) {
    return TestService::Reply::text(std::move(body), status, "application/json");
}

void BankFeedService::setReply(const std::string& resource, TestService::Reply reply) {
    std::lock_guard lock(mutex_);
    replies_.insert_or_assign(resource, std::move(reply));
}

void BankFeedService::install(TestService& service) {
    service.on("*", companyPath_ + "/*", [this](const TestService::Request& request) {
        // With the company path "/zkp/zkw/v1/company/4620", a request for
        // "/zkp/zkw/v1/company/4620/olbaccounts" looks up "olbaccounts", the form setReply keys
        // must have.
        std::string resource = request.path.substr(companyPath_.size());
        if (resource.starts_with('/')) resource.erase(0, 1);
        std::lock_guard lock(mutex_);
        // An exact key wins over the wildcard below, and the reply is copied out while the lock is
        // held.
        if (auto found = replies_.find(resource); found != replies_.end()) return found->second;
        // "olbtransactions/<id>/matchingtransactions" may be set without its id.
        if (resource.ends_with("/matchingtransactions"))
            if (auto found = replies_.find("olbtransactions/*/matchingtransactions"); found != replies_.end())
                return found->second;
        return json("{}");
    });
}

std::string LoginService::userDocument(std::string_view ticket, std::string_view agentId) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ZkwUser><Ticket>" + std::string(ticket) + "</Ticket><AgentId>" +
           std::string(agentId) + "</AgentId></ZkwUser>";
}

void LoginService::setUser(std::string loginName, std::string password, std::string ticket, std::string agentId) {
    std::lock_guard lock(mutex_);
    loginName_ = std::move(loginName);
    password_ = std::move(password);
    ticket_ = std::move(ticket);
    agentId_ = std::move(agentId);
}

void LoginService::install(TestService& service) {
    service.on("POST", kPath, [this](const TestService::Request& request) {
        std::lock_guard lock(mutex_);
        const auto type = request.header("Content-Type");
        const bool form = type && type->starts_with("application/x-www-form-urlencoded");
        // Until setUser gives a login name, even a request with empty fields gets the 401.
        if (form && !loginName_.empty() && request.queryValue("LoginName") == loginName_ &&
            request.queryValue("Password") == password_)
            return TestService::Reply::text(userDocument(ticket_, agentId_), 200, "text/xml");
        return TestService::Reply::text("<Error>Unauthorized</Error>", 401, "text/xml");
    });
}

}  // namespace zktest
