#include "data_transfer/ZKPIAMTicketHandler.h"

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_transfer/ZKPIAMTicketProxy.h"
#include "net/URL.h"
#include "net/WQQueryString.h"
#include "oauth/OAuthZKWUser.h"
#include "utilities/ZKPLogger.h"
#include "xml/ZKPObjectXMLMapping.h"

std::optional<std::string> ZKPIAMTicketHandler::loginServiceURL() {
    const auto& host = ZKPAppConfig::sharedInstance()->getServerUrl();
    if (!host) return std::nullopt;
    const auto url = net::URL::parse(*host);
    if (!url || !url->hasScheme("https") || !url->host()) return std::nullopt;
    std::string base = *host;
    if (!base.ends_with('/')) base += '/';
    return base + std::string(ZKP_IAM_LOGIN_PATH);
}

std::string ZKPIAMTicketHandler::loginBody(std::string_view loginName, std::string_view password) {
    return base::format("LoginName=%@&Password=%@", WQURLEncodedStringFromStringWithEncoding(loginName),
                        WQURLEncodedStringFromStringWithEncoding(password));
}

void ZKPIAMTicketHandler::getIAMTicketForUser(const std::string& loginName, const std::string& password,
                                              Callback callback) {
    // One call of the callback, whichever block answers.
    auto once = std::make_shared<Callback>(std::move(callback));
    auto answer = [once](std::shared_ptr<OAuthZKWUser> user) {
        if (!*once) return;
        Callback call = std::move(*once);
        *once = nullptr;
        call(std::move(user));
    };
    const auto url = loginServiceURL();
    if (!url) {
        ZKP_LOG_ERROR(std::string("The login service needs an https host."));
        base::DispatchQueue::main()->async([answer] { answer(nullptr); });
        return;
    }
    auto proxy = std::make_shared<ZKPIAMTicketProxy>();
    proxy->setClientBlock([answer](ZKPServiceResult) { answer(nullptr); });
    proxy->setLocalBlock([answer](const base::Value& response) {
        const base::Dictionary* map = response.asDictionary();
        const base::Value* data = map ? map->find("data") : nullptr;
        const base::Data* bytes = data ? data->asData() : nullptr;
        std::shared_ptr<OAuthZKWUser> user;
        if (bytes)
            user = std::dynamic_pointer_cast<OAuthZKWUser>(parseXMLData(
                OAuthZKWUser::runtimeClass,
                std::string_view(reinterpret_cast<const char*>(bytes->bytes()), bytes->length())));
        answer(std::move(user));
    });
    proxy->setSensitive(true);
    proxy->doDataTransferFromURL(*url, std::nullopt, loginBody(loginName, password),
                                 base::Dictionary{{"Content-Type", base::Value("application/x-www-form-urlencoded")}});
}
