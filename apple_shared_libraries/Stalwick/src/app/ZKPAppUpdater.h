#pragma once

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ZKPAppUpdaterDelegate.h"
#include "base/Object.h"

class OAuthAuthorization;
class OAuthOfferingUpdate;

// User-defaults key of the version text of the last optional update the user declined.
inline constexpr std::string_view kAppUpdaterOptionalUpdateVersion = "kAppUpdaterOptionalUpdateVersion";

// Keeps the updates the service offers (newest first) and decides whether the newest one is shown,
// remembering an optional update the user declined. Main thread.
class ZKPAppUpdater : public base::Object {
public:
    std::string className() const override { return "ZKPAppUpdater"; }

    static std::shared_ptr<ZKPAppUpdater> sharedInstance();
    static void cleanup();

    const std::vector<std::shared_ptr<OAuthOfferingUpdate>>& updates() const { return updates_; }
    void setUpdates(std::vector<std::shared_ptr<OAuthOfferingUpdate>> updates) {
        updates_ = std::move(updates);
    }
    const std::shared_ptr<ZKPAppUpdaterDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ZKPAppUpdaterDelegate> delegate) { delegate_ = std::move(delegate); }

    // Takes the reply's updates when it has some; an empty or missing list keeps the earlier ones.
    void updatesListFetched(const std::shared_ptr<OAuthAuthorization>& authorization);
    // Keeps the delegate and shows it the newest update when that should be shown, else completes.
    void handleVersionUpdatesWithDelegate(std::shared_ptr<ZKPAppUpdaterDelegate> delegate);
    bool hasUpdates() const { return !updates_.empty(); }
    std::shared_ptr<OAuthOfferingUpdate> getLatestUpdate() const;
    // Mandatory updates always; optional ones unless the user declined this version or a later one.
    bool shouldShowUpdate(const std::shared_ptr<OAuthOfferingUpdate>& update) const;
    // Remembers the update's version as declined (flushed at once).
    void userCanceledUpdate(const std::shared_ptr<OAuthOfferingUpdate>& update);
    // Opens the download page and terminates the application; without a URL, or when the page cannot be
    // opened, logs the error and completes.
    void updateApplicationFrom(const std::optional<std::string>& url);
    void informDelegate();

    // Versions compared part by part ("2.10" is newer than "2.9"); a part's leading digits are its number,
    // missing parts count as 0 ("3" equals "3.0").
    static std::strong_ordering compareVersions(std::string_view a, std::string_view b);

private:
    std::optional<std::string> declinedVersion() const;

    std::vector<std::shared_ptr<OAuthOfferingUpdate>> updates_;
    std::shared_ptr<ZKPAppUpdaterDelegate> delegate_;
};
