// The HTTP response header parser of net:: (status line, fields, folded lines, interim replies), fed
// over a loopback socket: a small server answers one GET through net::URLSession with the input bytes
// and closes. Redirects are refused and cookies are off, so nothing leaves the machine. Every transfer
// must complete.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "net/URLSession.h"
#include "net/URLSessionDelegate.h"
#include "support/Fuzz.h"

namespace {

class RefuseRedirects : public net::URLSessionDelegate {
public:
    std::optional<net::URLRequest> willPerformHTTPRedirection(net::URLSession&, net::URLSessionTask&,
                                                              const std::shared_ptr<net::HTTPURLResponse>&,
                                                              net::URLRequest) override {
        return std::nullopt;
    }
};

// Answers each connection with the current reply, then closes it.
class Server {
public:
    // The port is left at zero, so the kernel picks a free one and getsockname reads it back;
    // several fuzzing processes can run side by side. The thread starts last, once the socket
    // listens and port_ is set. It is detached and uses this object, so a Server must never be
    // destroyed.
    Server() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        FUZZ_CHECK(listener_ >= 0);
        FUZZ_CHECK(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
        FUZZ_CHECK(listen(listener_, 16) == 0);
        FUZZ_CHECK(getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) == 0);
        port_ = ntohs(addr.sin_port);
        std::thread([this] { serve(); }).detach();
    }

    int port() const { return port_; }

    // Call it before starting the request it is meant for: serve() copies the reply only after it
    // has read the request.
    void setReply(std::string reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

private:
    void serve() {
        for (;;) {
            int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // One thread serves every connection in turn, so a peer that connects and stays silent
            // may hold it for only two seconds per recv.
            timeval tv{2, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            std::string request;
            char buffer[4096];
            // The blank line that ends the request's header may arrive split over two reads, so
            // the whole text so far is searched.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            std::string reply;
            {
                // Copied under the lock, so that a slow send does not block setReply().
                std::lock_guard lock(mutex_);
                reply = reply_;
            }
            // send may take only part of the reply. The client may also hang up early, and without
            // MSG_NOSIGNAL the resulting SIGPIPE would end the process.
            for (std::size_t sent = 0; sent < reply.size();) {
                ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            shutdown(fd, SHUT_RDWR);
            close(fd);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string reply_;
};

struct Harness {
    Server server;
    std::shared_ptr<net::URLSession> session;

    Harness() {
        // The session's stores live under $HOME: keep them in a scratch folder.
        char home[] = "/tmp/zk-fuzz-home-XXXXXX";
        FUZZ_CHECK(mkdtemp(home) != nullptr);
        // The environment is set before the configuration and the session are made, so that they
        // are built with it.
        setenv("HOME", home, 1);
        setenv("NO_PROXY", "*", 1);
        setenv("no_proxy", "*", 1);
        net::URLSessionConfiguration configuration = net::URLSessionConfiguration::defaultConfiguration();
        configuration.setHTTPShouldSetCookies(false);
        session = net::URLSession::make(configuration, std::make_shared<RefuseRedirects>());
    }
};

Harness& harness() {
    static Harness* h = new Harness();  // lives for the process: the server thread uses it
    return *h;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = harness();
    h.server.setReply(std::string(fuzz::text(data, size)));
    auto url = net::URL::parse("http://127.0.0.1:" + std::to_string(h.server.port()) + "/");
    // Every input uses the same URL, so a cached answer would hide the new reply.
    net::URLRequest request(*url, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 5.0);
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    // The handler refers to this call's locals. It notifies while holding the mutex, so the
    // waiting thread cannot return and destroy cv during the notify.
    auto task = h.session->dataTask(request, [&](base::Data, std::shared_ptr<net::URLResponse>, std::optional<base::Error>) {
        std::lock_guard lock(mutex);
        done = true;
        cv.notify_one();
    });
    task->resume();
    std::unique_lock lock(mutex);
    // The predicate covers a completion that comes before the wait starts, as well as spurious
    // wake-ups. On a timeout the check below aborts, so the function never returns with the
    // handler still to run.
    bool completed = cv.wait_for(lock, std::chrono::seconds(15), [&] { return done; });
    FUZZ_CHECK(completed);
    return 0;
}
