#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {
class Bundle;
}

namespace sys {

// Info.plist keys the updater reads from its host.
inline constexpr std::string_view kUpdaterShowReleaseNotesKey = "UpdaterShowReleaseNotes";
inline constexpr std::string_view kUpdaterAllowsAutomaticUpdatesKey = "UpdaterAllowsAutomaticUpdates";
inline constexpr std::string_view kUpdaterFixedHTMLDisplaySizeKey = "UpdaterFixedHTMLDisplaySize";
// The PEM public key that every downloaded application must be signed with (see CodeSignature).
inline constexpr std::string_view kUpdaterPublicKeyKey = "UpdaterSigningPublicKey";

// The updater's own user defaults.
inline constexpr std::string_view kUpdaterAutomaticallyUpdateKey = "UpdaterAutomaticallyUpdate";
inline constexpr std::string_view kUpdaterSkippedVersionKey = "UpdaterSkippedVersion";
inline constexpr std::string_view kUpdaterLastCheckTimeKey = "UpdaterLastCheckTime";
inline constexpr std::string_view kUpdaterHasLaunchedBeforeKey = "UpdaterHasLaunchedBefore";
inline constexpr std::string_view kUpdaterEnableAutomaticChecksKey = "UpdaterEnableAutomaticChecks";
inline constexpr std::string_view kUpdaterSendProfileInfoKey = "UpdaterSendProfileInfo";

// The application being updated, seen through its bundle: names, versions, settings, its user defaults and
// the folder an update replaces.
class UpdateHost {
public:
    explicit UpdateHost(std::shared_ptr<const base::Bundle> bundle);

    std::string name() const;            // CFBundleName, else CFBundleExecutable
    std::string version() const;         // CFBundleVersion, else the display version
    std::string displayVersion() const;  // CFBundleShortVersionString
    std::string iconName() const;        // CFBundleIconFile
    // Not a Dock application (a menu-bar accessory or a background process).
    bool isBackgroundApplication() const;
    const base::Value& objectForInfoDictionaryKey(std::string_view key) const;
    std::string publicKey() const;

    base::Value objectForUserDefaultsKey(std::string_view key) const;
    bool boolForUserDefaultsKey(std::string_view key) const;
    void setObjectForUserDefaultsKey(const base::Value& value, std::string_view key);

    // The application folder that an update replaces: the running one (the nearest ".app" folder above the
    // program) unless set.
    std::string bundlePath() const;
    void setBundlePath(std::string path) { bundlePath_ = std::move(path); }
    // The program inside bundlePath(): <bundle>/<CFBundleExecutable>.
    std::string executablePath() const;

private:
    std::string infoString(std::string_view key) const;
    std::shared_ptr<const base::Bundle> bundle_;
    std::optional<std::string> bundlePath_;
};

}  // namespace sys
