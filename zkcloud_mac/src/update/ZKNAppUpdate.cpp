#include "update/ZKNAppUpdate.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "net/HTTPURLResponse.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "net/URLSession.h"
#include "net/URLSessionTask.h"
#include "sys/CodeSignature.h"
#include "sys/DiskImages.h"
#include "sys/SystemFolders.h"
#include "sys/Trash.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "update/ZKNAppUpdateWindowController.h"
#include "update/ZKNPelkoMigrator.h"
#include "utilities/ZKPLogger.h"
#include "base/NotificationCenter.h"
#include "base/Strings.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "login/ZKNSingleSignOnManager.h"
#include "oauth/OAuthOfferingUpdate.h"
#include "sys/SoftwareUpdater.h"
#include "sys/UpdateDriver.h"
#include "sys/UpdateHost.h"
#include "ui/Alert.h"
#include "ui/ApplicationDelegate.h"
#include "update/ZKMandatoryUpdateDriver.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

namespace fs = std::filesystem;

base::Error updateError(std::int64_t code, const std::string& message) {
    base::Dictionary info;
    info.set(std::string(base::kLocalizedDescriptionKey), base::Value(message));
    return base::Error(std::string(ZKNAppUpdate::kErrorDomain), code, std::move(info));
}

std::string bundleSetting(std::string_view key) {
    const base::Value& value = base::Bundle::main()->objectForInfoDictionaryKey(key);
    return value.isString() ? value.stringValue() : std::string();
}

// The nearest folder above the program whose name ends in ".app".
std::string runningBundle() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    for (; !ec && p.has_parent_path() && p != p.root_path(); p = p.parent_path())
        if (p.extension() == ".app") return p.string();
    return {};
}

std::expected<void, base::Error> copyTree(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) return std::unexpected(base::Files::posixError(ec.value(), from));
    return {};
}

std::expected<std::string, base::Error> makePrivateFolder(const std::string& parent, const std::string& prefix) {
    if (auto made = base::Files::createDirectory(parent); !made) return std::unexpected(made.error());
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data())) return std::unexpected(base::Files::posixError(errno, pattern));
    return pattern;
}

// One rename: swaps the new copy with an existing one, or moves it in when there is none.
std::expected<void, base::Error> renameIntoPlace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return {};
    if (errno == ENOENT && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    return std::unexpected(base::Files::posixError(errno, to));
}

}  // namespace

ZKNAppUpdate::ZKNAppUpdate()
    : downloadBaseURL_(bundleSetting(kDownloadBaseURLKey)),
      signingPublicKey_(bundleSetting(kSigningPublicKeyKey)),
      runningBundlePath_(runningBundle()) {
    initializeNotifications();
    auto& defaults = base::UserDefaults::standard();
    if (defaults.objectForKey(sys::kUpdaterAutomaticallyUpdateKey).isNull()) defaults.setBool(true, sys::kUpdaterAutomaticallyUpdateKey);
    useUpdateFramework_ = sys::SoftwareUpdater::sharedUpdater() != nullptr;
    if (useUpdateFramework_) initializeUpdateFeedURL();
}

ZKNAppUpdate::~ZKNAppUpdate() {
    observers_.clear();
    if (auto timer = remindMeAfterTimer()) timer->invalidate();
    if (session_) session_->invalidateAndCancel();
    removeStaging();
}

std::string ZKNAppUpdate::downloadURL() const {
    std::string base = downloadBaseURL_;
    if (!base.empty() && base.back() != '/') base += '/';
    return base + std::string(kImagePath);
}

void ZKNAppUpdate::updateToZKWClient() {
    updateToZKWClient([](const std::optional<base::Error>& error) {
        if (error) ZKP_LOG_ERROR(base::format("%@", error->localizedDescription()));
        ui::Application::shared().terminate();
    });
}

