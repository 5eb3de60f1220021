#include "web/server/ZKNWebRequest.h"

#include "base/Format.h"
#include "framework_extensions/String+YVExtensions.h"

namespace {

std::string stringParameter(const base::Dictionary& parameters, std::string_view key) {
    const base::Value& value = parameters.get(key);
    return value.isNull() ? std::string() : value.stringValue();
}

}  // namespace

ZKNWebRequest::ZKNWebRequest(std::string command, std::string version, std::string data, bool shouldFetch,
                             std::optional<net::URL> sourceURL, std::weak_ptr<web::ScriptEvaluator> sourceView)
    : command_(std::move(command)),
      version_(std::move(version)),
      data_(std::move(data)),
      callbackIndex_(command_ + version_),
      shouldFetchData_(shouldFetch),
      sourceURL_(std::move(sourceURL)),
      sourceView_(std::move(sourceView)) {}

ZKNWebRequest::ZKNWebRequest(const base::Dictionary& parameters)
    : ZKNWebRequest(stringParameter(parameters, "cmd"), stringParameter(parameters, "v"),
                    stringParameter(parameters, "data"), parameters.contains("data"),
                    net::URL::parse(stringParameter(parameters, "sourceURL")), {}) {}

ZKNWebRequest::ZKNWebRequest(const ZKNWebRequest& request)
    : ZKNWebRequest(request.command_, request.version_, request.data_, request.shouldFetchData_,
                    request.sourceURL_, request.sourceView_) {}

void ZKNWebRequest::setData(std::string data) {
    data_ = std::move(data);
    json_.reset();
}

const std::optional<base::Value>& ZKNWebRequest::getJson() {
    if (!json_ && !data_.empty()) json_ = parseJSONString(data_);
    return json_;
}

std::string ZKNWebRequest::description() const {
    return base::format("ZKNWebRequest Command='%@' \nVersion='%@' \nData='%@'\nsourceURL='%@' \nCallbackIndex='%@'",
                        command_, version_, data_,
                        sourceURL_ ? sourceURL_->absoluteString() : std::string("(null)"), callbackIndex_);
}

const base::Value& ZKNWebRequest::entry(std::string_view key) {
    const std::optional<base::Value>& json = getJson();
    return json ? (*json)[key] : base::Value::null();
}

std::optional<std::string> ZKNWebRequest::stringEntry(std::string_view key) {
    const std::string* text = entry(key).asString();
    return text ? std::optional(*text) : std::nullopt;
}

std::optional<base::Dictionary> ZKNWebRequest::dictionaryEntry(std::string_view key) {
    const base::Dictionary* dictionary = entry(key).asDictionary();
    return dictionary ? std::optional(*dictionary) : std::nullopt;
}
