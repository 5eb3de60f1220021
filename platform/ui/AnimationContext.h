#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;
class Window;

// Animation groups: changes made through views' (and windows') animators inside runAnimationGroup animate for the
// group's duration on the main run loop's clock (the virtual clock in tests); the completion handler
// runs once every animation of the group has ended (at the next turn when nothing animated).
class AnimationContext {
public:
    static void runAnimationGroup(const std::function<void(AnimationContext&)>& changes,
                                  std::function<void()> completion = {});
    // The group being set up; none outside runAnimationGroup (the animator then animates alone, 0.25 s).
    static AnimationContext* current();
    static constexpr double kDefaultDuration = 0.25;
    // Groups whose completion has not run yet.
    static std::size_t runningGroups();

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    const std::string& timingFunction() const { return timing_; }
    void setTimingFunction(std::string name) { timing_ = std::move(name); }
    bool allowsImplicitAnimation() const { return implicit_; }
    void setAllowsImplicitAnimation(bool allows) { implicit_ = allows; }

    // The views' side: an animation of view begins in the current group.
    static std::uint64_t beginAnimation(View& view, double& duration);
    // The windows' side, the same for a window.
    static std::uint64_t beginAnimation(Window& window, double& duration);
    // How far an animation begun at start (seconds since 1970, by base::Clock) has run: 0 to 1, 1 without
    // a duration.
    static double progress(double start, double duration);

private:
    AnimationContext() = default;
    // Adds an animation (add puts its target into the group given) to the current group, else to a group
    // of its own that starts at once.
    static std::uint64_t join(const std::function<void(std::uint64_t)>& add, double& duration);
    double duration_ = kDefaultDuration;
    std::string timing_ = "default";
    bool implicit_ = false;
    std::uint64_t group_ = 0;
};

}  // namespace ui
