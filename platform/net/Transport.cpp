#include "net/Transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <expected>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "net/URLError.h"

namespace net {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_slist* connectTo = nullptr;
    std::shared_ptr<TransferSink> sink;
    explicit Transfer(const URLRequest& r) : request(r) {}
    static const URL& placeholder() {
        static const URL url = *URL::parse("http://localhost/");
        return url;
    }

    URLRequest request;
    TransferOptions options;
    // The request's URL (a request without one never reaches libcurl).
    const URL& url() const { return request.url() ? *request.url() : placeholder(); }

    // request body
    std::shared_ptr<BodyStream> bodyStream;
    base::Data bodyData;
    std::size_t bodyOffset = 0;
    bool bodyFailed = false;
    std::int64_t bodyLength = -1;
    std::int64_t reportedSent = 0;
    // Only such a transfer reports sent bytes (and has libcurl call onProgress).
    bool sendsBody = false;

    // response
    int status = 0;
    HTTPHeaders headers;
    // The field being read: an obsolete line folding may still continue its value.
    std::optional<HTTPHeaders::Field> pendingField;
    bool responseDelivered = false;
    // The sink heard of something since the last flush.
    bool dirty = false;

    double timeoutSeconds = 60;
    // When bytes last moved: callbacks only mark it (`moved`), the round stamps the time after perform.
    SteadyClock::time_point lastActivity;
    bool moved = false;
    bool timedOut = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    void touch() { moved = true; }

    void reportSent() {
        if (!sendsBody) return;
        curl_off_t sent = 0;
        if (curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent) != CURLE_OK) return;
        if (sent > reportedSent) {
            std::int64_t delta = sent - reportedSent;
            reportedSent = sent;
            sink->transferDidSendBodyData(delta, reportedSent, bodyLength);
            dirty = true;
        }
    }

    void flushField() {
        if (!pendingField) return;
        headers.append(std::move(pendingField->first), std::move(pendingField->second));
        pendingField.reset();
    }

    void deliverResponseIfNeeded() {
        if (responseDelivered) return;
        responseDelivered = true;
        flushField();
        reportSent();
        sink->transferDidReceiveResponse(std::make_shared<HTTPURLResponse>(url(), status, std::move(headers)));
        dirty = true;
        headers = HTTPHeaders();
    }
};

std::int64_t mapCurlError(CURLcode code, long osErrno, bool timedOut) {
    if (timedOut) return URLErrorTimedOut;
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return URLErrorCannotFindHost;
        case CURLE_COULDNT_CONNECT:
            if (osErrno == ENETUNREACH || osErrno == ENETDOWN) return URLErrorNotConnectedToInternet;
            return URLErrorCannotConnectToHost;
        case CURLE_OPERATION_TIMEDOUT:
            return URLErrorTimedOut;
        case CURLE_PEER_FAILED_VERIFICATION:
            return URLErrorServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return URLErrorSecureConnectionFailed;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return URLErrorNetworkConnectionLost;
        // The loader sends only http and https: an unsupported protocol here is a reply curl could not
        // read as HTTP (a status line of another protocol, HTTP/0.9).
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
            return URLErrorBadServerResponse;
        case CURLE_URL_MALFORMAT:
            return URLErrorBadURL;
        case CURLE_BAD_CONTENT_ENCODING:
            return URLErrorCannotDecodeContentData;
        case CURLE_FILE_COULDNT_READ_FILE:
            return URLErrorFileDoesNotExist;
        default:
            return URLErrorUnknown;
    }
}

std::string_view trimmedView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Room made at once for a reply's fields: most have a few.
constexpr std::size_t kUsualFieldCount = 8;

size_t onHeader(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(buffer, n);
    t->touch();
    if (line.starts_with("HTTP/")) {
        t->headers = HTTPHeaders();
        t->headers.reserve(kUsualFieldCount);
        t->pendingField.reset();
        t->status = 0;
        auto sp = line.find(' ');
        if (sp != std::string_view::npos) t->status = std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
        return n;
    }
    // A line that starts with white space continues the previous field (RFC 7230 obs-fold).
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && t->pendingField) {
        std::string_view more = trimmedView(line);
        if (!more.empty()) {
            std::string& value = t->pendingField->second;
            if (!value.empty()) value += ' ';
            value += more;
        }
        return n;
    }
    std::string_view text = trimmedView(line);
    t->flushField();
    if (text.empty()) {
        // End of a header block; interim (1xx) replies are skipped.
        if (t->status >= 200) t->deliverResponseIfNeeded();
        return n;
    }
    auto colon = text.find(':');
    if (colon != std::string_view::npos)
        t->pendingField.emplace(std::string(trimmedView(text.substr(0, colon))), std::string(trimmedView(text.substr(colon + 1))));
    return n;
}

