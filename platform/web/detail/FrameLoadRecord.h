#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"
#include "web/WebEngine.h"

namespace net {
class URLConnection;
}

namespace web::detail {

// What an engine keeps of a frame's load: the navigation decision and the load under way, its request
// and connection, the resource it is reported as, the reply and the body received so far.
struct FrameLoadRecord {
    std::uint64_t generation = 0;  // of the load under way
    std::uint64_t decision = 0;    // of the navigation decision under way
    NavigationType type = NavigationType::Other;
    net::URLRequest request;
    std::optional<std::string> substitute;  // a document to show instead of what the request loads
    std::shared_ptr<net::URLConnection> connection;
    EngineEvents::ResourceId resource = 0;
    bool resourceOpen = false;
    std::shared_ptr<net::URLResponse> response;
    std::shared_ptr<net::URLResponse> redirectResponse;
    std::optional<net::URLRequest> redirectRequest;
    int redirects = 0;
    bool mimePending = false;
    bool accepted = false;
    base::Data body;

    // The load of `nextGeneration` starts: its request, and nothing of an earlier load's reply.
    void beginLoad(std::uint64_t nextGeneration, NavigationType nextType, net::URLRequest nextRequest,
                   std::optional<std::string> nextSubstitute) {
        generation = nextGeneration;
        type = nextType;
        request = std::move(nextRequest);
        substitute = std::move(nextSubstitute);
        response.reset();
        redirectResponse.reset();
        redirectRequest.reset();
        redirects = 0;
        mimePending = accepted = false;
        body = base::Data();
    }
};

}  // namespace web::detail
