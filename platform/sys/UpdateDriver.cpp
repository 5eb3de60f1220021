/*
 * Carries an application update from feed to installed copy as a chain of overridable steps.
 * checkForUpdatesAtURL() fetches the feed, appcastDidFinishLoading() picks an item,
 * downloadUpdate() and the session callbacks fetch the archive, extractUpdate() unpacks and
 * verifies it, and installWithToolAndRelaunch() swaps it in. Endings, success included, pass
 * through abortUpdateWithReason() and finish(), which takes effect once; finished_ then makes late
 * callbacks return early. Subclasses override the hooks between steps to ask the user, stay
 * silent, stop after finding an update, or hold the installation until the application quits.
 */
#include "sys/UpdateDriver.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "net/HTTPURLResponse.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "net/URLSession.h"
#include "net/URLSessionTask.h"
#include "sys/CodeSignature.h"
#include "sys/SoftwareUpdater.h"
#include "sys/Task.h"
#include "sys/UpdaterDelegate.h"
#include "sys/Workspace.h"
#include "ui/Alert.h"
#include "ui/Application.h"

namespace sys {

namespace {

namespace fs = std::filesystem;

// A missing address, one that does not parse and one without a host all count as not https.
// Callers dereference URL::parse() on the same text afterwards, relying on this check.
bool isHTTPS(const std::optional<std::string>& text) {
    if (!text) return false;
    auto url = net::URL::parse(*text);
    return url && url->hasScheme("https") && url->host() && !url->host()->empty();
}

std::expected<std::string, base::Error> makePrivateFolder(const std::string& parent, const std::string& prefix) {
    if (auto made = base::Files::createDirectory(parent); !made) return std::unexpected(made.error());
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X in pattern in place and creates the folder for this user alone,
    // so the prefix update. may give update.Ab12Cd.
    if (!::mkdtemp(pattern.data())) return std::unexpected(base::Files::posixError(errno, pattern));
    return pattern;
}

// The first ".app" folder at the top of the folder or one level below.
std::optional<std::string> findApplication(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // is_directory() follows links, so the separate link test is what keeps a link named like
        // an application from being picked.
        if (!entry.is_directory() || entry.is_symlink()) continue;
        if (entry.path().extension() == ".app") return entry.path().string();
        for (const auto& inner : fs::directory_iterator(entry.path(), ec))
            if (inner.is_directory() && !inner.is_symlink() && inner.path().extension() == ".app") return inner.path().string();
    }
    return std::nullopt;
}

// Copies the application beside the target, verifies the copy and swaps it into place in one rename.
std::expected<void, base::Error> installApplication(const std::string& application, const std::string& target,
                                                    const std::string& publicKey) {
    // The working folder sits beside the target so that both are on one file system, which
    // renameat2 needs; a rename out of the temporary folder could fail with EXDEV.
    const std::string parent = fs::path(target).parent_path().string();
    auto folder = makePrivateFolder(parent, ".update.");
    if (!folder) return std::unexpected(folder.error());
    const std::string copy = *folder + "/" + fs::path(target).filename().string();
    std::error_code ec;
    fs::copy(application, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    std::expected<void, base::Error> result;
    // The copy is validated, not the source, so the files checked are the ones swapped in.
    // RENAME_EXCHANGE needs both names to exist; on ENOENT, as when there is no target yet, a
    // plain rename puts the copy there without replacing anything that appeared meanwhile.
    if (ec) result = std::unexpected(base::Files::posixError(ec.value(), copy));
    else if (auto valid = CodeSignature::validate(copy, publicKey); !valid) result = valid;
    else if (::renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0 &&
             !(errno == ENOENT && ::renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0))
        result = std::unexpected(base::Files::posixError(errno, target));
    (void)base::Files::remove(*folder);  // private; holds the old copy after the swap
    return result;
}

}  // namespace

base::Error BasicUpdateDriver::updaterError(std::int64_t code, const std::string& description,
                                            std::optional<std::string> failureReason) {
    base::Dictionary info;
    info.set(std::string(base::kLocalizedDescriptionKey), base::Value(description));
    if (failureReason) info.set(std::string(base::kLocalizedFailureReasonKey), base::Value(*failureReason));
    return base::Error(std::string(kUpdaterErrorDomain), code, std::move(info));
}

BasicUpdateDriver::BasicUpdateDriver(std::shared_ptr<SoftwareUpdater> updater) : updater_(updater) {
    if (updater) host_ = updater->host();
}

BasicUpdateDriver::~BasicUpdateDriver() {
    if (session_) session_->invalidateAndCancel();
    removeTemporaryFiles();
}

void BasicUpdateDriver::checkForUpdatesAtURL(const std::string& url, std::shared_ptr<UpdateHost> host) {
    host_ = std::move(host);
    if (!isHTTPS(url)) {
        abortUpdateWithError(updaterError(kUpdaterInsecureURLError, "The update feed must be an https address.",
                                          base::format("Refused feed %@", url)));
        return;
    }
    if (auto updater = this->updater())
        if (auto delegate = updater->delegate()) delegate->updaterWillStartUpdateProcess(*updater);
    auto session = net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(), nullptr, base::DispatchQueue::main());
    net::URLRequest request(*net::URL::parse(url), net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 30);
    // The completion holds only a weak reference, so a driver dropped before the feed arrives is
    // not kept alive by it.
    std::weak_ptr<BasicUpdateDriver> weak = shared_from_this();
    session->dataTask(std::move(request), [weak](base::Data body, std::shared_ptr<net::URLResponse> response, std::optional<base::Error> error) {
                auto self = weak.lock();
                if (!self) return;
                auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(response);
                self->appcastDidFinishLoading(body, http ? static_cast<int>(http->statusCode()) : 0, error);
            })->resume();
    // Invalidation waits for the task already started. This session is not kept in session_, so
    // finish() does not cancel it; an answer that comes after the end is dropped by the finished_
    // test in appcastDidFinishLoading().
    session->finishTasksAndInvalidate();
}

