#include "zkw/ZKWWebNavigationRequest.h"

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

ZKWWebNavigationRequest::ZKWWebNavigationRequest(const ZKNWebRequest& request)
    : ZKNWebRequest(request),
      type_(stringEntry(*this, "type")),
      id_(stringEntry(*this, "id")),
      queryStringParameters_(dictionaryEntry(*this, "queryStringParameters")) {}
