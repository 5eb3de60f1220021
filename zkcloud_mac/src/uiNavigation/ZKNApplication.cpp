/*
 * Drops chosen Control+Option key events before normal dispatch and reports exceptions to the
 * tracker. The characters to drop come from the configuration and sit in a process-wide cache,
 * filled on first use and rebuilt when the configuration changes. A mutex guards that cache.
 */
#include "uiNavigation/ZKNApplication.h"

#include <mutex>
#include <optional>

#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

constexpr std::string_view kClassName = "ZKNApplication";
constexpr std::string_view kIgnoreShortcutsKey = "ignoreZKWKeyboardShortcuts";

base::Mutex gKeyCharsLock;
std::optional<std::set<std::string>> gKeyChars;

std::set<std::string> charactersOf(std::string_view text) {
    std::set<std::string> characters;
    const auto boundaries = base::composedCharacterBoundaries(text);
    // Neighbouring boundaries enclose one composed character: "ab" with boundaries 0, 1, 2 gives
    // "a" and "b". Writing i + 1 < size() keeps an empty list from wrapping around, as size() - 1
    // would.
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i)
        characters.emplace(text.substr(boundaries[i], boundaries[i + 1] - boundaries[i]));
    return characters;
}

std::set<std::string> readKeyChars() {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kClassName);
    const auto* text = section.get(kIgnoreShortcutsKey).asString();
    return text ? charactersOf(*text) : std::set<std::string>();
}

}  // namespace

std::shared_ptr<ZKNApplication> ZKNApplication::make() {
    auto app = std::shared_ptr<ZKNApplication>(new ZKNApplication);
    app->configObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        ZKWConfigDidChangeNotification, nullptr, [](const base::Notification&) { updateKeyCharsToIgnore(); });
    return app;
}

ZKNApplication::ZKNApplication() = default;
ZKNApplication::~ZKNApplication() = default;

void ZKNApplication::updateKeyCharsToIgnore() {
    auto characters = readKeyChars();
    std::lock_guard lock(gKeyCharsLock);
    gKeyChars = std::move(characters);
}

std::set<std::string> ZKNApplication::keyCharsToIgnore() {
    {
        std::lock_guard lock(gKeyCharsLock);
        if (gKeyChars) return *gKeyChars;
    }
    // Called with the lock released, because updateKeyCharsToIgnore takes it itself. Afterwards
    // gKeyChars stays filled, as nothing resets it, so the dereference below holds; an absent
    // setting gives an empty set.
    updateKeyCharsToIgnore();
    std::lock_guard lock(gKeyCharsLock);
    return *gKeyChars;
}

bool ZKNApplication::isKeyUpDownEvent(const ui::Event& event) { return event.isKeyEvent(); }

bool ZKNApplication::isPossibleIgnoreCombo(const ui::Event& event) {
    // Both keys must be down: Control alone fails, while Control+Option+Shift still passes.
    constexpr std::uint64_t combo = ui::kEventModifierFlagControl | ui::kEventModifierFlagOption;
    return (event.modifierFlags & combo) == combo;
}

void ZKNApplication::sendEvent(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    if (isKeyUpDownEvent(event) && isPossibleIgnoreCombo(event)) {
        const std::string& characters = event.charactersIgnoringModifiers;
        // With the combination held, a key without characters is swallowed, a single composed
        // character only when it is listed, and longer text goes on to normal dispatch.
        if (characters.empty()) return;
        if (base::composedCharacterCount(characters) == 1 && keyCharsToIgnore().contains(characters)) return;
    }
    ui::Application::sendEvent(event);
}

void ZKNApplication::reportException(const std::exception& exception) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) {
        tracker->setAppIsTerminating(true);
        tracker->trackException(exception.what(), std::string(kClassName), "reportException:");
    }
    ui::Application::reportException(exception);
}
