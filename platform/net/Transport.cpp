#include "net/Transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/CookieStorage.h"
#include "net/HTTPCookie.h"
#include "net/TrustSettings.h"
#include "net/URLError.h"

namespace net {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::shared_ptr<TransferSink> sink;
    URLRequest request;
    URL url = *URL::parse("http://localhost/");
    std::optional<std::string> extraCAFile;

    // request body
    std::shared_ptr<BodyStream> bodyStream;
    base::Data bodyData;
    std::size_t bodyOffset = 0;
    bool bodyFailed = false;
    std::int64_t bodyLength = -1;
    std::int64_t reportedSent = 0;

    // response
    int status = 0;
    HTTPHeaders headers;
    // The field being read: an obsolete line folding may still continue its value.
    std::optional<HTTPHeaders::Field> pendingField;
    bool responseDelivered = false;

    double timeoutSeconds = 60;
    SteadyClock::time_point lastActivity = SteadyClock::now();
    bool timedOut = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    void touch() { lastActivity = SteadyClock::now(); }

    void reportSent() {
        curl_off_t sent = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (sent > reportedSent) {
            std::int64_t delta = sent - reportedSent;
            reportedSent = sent;
            sink->transferDidSendBodyData(delta, reportedSent, bodyLength);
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
        if (request.httpShouldHandleCookies()) CookieStorage::shared().storeCookiesFromResponse(headers, url);
        sink->transferDidReceiveResponse(std::make_shared<HTTPURLResponse>(url, status, headers));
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
        case CURLE_UNSUPPORTED_PROTOCOL:
            return URLErrorUnsupportedURL;
        case CURLE_URL_MALFORMAT:
            return URLErrorBadURL;
        case CURLE_BAD_CONTENT_ENCODING:
            return URLErrorCannotDecodeContentData;
        case CURLE_READ_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
            return URLErrorUnknown;
        case CURLE_FILE_COULDNT_READ_FILE:
            return URLErrorFileDoesNotExist;
        default:
            return URLErrorUnknown;
    }
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return std::string(s);
}

size_t onHeader(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(buffer, n);
    t->touch();
    if (line.starts_with("HTTP/")) {
        t->headers = HTTPHeaders();
        t->pendingField.reset();
        t->status = 0;
        auto sp = line.find(' ');
        if (sp != std::string_view::npos) t->status = std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
        return n;
    }
    // A line that starts with white space continues the previous field (RFC 7230 obs-fold).
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && t->pendingField) {
        std::string more = trimmed(line);
        if (!more.empty()) {
            std::string& value = t->pendingField->second;
            value += value.empty() ? more : " " + more;
        }
        return n;
    }
    std::string text = trimmed(line);
    t->flushField();
    if (text.empty()) {
        // End of a header block; interim (1xx) replies are skipped.
        if (t->status >= 200) t->deliverResponseIfNeeded();
        return n;
    }
    auto colon = text.find(':');
    if (colon != std::string::npos) t->pendingField.emplace(trimmed(text.substr(0, colon)), trimmed(text.substr(colon + 1)));
    return n;
}

size_t onWrite(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->touch();
    if (!t->responseDelivered) {
        t->deliverResponseIfNeeded();
    }
    if (n) t->sink->transferDidReceiveData(base::Data(buffer, n));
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
            char* text = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &text) == CURLE_OK && text && *text) out.file = text;
            text = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &text) == CURLE_OK && text && *text) out.directory = text;
            curl_easy_cleanup(probe);
            return out;
        }();
        return cas;
    }
};

// With an extra CA file as libcurl's CA file and no system CA directory: adds the system's CA file to
// the store of the TLS context, so the system's CAs stay trusted.
CURLcode onSSLContext(CURL*, void* sslContext, void*) {
    if (const auto& file = SystemCAs::get().file) {
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        X509_STORE_load_file(store, file->c_str());
    }
    return CURLE_OK;
}

}  // namespace

