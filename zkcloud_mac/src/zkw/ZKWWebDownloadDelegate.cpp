/*
 * Follows one download from suggested name to finished file. The destination is picked inside the
 * Downloads folder, the path the file really got is recorded on creation, and finishing or failing
 * reads or clears that record, so the next download starts without one.
 */
#include "zkw/ZKWWebDownloadDelegate.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/SequenceChecker.h"
#include "net/URLError.h"
#include "sys/DistributedNotificationCenter.h"
#include "web/Download.h"
#include "zkw/ZKWWebDownloadDelegateParent.h"

std::optional<std::string> ZKWWebDownloadDelegate::downloadFileURL() const {
    ZK_DCHECK_MAIN_THREAD();
    std::lock_guard lock(lock_);
    return downloadFileURL_;
}

void ZKWWebDownloadDelegate::setDownloadFileURL(std::optional<std::string> path) {
    ZK_DCHECK_MAIN_THREAD();
    std::lock_guard lock(lock_);
    downloadFileURL_ = std::move(path);
}

std::string ZKWWebDownloadDelegate::baseFilename(std::string_view suggested) {
    // Both separators count: "a\b/report.pdf" gives "report.pdf", so a suggested name cannot lead
    // out of the folder.
    const auto slash = suggested.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? suggested : suggested.substr(slash + 1);
    // An empty name has no character other than a dot either, so "docs/" and ".." both give the
    // fallback, while ".profile" is kept.
    if (name.find_first_not_of('.') == std::string_view::npos) return std::string(kFallbackFilename);
    return std::string(name);
}

void ZKWWebDownloadDelegate::decideDestinationWithSuggestedFilename(web::Download& download, const std::string& filename) {
    ZK_DCHECK_MAIN_THREAD();
    const std::string downloads = base::Paths::downloads();
    if (downloads.empty() || !base::Files::isDirectory(downloads)) return;  // no destination: the download stops
    download.setDestination(downloads + "/" + baseFilename(filename), false);
}

void ZKWWebDownloadDelegate::didCreateDestination(web::Download&, const std::string& path) { setDownloadFileURL(path); }

void ZKWWebDownloadDelegate::downloadDidFinish(web::Download& download) {
    ZK_DCHECK_MAIN_THREAD();
    auto path = downloadFileURL();
    // Without a recorded creation, the destination the download itself reports is announced.
    if (!path) path = download.destination();
    if (path) sys::DistributedNotificationCenter::defaultCenter().postNotificationName(std::string(sys::kDownloadFileFinishedNotice), *path);
    setDownloadFileURL(std::nullopt);
}

void ZKWWebDownloadDelegate::didFailWithError(web::Download& download, const base::Error& error) {
    ZK_DCHECK_MAIN_THREAD();
    // Cleared before the cancel check, so a cancelled download leaves no path behind either.
    setDownloadFileURL(std::nullopt);
    if (error.code() == net::URLErrorCancelled) return;
    if (auto owner = parent()) owner->handleDownload(download, error);
}
