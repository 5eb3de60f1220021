#include "AuthorizationClientContext.h"

#include "base/Format.h"
#include "base/PropertyList.h"
#include "base/Strings.h"
#include "DirectoryUtility.h"
#include "sys/SystemInfo.h"

namespace {

constexpr std::size_t kMaximumLength = 100;

std::string withoutSeparators(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ':' && c != '|') out += c;
    return out;
}

std::string cut(std::string_view text) {
    if (base::utf16Length(text) <= kMaximumLength) return std::string(text);
    return std::string(base::substringUtf16(text, 0, kMaximumLength));
}

std::optional<std::string> text(const base::Dictionary& properties, std::string_view key) {
    const base::Value* v = properties.find(key);
    if (!v || !v->isString()) return std::nullopt;
    return *v->asString();
}

}  // namespace

base::Dictionary AuthorizationClientContext::properties() const {
    base::Dictionary out;
    out.set("DeviceName", base::Value(sys::SystemInfo::computerName()));
    if (auto model = hardwareModel()) out.set("Model", base::Value(*model));
    if (auto user = sys::SystemInfo::fullUserName()) out.set("User", base::Value(*user));
    return out;
}

std::string AuthorizationClientContext::description() const {
    const base::Dictionary p = properties();
    std::optional<std::string> device = text(p, "DeviceName");
    std::optional<std::string> model = text(p, "Model");
    std::optional<std::string> user = text(p, "User");
    // The device name is cut before it is cleaned, the other two after.
    if (device) device = withoutSeparators(cut(*device));
    if (model) model = cut(withoutSeparators(*model));
    if (user) user = cut(withoutSeparators(*user));
    return base::format("Device Name: \"%@\" | Model: \"%@\" | User: \"%@\"", device, model, user);
}

std::optional<std::string> AuthorizationClientContext::hardwareModel() { return sys::SystemInfo::hardwareModel(); }

std::string AuthorizationClientContext::generateAndSaveIfNeeded(bool* written, std::optional<base::Error>* error) {
    if (written) *written = false;
    const std::string context = AuthorizationClientContext().description();
    std::optional<base::Error> folderError;
    const std::string folder = DirectoryUtility::applicationSupportDirectory(true, &folderError);
    if (folderError) {
        if (error) *error = folderError;
        return context;
    }
    const std::string path = folder + "/" + std::string(kFileName);
    if (auto stored = base::PropertyList::readFile(path); stored && stored->isDictionary()) {
        const base::Value& value = stored->asDictionary()->get(kContextKey);
        if (value.isString() && *value.asString() == context) return context;
    }
    base::Dictionary file;
    file.set(std::string(kContextKey), base::Value(context));
    // A file that cannot be written counts as written: the text is sent all the same, and the next
    // call tries again.
    (void)base::PropertyList::writeFile(path, base::Value(std::move(file)), base::PropertyList::Format::XML);
    if (written) *written = true;
    return context;
}