void BasicUpdateDriver::appcastDidFinishLoading(const base::Data& body, int status, const std::optional<base::Error>& error) {
    if (finished_) return;
    // A response that is not HTTP arrives with status 0 and so fails here, as 404 does; 204 passes
    // and goes on to the parser.
    if (error || status < 200 || status > 299) {
        abortUpdateWithError(updaterError(kUpdaterFeedError, "An error occurred in retrieving update information. Please try again later.",
                                          error ? error->localizedDescription() : base::format("HTTP status %d", status)));
        return;
    }
    auto items = AppcastItem::parseAppcast(body);
    if (!items) {
        abortUpdateWithError(items.error());
        return;
    }
    std::vector<AppcastItem> candidates;
    // Skipped items are dropped before the best one is chosen, so they cannot hide another
    // acceptable item.
    for (auto& item : *items)
        if (!itemShouldBeSkipped(item)) candidates.push_back(std::move(item));
    updateItem_ = AppcastItem::bestValidUpdate(candidates, host_ ? host_->version() : std::string());
    if (!updateItem_) {
        didNotFindUpdate();
        return;
    }
    if (auto updater = this->updater())
        if (auto delegate = updater->delegate()) delegate->updaterDidFindValidUpdate(*updater, *updateItem_);
    // The delegate may have ended the update during the call above.
    if (!finished_) didFindValidUpdate();
}

void BasicUpdateDriver::didFindValidUpdate() { downloadUpdate(); }

void BasicUpdateDriver::didNotFindUpdate() { abortUpdateWithReason(UpdateAbortReason::NotFound); }

void BasicUpdateDriver::downloadUpdate() {
    if (!updateItem_ || !isHTTPS(updateItem_->fileURL)) {
        abortUpdateWithError(updaterError(kUpdaterInsecureURLError, "The update must be downloaded from an https address.",
                                          updateItem_ ? updateItem_->fileURL.value_or("") : std::string()));
        return;
    }
    session_ = net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(), shared_from_this(), base::DispatchQueue::main());
    // Records whether the download's outcome was dealt with, so that didCompleteWithError() does
    // not report it a second time.
    downloadHandled_ = false;
    session_->downloadTask(net::URLRequest(*net::URL::parse(*updateItem_->fileURL)))->resume();
}

