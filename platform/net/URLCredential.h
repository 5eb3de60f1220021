#pragma once

#include <string>

namespace net {

// A user name and password, and how long it is kept.
class URLCredential {
public:
    enum class Persistence { None, ForSession, Permanent };

    URLCredential(std::string user, std::string password, Persistence persistence)
        : user_(std::move(user)), password_(std::move(password)), persistence_(persistence) {}

    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    Persistence persistence() const { return persistence_; }

    bool operator==(const URLCredential&) const = default;

private:
    std::string user_;
    std::string password_;
    Persistence persistence_;
};

}  // namespace net