size_t onWrite(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->touch();
    if (!t->responseDelivered) {
        t->deliverResponseIfNeeded();
    }
    if (n) {
        t->sink->transferDidReceiveData(base::Data(buffer, n));
        t->dirty = true;
    }
    return n;
}

size_t onRead(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t capacity = size * count;
    t->touch();
    if (t->bodyStream) {
        auto n = t->bodyStream->read(reinterpret_cast<std::uint8_t*>(buffer), capacity);
        if (!n) {
            t->bodyFailed = true;
            return CURL_READFUNC_ABORT;
        }
        return *n;
    }
    size_t left = t->bodyData.length() - t->bodyOffset;
    size_t n = std::min(left, capacity);
    std::memcpy(buffer, t->bodyData.bytes() + t->bodyOffset, n);
    t->bodyOffset += n;
    return n;
}

int onSeek(void* user, curl_off_t offset, int origin) {
    auto* t = static_cast<Transfer*>(user);
    if (origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
    if (t->bodyStream) return offset == 0 && t->bodyStream->rewind() ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_CANTSEEK;
    if (offset < 0 || static_cast<size_t>(offset) > t->bodyData.length()) return CURL_SEEKFUNC_FAIL;
    t->bodyOffset = static_cast<size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(user);
    if (ulnow > t->reportedSent && !t->responseDelivered) {
        t->touch();
        t->reportSent();
    }
    return 0;
}

// The system's trust as libcurl was built to find it.
struct SystemCAs {
    std::optional<std::string> file;
    std::optional<std::string> directory;

    static const SystemCAs& get() {
        static const SystemCAs cas = [] {
            SystemCAs out;
            CURL* probe = curl_easy_init();
            if (!probe) return out;
            char* text = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &text) == CURLE_OK && text && *text) out.file = text;
            text = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &text) == CURLE_OK && text && *text) out.directory = text;
            curl_easy_cleanup(probe);
            // A system without a CA bundle trusts the extra file alone.
            if (out.file && ::access(out.file->c_str(), R_OK) != 0) out.file.reset();
            return out;
        }();
        return cas;
    }
};