void BasicUpdateDriver::didReceiveResponse(net::URLSession&, net::URLSessionTask&, const std::shared_ptr<net::URLResponse>& response) {
    if (finished_) return;
    downloadDidReceiveResponse(response ? response->expectedContentLength() : -1);
}

void BasicUpdateDriver::didWriteData(net::URLSession&, net::URLSessionTask&, std::int64_t written, std::int64_t, std::int64_t) {
    if (!finished_) downloadDidReceiveData(written);
}

void BasicUpdateDriver::didFinishDownloading(net::URLSession&, net::URLSessionTask& task, const std::string& path) {
    if (finished_) return;
    downloadHandled_ = true;
    auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(task.response());
    if (!http || http->statusCode() < 200 || http->statusCode() > 299) {
        downloadDidFail(updaterError(kUpdaterDownloadError, base::format("HTTP status %d", http ? static_cast<int>(http->statusCode()) : 0)));
        return;
    }
    auto folder = makePrivateFolder(fs::temp_directory_path().string(), "update.");
    if (!folder) {
        downloadDidFail(folder.error());
        return;
    }
    // Stored before the copy, so the folder is removed later even when the copy fails. Later steps
    // read downloadPath_ and not the session's own file.
    temporaryFolder_ = *folder;
    downloadPath_ = *folder + "/archive";
    std::error_code ec;
    fs::copy_file(path, *downloadPath_, ec);
    if (ec) {
        downloadDidFail(base::Files::posixError(ec.value(), *downloadPath_));
        return;
    }
    downloadDidFinish();
}

void BasicUpdateDriver::didCompleteWithError(net::URLSession&, net::URLSessionTask&, const std::optional<base::Error>& error) {
    // The session holds this driver as its delegate: let go of it once its one task is over.
    auto session = std::move(session_);
    if (session) session->finishTasksAndInvalidate();
    // Completion may also follow a download that was handled already; only one that never reached
    // didFinishDownloading() fails here, with a default error when none is given.
    if (finished_ || downloadHandled_) return;
    downloadHandled_ = true;
    downloadDidFail(error.value_or(updaterError(kUpdaterDownloadError, "The download ended early.")));
}

void BasicUpdateDriver::downloadDidFinish() { extractUpdate(); }

void BasicUpdateDriver::downloadDidFail(const base::Error& error) {
    abortUpdateWithError(updaterError(kUpdaterDownloadError, "An error occurred while downloading the update. Please try again later.",
                                      error.localizedDescription()));
}

void BasicUpdateDriver::extractUpdate() {
    const std::string folder = *temporaryFolder_ + "/extracted";
    if (auto made = base::Files::createDirectory(folder); !made) {
        abortUpdateWithError(made.error());
        return;
    }
    // Runs tar without a shell, so spaces in the paths need no quoting, and blocks until it exits.
    // A failed launch, a nonzero status and an archive without an application all leave app empty
    // and share one error.
    auto untarred = Task::run("tar", {"-xf", *downloadPath_, "-C", folder, "--no-same-owner"});
    std::optional<std::string> app = untarred && untarred->status == 0 ? findApplication(folder) : std::nullopt;
    if (!app) {
        abortUpdateWithError(updaterError(kUpdaterExtractionError, "An error occurred while extracting the archive. Please try again later."));
        return;
    }
    // Nothing downloaded runs, or is installed, before its signature checks out.
    if (auto valid = CodeSignature::validate(*app, host_ ? host_->publicKey() : std::string()); !valid) {
        abortUpdateWithError(updaterError(kUpdaterSignatureError, "The update is improperly signed.", valid.error().localizedDescription()));
        return;
    }
    extractedApp_ = *app;
    extractionDidFinish();
}

void BasicUpdateDriver::extractionDidFinish() { installWithToolAndRelaunch(true); }

