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
      runningBundlePath_(runningBundle()) {}

ZKNAppUpdate::~ZKNAppUpdate() {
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

void ZKNAppUpdate::cleanup() {}

void ZKNAppUpdate::removeStaging() {
    if (stagingFolder_) (void)base::Files::remove(*stagingFolder_);  // a private temporary folder
    stagingFolder_.reset();
    stagingApp_.reset();
}
