#pragma once

#include <functional>
#include <optional>

#include "net/URLRequest.h"
#include "sys/AppcastItem.h"

namespace sys {

class SoftwareUpdater;

// What the updater asks and tells its delegate. Unanswered questions (none) leave the updater's own choice.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    // Whether the updater may ask the user's permission to check automatically.
    virtual bool updaterMayAskForPermission(SoftwareUpdater&) { return true; }
    virtual void updaterWillStartUpdateProcess(SoftwareUpdater&) {}
    virtual void updaterWillInstallUpdate(SoftwareUpdater&, const AppcastItem&) {}
    virtual void updaterDidFindValidUpdate(SoftwareUpdater&, const AppcastItem&) {}
    virtual std::optional<bool> updaterMayDeclineUpdate(SoftwareUpdater&, const AppcastItem&) { return std::nullopt; }
    // YES keeps `relaunch` for later: the updater does not relaunch by itself.
    virtual bool updaterShouldPostponeRelaunch(SoftwareUpdater&, const AppcastItem&, std::function<void()> /*relaunch*/) {
        return false;
    }
    virtual std::optional<bool> updaterCanInstallAutomatically(SoftwareUpdater&, const AppcastItem&) { return std::nullopt; }
    virtual std::optional<bool> updaterShouldAllowAutomaticUpdate(SoftwareUpdater&, const AppcastItem&) { return std::nullopt; }
    virtual std::optional<bool> updaterMayShowModalAlert(SoftwareUpdater&) { return std::nullopt; }
    virtual void updaterWillShowModalAlert(SoftwareUpdater&) {}
    virtual void updaterDidShowModalAlert(SoftwareUpdater&) {}
    // A replacement for the release notes request of an item.
    virtual std::optional<net::URLRequest> updaterReleaseNotesRequest(SoftwareUpdater&, const AppcastItem&,
                                                                      const net::URLRequest&) {
        return std::nullopt;
    }
};

}  // namespace sys
