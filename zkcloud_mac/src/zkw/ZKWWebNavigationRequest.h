#pragma once

#include <optional>
#include <string>

#include "base/Value.h"
#include "web/server/ZKNWebRequest.h"

// The bridge request "navigate": {"type": view type, "id": entity id or path, "queryStringParameters":
// {...}}. Its data is read once, when it is made; the accessors only read.
class ZKWWebNavigationRequest : public ZKNWebRequest {
public:
    explicit ZKWWebNavigationRequest(const ZKNWebRequest& request);
    std::string className() const override { return "ZKWWebNavigationRequest"; }

    const std::optional<std::string>& getType() const { return type_; }
    const std::optional<std::string>& getId() const { return id_; }
    const std::optional<base::Dictionary>& getQueryStringParameters() const { return queryStringParameters_; }

private:
    std::optional<std::string> type_;
    std::optional<std::string> id_;
    std::optional<base::Dictionary> queryStringParameters_;
};
