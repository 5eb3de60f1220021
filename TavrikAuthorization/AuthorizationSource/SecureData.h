#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Object.h"
#include "base/Value.h"
#include "TavrikAuthorizationError.h"

// The authorization client's token record: one generic-password keychain item per server host, app token
// and identity slot, holding a keyed archive of text fields, in plain form or, with an AES key, encrypted
// and authenticated. Nothing is kept in memory: every accessor reads the item anew, every setter rewrites
// it whole. Failures never reach the caller: writes log them at ERROR, reads answer absent, and a record
// that cannot be read (damaged, foreign, or under another key) is deleted.
//
// Whole-record changes are serialised process-wide, so that writers of different fields on different
// threads (or through different instances for the same item) never lose each other's updates.
class SecureData : public base::Object {
public:
    static constexpr std::string_view kClientIdKey = "ClientId";
    static constexpr std::string_view kClientSecretKey = "ClientSecret";
    static constexpr std::string_view kUsernameKey = "Username";
    static constexpr std::string_view kAccessTokenKey = "AccessToken";
    static constexpr std::string_view kAccessTokenValidStartDateTimeKey = "AccessTokenValidStartDateTime";
    static constexpr std::string_view kAccessTokenValidEndDateTimeKey = "AccessTokenValidEndDateTime";
    static constexpr std::string_view kRefreshTokenKey = "RefreshToken";
    static constexpr std::string_view kRefreshTokenValidStartDateTimeKey = "RefreshTokenValidStartDateTime";
    static constexpr std::string_view kRefreshTokenValidEndDateTimeKey = "RefreshTokenValidEndDateTime";

    // Does not touch the keychain.
    SecureData(std::string authorizationServerHost, std::string appToken, std::optional<base::Data> aesEncryptionKey,
               std::uint64_t authorizedIdentitySlot);
    SecureData(const SecureData&) = delete;
    SecureData& operator=(const SecureData&) = delete;

    std::string className() const override { return "SecureData"; }

    const std::string& authorizationServerHost() const { return authorizationServerHost_; }
    const std::string& appToken() const { return appToken_; }
    std::uint64_t authorizedIdentitySlot() const { return authorizedIdentitySlot_; }
    std::optional<base::Data> aesEncryptionKey() const;
    // Carried to the keychain's add and update, which do not apply it.
    std::optional<std::string> keychainItemAccessLevel() const;
    void setKeychainItemAccessLevel(std::optional<std::string> accessLevel);

    // "Tavrik ID (<app token>-<slot>)" and "<host>-<app token>-<slot>".
    std::string keychainItemServiceName() const;
    std::string keychainItemServiceAccount() const;

    // A setter given nothing removes the field.
    void setClientId(std::optional<std::string> value) { saveValue(std::move(value), kClientIdKey); }
    std::optional<std::string> clientId() { return retrieveValueForKey(kClientIdKey); }
    bool hasClientId() { return clientId().has_value(); }
    void deleteClientId() { deleteValueForKey(kClientIdKey); }

    void setClientSecret(std::optional<std::string> value) { saveValue(std::move(value), kClientSecretKey); }
    std::optional<std::string> clientSecret() { return retrieveValueForKey(kClientSecretKey); }
    bool hasClientSecret() { return clientSecret().has_value(); }
    void deleteClientSecret() { deleteValueForKey(kClientSecretKey); }

    void setUsername(std::optional<std::string> value) { saveValue(std::move(value), kUsernameKey); }
    std::optional<std::string> username() { return retrieveValueForKey(kUsernameKey); }
    void deleteUsername() { deleteValueForKey(kUsernameKey); }

    void setAccessToken(std::optional<std::string> value) { saveValue(std::move(value), kAccessTokenKey); }
    std::optional<std::string> accessToken() { return retrieveValueForKey(kAccessTokenKey); }
    bool hasAccessToken() { return accessToken().has_value(); }
    void deleteAccessToken() { deleteValueForKey(kAccessTokenKey); }

    void setRefreshToken(std::optional<std::string> value) { saveValue(std::move(value), kRefreshTokenKey); }
    std::optional<std::string> refreshToken() { return retrieveValueForKey(kRefreshTokenKey); }
    bool hasRefreshToken() { return refreshToken().has_value(); }
    void deleteRefreshToken() { deleteValueForKey(kRefreshTokenKey); }