void BasicUpdateDriver::installWithToolAndRelaunch(bool relaunch) {
    // For the automatic driver this runs long after extraction, when the update may have been
    // ended already.
    if (finished_ || !extractedApp_ || !updateItem_) return;
    auto updater = this->updater();
    auto delegate = updater ? updater->delegate() : nullptr;
    if (delegate) delegate->updaterWillInstallUpdate(*updater, *updateItem_);
    const std::string target = host_ ? host_->bundlePath() : std::string();
    if (target.empty()) {
        abortUpdateWithError(updaterError(kUpdaterInstallError, "An error occurred while installing the update. Please try again later.",
                                          "The application's folder is unknown."));
        return;
    }
    if (auto installed = installApplication(*extractedApp_, target, host_->publicKey()); !installed) {
        abortUpdateWithError(updaterError(kUpdaterInstallError, "An error occurred while installing the update. Please try again later.",
                                          installed.error().localizedDescription()));
        return;
    }
    if (!relaunch) {
        abortUpdateWithReason(UpdateAbortReason::Finished);
        return;
    }
    const std::string program = host_->executablePath();
    // Captures the program by value and not this, so a delegate can keep the call and run it after
    // the driver is gone. The launch comes before terminate(), since afterwards nothing would be
    // left to start the new copy.
    auto relaunchCall = [program] {
        if (auto launched = Workspace::shared().launchApplication(program); !launched) return;  // stays running
        ui::Application::shared().terminate();
    };
    // The delegate is asked before the driver ends. Answering true leaves the relaunch to it;
    // otherwise the call runs below, after finish() has told the updater.
    const bool postponed = delegate && delegate->updaterShouldPostponeRelaunch(*updater, *updateItem_, relaunchCall);
    abortUpdateWithReason(UpdateAbortReason::Finished);
    if (!postponed) relaunchCall();
}

void BasicUpdateDriver::abortUpdate() { abortUpdateWithReason(UpdateAbortReason::Undefined); }

void BasicUpdateDriver::abortUpdateWithReason(UpdateAbortReason reason) {
    // The first ending wins: a later reason is ignored. abortReason_ is set before finish() so
    // that observers can read it.
    if (finished_) return;
    abortReason_ = reason;
    finish();
}

// The base driver drops the error's text and keeps only the reason; UIUpdateDriver overrides this
// to show the text first.
void BasicUpdateDriver::abortUpdateWithError(const base::Error&) { abortUpdateWithReason(UpdateAbortReason::Error); }

void BasicUpdateDriver::finish() {
    // Set first, because cancelling the session, the observers and the updater may call back into
    // this driver, which must then do nothing.
    finished_ = true;
    if (session_) {
        session_->invalidateAndCancel();
        session_.reset();
    }
    // Keeps the driver alive to the end of this method, even when an observer or driverFinished()
    // drops the last other reference.
    auto self = shared_from_this();
    base::NotificationCenter::defaultCenter().post(kUpdateDriverFinishedNotification, self);
    if (auto updater = this->updater()) updater->driverFinished(*this);
}

// downloadPath_ and extractedApp_ point into this folder, so they are of no use after this call.
// Resetting the path makes a second call do nothing.
void BasicUpdateDriver::removeTemporaryFiles() {
    if (temporaryFolder_) (void)base::Files::remove(*temporaryFolder_);  // private temporary folder
    temporaryFolder_.reset();
}

std::int64_t BasicUpdateDriver::showModalAlert(const std::shared_ptr<ui::Alert>& alert) {
    auto updater = this->updater();
    auto delegate = updater ? updater->delegate() : nullptr;
    if (delegate) {
        // An unset answer means no opinion, and the alert is shown. A false one returns cancel
        // with no alert and with neither the will nor the did call.
        if (auto may = delegate->updaterMayShowModalAlert(*updater); may && !*may) return ui::kModalResponseCancel;
        delegate->updaterWillShowModalAlert(*updater);
    }
    if (host_ && host_->isBackgroundApplication()) ui::Application::shared().activateIgnoringOtherApps(true);
    std::int64_t response = alert->runModal();
    if (delegate) delegate->updaterDidShowModalAlert(*updater);
    return response;
}

// ---- Probing

void ProbingUpdateDriver::didFindValidUpdate() { abortUpdateWithReason(UpdateAbortReason::Finished); }

// ---- User-facing

bool UIUpdateDriver::itemShouldBeSkipped(const AppcastItem& item) const {
    if (!host_) return false;
    base::Value skipped = host_->objectForUserDefaultsKey(kUpdaterSkippedVersionKey);
    // Exact text comparison with the one stored version: skipping 2.1 hides 2.1 only, and 2.1.1 is
    // still offered.
    return skipped.isString() && skipped.stringValue() == item.versionString;
}