struct Transport::Private {
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<std::unique_ptr<Transfer>> pendingAdds;
    std::vector<std::uint64_t> pendingCancels;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active;
    std::thread thread;
    std::atomic<bool> stopping{false};
    bool closed = false;  // under mutex: the multi handle is gone

    void run();
    // At exit: ends every transfer (no sink hears of it) and joins the I/O thread, before the
    // libraries it uses clean up.
    void stop();
    void wakeUp();
    void configure(Transfer& t);
    void finish(std::uint64_t id, std::optional<base::Error> error);
    void drop(std::uint64_t id);
};

Transport& Transport::shared() {
    static Transport* transport = new Transport;
    return *transport;
}

Transport::Transport() : d_(new Private) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    d_->multi = curl_multi_init();
    d_->thread = std::thread([p = d_] { p->run(); });
    // Registered after libcurl (and OpenSSL) set up their own exit handlers, so it runs before them.
    static Private* instance = d_;
    std::atexit([] { instance->stop(); });
}

void Transport::Private::wakeUp() {
    std::lock_guard lock(mutex);
    if (!closed) curl_multi_wakeup(multi);
}

void Transport::Private::stop() {
    if (!thread.joinable() || thread.get_id() == std::this_thread::get_id()) return;
    stopping = true;
    wakeUp();
    thread.join();
}

std::uint64_t Transport::start(const URLRequest& request, std::shared_ptr<TransferSink> sink) {
    auto t = std::make_unique<Transfer>();
    t->sink = std::move(sink);
    t->request = request;
    if (request.url()) t->url = *request.url();
    t->extraCAFile = TrustSettings::extraCAFile();
    // A file that is not there adds nothing: the system's CAs alone are trusted.
    if (t->extraCAFile && ::access(t->extraCAFile->c_str(), R_OK) != 0) t->extraCAFile.reset();
    std::uint64_t id;
    {
        std::lock_guard lock(d_->mutex);
        id = d_->nextId++;
        t->id = id;
        d_->pendingAdds.push_back(std::move(t));
    }
    d_->wakeUp();
    return id;
}

void Transport::cancel(std::uint64_t transferId) {
    {
        std::lock_guard lock(d_->mutex);
        d_->pendingCancels.push_back(transferId);
    }
    d_->wakeUp();
}

void Transport::Private::configure(Transfer& t) {
    CURL* e = t.easy;
    const URLRequest& r = t.request;
    std::string urlText = t.url.stringWithoutFragment();
    curl_easy_setopt(e, CURLOPT_URL, urlText.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    // The extra CA file is trusted beside the system's CAs. As libcurl's CA file it is part of the TLS
    // settings that a kept connection or TLS session must match, so none made under one trust is reused
    // under another.
    if (t.extraCAFile) {
        curl_easy_setopt(e, CURLOPT_CAINFO, t.extraCAFile->c_str());
        curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        if (!SystemCAs::get().directory) curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, onSSLContext);
    }

    // Longer intervals (infinity too) would not fit the clocks: a year is as good as never.
    constexpr double kLongestInterval = 365.0 * 24 * 3600;
    t.timeoutSeconds = r.timeoutInterval() > 0 ? std::min(r.timeoutInterval(), kLongestInterval) : 60;
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.timeoutSeconds * 1000));

    const std::string& method = r.httpMethod();
    bool hasBody = r.httpBody().has_value() || r.httpBodyStream() != nullptr;
    if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (hasBody) {
        if (r.httpBodyStream()) {
            t.bodyStream = r.httpBodyStream();
            t.bodyStream->rewind();
            t.bodyLength = t.bodyStream->length().value_or(-1);
        } else {
            t.bodyData = *r.httpBody();
            t.bodyLength = static_cast<std::int64_t>(t.bodyData.length());
        }
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, onRead);
        curl_easy_setopt(e, CURLOPT_READDATA, &t);
        curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, onSeek);
        curl_easy_setopt(e, CURLOPT_SEEKDATA, &t);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.bodyLength));
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    // A line break or NUL in a field would write further fields (or a body) of its own: not sent.
    HTTPHeaders headers;
    for (const auto& [name, value] : r.allHTTPHeaderFields().fields()) {
        constexpr std::string_view kBreaks("\r\n\0", 3);
        if (name.find_first_of(kBreaks) == std::string::npos && value.find_first_of(kBreaks) == std::string::npos)
            headers.append(name, value);
    }
    if (auto encoding = headers.value("Accept-Encoding")) {
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, encoding->c_str());
        headers.remove("Accept-Encoding");
    }
    if (r.httpShouldHandleCookies() && !headers.contains("Cookie")) {
        auto cookies = HTTPCookie::requestHeaderFields(CookieStorage::shared().cookiesForURL(t.url));
        if (auto c = cookies.value("Cookie")) headers.set("Cookie", *c);
    }
    for (const auto& [name, value] : headers.fields()) {
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // Only the headers the caller chose: no form content type, no 100-continue round trip.
    if (hasBody && !headers.contains("Content-Type")) t.headerList = curl_slist_append(t.headerList, "Content-Type:");
    if (!headers.contains("Expect")) t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
}

