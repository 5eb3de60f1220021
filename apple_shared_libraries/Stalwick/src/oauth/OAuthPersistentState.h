#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"

// The durable values of the legacy sign-in: consumer pair, legacy token pair with its times, realm id and
// user name. They live in the login keychain (service "KeyChain") and, for the user name, in the user
// defaults, each under the current server URL followed by the field name. Made with the stored values;
// setters change memory only until save() or a clear. Any thread.
class OAuthPersistentState : public base::Object {
public:
    using Text = std::optional<std::string>;

    // Reads the stored values.
    OAuthPersistentState();
    std::string className() const override { return "OAuthPersistentState"; }

    // Loads every field; a missing or unreadable entry reads as none. Always true.
    bool read();
    // Stores the token set only when token and secret are both present (otherwise clearAccessToken), the
    // consumer pair only as a pair (otherwise clearConsumerKey), the user name (none removes it) and the
    // realm id (none leaves the stored one). Keychain failures are logged, not reported. Always true.
    bool save();
    // Forgets token, secret and both times and deletes their entries.
    void clearAccessToken();
    // Forgets the consumer pair and deletes its entries.
    void clearConsumerKey();
    // The current server URL followed by the name.
    static std::string hostSpecificKey(std::string_view name);
    // The date stored under the name; none when missing or empty.
    static std::optional<base::Date> timestampForKey(std::string_view name);
    // "%f" of the seconds since 1970; empty for none.
    static std::string stringFromTimestamp(const std::optional<base::Date>& time);

    Text consumerKey() const { return get(&OAuthPersistentState::consumerKey_); }
    void setConsumerKey(Text value) { put(&OAuthPersistentState::consumerKey_, std::move(value)); }
    Text consumerSecret() const { return get(&OAuthPersistentState::consumerSecret_); }
    void setConsumerSecret(Text value) { put(&OAuthPersistentState::consumerSecret_, std::move(value)); }
    Text token() const { return get(&OAuthPersistentState::token_); }
    void setToken(Text value) { put(&OAuthPersistentState::token_, std::move(value)); }
    Text tokenSecret() const { return get(&OAuthPersistentState::tokenSecret_); }
    void setTokenSecret(Text value) { put(&OAuthPersistentState::tokenSecret_, std::move(value)); }
    Text realmId() const { return get(&OAuthPersistentState::realmId_); }
    void setRealmId(Text value) { put(&OAuthPersistentState::realmId_, std::move(value)); }
    Text username() const { return get(&OAuthPersistentState::username_); }
    void setUsername(Text value) { put(&OAuthPersistentState::username_, std::move(value)); }

    std::optional<base::Date> tokenAcquisitionTimestamp() const {
        std::lock_guard lock(mutex_);
        return tokenAcquisitionTimestamp_;
    }
    void setTokenAcquisitionTimestamp(std::optional<base::Date> time) {
        std::lock_guard lock(mutex_);
        tokenAcquisitionTimestamp_ = time;
    }
    std::optional<base::Date> tokenExpiryTimestamp() const {
        std::lock_guard lock(mutex_);
        return tokenExpiryTimestamp_;
    }
    void setTokenExpiryTimestamp(std::optional<base::Date> time) {
        std::lock_guard lock(mutex_);
        tokenExpiryTimestamp_ = time;
    }

private:
    Text get(Text OAuthPersistentState::*field) const {
        std::lock_guard lock(mutex_);
        return this->*field;
    }
    void put(Text OAuthPersistentState::*field, Text value) {
        std::lock_guard lock(mutex_);
        this->*field = std::move(value);
    }

    mutable base::Mutex mutex_;
    Text consumerKey_;
    Text consumerSecret_;
    Text token_;
    Text tokenSecret_;
    Text realmId_;
    Text username_;
    std::optional<base::Date> tokenAcquisitionTimestamp_;
    std::optional<base::Date> tokenExpiryTimestamp_;
};