void UIUpdateDriver::didFindValidUpdate() {
    auto alert = ui::Alert::make();
    alert->setMessageText(base::format("A new version of %@ is available!", host_->name()));
    alert->setInformativeText(base::format("%@ %@ is now available--you have %@. Would you like to download it now?", host_->name(),
                                           updateItem_->displayVersionString, host_->displayVersion()));
    alert->addButton("Install Update");
    alert->addButton("Remind Me Later");
    alert->addButton("Skip This Version");
    // Turns the response into the button's index in the order added: 0 installs, 1 reminds later,
    // 2 skips.
    const std::int64_t choice = showModalAlert(alert) - ui::kAlertFirstButtonReturn;
    base::Dictionary info;
    info.set(std::string(kUpdateAlertChoiceKey), base::Value(choice));
    base::NotificationCenter::defaultCenter().post(kUpdateAlertChoiceNotification, std::shared_ptr<void>(), std::move(info));
    switch (choice) {
        case 0: downloadUpdate(); break;
        case 2:
            // Remembers the version for itemShouldBeSkipped(). Remind Me Later reaches the default
            // case instead and stores nothing, so a later check can offer it again.
            host_->setObjectForUserDefaultsKey(base::Value(updateItem_->versionString), kUpdaterSkippedVersionKey);
            abortUpdateWithReason(UpdateAbortReason::UserCancelled);
            break;
        default: abortUpdateWithReason(UpdateAbortReason::UserCancelled); break;
    }
}

void UIUpdateDriver::didNotFindUpdate() {
    auto alert = ui::Alert::make();
    alert->setMessageText("You're up to date!");
    alert->setInformativeText(base::format("%@ %@ is currently the newest version available.", host_->name(), host_->displayVersion()));
    alert->addButton("OK");
    (void)showModalAlert(alert);  // one button
    abortUpdateWithReason(UpdateAbortReason::NotFound);
}

void UIUpdateDriver::extractionDidFinish() { installWithToolAndRelaunch(true); }

void UIUpdateDriver::abortUpdateWithError(const base::Error& error) {
    // Tested here as well as in the base driver, or an update already ended would still show an
    // alert.
    if (isFinished()) return;
    auto alert = ui::Alert::make();
    alert->setMessageText("Update Error!");
    alert->setInformativeText(error.localizedDescription());
    alert->addButton("Cancel Update");
    (void)showModalAlert(alert);  // one button
    BasicUpdateDriver::abortUpdateWithError(error);
}

void ScheduledUpdateDriver::didNotFindUpdate() { abortUpdateWithReason(UpdateAbortReason::NotFound); }

// Goes straight to the base driver, past the alert of UIUpdateDriver, so the update ends without a
// word to the user.
void ScheduledUpdateDriver::abortUpdateWithError(const base::Error& error) { BasicUpdateDriver::abortUpdateWithError(error); }

// ---- Automatic

AutomaticUpdateDriver::~AutomaticUpdateDriver() { base::NotificationCenter::defaultCenter().removeObserver(this); }

bool AutomaticUpdateDriver::itemShouldBeSkipped(const AppcastItem& item) const {
    if (!host_) return false;
    base::Value skipped = host_->objectForUserDefaultsKey(kUpdaterSkippedVersionKey);
    return skipped.isString() && skipped.stringValue() == item.versionString;
}

void AutomaticUpdateDriver::extractionDidFinish() {
    // Installation waits until the application is about to quit, and no relaunch follows. The
    // extracted copy lies in the temporary folder until then, and the destructor deletes that
    // folder, so the driver must live until the notification; the weak reference in the block does
    // not see to that by itself.
    std::weak_ptr<BasicUpdateDriver> weak = shared_from_this();
    base::NotificationCenter::defaultCenter().addObserver(shared_from_this(), ui::kApplicationWillTerminateNotification, nullptr,
                                                          [weak](const base::Notification&) {
                                                              if (auto self = weak.lock()) self->installWithToolAndRelaunch(false);
                                                          });
}

}  // namespace sys
