#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestService.h"

namespace zktest {

// A small WebDriver JSON wire protocol server for the automation client's tests: plain HTTP on a
// loopback address, recording every request. It answers GET "/status" and "/sessions", POST "/session"
// (with its session id), and below "/session/<id>" the element, window, cookie and storage routes and
// DELETE of the session. It can answer 500 (with an envelope) or stay silent until it stops. It answers
// at most requestLimit requests (503 after that) and stops when destroyed. No browser is driven.
class WebDriverServer {
public:
    struct Options {
        std::string address = "127.0.0.1";  // loopback only
        int port = 0;                        // 0: an ephemeral port
        std::string sessionId = "abc";
        std::size_t requestLimit = 32;
    };
    enum class Mode { Answer, ServerError, Silent };

    static constexpr const char* kElementId = "e1";
    static constexpr const char* kWindowHandle = "w1";

    WebDriverServer() : WebDriverServer(Options{}) {}
    explicit WebDriverServer(Options options);

    const std::string& address() const { return service_.address(); }
    int port() const { return service_.port(); }
    std::string portText() const { return std::to_string(port()); }
    const std::string& sessionId() const { return options_.sessionId; }
    void setMode(Mode mode) { mode_ = mode; }

    std::vector<TestService::Request> requests() const { return service_.requests(); }
    // For routes of a test's own (later routes win).
    TestService& service() { return service_; }
    // How many requests came with this method and path.
    std::size_t count(std::string_view method, std::string_view path) const;

private:
    TestService::Reply answer(const TestService::Request& request);

    const Options options_;
    std::atomic<Mode> mode_{Mode::Answer};
    std::atomic<std::size_t> served_{0};
    TestService service_;
};

}  // namespace zktest
