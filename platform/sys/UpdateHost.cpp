/*
 * Answers questions about the application being updated from three sources: the bundle's info
 * dictionary, the process's standard user defaults and the running program's path. Text lookups go
 * through infoString, which turns a missing or non-string entry into an empty string, and the
 * fallbacks for name and version test for that emptiness.
 */
#include "sys/UpdateHost.h"

#include <filesystem>
#include <system_error>

#include "base/Bundle.h"
#include "base/UserDefaults.h"
#include "ui/Application.h"

namespace sys {

UpdateHost::UpdateHost(std::shared_ptr<const base::Bundle> bundle) : bundle_(std::move(bundle)) {}

std::string UpdateHost::infoString(std::string_view key) const {
    const base::Value& value = objectForInfoDictionaryKey(key);
    return value.isString() ? value.stringValue() : std::string();
}

std::string UpdateHost::name() const {
    std::string name = infoString("CFBundleName");
    return name.empty() ? infoString("CFBundleExecutable") : name;
}

std::string UpdateHost::version() const {
    std::string version = infoString("CFBundleVersion");
    return version.empty() ? displayVersion() : version;
}

std::string UpdateHost::displayVersion() const { return infoString("CFBundleShortVersionString"); }
std::string UpdateHost::iconName() const { return infoString("CFBundleIconFile"); }
std::string UpdateHost::publicKey() const { return infoString(kUpdaterPublicKeyKey); }

bool UpdateHost::isBackgroundApplication() const {
    return ui::Application::shared().activationPolicy() != ui::ActivationPolicy::Regular;
}

const base::Value& UpdateHost::objectForInfoDictionaryKey(std::string_view key) const {
    // A static null value gives the returned reference something lasting to refer to when there is
    // no bundle.
    static const base::Value none;
    return bundle_ ? bundle_->objectForInfoDictionaryKey(key) : none;
}

base::Value UpdateHost::objectForUserDefaultsKey(std::string_view key) const {
    return base::UserDefaults::standard().objectForKey(key);
}

bool UpdateHost::boolForUserDefaultsKey(std::string_view key) const {
    return base::UserDefaults::standard().boolForKey(key);
}

void UpdateHost::setObjectForUserDefaultsKey(const base::Value& value, std::string_view key) {
    base::UserDefaults::standard().setObject(value, key);
}

std::string UpdateHost::bundlePath() const {
    // A path that was set wins and is returned unchecked; otherwise the search below runs again on
    // each call.
    if (bundlePath_) return *bundlePath_;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Climbs from the program towards the root, so the innermost ".app" wins: /opt/Foo.app/bin/foo
    // gives /opt/Foo.app. A failed link read or no match gives an empty string.
    for (; !ec && p.has_parent_path() && p != p.root_path(); p = p.parent_path())
        if (p.extension() == ".app") return p.string();
    return {};
}

std::string UpdateHost::executablePath() const {
    // With no CFBundleExecutable, name() supplies CFBundleName, so "Foo" gives <bundle>/Foo.
    std::string executable = infoString("CFBundleExecutable");
    return bundlePath() + "/" + (executable.empty() ? name() : executable);
}

}  // namespace sys