// With an extra CA file as libcurl's CA file and no system CA directory: adds the system's CA file to
// the store of the TLS context, so the system's CAs stay trusted. A failure fails the handshake.
CURLcode onSSLContext(CURL*, void* sslContext, void*) {
    if (const auto& file = SystemCAs::get().file) {
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        if (!store || X509_STORE_load_file(store, file->c_str()) != 1) return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

// Sets options in turn; the first that libcurl refuses is kept and the rest are skipped.
class OptionSetter {
public:
    explicit OptionSetter(CURL* easy) : easy_(easy) {}
    template <class T>
    OptionSetter& operator()(CURLoption option, T value) {
        if (failed_ == CURLE_OK) {
            failed_ = curl_easy_setopt(easy_, option, value);
            if (failed_ != CURLE_OK) option_ = option;
        }
        return *this;
    }
    [[nodiscard]] std::expected<void, base::Error> result(const URL& url) const {
        if (failed_ == CURLE_OK) return {};
        return std::unexpected(URLError::make(URLErrorUnknown, url,
                                              base::format("libcurl refused option %d: %@", static_cast<int>(option_),
                                                           std::string(curl_easy_strerror(failed_)))));
    }

private:
    CURL* easy_;
    CURLcode failed_ = CURLE_OK;
    CURLoption option_{};
};

}  // namespace

struct Transport::Impl {
    CURLM* multi = nullptr;
    base::Mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<std::unique_ptr<Transfer>> pendingAdds;
    std::vector<std::uint64_t> pendingCancels;
    // Whoever holds `driver` swaps these with the pending lists.
    std::vector<std::unique_ptr<Transfer>> scratchAdds;
    std::vector<std::uint64_t> scratchCancels;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active;
    // The transfers belong to whoever holds `driver`. Each has an easy handle of its own, never used
    // before and cleaned up after it: a reset handle still carries state of its last transfer into the
    // next (libcurl keeps the last header for unfolding a line). Connections outlive the handles in the
    // multi handle's connection cache, so keep-alive stays.
    // Making and cleaning up handles waits for idle time, when the I/O thread is about to wait for the
    // wire, so that it is not between a reply and the next request: the handles of ended transfers are
    // taken out of the multi handle then (those libcurl ended have given their connection back already)
    // and cleaned up, and a new handle with the options every transfer shares is made for the next start.
    struct SpentHandle {
        CURL* easy;
        curl_slist* headerList;
        curl_slist* connectTo;
        // A transfer libcurl ended: its handle is still in the multi handle, and still points at it.
        std::unique_ptr<Transfer> ended;
    };
    std::vector<SpentHandle> spent;
    CURL* primed = nullptr;
    // Cleans up the spent handles and primes a handle for the next transfer.
    void tidy();
    // A never-used handle with the common options; null when libcurl cannot make one.
    CURL* freshHandle();
    std::thread thread;
    std::atomic<bool> stopping{false};
    // Sinks to flush at the end of the round (whoever holds `driver`).
    std::vector<std::shared_ptr<TransferSink>> toFlush;

    // Whoever drives the multi handle holds `driver`: the I/O thread, but for while it runs receivers
    // itself (a flush with mayRunHere); if that takes longer than kTakeOver (a receiver that waits for
    // another load, say), the standby thread drives meanwhile.
    static constexpr auto kTakeOver = std::chrono::milliseconds(20);
    static constexpr std::size_t kMostSpentHandles = 32;
    base::Mutex driver;
    std::atomic<std::int64_t> runningHereSince{0};  // steady-clock ticks, 0: not running receivers
    base::Mutex standbyMutex;
    std::condition_variable_any standbyWake;
    std::thread standby;
    bool standbyRunning = false;                 // under standbyMutex
    SteadyClock::time_point lastRunHere;         // under standbyMutex
    void standbyRun();
    void ensureStandby(SteadyClock::time_point now);
    // One round: starts and cancels, moves bytes, ends transfers, time-outs, then waits for the wire
    // at most maxWait. Answers what to flush.
    void round(std::chrono::milliseconds maxWait);
    void flush(std::unique_lock<base::Mutex>* baton);
    bool closed = false;  // under mutex: the multi handle is gone

    void run();
    // At exit: ends every transfer (no sink hears of it) and joins the I/O thread, before the
    // libraries it uses clean up.
    void stop();
    void wakeUp();
    [[nodiscard]] std::expected<void, base::Error> configure(Transfer& t);
    void begin(std::unique_ptr<Transfer> t);
    // `endedByCurl`: libcurl reported the transfer done (its handle may wait for the next idle time).
    void finish(std::uint64_t id, std::optional<base::Error> error, bool endedByCurl = false);
    void drop(std::uint64_t id);
    void release(Transfer& t);
};

Transport& Transport::shared() {
    static Transport* transport = new Transport;
    return *transport;
}

Transport::Transport() : impl_(new Impl) {
    // Without libcurl every transfer fails at its start (see begin).
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) impl_->multi = curl_multi_init();
    impl_->thread = std::thread([p = impl_] { p->run(); });
    // Registered after libcurl (and OpenSSL) set up their own exit handlers, so it runs before them.
    static Impl* instance = impl_;
    std::atexit([] { instance->stop(); });
}

namespace {
// On the I/O thread while it runs receivers: it looks at what they started before it waits again.
thread_local bool tRunningHere = false;
}  // namespace

void Transport::Impl::wakeUp() {
    if (tRunningHere) return;
    std::lock_guard lock(mutex);
    // A failed wake-up leaves the I/O thread to its next poll time-out (at most a second).
    if (!closed && multi) (void)curl_multi_wakeup(multi);
}

