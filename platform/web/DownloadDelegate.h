#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Error.h"
#include "net/URLResponse.h"

namespace web {

class Download;

// A download's life, in this order: the response, the destination (the delegate sets it from the
// suggested name, which is always a bare file name), created, progress, then finished or failed. Without a
// destination the download is cancelled. Main thread.
class DownloadDelegate {
public:
    virtual ~DownloadDelegate() = default;
    virtual void decideDestinationWithSuggestedFilename(Download&, const std::string& /*filename*/) {}
    virtual void didCreateDestination(Download&, const std::string& /*path*/) {}
    virtual void didReceiveResponse(Download&, const std::shared_ptr<net::URLResponse>&) {}
    virtual void didReceiveDataOfLength(Download&, std::uint64_t /*length*/) {}
    virtual void downloadDidFinish(Download&) {}
    virtual void didFailWithError(Download&, const base::Error&) {}
};

}  // namespace web
