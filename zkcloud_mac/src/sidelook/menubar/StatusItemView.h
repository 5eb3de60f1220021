#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "base/Value.h"
#include "ui/Control.h"
#include "ui/graphics/Image.h"

namespace ui {
class ImageView;
class StatusItem;
}  // namespace ui
class BadgeView;
class StatusItemViewDelegate;

// The companion's view in the status bar: its icon and, to the right, the unviewed-count badge. Presses
// (mouse and accessibility) go to the delegate; a badge-preference change lays it out again. Main thread.
class StatusItemView : public ui::Control {
public:
    static constexpr std::string_view kImageName = "icn_sl_menu_color";
    static constexpr std::string_view kAccessibilityName = "Sidelook Status Item";
    static constexpr std::string_view kAccessibilityRoleAttribute = "AXRole";
    static constexpr std::string_view kAccessibilityTitleAttribute = "AXTitle";
    static constexpr std::string_view kAccessibilityIdentifierAttribute = "AXIdentifier";
    static constexpr std::string_view kAccessibilityEnabledAttribute = "AXEnabled";
    static constexpr std::string_view kAccessibilityButtonRole = "AXButton";
    // Icon states.
    static constexpr std::int64_t kStateNormal = 0;
    static constexpr std::int64_t kStateServerUnavailable = 1;
    static constexpr std::int64_t kStateHighlighted = 2;

    explicit StatusItemView(ui::Rect frame);
    // Creation: the icon, the hidden badge, the badge-preference observer, then the layout.
    static std::shared_ptr<StatusItemView> make(ui::Rect frame);
    ~StatusItemView() override;

    std::uint64_t badgeCount() const { return badgeCount_; }
    // A different count is stored and laid out; the same count does nothing.
    void setBadgeCount(std::uint64_t count);
    bool isHighlighted() const { return isHighlighted_; }
    void setHighlighted(bool highlighted);
    bool serverIsUnavailable() const { return serverIsUnavailable_; }
    void setServerIsUnavailable(bool unavailable);
    bool isMouseDown() const { return isMouseDown_; }
    void setMouseDown(bool down) { isMouseDown_ = down; }
    std::shared_ptr<ui::StatusItem> statusItem() const { return statusItem_.lock(); }
    void setStatusItem(const std::shared_ptr<ui::StatusItem>& item) { statusItem_ = item; }
    std::shared_ptr<StatusItemViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<StatusItemViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void setImageView(std::shared_ptr<ui::ImageView> view) { imageView_ = std::move(view); }
    const std::shared_ptr<BadgeView>& badgeView() const { return badgeView_; }
    void setBadgeView(std::shared_ptr<BadgeView> view) { badgeView_ = std::move(view); }

    // Every state from 0 to 2 shows the one menu image; other states none.
    static std::optional<ui::Image> statusImageForState(std::int64_t state);
    // The current icon state: highlighted, else server unavailable, else normal.
    std::int64_t iconState() const;

    void setup();
    void setupImageView();
    void setupBadgeView();
    void setupFrame();
    void updateIcon();
    void statusItemPressed(const std::shared_ptr<void>& sender);
    void badgeConfigurationDidChange();
    void cleanup();

    void mouseDown(const ui::Event& event) override;
    void mouseUp(const ui::Event& event) override;
    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;

    std::vector<std::string> accessibilityAttributeNames() const;
    base::Value accessibilityAttributeValue(std::string_view attribute) const;
    std::string accessibilityTitle() const { return std::string(kAccessibilityName); }
    std::string accessibilityIdentifier() const { return std::string(kAccessibilityName); }
    std::string accessibilityLabel() const { return std::string(kAccessibilityName); }
    std::string accessibilityRole() const { return std::string(kAccessibilityButtonRole); }
    bool accessibilityPerformPress();

    // How many times the view was laid out (setup ran).
    std::uint64_t layoutCount() const { return layoutCount_; }

private:
    static ui::Size imageSize();

    bool isMouseDown_ = false;
    bool isHighlighted_ = false;
    bool serverIsUnavailable_ = false;
    std::shared_ptr<ui::ImageView> imageView_;
    std::weak_ptr<ui::StatusItem> statusItem_;
    std::shared_ptr<BadgeView> badgeView_;
    std::weak_ptr<StatusItemViewDelegate> delegate_;
    std::uint64_t badgeCount_ = 0;
    std::uint64_t layoutCount_ = 0;
    std::vector<base::ObserverToken> observations_;
};