void Transport::Impl::stop() {
    stopping = true;
    {
        std::lock_guard lock(mutex);
        if (!closed && multi) (void)curl_multi_wakeup(multi);
    }
    std::thread standbyThread;
    {
        std::lock_guard lock(standbyMutex);
        standbyWake.notify_all();
        standbyThread = std::move(standby);
    }
    // Also when exit comes from a receiver running on the I/O thread: the standby must not go on
    // driving the wire while the libraries clean up.
    if (standbyThread.joinable()) standbyThread.join();
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

void Transport::Impl::ensureStandby(SteadyClock::time_point now) {
    std::lock_guard lock(standbyMutex);
    lastRunHere = now;
    if (standbyRunning || stopping) return;
    if (standby.joinable()) standby.join();  // ended: it found nothing to do for a while
    standbyRunning = true;
    standby = std::thread([this] { standbyRun(); });
}

void Transport::Impl::standbyRun() {
    pthread_setname_np(pthread_self(), "zk.net.standby");
    std::unique_lock lock(standbyMutex);
    while (!stopping) {
        standbyWake.wait_for(lock, kTakeOver, [&] { return stopping.load(); });
        if (stopping) break;
        auto now = SteadyClock::now();
        std::int64_t since = runningHereSince.load();
        if (since == 0) {
            // Idle for a second: ends; the next flush that runs receivers starts it again.
            if (now - lastRunHere > std::chrono::seconds(1)) break;
            continue;
        }
        if (now - SteadyClock::time_point(SteadyClock::duration(since)) < kTakeOver) continue;
        lock.unlock();
        {
            std::unique_lock baton(driver, std::try_to_lock);
            // Drives until the I/O thread is back from its receivers; events meanwhile go to their
            // executors, never run here.
            while (baton.owns_lock() && !stopping && runningHereSince.load() != 0) {
                round(std::chrono::milliseconds(10));
                flush(nullptr);
            }
        }
        lock.lock();
    }
    standbyRunning = false;
}

void Transport::Impl::flush(std::unique_lock<base::Mutex>* baton) {
    if (toFlush.empty()) return;
    std::vector<std::shared_ptr<TransferSink>> sinks;
    sinks.swap(toFlush);
    if (!baton) {
        for (auto& sink : sinks) sink->transferFlush(false);
    } else {
        const auto now = SteadyClock::now();
        ensureStandby(now);
        runningHereSince = now.time_since_epoch().count();
        baton->unlock();
        tRunningHere = true;
        for (auto& sink : sinks) sink->transferFlush(true);
        sinks.clear();
        tRunningHere = false;
        runningHereSince = 0;
        baton->lock();
    }
    // The list's room goes back for the next round.
    sinks.clear();
    if (toFlush.empty()) toFlush.swap(sinks);
}

std::uint64_t Transport::start(const URLRequest& request, TransferOptions options, std::shared_ptr<TransferSink> sink) {
    auto t = std::make_unique<Transfer>(request);
    t->sink = std::move(sink);
    t->options = std::move(options);
    std::uint64_t id;
    {
        std::lock_guard lock(impl_->mutex);
        id = impl_->nextId++;
        t->id = id;
        impl_->pendingAdds.push_back(std::move(t));
    }
    impl_->wakeUp();
    return id;
}

void Transport::cancel(std::uint64_t transferId) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->pendingCancels.push_back(transferId);
    }
    impl_->wakeUp();
}

