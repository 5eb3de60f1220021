/*
 * Runs one download from its response to a finished file, or to a removed partial one. Connection
 * callbacks, or an engine feeding the same methods, go through receiveResponse, which has the
 * delegate pick a path and opens the file, then receiveData, which appends, then finish or fail.
 * The ended_ flag is the shared gate: once end() sets it, later feed calls return at once.
 * Delegate callbacks may cancel the download or drop the last reference to it, so the feed methods
 * hold a keepAlive pointer and receiveResponse tests ended_ again after its first two callbacks.
 */
#include "web/Download.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/Files.h"
#include "base/SequenceChecker.h"
#include "net/URLConnection.h"
#include "net/URLError.h"
#include "web/DownloadDelegate.h"

namespace web {

// Forwards connection callbacks to the download. The pointer is weak because the download owns the
// connection, and a strong one could keep both alive in a cycle; once the download is gone,
// callbacks do nothing.
class Download::Connection : public net::URLConnectionDelegate {
public:
    explicit Connection(std::weak_ptr<Download> download) : download_(std::move(download)) {}
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<net::URLResponse>& response) override {
        if (auto d = download_.lock()) d->receiveResponse(response);
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        if (auto d = download_.lock()) d->receiveData(data);
    }
    void didFinishLoading(net::URLConnection&) override {
        if (auto d = download_.lock()) d->finish();
    }
    void didFailWithError(net::URLConnection&, const base::Error& error) override {
        if (auto d = download_.lock()) d->fail(error);
    }

private:
    std::weak_ptr<Download> download_;
};

Download::Download(net::URLRequest request, std::weak_ptr<DownloadDelegate> delegate, std::shared_ptr<net::LoadingContext> context)
    : request_(std::move(request)), delegate_(std::move(delegate)), context_(std::move(context)) {}

Download::~Download() {
    // After a normal finish ended_ is true, so the completed file stays on disk; a download
    // dropped midway is stopped and its partial file removed.
    if (!ended_) {
        if (connection_) connection_->cancel();
        removePartialFile();
    }
}

std::string Download::safeFilename(std::string_view suggested) {
    // Both slash kinds count as separators, so "a/b\c.pdf" gives "c.pdf".
    auto separator = suggested.find_last_of("/\\");
    std::string name(separator == std::string_view::npos ? suggested : suggested.substr(separator + 1));
    if (!base::Files::isSafeComponent(name)) return "Unknown";
    return name;
}

void Download::setDestination(std::string path, bool allowOverwrite) {
    chosenPath_ = std::move(path);
    allowOverwrite_ = allowOverwrite;
}

void Download::start() {
    ZK_DCHECK_MAIN_THREAD();
    if (connection_ || ended_) return;
    // weak_from_this() is empty unless a shared_ptr already owns this object, and then no callback
    // would reach it; so start() must not be called on a bare or stack instance.
    connection_ = net::URLConnection::make(request_, std::make_shared<Connection>(weak_from_this()), true, context_);
}

void Download::receiveResponse(const std::shared_ptr<net::URLResponse>& response) {
    ZK_DCHECK_MAIN_THREAD();
    if (ended_ || response_) return;
    auto keepAlive = shared_from_this();
    response_ = response;
    auto delegate = delegate_.lock();
    if (delegate) delegate->didReceiveResponse(*this, response);
    if (ended_) return;
    if (delegate) delegate->decideDestinationWithSuggestedFilename(*this, safeFilename(response->suggestedFilename()));
    if (ended_) return;
    // No path was set, or no delegate was left to set one. This ends through cancel(), so
    // didFailWithError is not sent.
    if (!chosenPath_) {
        cancel();
        return;
    }
    if (!openDestination()) return;
    if (delegate) delegate->didCreateDestination(*this, *destination_);
}

// Creates the file with O_EXCL, so the check for an existing file and the creation are one atomic
// step. Each EEXIST moves on to the next name: "a.tar.gz", then "a.tar-1.gz", since stem() cuts
// only the last extension. With overwriting allowed there is one try, which truncates.
bool Download::openDestination() {
    std::filesystem::path chosen(*chosenPath_);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (allowOverwrite_ ? O_TRUNC : O_EXCL);
    std::string stem = chosen.stem().string();
    std::string extension = chosen.extension().string();
    for (int attempt = 0; attempt < 10000; ++attempt) {
        std::filesystem::path candidate =
            attempt == 0 ? chosen : chosen.parent_path() / (stem + "-" + std::to_string(attempt) + extension);
        int fd = ::open(candidate.c_str(), flags, 0644);
        if (fd >= 0) {
            file_.reset(fd);
            // Set only after open succeeds, so a failed attempt never leads removePartialFile() to
            // delete a file this download did not open.
            destination_ = candidate.string();
            return true;
        }
        if (errno != EEXIST || allowOverwrite_) {
            fail(base::Files::posixError(errno, candidate.string()));
            return false;
        }
    }
    fail(base::Files::posixError(EEXIST, *chosenPath_));
    return false;
}

void Download::receiveData(const base::Data& data) {
    ZK_DCHECK_MAIN_THREAD();
    // Data that arrives before the destination is open is dropped and not counted.
    if (ended_ || !file_) return;
    auto keepAlive = shared_from_this();
    if (!base::writeAll(file_.get(), data.bytes(), data.length())) {
        fail(net::URLError::make(net::URLErrorCannotWriteToFile, request_.url()));
        return;
    }
    received_ += data.length();
    if (auto delegate = delegate_.lock()) delegate->didReceiveDataOfLength(*this, data.length());
}

void Download::finish() {
    ZK_DCHECK_MAIN_THREAD();
    if (ended_) return;
    auto keepAlive = shared_from_this();
    if (!file_) {
        // The response never came (a load without a reply): nothing landed.
        fail(net::URLError::make(net::URLErrorBadServerResponse, request_.url()));
        return;
    }
    // Closing can report a write error that earlier writes did not, so success is announced only
    // after it returns 0. On failure destination_ is still set, and fail() removes the file.
    if (file_.close() != 0) {
        fail(net::URLError::make(net::URLErrorCannotWriteToFile, request_.url()));
        return;
    }
    end();
    if (auto delegate = delegate_.lock()) delegate->downloadDidFinish(*this);
}

void Download::fail(const base::Error& error) {
    ZK_DCHECK_MAIN_THREAD();
    if (ended_) return;
    auto keepAlive = shared_from_this();
    removePartialFile();
    // Ending before the delegate is told makes a cancel() from inside its callback a no-op.
    end();
    if (auto delegate = delegate_.lock()) delegate->didFailWithError(*this, error);
}

void Download::cancel() {
    if (ended_) return;
    removePartialFile();
    end();
}

void Download::end() {
    // Set before cancelling the connection, so anything it reports while being cancelled is
    // ignored.
    ended_ = true;
    if (connection_) {
        connection_->cancel();
        connection_.reset();
    }
}

void Download::removePartialFile() {
    // The descriptor is closed before the file is removed by name.
    if (file_) file_.reset();
    if (destination_) {
        (void)base::Files::remove(*destination_);  // best effort: a partial file that cannot go stays
        destination_.reset();
    }
}

}  // namespace web
