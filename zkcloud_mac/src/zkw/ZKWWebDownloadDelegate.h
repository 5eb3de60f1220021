#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "web/DownloadDelegate.h"

class ZKWWebDownloadDelegateParent;

// The download delegate of the web view of a web container or a popup window: files the page downloads
// land in the user's Downloads folder under the bare name the page suggests, beside (never over) a file of
// that name, and are announced to the desktop; they are not opened. Failures go to the parent. Main thread.
class ZKWWebDownloadDelegate : public base::Object, public web::DownloadDelegate {
public:
    static constexpr std::string_view kFallbackFilename = "download";

    explicit ZKWWebDownloadDelegate(const std::shared_ptr<ZKWWebDownloadDelegateParent>& parent) : parent_(parent) {}
    std::string className() const override { return "ZKWWebDownloadDelegate"; }

    std::shared_ptr<ZKWWebDownloadDelegateParent> parent() const { return parent_.lock(); }
    // The file of the download under way.
    std::optional<std::string> downloadFileURL() const;

    void decideDestinationWithSuggestedFilename(web::Download& download, const std::string& filename) override;
    void didCreateDestination(web::Download& download, const std::string& path) override;
    void downloadDidFinish(web::Download& download) override;
    void didFailWithError(web::Download& download, const base::Error& error) override;

    // The suggested name's last component; "download" when that is empty or only dots.
    static std::string baseFilename(std::string_view suggested);

private:
    void setDownloadFileURL(std::optional<std::string> path);

    std::weak_ptr<ZKWWebDownloadDelegateParent> parent_;
    mutable base::Mutex lock_;
    std::optional<std::string> downloadFileURL_;
};
