#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Copying.h"
#include "base/Object.h"
#include "base/Value.h"

class ZKNWebDriverResponse;

// One command of the WebDriver JSON wire protocol: the HTTP method, the words of its resource path and
// its JSON body, fixed at creation. The client writes the session id just before sending and the
// response when the exchange ends; a copy has the six creation values and neither of those.
class ZKNWebDriverCommand : public base::Object, public base::Copying {
public:
    // initWithHTTPMethod:commandName:windowHandle:elementId:lastPathSegment:jsonValues: stores the values unchanged.
    ZKNWebDriverCommand(std::string httpMethod, std::optional<std::string> commandName,
                        std::optional<std::string> windowHandle, std::optional<std::string> elementId,
                        std::optional<std::string> lastPathSegment, std::optional<base::Dictionary> jsonValues);
    ZKNWebDriverCommand(const ZKNWebDriverCommand& other);
    ZKNWebDriverCommand& operator=(const ZKNWebDriverCommand&) = delete;
    ~ZKNWebDriverCommand() override;
    std::string className() const override { return "ZKNWebDriverCommand"; }

    static std::shared_ptr<ZKNWebDriverCommand> newGetCommandWithName(std::string name);
    static std::shared_ptr<ZKNWebDriverCommand> newGetCommandWithNameWindowHandle(std::string name, std::string windowHandle);
    static std::shared_ptr<ZKNWebDriverCommand> newGetCommandWithNameElementId(std::string name, std::string elementId);
    static std::shared_ptr<ZKNWebDriverCommand> newGetElementAttributeCommandWithElementId(std::string elementId,
                                                                                           std::string attributeName);
    static std::shared_ptr<ZKNWebDriverCommand> newGetElementEqualsOtherCommandWithElementId(std::string elementId,
                                                                                             std::string otherElementId);
    static std::shared_ptr<ZKNWebDriverCommand> newGetElementCSSPropertyCommandWithElementId(std::string elementId,
                                                                                             std::string propertyName);
    static std::shared_ptr<ZKNWebDriverCommand> newPostCommandWithName(std::string name,
                                                                       std::optional<base::Dictionary> jsonValues);
    static std::shared_ptr<ZKNWebDriverCommand> newPostCommandWithNameWindowHandle(std::string name, std::string windowHandle,
                                                                                   std::optional<base::Dictionary> jsonValues);
    static std::shared_ptr<ZKNWebDriverCommand> newPostCommandWithNameElementId(std::string name, std::string elementId,
                                                                                std::optional<base::Dictionary> jsonValues);
    static std::shared_ptr<ZKNWebDriverCommand> newDeleteSessionCommand();
    static std::shared_ptr<ZKNWebDriverCommand> newDeleteWindowCommand();
    static std::shared_ptr<ZKNWebDriverCommand> newDeleteCookieCommandWithCookieName(std::string cookieName);
    // The last path part is "key/<key>"; none without a key.
    static std::shared_ptr<ZKNWebDriverCommand> newDeleteLocalStorageCommandWithKey(std::optional<std::string> key);
    static std::shared_ptr<ZKNWebDriverCommand> newDeleteSessionStorageCommandWithKey(std::optional<std::string> key);

    const std::string& HTTPMethod() const { return httpMethod_; }
    const std::optional<std::string>& commandName() const { return commandName_; }
    const std::optional<std::string>& windowHandle() const { return windowHandle_; }
    const std::optional<std::string>& elementId() const { return elementId_; }
    const std::optional<std::string>& lastPathSegment() const { return lastPathSegment_; }
    const std::optional<base::Dictionary>& jsonValues() const { return jsonValues_; }
    const std::optional<std::string>& sessionId() const { return sessionId_; }
    void setSessionId(std::optional<std::string> sessionId) { sessionId_ = std::move(sessionId); }
    const std::shared_ptr<ZKNWebDriverResponse>& response() const { return response_; }
    void setResponse(std::shared_ptr<ZKNWebDriverResponse> response) { response_ = std::move(response); }

    // "/status", "/session" (POST) and "/sessions" stand alone; every other path is
    // "/session/<id or unknown>" followed by the window, the element, the name and the last part present.
    std::string path() const;
    // Always none: the client encodes jsonValues itself.
    std::optional<base::Data> jsonData() const { return std::nullopt; }

    std::string description() const override;
    std::shared_ptr<base::Object> copy() const override;

private:
    const std::string httpMethod_;
    const std::optional<std::string> commandName_;
    const std::optional<std::string> windowHandle_;
    const std::optional<std::string> elementId_;
    const std::optional<std::string> lastPathSegment_;
    const std::optional<base::Dictionary> jsonValues_;
    std::optional<std::string> sessionId_;
    std::shared_ptr<ZKNWebDriverResponse> response_;
};
