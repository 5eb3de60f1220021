// After a crash: the offer to send the tail of the log, asked once, and the form post of it with a few
// facts about the installation.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ZKPAppContext.h"
#include "base/Bundle.h"
#include "base/DispatchQueue.h"
#include "base/FileDescriptor.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "ui/Alert.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKCloudAppMain.h"
#include "uiNavigation/ZKNLogRedactor.h"
#include "utilities/MacEnvironmentUtils.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// The hosted database's add-record call; the application token comes from the bundle's settings.
constexpr std::string_view kAddRecordQuery = "&act=API_AddRecord&apptoken=%@";
constexpr std::string_view kAppTokenInfoKey = "ZKCrashLogAppToken";
constexpr std::string_view kLogField = "_fid_38_";

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

std::string infoText(std::string_view key) {
    const base::Value* value = base::Bundle::main()->infoDictionary().find(std::string(key));
    return value ? value->stringValue() : std::string();
}

void track(const std::string& category, const std::string& action) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, std::nullopt);
}

// The last `limit` bytes of the file; none when it cannot be opened or read. A cut through a character
// starts at the next whole one.
std::optional<std::string> readTail(const std::string& path, std::size_t limit) {
    base::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);
    const off_t start = size > limit ? static_cast<off_t>(size - limit) : 0;
    std::string data(std::min(size, limit), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::pread(file.get(), data.data() + got, data.size() - got, start + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    if (start > 0) {
        std::size_t skip = 0;
        while (skip < data.size() && skip < 3 && (static_cast<unsigned char>(data[skip]) & 0xC0) == 0x80) ++skip;
        data.erase(0, skip);
    }
    return data;
}

}  // namespace

std::optional<std::string> ZKCloudAppDelegate::targetUrlForFeedbackReport() const {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kConfigurationSection);
    const base::Value* format = section.find("FRRavelin");
    if (!format || !format->isString() || format->asString()->empty()) return std::nullopt;
    return base::format(*format->asString(), base::format(kAddRecordQuery, infoText(kAppTokenInfoKey)));
}

std::string ZKCloudAppDelegate::feedbackDisplayName() { return infoText("CFBundleDisplayName"); }

std::vector<std::pair<std::string, std::string>> ZKCloudAppDelegate::crashReportFields() {
    auto userText = [](std::string_view key) { return ZKNLogRedactor::redact(defaults().stringForKey(key).value_or("")); };
    return {
        {"_fid_18", "tarsk"},
        {"_fid_30", "zklog"},
        {"_fid_22", ZKWCommon::getAppVersionString()},
        {"_fid_19", infoText("CFBundleVersion")},
        {"_fid_24", ""},
        {"_fid_31", userText(ZKP_KEY_CURRENT_USER_NAME)},
        {"_fid_32", userText(ZKP_KEY_CURRENT_COMPANY_NAME)},
        {"_fid_21", MacEnvironmentUtils::getOSVersion()},
        {"_fid_25", MacEnvironmentUtils::machineInfo()},
    };
}

void ZKCloudAppDelegate::uploadZKLog() {
    ZK_DCHECK_MAIN_THREAD();
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kConfigurationSection);
    const base::Value* enabled = section.find("uploadLogAfterCrash");
    if (!enabled || !enabled->boolValue()) return;

    if (!defaults().boolForKey("diagnosticUploadPermitted")) {
        if (defaults().boolForKey("diagnosticUploadDidAsk")) return;  // declined before
        auto alert = ui::Alert::make();
        alert->setMessageText(localized("APP.OKTOUPLOADALERT.MESSAGE", "Zelkara Crash Information"));
        alert->setInformativeText(localized("APP.OKTOUPLOADALERT.INFO",
                                            "We see that a crash occurred last time you logged in. You can help improve "
                                            "Zelkara by automatically sending crash information to Tavrik."));
        alert->addButton(localized("APP.OKTOUPLOADALERT.BUTTON.YES", "Automatically Send"));
        alert->addButton(localized("APP.OKTOUPLOADALERT.BUTTON.NO", "Don’t Send"));
        alert->addButton(localized("APP.OKTOUPLOADALERT.BUTTON.MORE", "Learn More"));
        const std::int64_t answer = alert->runModal();
        if (answer == ui::kAlertFirstButtonReturn) defaults().setBool(true, "diagnosticUploadPermitted");
        defaults().setBool(true, "diagnosticUploadDidAsk");
        if (answer == ui::kAlertFirstButtonReturn) track("Preferences", "SendCrashesEnabled");
        else if (answer == ui::kAlertSecondButtonReturn) track("Preferences", "SendCrahesDisabled");
        if (answer != ui::kAlertFirstButtonReturn) return;
    }
    if (!defaults().boolForKey("diagnosticUploadEnabled")) return;
    auto target = targetUrlForFeedbackReport();
    if (!target) return;
    auto fields = crashReportFields();
    auto support = ZKPAppContext::applicationSupportDirectory();
    if (!support) return;
    const std::string path = *support + "/" + std::string(kLogFileName);
    std::weak_ptr<ZKCloudAppDelegate> weak = self();
    base::DispatchQueue::global()->async([weak, path, target = *target, fields = std::move(fields)]() mutable {
        auto tail = readTail(path, kCrashLogTailBytes);
        if (!tail) return;  // nothing to send
        std::string log = ZKNLogRedactor::redact(*tail);
        base::DispatchQueue::main()->async([weak, target, fields = std::move(fields), log = std::move(log)]() mutable {
            if (auto delegate = weak.lock()) delegate->sendCrashLog(target, std::move(fields), std::move(log));
        });
    });
}

void ZKCloudAppDelegate::sendCrashLog(const std::string& target, std::vector<std::pair<std::string, std::string>> fields,
                                      std::string log) {
    ZK_DCHECK_MAIN_THREAD();
    auto made = ZKNFormUploader::make(target, std::weak_ptr<ZKNFormUploaderDelegate>(self()));
    if (!made) {
        ZKP_LOG_ERROR("The crash report address is not an https URL; nothing is sent.");
        return;
    }
    fields.emplace_back(std::string(kLogField), std::move(log));
    {
        std::lock_guard lock(uploaderLock_);
        uploader_ = *made;
    }
    (*made)->postFields(fields);
}

std::shared_ptr<ZKNFormUploader> ZKCloudAppDelegate::uploader() const {
    std::lock_guard lock(uploaderLock_);
    return uploader_;
}

void ZKCloudAppDelegate::uploaderFinished(const std::shared_ptr<ZKNFormUploader>& uploader) {
    std::weak_ptr<ZKCloudAppDelegate> weak = self();
    base::DispatchQueue::main()->async([weak, uploader] {
        auto delegate = weak.lock();
        if (!delegate) return;
        std::lock_guard lock(delegate->uploaderLock_);
        if (delegate->uploader_ == uploader) delegate->uploader_.reset();
    });
}

void ZKCloudAppDelegate::uploaderFailed(const std::shared_ptr<ZKNFormUploader>& uploader, const base::Error& error) {
    (void)error;  // nothing is retried and the user is not told
    uploaderFinished(uploader);
}
