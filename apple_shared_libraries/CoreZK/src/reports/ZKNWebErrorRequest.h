#pragma once

#include "web/server/ZKNWebRequest.h"

// The bridge request "error": its data is the page's error message.
class ZKNWebErrorRequest : public ZKNWebRequest {
public:
    explicit ZKNWebErrorRequest(const ZKNWebRequest& request) : ZKNWebRequest(request) {}
    std::string className() const override { return "ZKNWebErrorRequest"; }
    const std::string& message() const { return data(); }
};
