#pragma once

#include "web/server/ZKNWebRequest.h"

// The bridge request "log": its data is the message.
class ZKNWebLogRequest : public ZKNWebRequest {
public:
    explicit ZKNWebLogRequest(const ZKNWebRequest& request) : ZKNWebRequest(request) {}
    std::string className() const override { return "ZKNWebLogRequest"; }
    const std::string& message() const { return data(); }
};
