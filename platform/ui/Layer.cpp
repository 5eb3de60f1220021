/*
 * Maintains a tree of layers and a table of keyed animations. A superlayer owns its sublayers,
 * while the link back is weak, so a tree has no ownership cycle. A timer or the main run loop ends
 * an animation through finish(), whereas replacement and removal call stop() directly; both routes
 * take the entry out of the table before the delegate hears of it.
 */
#include "ui/Layer.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"

namespace ui {

Layer::~Layer() {
    // Only the timers are cancelled here; delegates of animations still running are not told.
    for (auto& [key, entry] : animations_)
        if (entry.second.timer) entry.second.timer->invalidate();
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    auto keep = layer;  // may be held only by its old superlayer
    layer->removeFromSuperlayer();
    // Clamped after the removal, which may have shortened this very list: moving the first of
    // three sublayers to index 3 gives min(3, 2) = 2, the end.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->superlayer_ = weak_from_this();
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    superlayer_.reset();
    if (parent) std::erase_if(parent->sublayers_, [this](const auto& l) { return l.get() == this; });
}

void Layer::addAnimation(LayerAnimation animation, const std::string& key) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto it = animations_.find(key); it != animations_.end()) {
        // Taken out of the table first, because the delegate called by stop() may come back and
        // use the table.
        Running replaced = std::move(it->second.second);
        animations_.erase(it);
        stop(std::move(replaced), false);
    }
    // Tells apart runs under one key: if run 1 is replaced by run 2, a late end of run 1 finds
    // serial 2 and does nothing.
    const std::uint64_t serial = nextSerial_++;
    // Weak, so that a pending end does not keep the layer alive.
    std::weak_ptr<Layer> weak = weak_from_this();
    auto end = [weak, key, serial] {
        if (auto self = weak.lock()) self->finish(key, serial);
    };
    Running running{std::move(animation), nullptr};
    if (running.animation.duration > 0) {
        running.timer = base::Timer::make(running.animation.duration, false, [end](base::Timer&) { end(); });
        base::RunLoop::main().addTimer(running.timer, base::kCommonRunLoopModes);
    } else {
        base::RunLoop::main().perform(end);
    }
    animations_[key] = {serial, std::move(running)};
}

const LayerAnimation* Layer::animationForKey(const std::string& key) const {
    auto it = animations_.find(key);
    // Points into the table, so it is valid only until that animation ends or is removed.
    return it == animations_.end() ? nullptr : &it->second.second.animation;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : animations_) keys.push_back(key);
    return keys;
}

void Layer::removeAllAnimations() {
    // Emptied before any delegate runs, so an animation added from a callback is kept and does not
    // disturb the loop.
    auto all = std::move(animations_);
    animations_.clear();
    for (auto& [key, entry] : all) stop(std::move(entry.second), false);
}

void Layer::finish(const std::string& key, std::uint64_t serial) {
    auto it = animations_.find(key);
    if (it == animations_.end() || it->second.first != serial) return;  // replaced or removed meanwhile
    Running running = std::move(it->second.second);
    animations_.erase(it);
    stop(std::move(running), true);
}

void Layer::stop(Running running, bool finished) {
    if (running.timer) running.timer->invalidate();
    // The delegate is moved out, so the animation it receives no longer holds it, and it is
    // released after the call.
    if (auto delegate = std::move(running.animation.delegate)) delegate->animationDidStop(running.animation, finished);
}

}  // namespace ui
