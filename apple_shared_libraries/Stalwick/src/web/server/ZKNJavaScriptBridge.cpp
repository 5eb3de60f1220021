#include "web/server/ZKNJavaScriptBridge.h"

#include "base/Format.h"
#include "base/Strings.h"
#include "utilities/ZKPLogger.h"
#include "web/server/ZKNWebRequest.h"
#include "web/server/ZKNWebResponse.h"
#include "web/server/ZKNWebServerConstants.h"

namespace {

bool isPlainPath(std::string_view path) {
    while (true) {
        const std::size_t dot = path.find('.');
        if (!ZKNJavaScriptBridge::isPlainIdentifier(path.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        path.remove_prefix(dot + 1);
    }
}

}  // namespace

ZKNJavaScriptBridge::ZKNJavaScriptBridge(std::shared_ptr<web::ScriptEvaluator> webView, std::string callbackPath)
    : ZKNWebView(std::move(webView)), callbackPath_(std::move(callbackPath)) {}

bool ZKNJavaScriptBridge::isPlainIdentifier(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return false;
    }
    return true;
}

std::string ZKNJavaScriptBridge::scriptStringLiteral(std::string_view text) { return scriptStringLiteral(text, '"'); }

std::string ZKNJavaScriptBridge::scriptStringLiteral(std::string_view text, char quote) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (std::size_t i = 0; i < text.size();) {
        const base::CodePoint cp = base::decodeUtf8(text, i);
        i += cp.size;
        switch (cp.value) {
            case '"':
            case '\'':
                if (static_cast<char>(cp.value) == quote) out += '\\';
                out += static_cast<char>(cp.value);
                break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Other controls, and the two characters that end a line in older script engines.
                if (cp.value < 0x20 || cp.value == 0x7f || cp.value == 0x2028 || cp.value == 0x2029) {
                    out += "\\u";
                    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp.value >> shift) & 0xf];
                } else {
                    base::appendUtf8(out, cp.value);
                }
        }
    }
    out += quote;
    return out;
}

std::optional<std::string> ZKNJavaScriptBridge::sendCallback(std::string_view callbackIndex, std::string_view status,
                                                             std::string_view data) {
    if (!isPlainPath(callbackPath_) || !isPlainIdentifier(callbackIndex) || !isPlainIdentifier(status)) {
        ZKP_LOG_ERROR(base::format("Refused a page callback with a name that is not a plain identifier: "
                                   "path=%@ index=%@ function=%@",
                                   scriptStringLiteral(callbackPath_), scriptStringLiteral(callbackIndex),
                                   scriptStringLiteral(status)));
        return std::nullopt;
    }
    const std::string argument = data.empty() ? std::string() : scriptStringLiteral(data);
    return executeJavaScript(base::format("%@.%@.%@(%@);", callbackPath_, callbackIndex, status, argument));
}

std::optional<std::string> ZKNJavaScriptBridge::sendDataCallback(std::string_view callbackIndex) {
    return sendCallback(callbackIndex, ZKNWebServerConstants::ajaxDataCallback, "");
}

std::optional<std::string> ZKNJavaScriptBridge::sendDataCallbackWithRequest(const ZKNWebRequest& request) {
    return sendDataCallback(request.callbackIndex());
}

std::optional<std::string> ZKNJavaScriptBridge::sendCallbackWithResponse(const ZKNWebResponse& response) {
    return sendCallback(response.callbackIndex(), response.status(), response.data());
}
