#pragma once

#include <optional>
#include <string>

#include "web/server/ZKNWebRequest.h"

// The bridge request "openUrl": {"url": text, "isAuthRequired": boolean, "type": text}. Its data is read
// once, when it is made (on the main thread); the accessors only read.
class ZKWWebOpenUrlRequest : public ZKNWebRequest {
public:
    explicit ZKWWebOpenUrlRequest(const ZKNWebRequest& request);
    std::string className() const override { return "ZKWWebOpenUrlRequest"; }

    const std::optional<std::string>& getUrl() const { return url_; }
    // NO when absent.
    bool isAuthenticationRequired() const { return isAuthRequired_; }
    const std::optional<std::string>& getType() const { return type_; }

private:
    std::optional<std::string> url_;
    bool isAuthRequired_ = false;
    std::optional<std::string> type_;
};
