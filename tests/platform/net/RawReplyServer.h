#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace net {

// Plain HTTP on loopback answering one connection with bytes as they stand, for replies the test
// service's HTTP library will not write (folded header lines, broken status lines, a reply that
// trickles in). The parts are sent one by one, `interval` seconds apart; the connection then closes.
class RawReplyServer {
public:
    explicit RawReplyServer(std::string reply) : RawReplyServer(std::vector<std::string>{std::move(reply)}, 0) {}
    RawReplyServer(std::vector<std::string> parts, double interval) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen";
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, parts = std::move(parts), interval] {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<std::size_t>(n));
            }
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (i > 0) {
                    std::unique_lock lock(mutex_);
                    if (stopped_.wait_for(lock, std::chrono::duration<double>(interval), [&] { return stopping_; })) break;
                }
                if (::send(c, parts[i].data(), parts[i].size(), MSG_NOSIGNAL) < 0) break;
            }
            ::close(c);
        });
    }
    ~RawReplyServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::string url(std::string_view path) const { return "http://127.0.0.1:" + std::to_string(port_) + std::string(path); }

private:
    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace net