void ZKNAppUpdate::updateToZKWClient(UpdateCallback callback) {
    appUpdateWC_ = std::make_shared<ZKNAppUpdateWindowController>();
    appUpdateWC_->showWindow();
    updateCallback_ = std::move(callback);
    session_ = net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(), shared_from_this(),
                                     base::DispatchQueue::main());
    state_ = State::Downloading;
    auto url = net::URL::parse(downloadURL());
    if (!url || url->scheme() != "https") {
        ZKP_LOG_ERROR(base::format("%@", std::string("The successor's download address is not an https address")));
        state_ = State::DownloadFailed;
        return;
    }
    session_->downloadTask(net::URLRequest(*url))->resume();
}

void ZKNAppUpdate::didWriteData(net::URLSession&, net::URLSessionTask&, std::int64_t, std::int64_t totalWritten,
                                std::int64_t totalExpected) {
    if (appUpdateWC_)
        appUpdateWC_->setProgressPercent(static_cast<double>(totalWritten) / static_cast<double>(totalExpected) * 100.0);
}

void ZKNAppUpdate::didCompleteWithError(net::URLSession&, net::URLSessionTask&, const std::optional<base::Error>& error) {
    if (error) {
        ZKP_LOG_ERROR(base::format("%@", error->localizedDescription()));
        if (state_ == State::Downloading) state_ = State::DownloadFailed;
    }
    // The session holds this object as its delegate: let go of it once its one task is over.
    if (auto session = std::move(session_)) session->finishTasksAndInvalidate();
}

void ZKNAppUpdate::didFinishDownloading(net::URLSession&, net::URLSessionTask& task, const std::string& path) {
    auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(task.response());
    if (!http || http->statusCode() < 200 || http->statusCode() > 299) {
        ZKP_LOG_ERROR(base::format("%@", base::format("The successor's download failed with HTTP status %d",
                                                      http ? static_cast<int>(http->statusCode()) : 0)));
        state_ = State::DownloadFailed;
        return;
    }
    state_ = State::Installing;
    performTarskMigration(path);
}

void ZKNAppUpdate::performTarskMigration(const std::string& downloadedFile) {
    const std::string mountPoint = sys::SystemFolders::map(kMountPoint);
    unmountDMG(mountPoint);
    const std::string saved = saveAsDownloadedDMG(downloadedFile);
    (void)mountDMG(saved);  // the copy below finds the application at the fixed mount point
    stagingApp_ = copyDMGAppToTmp();
    unmountDMG(mountPoint);
    if (appUpdateWC_) appUpdateWC_->close();
    base::DispatchQueue::main()->async([self = shared_from_this()] { self->finishInstall(); });
}

void ZKNAppUpdate::finishInstall() {
    ui::Application::shared().activateIgnoringOtherApps(true);
    ZKNPelkoMigrator migrator;
    (void)migrator.migrate();  // its failures are logged; the install goes on
    std::optional<base::Error> failure;
    if (!stagingApp_) failure = updateError(1, "The successor application could not be staged");
    else if (auto valid = sys::CodeSignature::validate(*stagingApp_, signingPublicKey_); !valid) {
        ZKP_LOG_ERROR(base::format("code signature of %@: %@", *stagingApp_, valid.error().localizedDescription()));
        failure = valid.error();
    } else if (auto installed = installWithAppleScript(); !installed) {
        failure = installed.error();
    }
    removeStaging();
    state_ = State::Finished;
    if (failure) ZKP_LOG_ERROR(base::format("%@", std::string("self installWithAppleScript returned NO")));
    else restartOurselves();
    if (auto callback = std::move(updateCallback_)) {
        updateCallback_ = nullptr;
        callback(failure);
    }
}

std::string ZKNAppUpdate::saveAsDownloadedDMG(const std::string& downloadedFile) {
    const std::string folder = base::Paths::home() + "/Downloads";
    const std::string saved = folder + "/Zelkara.dmg";
    (void)base::Files::createDirectory(folder);  // a failure shows in the copy below
    if (base::Files::exists(saved)) (void)sys::Trash::trashItem(saved);  // the copy below replaces it either way
    std::error_code ec;
    fs::copy_file(downloadedFile, saved, fs::copy_options::overwrite_existing, ec);
    if (ec) ZKP_LOG_ERROR(base::format("copy dmg %@", ec.message()));
    return saved;
}

