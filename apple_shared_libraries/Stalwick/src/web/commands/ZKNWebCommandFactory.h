#pragma once

#include <memory>
#include <string_view>

#include "base/Object.h"

class ZKNWebCommand;
class ZKNWebRequest;

// Makes the command that serves a request; each subclass owns its command vocabulary.
class ZKNWebCommandFactory : public base::Object {
public:
    // Command types shared by the factories.
    static constexpr std::string_view logType = "log";
    static constexpr std::string_view errorType = "error";
    static constexpr std::string_view analyticsType = "analytics";

    std::string className() const override { return "ZKNWebCommandFactory"; }

    // The command for the request's type, built on createRequestWithBaseRequest's request; null for a type
    // the factory does not serve. Called on the main thread.
    virtual std::shared_ptr<ZKNWebCommand> createCommandWithRequest(const std::shared_ptr<ZKNWebRequest>& request) = 0;
    // The request subclass for the request's type, made from the base request.
    virtual std::shared_ptr<ZKNWebRequest> createRequestWithBaseRequest(
        const std::shared_ptr<ZKNWebRequest>& request) = 0;
};