    // Validity dates, kept as "yyyy-MM-dd HH:mm:ss" in UTC (whole seconds).
    void setAccessTokenValidStartDateTime(std::optional<base::Date> date) {
        saveDate(date, kAccessTokenValidStartDateTimeKey);
    }
    std::optional<base::Date> accessTokenValidStartDateTime() { return retrieveDate(kAccessTokenValidStartDateTimeKey); }
    void deleteAccessTokenValidStartDateTime() { deleteValueForKey(kAccessTokenValidStartDateTimeKey); }
    void setAccessTokenValidEndDateTime(std::optional<base::Date> date) { saveDate(date, kAccessTokenValidEndDateTimeKey); }
    std::optional<base::Date> accessTokenValidEndDateTime() { return retrieveDate(kAccessTokenValidEndDateTimeKey); }
    void deleteAccessTokenValidEndDateTime() { deleteValueForKey(kAccessTokenValidEndDateTimeKey); }
    void setRefreshTokenValidStartDateTime(std::optional<base::Date> date) {
        saveDate(date, kRefreshTokenValidStartDateTimeKey);
    }
    std::optional<base::Date> refreshTokenValidStartDateTime() {
        return retrieveDate(kRefreshTokenValidStartDateTimeKey);
    }
    void deleteRefreshTokenValidStartDateTime() { deleteValueForKey(kRefreshTokenValidStartDateTimeKey); }
    void setRefreshTokenValidEndDateTime(std::optional<base::Date> date) {
        saveDate(date, kRefreshTokenValidEndDateTimeKey);
    }
    std::optional<base::Date> refreshTokenValidEndDateTime() { return retrieveDate(kRefreshTokenValidEndDateTimeKey); }
    void deleteRefreshTokenValidEndDateTime() { deleteValueForKey(kRefreshTokenValidEndDateTimeKey); }

    // Read, change and write the whole record in one step. No value removes the key.
    void saveValue(std::optional<std::string> value, std::string_view key);
    // The text under the key; nothing for a missing key or a value that is not text.
    std::optional<std::string> retrieveValueForKey(std::string_view key);
    // Writes only when there is a record.
    void deleteValueForKey(std::string_view key);

    // What the authorization state and the bearer header need, from one read of the item. The item is
    // read every time; its decoding is reused while the item's bytes (and the key) stay the same.
    struct TokenFields {
        bool hasClientCredentials = false;  // client id and client secret
        std::optional<std::string> accessToken;
        std::optional<base::Date> accessTokenValidStartDateTime;
        std::optional<base::Date> accessTokenValidEndDateTime;
        bool hasRefreshToken = false;
        std::optional<base::Date> refreshTokenValidStartDateTime;
        std::optional<base::Date> refreshTokenValidEndDateTime;
    };
    std::shared_ptr<const TokenFields> tokenFields();

    // Fields of a record read once with retrieveDataDictionary, for callers that test several of them.
    static std::optional<std::string> valueInRecord(const base::Dictionary& record, std::string_view key);
    std::optional<base::Date> dateInRecord(const base::Dictionary& record, std::string_view key) const;

    void saveDataDictionary(const base::Dictionary& dictionary);
    std::optional<base::Dictionary> retrieveDataDictionary();
    // The item's raw data; nothing when there is no item or the lookup fails.
    std::optional<base::Data> retrieveDataForExistingKeychainItem() const;

    // Deletes the item; logs "Deleted keychain item." (also when there was none) or the error.
    void deleteAll();
    // Rewrites the record under the new key (plain with none). A record the old key cannot read has been
    // deleted by the read, and nothing is written.
    void changeAesEncryptionKey(std::optional<base::Data> newKey);

private:
    void saveDate(std::optional<base::Date> date, std::string_view key);
    std::optional<base::Date> retrieveDate(std::string_view key);

    // The record; nothing without an item or for a record of another version; the error of a failed
    // lookup. A record that cannot be read is deleted and reads as nothing.
    using ReadResult = std::expected<std::optional<base::Dictionary>, TavrikAuthorizationError>;
    [[nodiscard]] ReadResult readRecord();
    [[nodiscard]] ReadResult decodeRecord(const base::Data& data);
    std::optional<base::Dictionary> failRead(std::string_view reason);
    void writeRecord(const base::Dictionary& dictionary);

    const std::string authorizationServerHost_;
    const std::string appToken_;
    const std::uint64_t authorizedIdentitySlot_;
    const std::string serviceName_;
    const std::string serviceAccount_;
    std::optional<base::Data> aesEncryptionKey_;           // guarded by the record lock
    std::optional<std::string> keychainItemAccessLevel_;  // guarded by the record lock
    base::DateFormatter utcDateTimeFormatter_;
    std::optional<base::Data> tokenFieldsSource_;      // guarded by the record lock
    std::shared_ptr<const TokenFields> tokenFields_;  // guarded by the record lock
};
