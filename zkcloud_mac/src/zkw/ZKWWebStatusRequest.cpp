#include "zkw/ZKWWebStatusRequest.h"

#include "base/JSON.h"

namespace {

const base::Value& entry(ZKNWebRequest& request, std::string_view key) {
    const std::optional<base::Value>& json = request.getJson();
    return json ? (*json)[key] : base::Value::null();
}

std::optional<std::string> stringEntry(ZKNWebRequest& request, std::string_view key) {
    const std::string* text = entry(request, key).asString();
    return text ? std::optional(*text) : std::nullopt;
}

std::optional<base::Dictionary> dictionaryEntry(ZKNWebRequest& request, std::string_view key) {
    const base::Dictionary* dictionary = entry(request, key).asDictionary();
    return dictionary ? std::optional(*dictionary) : std::nullopt;
}

}  // namespace

ZKWWebStatusRequest::ZKWWebStatusRequest(const ZKNWebRequest& request) : ZKNWebRequest(request) { read(); }

ZKWWebStatusRequest::ZKWWebStatusRequest(const std::string& message, const base::Dictionary& properties)
    : ZKNWebRequest("status", "1",
                    base::JSON::write(base::Value(base::Dictionary{{"message", base::Value(message)},
                                                                   {"properties", base::Value(properties)}}))
                        .value_or(""),
                    true, std::nullopt, {}) {
    read();
}

void ZKWWebStatusRequest::read() {
    message_ = stringEntry(*this, "message").value_or("");
    properties_ = dictionaryEntry(*this, "properties").value_or(base::Dictionary());
}
