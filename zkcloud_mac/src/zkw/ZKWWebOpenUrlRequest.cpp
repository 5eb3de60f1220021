#include "zkw/ZKWWebOpenUrlRequest.h"

namespace {

const base::Value& entry(ZKNWebRequest& request, std::string_view key) {
    const std::optional<base::Value>& json = request.getJson();
    return json ? (*json)[key] : base::Value::null();
}

std::optional<std::string> stringEntry(ZKNWebRequest& request, std::string_view key) {
    const std::string* text = entry(request, key).asString();
    return text ? std::optional(*text) : std::nullopt;
}

}  // namespace

ZKWWebOpenUrlRequest::ZKWWebOpenUrlRequest(const ZKNWebRequest& request)
    : ZKNWebRequest(request),
      url_(stringEntry(*this, "url")),
      isAuthRequired_(entry(*this, "isAuthRequired").boolValue()),
      type_(stringEntry(*this, "type")) {}