std::expected<void, base::Error> Transport::Impl::configure(Transfer& t) {
    ZK_DCHECK_HELD(driver);
    CURL* e = t.easy;
    const URLRequest& r = t.request;
    // libcurl keeps copies of the texts it is given.
    const std::string& text = t.url().absoluteString();
    const bool hasFragment = text.find('#') != std::string::npos;
    const std::string withoutFragment = hasFragment ? t.url().stringWithoutFragment() : std::string();
    OptionSetter set(e);
    // The options every transfer shares are set on the handle already (see freshHandle).
    set(CURLOPT_URL, hasFragment ? withoutFragment.c_str() : text.c_str())
       (CURLOPT_PRIVATE, &t)
       (CURLOPT_ERRORBUFFER, t.errorBuffer)
       (CURLOPT_HEADERDATA, &t)
       (CURLOPT_WRITEDATA, &t);
    // The extra CA file is trusted beside the system's CAs. As libcurl's CA file it is part of the TLS
    // settings that a kept connection or TLS session must match, so none made under one trust is reused
    // under another.
    if (const auto& ca = t.options.extraCAFile) {
        set(CURLOPT_CAINFO, ca->c_str())(CURLOPT_CA_CACHE_TIMEOUT, 0L);
        if (!SystemCAs::get().directory) set(CURLOPT_SSL_CTX_FUNCTION, onSSLContext);
    }

    // Longer intervals (infinity too) would not fit the clocks: a year is as good as never.
    constexpr double kLongestInterval = 365.0 * 24 * 3600;
    t.timeoutSeconds = r.timeoutInterval() > 0 ? std::min(r.timeoutInterval(), kLongestInterval) : 60;
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.timeoutSeconds * 1000));

    const std::string& method = r.httpMethod();
    // POST, PUT and PATCH always send a body, an empty one too: without "Content-Length: 0" a server
    // waits for a body that never comes.
    const bool bodyMethod = method == "POST" || method == "PUT" || method == "PATCH";
    bool hasBody = r.httpBody().has_value() || r.httpBodyStream() != nullptr || bodyMethod;
    if (method == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else if (hasBody) {
        if (r.httpBodyStream()) {
            t.bodyStream = r.httpBodyStream();
            if (!t.bodyStream->rewind()) return std::unexpected(URLError::make(URLErrorUnknown, t.url(), "the body stream cannot start over"));
            t.bodyLength = t.bodyStream->length().value_or(-1);
        } else {
            t.bodyData = r.httpBody().value_or(base::Data());
            t.bodyLength = static_cast<std::int64_t>(t.bodyData.length());
        }
        t.sendsBody = true;
        set(CURLOPT_POST, 1L)
           (CURLOPT_NOPROGRESS, 0L)
           (CURLOPT_XFERINFOFUNCTION, onProgress)
           (CURLOPT_XFERINFODATA, &t)
           (CURLOPT_READFUNCTION, onRead)
           (CURLOPT_READDATA, &t)
           (CURLOPT_SEEKFUNCTION, onSeek)
           (CURLOPT_SEEKDATA, &t)
           (CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.bodyLength));
        if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method != "GET") {
        set(CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    // A line break or NUL in a field would write further fields (or a body) of its own: not sent.
    constexpr std::string_view kBreaks("\r\n\0", 3);
    bool hasContentType = false, hasExpect = false;
    auto append = [&](const std::string& line) {
        curl_slist* longer = curl_slist_append(t.headerList, line.c_str());
        if (longer) t.headerList = longer;
        return longer != nullptr;
    };
    bool listed = true;
    for (const auto& [name, value] : r.allHTTPHeaderFields().fields()) {
        if (name.find_first_of(kBreaks) != std::string::npos || value.find_first_of(kBreaks) != std::string::npos) continue;
        if (HTTPHeaders::equalNames(name, "Accept-Encoding")) {
            set(CURLOPT_ACCEPT_ENCODING, value.c_str());
            continue;
        }
        hasContentType |= HTTPHeaders::equalNames(name, "Content-Type");
        hasExpect |= HTTPHeaders::equalNames(name, "Expect");
        listed &= append(value.empty() ? name + ";" : name + ": " + value);
    }
    // Only the headers the caller chose: no form content type, no 100-continue round trip.
    if (hasBody && !hasContentType) listed &= append("Content-Type:");
    // libcurl asks for 100-continue only before a body it sends.
    if (!hasExpect && t.sendsBody) listed &= append("Expect:");
    if (!listed) return std::unexpected(URLError::make(URLErrorUnknown, t.url(), "cannot list the header fields"));
    if (t.headerList) set(CURLOPT_HTTPHEADER, t.headerList);

    // Host-to-address overrides go to libcurl's connect-to list of this transfer alone: its resolve
    // list would fill the DNS cache that every transfer of the multi handle shares (other contexts too,
    // and after the override is gone), while connections made under connect-to are only reused by
    // transfers with the same list.
    if (const auto& hosts = t.options.hostAddresses) {
        for (const HostAddressOverride& entry : *hosts) {
            const bool v6 = entry.address.find(':') != std::string::npos && !entry.address.starts_with('[');
            std::string line = base::format("%@:%d:%@:%d", entry.host, static_cast<int>(entry.port),
                                            v6 ? "[" + entry.address + "]" : entry.address,
                                            static_cast<int>(entry.addressPort));
            curl_slist* longer = curl_slist_append(t.connectTo, line.c_str());
            if (!longer) return std::unexpected(URLError::make(URLErrorUnknown, t.url(), "cannot list the host addresses"));
            t.connectTo = longer;
        }
    }
    if (t.connectTo) set(CURLOPT_CONNECT_TO, t.connectTo);
    return set.result(t.url());
}

CURL* Transport::Impl::freshHandle() {
    ZK_DCHECK_HELD(driver);
    CURL* e = curl_easy_init();
    if (!e) return nullptr;
    OptionSetter set(e);
    set(CURLOPT_NOSIGNAL, 1L)
       (CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))
       (CURLOPT_FOLLOWLOCATION, 0L)
       (CURLOPT_PROTOCOLS_STR, "http,https")
       (CURLOPT_SSL_VERIFYPEER, 1L)
       (CURLOPT_SSL_VERIFYHOST, 2L)
       (CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L)
       (CURLOPT_HEADERFUNCTION, onHeader)
       (CURLOPT_WRITEFUNCTION, onWrite)
       (CURLOPT_TCP_KEEPALIVE, 1L);
    if (!set.result(Transfer::placeholder())) {
        curl_easy_cleanup(e);
        return nullptr;
    }
    return e;
}