std::string ZKNAppUpdate::mountDMG(const std::string& imagePath) {
    auto attached = sys::DiskImages::attach(imagePath);
    if (!attached) {
        ZKP_LOG_ERROR(base::format("attach %@: %@", imagePath, attached.error().localizedDescription()));
        return {};
    }
    return *attached;
}

std::optional<std::string> ZKNAppUpdate::copyDMGAppToTmp() {
    removeStaging();
    auto folder = makePrivateFolder(sys::SystemFolders::map("/tmp"), "Zelkara.");
    if (!folder) {
        ZKP_LOG_ERROR(base::format("%@", folder.error().localizedDescription()));
        return std::nullopt;
    }
    stagingFolder_ = *folder;
    const std::string staging = *folder + "/Zelkara.app";
    if (auto copied = copyTree(sys::SystemFolders::map(kImageApplication), staging); !copied) {
        ZKP_LOG_ERROR(base::format("%@", copied.error().localizedDescription()));
        return std::nullopt;
    }
    return staging;
}

void ZKNAppUpdate::unmountDMG(const std::string& volumePath) {
    lastDetachRuns_ = 0;
    for (int run = 0; run < 3; ++run) {
        ++lastDetachRuns_;
        auto detached = sys::DiskImages::detach(volumePath);
        if (detached || detached.error().localizedDescription().find("busy") == std::string::npos) return;
    }
}

sys::AdministratorRunner::Step ZKNAppUpdate::createTrashCommand(const std::string& path) {
    return {"trash " + path, [path]() -> std::expected<void, base::Error> {
                if (!base::Files::exists(path) && !fs::is_symlink(path)) return {};
                std::string folder = sys::Trash::filesDirectory();
                folder = folder.empty() ? sys::SystemFolders::map("/tmp") + "/" : folder + "/";
                std::string name = fs::path(path).filename().string();
                base::DateFormatter formatter("HH-mm-ss-SSS", base::Locale("en_US_POSIX"), base::TimeZone::systemTimeZone());
                // Candidates a quarter second apart, as though waiting between tries.
                for (double later = 0; fs::exists(fs::symlink_status(folder + name)); later += 0.25)
                    name = base::format("Zelkara %@.app", formatter.stringFromDate(base::Date(base::Clock::now().timeIntervalSince1970() + later)));
                auto trashed = sys::Trash::trashItemAs(path, name);
                if (!trashed) trashed = sys::Trash::trashItem(path);
                if (!trashed) ZKP_LOG_ERROR(base::format("trash %@: %@", path, trashed.error().localizedDescription()));
                return {};  // the new copy is in place already
            }};
}

std::expected<void, base::Error> ZKNAppUpdate::installWithAppleScript() {
    if (!stagingApp_) return std::unexpected(updateError(1, "The successor application could not be staged"));
    const std::string target = sys::SystemFolders::map(kInstallTarget);
    const std::string applications = fs::path(target).parent_path().string();
    auto folder = std::make_shared<std::string>();
    const std::string staging = *stagingApp_;
    const std::string key = signingPublicKey_;
    std::string owner;
    if (const passwd* pw = ::getpwuid(::geteuid())) {
        owner = pw->pw_name;
        if (const group* gr = ::getgrgid(pw->pw_gid)) owner += std::string(":") + gr->gr_name;
    }
    auto finalCopy = [folder] { return *folder + "/Zelkara.app"; };
    std::vector<sys::AdministratorRunner::Step> steps;
    steps.push_back({"copy " + staging + " to " + applications, [=]() -> std::expected<void, base::Error> {
                         auto made = makePrivateFolder(applications, ".Zelkara.");
                         if (!made) return std::unexpected(made.error());
                         *folder = *made;
                         return copyTree(staging, finalCopy());
                     }});
    steps.push_back({"owner and permissions", [=]() -> std::expected<void, base::Error> {
                         if (!owner.empty())
                             if (auto chowned = sys::AdministratorRunner::command("chown", {"-R", owner, finalCopy()}).run(); !chowned)
                                 return chowned;
                         return sys::AdministratorRunner::command("chmod", {"-R", "755", finalCopy()}).run();
                     }});
    steps.push_back({"verify the final copy", [=]() { return sys::CodeSignature::validate(finalCopy(), key); }});
    steps.push_back({"move into place " + target, [=]() { return renameIntoPlace(finalCopy(), target); }});
    // Only after the new copy is in place: the old one (swapped to the private folder) and the running copy.
    steps.push_back({"trash the old copy", [this, finalCopy]() { return createTrashCommand(finalCopy()).run(); }});
    if (!runningBundlePath_.empty() && runningBundlePath_ != target) steps.push_back(createTrashCommand(runningBundlePath_));
    auto done = sys::AdministratorRunner::shared().run(std::string(kInstallPrompt), steps);
    if (!folder->empty()) (void)base::Files::remove(*folder);  // the private folder, whatever is left in it
    if (!done) ZKP_LOG_ERROR(base::format("installScript error: %@", done.error().description()));
    return done;
}

