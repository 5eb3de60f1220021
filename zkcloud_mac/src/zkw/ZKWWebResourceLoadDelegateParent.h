#pragma once

#include <memory>
#include <optional>

#include "base/Value.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace web {
class DataSource;
}

// What the resource-load delegate of a web view hands to the window that owns the view. The delegate reads
// the configuration section named after the owner's class. Main thread.
class ZKWWebResourceLoadDelegateParent {
public:
    virtual ~ZKWWebResourceLoadDelegateParent() = default;
    // The request to send: the proposed one, another one, or none to stop the resource.
    virtual std::optional<net::URLRequest> handleResource(const base::Value& identifier, net::URLRequest request,
                                                          const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                          web::DataSource& dataSource) = 0;
    virtual void handleResourceDidFinishLoading(const base::Value& identifier, web::DataSource& dataSource) = 0;
};