void Transport::Private::drop(std::uint64_t id) {
    auto it = active.find(id);
    if (it == active.end()) return;
    curl_multi_remove_handle(multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    curl_slist_free_all(it->second->headerList);
    active.erase(it);
}

void Transport::Private::finish(std::uint64_t id, std::optional<base::Error> error) {
    auto it = active.find(id);
    if (it == active.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    curl_multi_remove_handle(multi, t->easy);
    if (!error && !t->responseDelivered) t->deliverResponseIfNeeded();
    if (!error) t->reportSent();
    t->sink->transferDidComplete(std::move(error));
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headerList);
    active.erase(id);
}

void Transport::Private::run() {
    while (!stopping) {
        std::vector<std::unique_ptr<Transfer>> adds;
        std::vector<std::uint64_t> cancels;
        {
            std::lock_guard lock(mutex);
            adds.swap(pendingAdds);
            cancels.swap(pendingCancels);
        }
        for (auto& t : adds) {
            t->easy = curl_easy_init();
            std::uint64_t id = t->id;
            Transfer& ref = *t;
            active.emplace(id, std::move(t));
            configure(ref);
            ref.touch();
            if (curl_multi_add_handle(multi, ref.easy) != CURLM_OK)
                finish(id, URLError::make(URLErrorUnknown, ref.url, "cannot start the transfer"));
        }
        for (auto id : cancels) drop(id);

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            CURLcode code = msg->data.result;
            if (code == CURLE_OK) {
                finish(t->id, std::nullopt);
            } else {
                long osErrno = 0;
                curl_easy_getinfo(t->easy, CURLINFO_OS_ERRNO, &osErrno);
                std::string detail = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
                finish(t->id, URLError::make(mapCurlError(code, osErrno, t->timedOut), t->url, detail));
            }
        }

        // Idle time-outs: no byte moved for the request's interval.
        auto now = SteadyClock::now();
        long waitMs = 1000;
        std::vector<std::uint64_t> expired;
        for (auto& [id, t] : active) {
            auto limit = t->lastActivity + std::chrono::duration_cast<SteadyClock::duration>(
                                               std::chrono::duration<double>(t->timeoutSeconds));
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
            finish(id, URLError::make(URLErrorTimedOut, t->url));
        }
        if (!expired.empty()) continue;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
    }
    std::vector<std::uint64_t> ids;
    for (const auto& entry : active) ids.push_back(entry.first);
    for (auto id : ids) drop(id);
    std::vector<std::unique_ptr<Transfer>> unstarted;
    {
        std::lock_guard lock(mutex);
        closed = true;
        unstarted.swap(pendingAdds);
    }
    curl_multi_cleanup(multi);
}

}  // namespace net