void ZKNAppUpdate::restartOurselves() {
    const base::Value& executable = base::Bundle::main()->objectForInfoDictionaryKey("CFBundleExecutable");
    const std::string program = sys::SystemFolders::map(kInstallTarget) + "/" +
                                (executable.isString() ? executable.stringValue() : std::string("Zelkara"));
    if (auto launched = sys::Workspace::shared().launchApplication(program); !launched)
        ZKP_LOG_ERROR(base::format("*** ERROR: %@ could not be relaunched: %@", program, launched.error().localizedDescription()));
}


void ZKNAppUpdate::removeStaging() {
    if (stagingFolder_) (void)base::Files::remove(*stagingFolder_);  // a private temporary folder
    stagingFolder_.reset();
    stagingApp_.reset();
}

// ---- Configuration-driven update checks

namespace {

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

std::optional<std::string> entryString(const base::Dictionary& entry, std::string_view key) {
    const base::Value& value = entry.get(key);
    if (value.isString()) return value.stringValue();
    return std::nullopt;
}

bool isHTTPSURL(const std::optional<std::string>& text, std::string* absolute = nullptr) {
    if (!text) return false;
    auto url = net::URL::parse(*text);
    if (!url || !url->hasScheme("https") || !url->host() || url->host()->empty()) return false;
    if (absolute) *absolute = url->absoluteString();
    return true;
}

}  // namespace

std::shared_ptr<sys::SoftwareUpdater> ZKNAppUpdate::updater() {
    auto updater = sys::SoftwareUpdater::sharedUpdater();
    if (updater && !updater->delegate()) updater->setDelegate(weak_from_this().lock());
    return updater;
}

std::shared_ptr<base::Timer> ZKNAppUpdate::remindMeAfterTimer() const {
    std::lock_guard lock(timerLock_);
    return remindMeAfterTimer_;
}

void ZKNAppUpdate::initializeNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(ZKWConfigDidChangeNotification, nullptr, [this](const base::Notification& n) { configDidReload(n); }));
    observers_.push_back(center.addObserver(ZKWConfigAvailableNotification, nullptr, [this](const base::Notification& n) { configDidLoad(n); }));
    observers_.push_back(center.addObserver(kZKPN_LOGIN_SUCCESSFUL, nullptr, [this](const base::Notification&) { isSignedIn_ = true; }));
    observers_.push_back(center.addObserver(kZKPN_LOGOUT_SUCCESSFUL, nullptr, [this](const base::Notification&) { isSignedIn_ = false; }));
    observers_.push_back(center.addObserver(sys::kUpdateDriverFinishedNotification, nullptr,
                                            [this](const base::Notification& n) { updateDriverFinished(n); }));
    observers_.push_back(center.addObserver(sys::kUpdateAlertChoiceNotification, nullptr,
                                            [this](const base::Notification& n) { alertItemSelected(n); }));
    observers_.push_back(center.addObserver(sys::kUpdateInstallOnQuitNotification, nullptr,
                                            [this](const base::Notification&) { installOnQuitScheduledFlag_ = true; }));
}