void Transport::Impl::tidy() {
    ZK_DCHECK_HELD(driver);
    for (const SpentHandle& h : spent) {
        if (h.ended && h.easy && multi) (void)curl_multi_remove_handle(multi, h.easy);
        if (h.easy) curl_easy_cleanup(h.easy);
        curl_slist_free_all(h.headerList);
        curl_slist_free_all(h.connectTo);
    }
    spent.clear();
    if (!primed && multi && !stopping) primed = freshHandle();
}

void Transport::Impl::release(Transfer& t) {
    ZK_DCHECK_HELD(driver);
    if (t.easy) {
        // Out of the multi handle first (a no-op when it is not in): its connection goes back to the cache.
        if (multi) (void)curl_multi_remove_handle(multi, t.easy);
    }
    // Cleaned up once the I/O thread is idle; a long run without waiting does it here now and then.
    if (t.easy || t.headerList || t.connectTo) spent.push_back({t.easy, t.headerList, t.connectTo, nullptr});
    t.easy = nullptr;
    t.headerList = nullptr;
    t.connectTo = nullptr;
    if (spent.size() >= kMostSpentHandles) tidy();
}

void Transport::Impl::drop(std::uint64_t id) {
    ZK_DCHECK_HELD(driver);
    auto it = active.find(id);
    if (it == active.end()) return;
    release(*it->second);
    active.erase(it);
}

