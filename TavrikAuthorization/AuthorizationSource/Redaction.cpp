#include "Redaction.h"

#include <array>

#include "base/JSON.h"
#include "base/Strings.h"

namespace {

constexpr std::array<std::string_view, 4> kSecretHeaders = {"Authorization", "Cookie", "Set-Cookie", "Set-Cookie2"};
constexpr std::array<std::string_view, 5> kSecretKeys = {"access_token", "refresh_token", "client_secret", "password",
                                                         "id_token"};

bool isSecretHeader(std::string_view name) {
    for (auto secret : kSecretHeaders)
        if (net::HTTPHeaders::equalNames(name, secret)) return true;
    return false;
}

bool isSecretKey(std::string_view key) {
    for (auto secret : kSecretKeys)
        if (key == secret) return true;
    return false;
}

base::Value masked(const base::Value& value);

base::Value maskedSecret(const base::Value& value) {
    if (value.isString()) return base::Value(Redaction::asterisks(*value.asString()));
    if (value.isNull()) return value;
    return base::Value("***");
}

base::Value masked(const base::Value& value) {
    if (const base::Dictionary* d = value.asDictionary()) return base::Value(Redaction::maskedResponseDictionary(*d));
    if (const base::Array* a = value.asArray()) {
        base::Array out;
        out.reserve(a->size());
        for (const auto& element : *a) out.push_back(masked(element));
        return base::Value(std::move(out));
    }
    return value;
}

}  // namespace

std::string Redaction::asterisks(std::string_view text) {
    if (!base::isValidUtf8(text)) return {};
    return std::string(base::utf16Length(text), '*');
}

base::Dictionary Redaction::maskedHeaderFields(const net::HTTPHeaders& headers) {
    base::Dictionary fields = headers.dictionary();
    base::Dictionary out;
    for (const auto& [name, value] : fields) {
        if (isSecretHeader(name) && value.isString())
            out.set(name, base::Value(asterisks(*value.asString())));
        else
            out.set(name, value);
    }
    return out;
}

base::Dictionary Redaction::maskedResponseDictionary(const base::Dictionary& dictionary) {
    base::Dictionary out;
    for (const auto& [key, value] : dictionary) out.set(key, isSecretKey(key) ? maskedSecret(value) : masked(value));
    return out;
}

std::string Redaction::maskedResponseText(std::string_view body) {
    auto parsed = base::JSON::read(body);
    if (parsed && parsed->isDictionary()) {
        auto text = base::JSON::write(base::Value(maskedResponseDictionary(*parsed->asDictionary())));
        if (text) return *text;
    }
    return asterisks(body);
}