void ZKNAppUpdate::initializeUpdateFeedURL() {
    auto updater = this->updater();
    if (!updater) return;
    std::optional<std::string> feed;
    if (auto override = defaults().objectForKey(kUpdateFeedURLOverrideKey); override.isString()) feed = override.stringValue();
    else if (ZKWCommon::isRetailDistributionChannel()) feed = std::string(kRetailFeedURL);
    else if (ZKWCommon::isZKWWebDistributionChannel()) feed = std::string(kZKWWebFeedURL);
    if (!feed) return;
    if (!updater->setFeedURL(feed)) ZKP_LOG_ERROR(base::format("-update- feed %@ refused: not an https address", *feed));
}

void ZKNAppUpdate::configDidLoad(const base::Notification&) {
    ZKP_LOG_INFO("-update- Config.json loaded notification received");
    configDidChange();
}

void ZKNAppUpdate::configDidReload(const base::Notification&) {
    ZKP_LOG_INFO("-update- Config.json reloaded notification received");
    configDidChange();
}

void ZKNAppUpdate::configDidChange() {
    if (auto updater = this->updater(); updater && useUpdateFramework_) {
        auto entry = getCurrentUpdateConfig();
        if (!zkwConfigInitialized_) {
            ZKP_LOG_ERROR("Config.json should be loaded");
            return;
        }
        if (entry) {
            if (auto url = entryString(*entry, "UPDATE_URL")) {
                if (!updater->setFeedURL(url)) ZKP_LOG_ERROR(base::format("-update- feed %@ refused: not an https address", *url));
            }
        }
    }
    performUpdateCheck();
}

std::optional<base::Dictionary> ZKNAppUpdate::getCurrentUpdateConfig() {
    auto manager = ZKWConfigurationManager::sharedInstance();
    if (!manager->zkwConfigProperties()) return std::nullopt;  // no document: no section to answer
    zkwConfigInitialized_ = true;
    base::Dictionary section = manager->configurationForKey(className());
    const base::Value& entry = section.get(base::format("%@_%@", std::string("ZKW_UPDATE"), ZKWCommon::getDistributionChannel()));
    if (const base::Dictionary* dictionary = entry.asDictionary()) return *dictionary;
    return std::nullopt;
}

void ZKNAppUpdate::performUpdateCheck() {
    ZKP_LOG_INFO("-update- Started");
    if (!host_) host_ = std::make_shared<sys::UpdateHost>(base::Bundle::main());
    auto entry = getCurrentUpdateConfig();
    if (!zkwConfigInitialized_) {
        ZKP_LOG_INFO("-update- config.json not available - aborting");
        return;
    }
    segments_ = base::Dictionary();
    if (!entry) return;

    OAuthOfferingUpdate item;
    item.setVersion(entryString(*entry, "UPDATE_VERSION"));
    item.setIsMandatory(entryString(*entry, "UPDATE_MANDATORY") == "YES");
    item.setSummary(entryString(*entry, "UPDATE_MESSAGE"));
    item.setUrl(entryString(*entry, "UPDATE_URL"));
    const base::Value& shortVersion = base::Bundle::main()->objectForInfoDictionaryKey("CFBundleShortVersionString");
    const std::string bundleVersion = shortVersion.isString() ? shortVersion.stringValue() : std::string();
    if (!item.version() || base::compareNumeric(bundleVersion, *item.version()) != std::weak_ordering::less) return;
    segments_.set("UpdateMandatory", base::Value(entryString(*entry, "UPDATE_MANDATORY").value_or("")));
    segments_.set("UpdateVersion", base::Value(*item.version()));

    if (!shouldShowUpdate(item)) return;
    auto updater = this->updater();
    if (!updater || !useUpdateFramework_) return;
    const base::Date now = base::Clock::now();
    if (!item.isMandatory()) {
        if (auto remindAfter = defaults().objectForKey(kUpdateRemindMeAfterKey).asDate(); remindAfter && now < *remindAfter) return;
    }
    if (auto last = updater->lastUpdateCheckDate(); last && now.timeIntervalSince(*last) <= kMinimumCheckInterval) return;

    if (item.isMandatory()) {
        defaults().removeObject(sys::kUpdaterSkippedVersionKey);
        mandatoryItemDescription_ = item.summary();
        if (latestUpdateItem_) {
            if (updater->updateInProgress()) {
                ZKP_LOG_INFO("-update- update in progress.  deferring mandatory update");
                return;
            }
            ZKP_LOG_INFO("-update- starting mandatory update");
            startMandatoryUpdate();
        } else {
            ZKP_LOG_INFO("-update- loading the update item before the mandatory update");
            if (updater->updateInProgress()) {
                ZKP_LOG_INFO("-update- update in progress.  deferring the update information request");
                return;
            }
            updater->checkForUpdateInformation();
            checkForUpdatesOnCompleteDriver_ = true;
        }
        return;
    }
    if (updater->updateInProgress()) {
        ZKP_LOG_INFO("-update- update in progress.  deferring optional update");
    } else if (updater->automaticallyDownloadsUpdates()) {
        ZKP_LOG_INFO("-update- starting background update check");
        updater->checkForUpdatesInBackground();
    } else {
        lastItemSelected_ = kNoItemSelected;
        ZKP_LOG_INFO("-update- starting user update check");
        updater->checkForUpdates();
    }
}

