#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "support/TestService.h"

namespace zktest {

// The bank-feed resources of one company below "<pass-through>/v1/company/<realm>" (install() adds "*"
// on that prefix). Each resource ("olbaccounts", "olbtransactions", "olbtransactions/accept",
// "olbtransactions/exclude", "olbtransactions/undo", "olbtransactions/<id>/matchingtransactions")
// answers the reply set for it last; by default 200 with the JSON text "{}". The service records every
// request as usual.
class BankFeedService : public TestService::Endpoints {
public:
    // The company's path, such as "/zkp/zkw/v1/company/4620".
    explicit BankFeedService(std::string companyPath) : companyPath_(std::move(companyPath)) {}

    static TestService::Reply json(std::string body, int status = 200);

    void setReply(const std::string& resource, TestService::Reply reply);
    void install(TestService& service) override;
    const std::string& companyPath() const { return companyPath_; }

private:
    std::string companyPath_;
    std::mutex mutex_;
    std::map<std::string, TestService::Reply, std::less<>> replies_;
};

// The XML login endpoint kPath: a form-encoded POST of "LoginName" and "Password" naming the user set
// with setUser answers the user document with its ticket and agent id; anything else answers 401.
class LoginService : public TestService::Endpoints {
public:
    static constexpr const char* kPath = "/zkw9/rest/login/v2";

    static std::string userDocument(std::string_view ticket, std::string_view agentId);

    void setUser(std::string loginName, std::string password, std::string ticket, std::string agentId);
    void install(TestService& service) override;

private:
    std::mutex mutex_;
    std::string loginName_;
    std::string password_;
    std::string ticket_;
    std::string agentId_;
};

}  // namespace zktest
