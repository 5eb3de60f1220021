/*
 * Collects animations into groups and ends each group as a whole. runAnimationGroup puts a context
 * on a stack while the changes run, and beginAnimation, called for a view or window, joins the top
 * context's group or makes a group of its own. schedule then sets a timer, or a turn of the main
 * run loop when there is nothing to wait for, that calls finishAnimationGroup. Group table, stack
 * and id counter are unguarded statics, so all of this belongs to the main thread.
 */
#include "ui/AnimationContext.h"

#include <algorithm>
#include <map>
#include <vector>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

struct Group {
    double duration = AnimationContext::kDefaultDuration;
    // Targets are held weakly: a view or window that goes away during its animation is skipped at
    // the end.
    std::vector<std::weak_ptr<View>> views;
    std::vector<std::weak_ptr<Window>> windows;
    std::function<void()> completion;
    std::shared_ptr<base::Timer> timer;
};

std::map<std::uint64_t, Group>& groups() {
    static std::map<std::uint64_t, Group> all;
    return all;
}

std::vector<AnimationContext*>& stack() {
    static std::vector<AnimationContext*> contexts;
    return contexts;
}

// Starts at 1, so the 0 a new context holds is not the id of a group.
std::uint64_t nextGroup = 1;

}  // namespace

void finishAnimationGroup(std::uint64_t id);

// Ends the group: its views take their final values, then the completion runs.
void finishAnimationGroup(std::uint64_t id) {
    auto it = groups().find(id);
    if (it == groups().end()) return;
    // The group leaves the table before any callback runs. A completion thus no longer counts its
    // own group in runningGroups, can begin new ones, and a second finish for the same id finds
    // nothing.
    Group group = std::move(it->second);
    groups().erase(it);
    for (const auto& weak : group.views)
        if (auto view = weak.lock()) view->endAnimationsOfGroup(id);
    for (const auto& weak : group.windows)
        if (auto window = weak.lock()) window->endAnimationsOfGroup(id);
    if (group.completion) group.completion();
}

namespace {

void schedule(std::uint64_t id) {
    Group& group = groups()[id];
    if (group.duration <= 0 || (group.views.empty() && group.windows.empty())) {
        // Even with nothing to animate the completion waits for a later turn, so it does not run
        // inside runAnimationGroup.
        base::RunLoop::main().perform([id] { finishAnimationGroup(id); });
        return;
    }
    group.timer = base::Timer::make(group.duration, false, [id](base::Timer&) { finishAnimationGroup(id); });
    base::RunLoop::main().addTimer(group.timer, base::kCommonRunLoopModes);
}

}  // namespace

void AnimationContext::runAnimationGroup(const std::function<void(AnimationContext&)>& changes,
                                         std::function<void()> completion) {
    ZK_DCHECK_MAIN_THREAD();
    AnimationContext context;
    context.group_ = nextGroup++;
    groups()[context.group_].completion = std::move(completion);
    stack().push_back(&context);
    try {
        if (changes) changes(context);
    } catch (...) {
        // The stack holds the address of a local, so it must be popped on a throw too; otherwise
        // current() would answer a context that is gone.
        stack().pop_back();
        throw;
    }
    stack().pop_back();
    // Read after the changes ran, so the last setDuration decides when the group ends.
    groups()[context.group_].duration = context.duration_;
    schedule(context.group_);
}

AnimationContext* AnimationContext::current() { return stack().empty() ? nullptr : stack().back(); }

std::size_t AnimationContext::runningGroups() { return groups().size(); }

double AnimationContext::progress(double start, double duration) {
    if (duration <= 0) return 1;
    // Begun at 100 with a duration of 0.25, an animation is at 0.4 when the clock says 100.1 and
    // at 1 from 100.25 on. A clock behind start gives 0.
    return std::clamp((base::Clock::now().timeIntervalSince1970() - start) / duration, 0.0, 1.0);
}

std::uint64_t AnimationContext::join(const std::function<void(std::uint64_t)>& add, double& duration) {
    if (AnimationContext* context = current()) {
        add(context->group_);
        // An animation gets the duration set at this moment. Calling setDuration(0.5) after a
        // first change leaves that one at 0.25 while the group ends at 0.5, so set it first.
        duration = context->duration_;
        return context->group_;
    }
    std::uint64_t id = nextGroup++;
    // add has to run before schedule, which treats a group without targets as finished.
    add(id);
    duration = groups()[id].duration;
    schedule(id);
    return id;
}

std::uint64_t AnimationContext::beginAnimation(View& view, double& duration) {
    return join([&](std::uint64_t id) { groups()[id].views.push_back(view.weak_from_this()); }, duration);
}

std::uint64_t AnimationContext::beginAnimation(Window& window, double& duration) {
    return join([&](std::uint64_t id) { groups()[id].windows.push_back(window.weak_from_this()); }, duration);
}

}  // namespace ui