bool ZKNAppUpdate::shouldShowUpdate(const OAuthOfferingUpdate& item) const {
    if (item.isMandatory()) return true;
    const base::Value skipped = defaults().objectForKey(sys::kUpdaterSkippedVersionKey);
    if (!skipped.isString()) return true;
    return base::compareNumeric(skipped.stringValue(), getCanonicalVersion(item)) == std::weak_ordering::less;
}

std::string ZKNAppUpdate::getCanonicalVersion(const OAuthOfferingUpdate& item) {
    if (!item.version() || item.version()->empty()) return {};
    std::string canonical;
    for (std::string_view part : base::split(*item.version(), '.')) {
        const std::int64_t value = base::Value(std::string(part)).integerValue();
        canonical += base::format(value > 9 ? "%ld" : "0%ld", value);
    }
    return canonical;
}

void ZKNAppUpdate::startMandatoryUpdate() {
    auto updater = this->updater();
    if (!updater || !useUpdateFramework_) return;
    defaults().removeObject(sys::kUpdaterSkippedVersionKey);
    auto driver = std::make_shared<ZKMandatoryUpdateDriver>(updater, !isSignedIn_);
    driver->setUpdateController(weak_from_this());
    updater->checkForUpdatesWithDriver(driver);
}

void ZKNAppUpdate::remindMeLater(double seconds) {
    std::weak_ptr<ZKNAppUpdate> weak = weak_from_this();
    auto timer = base::Timer::scheduled(seconds, false, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->remindMeAfterTimerFired();
    });
    std::lock_guard lock(timerLock_);
    remindMeAfterTimer_ = std::move(timer);
}

void ZKNAppUpdate::remindMeAfterTimerFired() {
    std::shared_ptr<base::Timer> timer;
    {
        std::lock_guard lock(timerLock_);
        timer = std::move(remindMeAfterTimer_);
    }
    if (timer) timer->invalidate();
    if (auto updater = this->updater()) updater->checkForUpdates();
}

void ZKNAppUpdate::alertItemSelected(const base::Notification& notification) {
    lastItemSelected_ = static_cast<std::int32_t>(notification.userInfo.get(sys::kUpdateAlertChoiceKey).integerValue());
    if (lastItemSelected_ == 1) {
        defaults().setObject(base::Value(base::Date(base::Clock::now().timeIntervalSince1970() + kRemindMeAfterInterval)), kUpdateRemindMeAfterKey);
        remindMeLater(kRemindMeAfterInterval);
    }
}

void ZKNAppUpdate::updateDriverFinished(const base::Notification& notification) {
    auto updater = sys::SoftwareUpdater::sharedUpdater();
    if (!updater || !useUpdateFramework_) return;
    if (auto driver = std::dynamic_pointer_cast<sys::BasicUpdateDriver>(notification.senderObject())) {
        const auto reason = static_cast<std::int64_t>(driver->abortReason());
        ZKP_LOG_INFO(base::format("-update- driver finished.  code %ld (0 = undefined/good, 1 = forbidden, 2 = finished, 3 = user "
                                  "cancelled, 4 = not found, 5 = error)",
                                  reason));
        segments_.set("UpdateActionResult", base::Value(reason));
        segments_.set("UpdateUserAction", base::Value(static_cast<std::int64_t>(lastItemSelected_)));
    }
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent("General", "UpdateMessageUpdateClicked", segments_);
    if (lastItemSelected_ == kNoItemSelected) ZKP_LOG_INFO("-update- closed update window detected");
    defaults().setObject(base::Value(base::Date(base::Clock::now())), sys::kUpdaterLastCheckTimeKey);
    updater->resetUpdateCycle();
}

