#include "automation/ZKNWebDriverCommand.h"

#include "automation/ZKNWebDriverResponse.h"
#include "base/Format.h"

namespace {

using Command = ZKNWebDriverCommand;
using std::nullopt;

std::shared_ptr<Command> make(std::string method, std::optional<std::string> name, std::optional<std::string> window,
                              std::optional<std::string> element, std::optional<std::string> last,
                              std::optional<base::Dictionary> values) {
    return std::make_shared<Command>(std::move(method), std::move(name), std::move(window), std::move(element),
                                     std::move(last), std::move(values));
}

std::optional<std::string> storageKeySegment(const std::optional<std::string>& key) {
    if (!key) return nullopt;
    return base::format("key/%@", *key);
}

}  // namespace

ZKNWebDriverCommand::ZKNWebDriverCommand(std::string httpMethod, std::optional<std::string> commandName,
                                         std::optional<std::string> windowHandle, std::optional<std::string> elementId,
                                         std::optional<std::string> lastPathSegment,
                                         std::optional<base::Dictionary> jsonValues)
    : httpMethod_(std::move(httpMethod)),
      commandName_(std::move(commandName)),
      windowHandle_(std::move(windowHandle)),
      elementId_(std::move(elementId)),
      lastPathSegment_(std::move(lastPathSegment)),
      jsonValues_(std::move(jsonValues)) {}

ZKNWebDriverCommand::ZKNWebDriverCommand(const ZKNWebDriverCommand& other)
    : base::Object(other),
      base::Copying(other),
      httpMethod_(other.httpMethod_),
      commandName_(other.commandName_),
      windowHandle_(other.windowHandle_),
      elementId_(other.elementId_),
      lastPathSegment_(other.lastPathSegment_),
      jsonValues_(other.jsonValues_) {}

ZKNWebDriverCommand::~ZKNWebDriverCommand() = default;

std::shared_ptr<Command> Command::newGetCommandWithName(std::string name) {
    return make("GET", std::move(name), nullopt, nullopt, nullopt, nullopt);
}
std::shared_ptr<Command> Command::newGetCommandWithNameWindowHandle(std::string name, std::string windowHandle) {
    return make("GET", std::move(name), std::move(windowHandle), nullopt, nullopt, nullopt);
}
std::shared_ptr<Command> Command::newGetCommandWithNameElementId(std::string name, std::string elementId) {
    return make("GET", std::move(name), nullopt, std::move(elementId), nullopt, nullopt);
}
std::shared_ptr<Command> Command::newGetElementAttributeCommandWithElementId(std::string elementId, std::string attributeName) {
    return make("GET", "attribute", nullopt, std::move(elementId), std::move(attributeName), nullopt);
}
std::shared_ptr<Command> Command::newGetElementEqualsOtherCommandWithElementId(std::string elementId,
                                                                               std::string otherElementId) {
    return make("GET", "equals", nullopt, std::move(elementId), std::move(otherElementId), nullopt);
}
std::shared_ptr<Command> Command::newGetElementCSSPropertyCommandWithElementId(std::string elementId,
                                                                               std::string propertyName) {
    return make("GET", "css", nullopt, std::move(elementId), std::move(propertyName), nullopt);
}
std::shared_ptr<Command> Command::newPostCommandWithName(std::string name, std::optional<base::Dictionary> jsonValues) {
    return make("POST", std::move(name), nullopt, nullopt, nullopt, std::move(jsonValues));
}
std::shared_ptr<Command> Command::newPostCommandWithNameWindowHandle(std::string name, std::string windowHandle,
                                                                     std::optional<base::Dictionary> jsonValues) {
    return make("POST", std::move(name), std::move(windowHandle), nullopt, nullopt, std::move(jsonValues));
}
std::shared_ptr<Command> Command::newPostCommandWithNameElementId(std::string name, std::string elementId,
                                                                  std::optional<base::Dictionary> jsonValues) {
    return make("POST", std::move(name), nullopt, std::move(elementId), nullopt, std::move(jsonValues));
}
std::shared_ptr<Command> Command::newDeleteSessionCommand() {
    return make("DELETE", nullopt, nullopt, nullopt, nullopt, nullopt);
}
std::shared_ptr<Command> Command::newDeleteWindowCommand() {
    return make("DELETE", "window", nullopt, nullopt, nullopt, nullopt);
}
std::shared_ptr<Command> Command::newDeleteCookieCommandWithCookieName(std::string cookieName) {
    return make("DELETE", "cookie", nullopt, nullopt, std::move(cookieName), nullopt);
}
std::shared_ptr<Command> Command::newDeleteLocalStorageCommandWithKey(std::optional<std::string> key) {
    return make("DELETE", "local_storage", nullopt, nullopt, storageKeySegment(key), nullopt);
}
std::shared_ptr<Command> Command::newDeleteSessionStorageCommandWithKey(std::optional<std::string> key) {
    return make("DELETE", "session_storage", nullopt, nullopt, storageKeySegment(key), nullopt);
}

std::string ZKNWebDriverCommand::path() const {
    const auto standsAlone = [&](std::string_view method, std::string_view name) {
        return httpMethod_ == method && commandName_ == name;
    };
    if (standsAlone("GET", "status") || standsAlone("POST", "session") || standsAlone("GET", "sessions"))
        return base::format("/%@", *commandName_);
    std::string path = base::format("/session/%@", sessionId_.value_or("unknown"));
    if (windowHandle_) path += base::format("/window/%@", *windowHandle_);
    if (elementId_) path += base::format("/element/%@", *elementId_);
    if (commandName_) path += base::format("/%@", *commandName_);
    if (lastPathSegment_) path += base::format("/%@", *lastPathSegment_);
    return path;
}

std::string ZKNWebDriverCommand::description() const {
    const base::Value body = jsonValues_ ? base::Value(*jsonValues_) : base::Value();
    return "\n" + base::format("%@ <%p> %@ url:<http:/%@> jsonValues:%@", className(), this, httpMethod_, path(), body);
}

std::shared_ptr<base::Object> ZKNWebDriverCommand::copy() const { return std::make_shared<ZKNWebDriverCommand>(*this); }
