#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AffineTransform.h"
#include "ui/Color.h"

namespace base {
class Timer;
}

namespace ui {

class Image;

// An image filter of a layer, named so that animations can reach its inputs ("filters.NAME.INPUT").
struct LayerFilter {
    enum class Kind { AffineClamp, GaussianBlur, ExposureAdjust };
    Kind kind = Kind::GaussianBlur;
    std::string name;
    std::map<std::string, double> inputs;  // "inputRadius" of a blur, "inputEV" of an exposure
    AffineTransform transform;             // of an affine clamp
    bool operator==(const LayerFilter&) const = default;
};

struct LayerAnimation;

// Told when a layer's animation ends: finished, or removed (replaced under its key) before its time.
class LayerAnimationDelegate {
public:
    virtual ~LayerAnimationDelegate() = default;
    virtual void animationDidStop(const LayerAnimation&, bool /*finished*/) {}
};

// A value of a key path moving from one number to another; the delegate is held until the animation ends.
struct LayerAnimation {
    std::string keyPath;
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25;
    std::shared_ptr<LayerAnimationDelegate> delegate;
};

// The layer behind a layer-backed view: its sublayers in drawing order (the last in front), its filters and
// its animations, which end on the main run loop's clock (the virtual clock in tests). The thread of its
// view; animations on the main thread.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }
    ~Layer();

    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, sublayers_.size()); }
    // Leaves its former superlayer first; an index past the end appends.
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();

    // The image the layer shows, none when it shows nothing; contentsCenter is the part of it that
    // stretches, in the unit rectangle (all of it by default).
    const std::shared_ptr<const Image>& contents() const { return contents_; }
    void setContents(std::shared_ptr<const Image> contents) { contents_ = std::move(contents); }
    const Rect& contentsCenter() const { return contentsCenter_; }
    void setContentsCenter(const Rect& center) { contentsCenter_ = center; }

    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }

    const std::vector<LayerFilter>& filters() const { return filters_; }
    void setFilters(std::vector<LayerFilter> filters) { filters_ = std::move(filters); }
    bool needsDisplayOnBoundsChange() const { return needsDisplayOnBoundsChange_; }
    void setNeedsDisplayOnBoundsChange(bool needs) { needsDisplayOnBoundsChange_ = needs; }

    // Runs the animation under the key, ending (not finished) one already there.
    void addAnimation(LayerAnimation animation, const std::string& key);
    const LayerAnimation* animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAllAnimations();

private:
    struct Running {
        LayerAnimation animation;
        std::shared_ptr<base::Timer> timer;
    };
    void finish(const std::string& key, std::uint64_t serial);
    void stop(Running running, bool finished);

    std::weak_ptr<Layer> superlayer_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::shared_ptr<const Image> contents_;
    Rect contentsCenter_{0, 0, 1, 1};
    std::vector<LayerFilter> filters_;
    std::optional<Color> backgroundColor_;
    bool needsDisplayOnBoundsChange_ = false;
    std::map<std::string, std::pair<std::uint64_t, Running>> animations_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace ui