bool ZKNAppUpdate::installOnQuitScheduled() const {
    return sys::SoftwareUpdater::sharedUpdater() && useUpdateFramework_ && installOnQuitScheduledFlag_;
}

void ZKNAppUpdate::clearAppUpdateState() {
    if (auto updater = this->updater(); updater && useUpdateFramework_) {
        if (updater->updateInProgress() && updater->driver())
            updater->driver()->abortUpdateWithReason(sys::UpdateAbortReason::UserCancelled);
        updater->resetUpdateCycle();
    }
    for (std::string_view key : {sys::kUpdaterLastCheckTimeKey, kUpdateRemindMeAfterKey, sys::kUpdaterSkippedVersionKey,
                                 sys::kUpdaterAutomaticallyUpdateKey, sys::kUpdaterHasLaunchedBeforeKey,
                                 sys::kUpdaterEnableAutomaticChecksKey, sys::kUpdaterSendProfileInfoKey, kUpdateFeedURLOverrideKey})
        defaults().removeObject(key);
    initializeUpdateFeedURL();
}

void ZKNAppUpdate::overrideUpdateFeedURL() {
    auto alert = ui::Alert::make();
    alert->setMessageText("Enter the URL for the RSS Feed");
    alert->addButton("OK");
    alert->addButton("Cancel");
    alert->setInformativeText("");
    const base::Value current = defaults().objectForKey(kUpdateFeedURLOverrideKey);
    alert->setAccessoryTextField(current.isString() ? current.stringValue() : std::string());
    if (alert->runModal() != ui::kAlertFirstButtonReturn) return;
    std::string absolute;
    // Only an https feed is taken: the feed decides what gets downloaded and installed.
    if (!isHTTPSURL(alert->accessoryText(), &absolute)) return;
    clearAppUpdateState();
    if (auto updater = this->updater()) (void)updater->setFeedURL(absolute);  // https, checked above
    defaults().setString(absolute, kUpdateFeedURLOverrideKey);
}

void ZKNAppUpdate::cleanup() {
    if (!useUpdateFramework_) return;
    if (auto invocation = std::move(invocation_)) {
        invocation_ = nullptr;
        ZKP_LOG_INFO("-update- postpone install for dirty data");
        invocation();
    }
    defaults().removeObject(sys::kUpdaterLastCheckTimeKey);
}

void ZKNAppUpdate::updaterWillInstallUpdate(sys::SoftwareUpdater&, const sys::AppcastItem& item) {
    ZKP_LOG_INFO(base::format("-update- About to perform update %@", item.title.empty() ? item.versionString : item.title));
}

void ZKNAppUpdate::updaterDidFindValidUpdate(sys::SoftwareUpdater&, const sys::AppcastItem& item) {
    ZKP_LOG_INFO(base::format("-update- found valid update %@", item.versionString));
    latestUpdateItem_ = item;
    if (!useUpdateFramework_) {
        ZKP_LOG_ERROR("-update- a valid update was found while the updater is not in use");
        return;
    }
    if (checkForUpdatesOnCompleteDriver_) {
        checkForUpdatesOnCompleteDriver_ = false;
        startMandatoryUpdate();
    }
}

bool ZKNAppUpdate::updaterShouldPostponeRelaunch(sys::SoftwareUpdater&, const sys::AppcastItem&, std::function<void()> relaunch) {
    if (!useUpdateFramework_) return false;
    auto& application = ui::Application::shared();
    auto delegate = application.delegate();
    if (!delegate || delegate->applicationShouldTerminate(application) != ui::TerminateReply::Cancel) return false;
    invocation_ = std::move(relaunch);
    return true;
}
