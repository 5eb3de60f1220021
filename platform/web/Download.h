#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/FileDescriptor.h"
#include "net/LoadingContext.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace net {
class URLConnection;
}

namespace web {

class DownloadDelegate;

// A file a web view downloads. The delegate names the destination from the suggested file name; the
// name handed to it is the last component of the reply's suggested name only, so that a reply cannot place
// a file outside the folder the delegate chose. Unless overwriting is allowed, an existing file is kept
// and the download takes a free name beside it ("report-1.pdf"). A failed or cancelled download
// removes its partial file. Main thread only.
//
// A download either loads its request itself (start) or is fed by an engine that had begun the load
// (receiveResponse, receiveData, finish, fail).
class Download : public std::enable_shared_from_this<Download> {
public:
    Download(net::URLRequest request, std::weak_ptr<DownloadDelegate> delegate,
             std::shared_ptr<net::LoadingContext> context = net::LoadingContext::shared());
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    const net::URLRequest& request() const { return request_; }
    const std::shared_ptr<net::URLResponse>& response() const { return response_; }
    // Called by the delegate while it decides the destination.
    void setDestination(std::string path, bool allowOverwrite);
    // The file being written (after the destination was created).
    const std::optional<std::string>& destination() const { return destination_; }
    std::uint64_t bytesReceived() const { return received_; }
    bool isFinished() const { return ended_; }
    // Stops; the partial file goes and the delegate hears nothing more.
    void cancel();

    // Loads the request through net:: (the view's loading context).
    void start();
    // The load an engine began and now feeds into this download (cancelled with it).
    void adoptConnection(std::shared_ptr<net::URLConnection> connection) { connection_ = std::move(connection); }
    // The feed.
    void receiveResponse(const std::shared_ptr<net::URLResponse>& response);
    void receiveData(const base::Data& data);
    void finish();
    void fail(const base::Error& error);

    // The bare file name a suggested name gives: its last path component; "Unknown" when nothing usable is left.
    static std::string safeFilename(std::string_view suggested);

private:
    class Connection;
    void end();
    void removePartialFile();
    bool openDestination();

    net::URLRequest request_;
    std::weak_ptr<DownloadDelegate> delegate_;
    std::shared_ptr<net::LoadingContext> context_;
    std::shared_ptr<net::URLConnection> connection_;
    std::shared_ptr<net::URLResponse> response_;
    std::optional<std::string> chosenPath_;
    bool allowOverwrite_ = false;
    std::optional<std::string> destination_;
    base::FileDescriptor file_;
    std::uint64_t received_ = 0;
    bool ended_ = false;
};

}  // namespace web