void Transport::Impl::finish(std::uint64_t id, std::optional<base::Error> error, bool endedByCurl) {
    ZK_DCHECK_HELD(driver);
    auto it = active.find(id);
    if (it == active.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    // A transfer ended here (a time-out, a failed start) leaves the multi handle at once: libcurl would
    // go on with it. (Removing it again in release() is a no-op.)
    if (!endedByCurl && t->easy && multi) (void)curl_multi_remove_handle(multi, t->easy);
    if (!error && !t->responseDelivered) t->deliverResponseIfNeeded();
    if (!error) t->reportSent();
    t->sink->transferDidComplete(std::move(error));
    // Listed once a round: a transfer that had news before it ended is listed already.
    if (toFlush.empty() || toFlush.back() != t->sink) toFlush.push_back(std::move(t->sink));
    t->sink.reset();
    if (!endedByCurl || !t->easy) {
        release(*t);
        return;
    }
    // Its handle still points at the transfer: both wait for the next idle time. The body goes now.
    t->bodyStream.reset();
    t->request.setHTTPBodyStream(nullptr);
    t->request.setHTTPBody(std::nullopt);
    t->bodyData = base::Data();
    CURL* easy = std::exchange(t->easy, nullptr);
    curl_slist* headerList = std::exchange(t->headerList, nullptr);
    curl_slist* connectTo = std::exchange(t->connectTo, nullptr);
    spent.push_back({easy, headerList, connectTo, std::move(t)});
    if (spent.size() >= kMostSpentHandles) tidy();
}

void Transport::Impl::begin(std::unique_ptr<Transfer> t) {
    ZK_DCHECK_HELD(driver);
    std::uint64_t id = t->id;
    Transfer& ref = *t;
    active.emplace(id, std::move(t));
    if (!multi) {
        finish(id, URLError::make(URLErrorUnknown, ref.url(), "libcurl did not start"));
        return;
    }
    ref.easy = std::exchange(primed, nullptr);
    if (!ref.easy) ref.easy = freshHandle();
    if (!ref.easy) {
        finish(id, URLError::make(URLErrorUnknown, ref.url(), "cannot make a transfer"));
        return;
    }
    if (auto configured = configure(ref); !configured) {
        finish(id, configured.error());
        return;
    }
    ref.touch();
    if (curl_multi_add_handle(multi, ref.easy) != CURLM_OK) finish(id, URLError::make(URLErrorUnknown, ref.url(), "cannot start the transfer"));
}

void Transport::Impl::run() {
    pthread_setname_np(pthread_self(), kThreadName);
    std::unique_lock baton(driver);
    while (!stopping) {
        round(std::chrono::milliseconds(1000));
        flush(&baton);
    }
    std::vector<std::uint64_t> ids;
    for (const auto& entry : active) ids.push_back(entry.first);
    for (auto id : ids) drop(id);
    tidy();
    if (primed) curl_easy_cleanup(std::exchange(primed, nullptr));
    toFlush.clear();
    std::vector<std::unique_ptr<Transfer>> unstarted;
    {
        std::lock_guard lock(mutex);
        closed = true;
        unstarted.swap(pendingAdds);
    }
    if (multi) (void)curl_multi_cleanup(multi);  // at exit: nothing is left to tell
}

void Transport::Impl::round(std::chrono::milliseconds maxWait) {
    {
        // The scratch lists and the pending ones trade places: both keep their room.
        auto& adds = scratchAdds;
        auto& cancels = scratchCancels;
        {
            std::lock_guard lock(mutex);
            adds.swap(pendingAdds);
            cancels.swap(pendingCancels);
        }
        for (auto& t : adds) begin(std::move(t));
        for (auto id : cancels) drop(id);
        adds.clear();
        cancels.clear();

        if (multi) {
            int running = 0;
            (void)curl_multi_perform(multi, &running);  // per-transfer failures arrive as messages below
            const auto performed = SteadyClock::now();
            for (auto& [id, t] : active) {
                if (t->moved) {
                    t->moved = false;
                    t->lastActivity = performed;
                }
                if (!t->dirty) continue;
                t->dirty = false;
                toFlush.push_back(t->sink);
            }
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                if (curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t)) != CURLE_OK || !t) continue;
                CURLcode code = msg->data.result;
                if (code == CURLE_OK) {
                    finish(t->id, std::nullopt, true);
                } else {
                    long osErrno = 0;
                    if (curl_easy_getinfo(t->easy, CURLINFO_OS_ERRNO, &osErrno) != CURLE_OK) osErrno = 0;
                    std::string detail = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
                    finish(t->id, URLError::make(mapCurlError(code, osErrno, t->timedOut), t->url(), detail), true);
                }
            }
        }

        // Time-outs: no byte moved for the request's interval, or the transfer's deadline passed.
        auto now = SteadyClock::now();
        long waitMs = static_cast<long>(maxWait.count());
        std::vector<std::uint64_t> expired;
        for (auto& [id, t] : active) {
            auto limit = std::min(t->options.deadline,
                                  t->lastActivity + std::chrono::duration_cast<SteadyClock::duration>(
                                                        std::chrono::duration<double>(t->timeoutSeconds)));
            if (limit <= now) {
                expired.push_back(id);
            } else {
                auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit - now).count() + 1;
                waitMs = std::min<long>(waitMs, static_cast<long>(ms));
            }
        }
        for (auto id : expired) {
            auto& t = active[id];
            t->timedOut = true;
            finish(id, URLError::make(URLErrorTimedOut, t->url()));
        }
        if (!expired.empty() || !toFlush.empty()) return;
        {
            std::lock_guard lock(mutex);
            if (!pendingAdds.empty() || !pendingCancels.empty()) return;
        }
        tidy();
        if (multi) {
            if (curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr) != CURLM_OK)
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long>(waitMs, 10)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

}  // namespace net
