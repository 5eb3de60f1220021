#include "app/ZKPAppUpdater.h"

#include <charconv>
#include <mutex>

#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/OAuthOfferingUpdate.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

base::Mutex gSharedMutex;
std::shared_ptr<ZKPAppUpdater> gShared;

// The digits of a version part (leading zeros dropped) and the rest of the text after the part.
std::string_view nextPart(std::string_view& text) {
    const std::size_t dot = text.find('.');
    std::string_view part = text.substr(0, dot);
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    std::size_t digits = 0;
    while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9') ++digits;
    part = part.substr(0, digits);
    while (!part.empty() && part.front() == '0') part.remove_prefix(1);
    return part;
}

}  // namespace

std::shared_ptr<ZKPAppUpdater> ZKPAppUpdater::sharedInstance() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared) gShared = std::make_shared<ZKPAppUpdater>();
    return gShared;
}

void ZKPAppUpdater::cleanup() {
    std::lock_guard lock(gSharedMutex);
    gShared.reset();
}

std::strong_ordering ZKPAppUpdater::compareVersions(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        const std::string_view x = nextPart(a);
        const std::string_view y = nextPart(b);
        if (x.size() != y.size()) return x.size() <=> y.size();
        if (const int c = x.compare(y); c != 0) return c <=> 0;
    }
    return std::strong_ordering::equal;
}

void ZKPAppUpdater::updatesListFetched(const std::shared_ptr<OAuthAuthorization>& authorization) {
    base::assertMainThread("ZKPAppUpdater");
    if (!authorization || !authorization->updates() || authorization->updates()->empty()) return;
    updates_ = *authorization->updates();
}

void ZKPAppUpdater::handleVersionUpdatesWithDelegate(std::shared_ptr<ZKPAppUpdaterDelegate> delegate) {
    base::assertMainThread("ZKPAppUpdater");
    delegate_ = std::move(delegate);
    if (!delegate_) return;
    auto latest = getLatestUpdate();
    if (latest && shouldShowUpdate(latest))
        delegate_->showUpdate(latest);
    else
        delegate_->appUpdateHandlingComplete();
}

std::shared_ptr<OAuthOfferingUpdate> ZKPAppUpdater::getLatestUpdate() const {
    return updates_.empty() ? nullptr : updates_.front();
}

std::optional<std::string> ZKPAppUpdater::declinedVersion() const {
    const base::Value stored = ZKPUtilities::getPersistentDataWithKey(kAppUpdaterOptionalUpdateVersion);
    std::optional<std::string> version;
    if (const std::string* text = stored.asString()) {
        version = *text;
    } else if (stored.isNumber()) {
        // Written as a floating-point number by earlier versions; 0 meant none.
        const double number = stored.doubleValue();
        if (number != 0) {
            char text[32];
            const auto written = std::to_chars(text, text + sizeof text, number);
            version = std::string(text, written.ptr);
        }
    }
    if (version && version->empty()) version.reset();
    return version;
}

bool ZKPAppUpdater::shouldShowUpdate(const std::shared_ptr<OAuthOfferingUpdate>& update) const {
    if (!update) return false;
    if (update->isMandatory()) return true;
    const auto declined = declinedVersion();
    if (!declined) return true;
    return compareVersions(*declined, update->version().value_or("")) < 0;
}

void ZKPAppUpdater::userCanceledUpdate(const std::shared_ptr<OAuthOfferingUpdate>& update) {
    base::assertMainThread("ZKPAppUpdater");
    if (!update) return;
    ZKPUtilities::addPersistentDataWithKey(kAppUpdaterOptionalUpdateVersion,
                                           base::Value(update->version().value_or("")));
    ZKPUtilities::synchronizePersistentData();
}

void ZKPAppUpdater::updateApplicationFrom(const std::optional<std::string>& url) {
    base::assertMainThread("ZKPAppUpdater");
    if (!url) {
        ZKP_LOG_ERROR("App update URL came back as null from the server.");
        informDelegate();
        return;
    }
    // Quitting without the download page open would leave the user with neither version running.
    if (!ZKPUtilities::openURL(*url)) {
        ZKP_LOG_ERROR("App update URL could not be opened.");
        informDelegate();
        return;
    }
    ZKPUtilities::terminateApplication();
}

void ZKPAppUpdater::informDelegate() {
    if (delegate_) delegate_->appUpdateHandlingComplete();
}
