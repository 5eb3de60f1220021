#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "sys/AppcastItem.h"
#include "ui/WindowDelegate.h"
#include "web/FrameLoadDelegate.h"
#include "web/PolicyDelegate.h"
#include "web/UIDelegate.h"

class ZKNAppUpdate;

namespace sys {
class UpdateHost;
}
namespace ui {
class Button;
class ProgressIndicator;
class TextField;
class View;
class Window;
}  // namespace ui
namespace web {
class WebView;
}

class ZKMandatoryUpdateAlert;

// Hears the alert's choice: 0 install now, 1 install on quit (also the close box).
class ZKMandatoryUpdateAlertDelegate {
public:
    virtual ~ZKMandatoryUpdateAlertDelegate() = default;
    virtual void updateAlertFinishedWithChoice(ZKMandatoryUpdateAlert& alert, std::int64_t choice) = 0;
};

// The "Required Software Update" window of a mandatory update: title and versions, the release notes (or
// the configured update message), the automatic-updates check box, the install button (which shows the
// download's and extraction's state) and a progress bar. "Install on Quit" exists but stays hidden.
// Main thread.
class ZKMandatoryUpdateAlert : public base::Object,
                               public ui::WindowDelegate,  // also the buttons' action target
                               public web::PolicyDelegate,
                               public web::FrameLoadDelegate,
                               public web::UIDelegate,
                               public std::enable_shared_from_this<ZKMandatoryUpdateAlert> {
public:
    // Context-menu tags removed from the release notes (open in new window, downloads, back, forward,
    // stop, reload): bits over tags 0 to 12.
    static constexpr std::uint64_t kRemovedMenuTags = 0x1EB6;
    static constexpr std::string_view kFrameAutosaveName = "ZKMandatoryUpdateAlertFrame";
    static constexpr std::string_view kFileReleaseNotesRefused =
        "Release notes with file:// URLs are not supported for security reasons&mdash;Javascript would be able to read files on your "
        "file system.";

    // initWithAppcastItem:host:delegate: (the window is laid out at once).
    // `controller`: the update controller whose sign-in state and configured message the window uses.
    static std::shared_ptr<ZKMandatoryUpdateAlert> make(sys::AppcastItem item, std::shared_ptr<sys::UpdateHost> host,
                                                        std::shared_ptr<ZKMandatoryUpdateAlertDelegate> delegate,
                                                        std::weak_ptr<ZKNAppUpdate> controller = {});
    ~ZKMandatoryUpdateAlert() override;
    std::string className() const override { return "ZKMandatoryUpdateAlert"; }
    std::string windowNibName() const { return "ZKMandatoryUpdateAlert"; }

    const sys::AppcastItem& updateItem() const { return updateItem_; }
    const std::shared_ptr<sys::UpdateHost>& host() const { return host_; }
    // Rewrites the item's and the host's display versions (item version, host version).
    using VersionDisplayer = std::function<void(std::string& itemVersion, std::string& hostVersion)>;
    void setVersionDisplayer(VersionDisplayer displayer) { versionDisplayer_ = std::move(displayer); }

    std::string titleText() const;
    std::string descriptionText() const;
    std::string applicationIcon() const;
    bool isLoggedIn() const;
    bool showsReleaseNotesText() const;
    bool progressBarShouldAnimate() const { return true; }
    bool showsReleaseNotes() const;
    bool allowsAutomaticUpdates() const;

    void installNow();
    void installLater();
    void toggleAutomaticallyDownloadUpdate();
    void endWithSelection(std::int64_t choice);
    // Lets go of the delegate (the driver, which holds the alert) once the driver is done.
    void dropDelegate() { delegate_.reset(); }
    void setMaxProgressValue(double value);
    double maxProgressValue() const { return maxProgressValue_; }
    double progressValue() const { return progressValue_; }
    void setProgressValue(double value);
    void displayReleaseNotes();

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    const std::shared_ptr<web::WebView>& releaseNotesView() const { return releaseNotesView_; }
    const std::shared_ptr<ui::TextField>& descriptionField() const { return description_; }
    const std::shared_ptr<ui::TextField>& releaseNotesTitle() const { return releaseNotesTitle_; }
    const std::shared_ptr<ui::Button>& automaticUpdateButton() const { return automaticUpdateButton_; }
    const std::shared_ptr<ui::Button>& laterButton() const { return laterButton_; }
    const std::shared_ptr<ui::Button>& installButton() const { return installButton_; }
    const std::shared_ptr<ui::ProgressIndicator>& progressBar() const { return progressBar_; }
    const std::shared_ptr<ui::ProgressIndicator>& releaseNotesSpinner() const { return releaseNotesSpinner_; }
    bool webViewFinishedLoading() const { return webViewFinishedLoading_; }

    // ui::WindowDelegate
    bool windowShouldClose(ui::Window&) override;
    // web delegates
    void didFinishLoadForFrame(web::WebView&, web::Frame& frame) override;
    void decidePolicyForNavigationAction(web::WebView&, const base::Dictionary& action, const net::URLRequest& request, web::Frame&,
                                         web::Frame*, const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    std::vector<std::shared_ptr<ui::MenuItem>> contextMenuItemsForElement(web::WebView&, const base::Dictionary&,
                                                                        std::vector<std::shared_ptr<ui::MenuItem>> defaultItems) override;

    // The texts of the window (key, default text).
    static std::string localized(std::string_view key, std::string_view value);

private:
    ZKMandatoryUpdateAlert(sys::AppcastItem item, std::shared_ptr<sys::UpdateHost> host,
                           std::shared_ptr<ZKMandatoryUpdateAlertDelegate> delegate);
    void awakeFromNib();
    void openInfoURL();

    sys::AppcastItem updateItem_;
    std::shared_ptr<sys::UpdateHost> host_;
    std::shared_ptr<ZKMandatoryUpdateAlertDelegate> delegate_;
    std::weak_ptr<ZKNAppUpdate> updateController_;
    VersionDisplayer versionDisplayer_;

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> releaseNotesArea_;
    std::shared_ptr<web::WebView> releaseNotesView_;
    std::shared_ptr<ui::TextField> description_;
    std::shared_ptr<ui::TextField> releaseNotesTitle_;
    std::shared_ptr<ui::Button> automaticUpdateButton_;
    std::shared_ptr<ui::Button> laterButton_;
    std::shared_ptr<ui::Button> installButton_;
    std::shared_ptr<ui::ProgressIndicator> progressBar_;
    std::shared_ptr<ui::ProgressIndicator> releaseNotesSpinner_;
    bool webViewFinishedLoading_ = false;
    bool ended_ = false;
    double progressValue_ = 0;
    double maxProgressValue_ = 100;
};
