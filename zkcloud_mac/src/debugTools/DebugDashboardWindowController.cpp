/*
 * Runs a debug window that counts posted notifications and cache requests and follows the stages
 * and durations of login, hydration and page loading. Notifications reach the main thread directly
 * or through HandOff and are stamped there; the serial counting queue applies the exclusion rules
 * and fills Counting; a timer on that queue has the main thread merge the result into the table.
 * Queued steps share Counting and the flags, so they can outlive the controller. The main thread
 * must not wait for the counting queue, because the timer waits for the main thread. Create
 * controllers through the make functions, since self() needs a shared owner.
 */
#include "debugTools/DebugDashboardWindowController.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_set>

#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/DispatchQueue.h"
#include "base/DispatchTimerSource.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/Strings.h"
#include "base/Thread.h"
#include "base/TimeZone.h"
#include "base/UserDefaults.h"
#include "login/ZKNSignOnNotifications.h"
#include "login/ZKNSingleSignOnManager.h"
#include "ui/Application.h"
#include "ui/ArrayController.h"
#include "ui/Button.h"
#include "ui/LevelIndicator.h"
#include "ui/ScrollView.h"
#include "ui/SearchField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "utilities/ZKPConnectivityNotifications.h"
#include "zkw/ZKWAuthHandler.h"
#include "zkw/ZKWStatusNotification.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebStatusRequest.h"

namespace {

using RowPtr = std::shared_ptr<DebugNotificationRow>;

// Set by makeBeforeCompanyController and cleared only by the testing reset. While it is set,
// initializeLevelIndicator does nothing, and that holds for dashboards created later through make
// as well.
std::atomic<bool> gCreatedBeforeCompanyController{false};

// The counter names in field order; the init count has no field.
constexpr std::array<std::string_view, 8> kCacheNames = {
    CacheRequestReceivedNotification, CacheRequestCacheableNotification, CacheRequestStartLoadingNotification,
    CacheRequestHitNotification,      CacheRequestMissedNotification,    CacheRequestPOSTNotification,
    CacheRequestVerifyingNotification, CacheRequestStaleNotification};

// Indexes into Counting::cache. The last entry is the size of that array, so a new counter belongs
// before it. The two pending counters and kVerifying go up and down with the requests; the others
// fall only when clearCacheRequestCounts sets them to zero.
enum CacheCounter {
    kTotal,
    kCacheable,
    kInit,
    kStartLoading,
    kHit,
    kMissed,
    kMissedPending,
    kPOST,
    kPOSTPending,
    kVerifying,
    kStale,
    kCacheCounterCount
};

// The fields of the ten shown counters, in the order of the window.
constexpr std::array<CacheCounter, 10> kFieldCounters = {kTotal,         kCacheable, kStartLoading, kHit,       kMissed,
                                                        kMissedPending, kPOST,      kPOSTPending,  kVerifying, kStale};

// Shared by the counting step and the table filter, so both agree on what the NS setting covers.
// The test is case-sensitive: "NSFoo" and "_NSFoo" match, "nsFoo" does not.
bool hasNSPrefix(std::string_view name) { return name.starts_with("NS") || name.starts_with("_NS"); }

// Gives every notification a non-empty text, because grouping compares it and the table shows it.
// A sender that can describe itself supplies its own text; for any other object the pointer stands
// in, so two such objects at different addresses do not group.
std::string objectDescription(const base::Notification& notification) {
    if (!notification.object) return "<null object>";
    std::string text;
    if (auto object = notification.senderObject())
        text = object->description();
    else
        text = base::format("<%p>", notification.object.get());
    if (text.empty()) return "<empty description string>";
    // Line breaks become spaces so that a description stays on one line in its table cell.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Falls back to a fixed identifier when the bundle has none, so the queue has a full label in
// either case.
std::string countingQueueLabel() {
    return base::Bundle::main()->bundleIdentifier().value_or("com.zelkara.Zelkara") + ".DebugDashboard.counting";
}

}  // namespace

// ---- Row -------------------------------------------------------------------------------------------------

DebugNotificationRow::DebugNotificationRow(std::string name, std::string address, std::string description,
                                           std::string postedDate)
    : name_(std::move(name)),
      address_(std::move(address)),
      description_(std::move(description)),
      lastPostedDate_(std::move(postedDate)) {}

// Copies the whole row under one lock, so count and date in the result belong together even while
// the counting queue adds pending posts. The keys are also the identifiers of the table columns,
// which is how viewForTableColumn finds its text.
base::Dictionary DebugNotificationRow::values() const {
    std::lock_guard lock(mutex_);
    base::Dictionary out;
    out.set(std::string(kNotificationNameKey), base::Value(name_));
    out.set(std::string(kNotificationCountKey), base::Value(static_cast<std::int64_t>(count_)));
    out.set(std::string(kNotificationLastPostedDateKey), base::Value(lastPostedDate_));
    out.set(std::string(kNotificationObjectAddressKey), base::Value(address_));
    out.set(std::string(kNotificationObjectDescriptionKey), base::Value(description_));
    // The pending keys are present only between a grouped post and the next merge; a missing key
    // means nothing is waiting.
    if (pendingCount_)
        out.set(std::string(kNotificationPendingCountKey), base::Value(static_cast<std::int64_t>(*pendingCount_)));
    if (pendingLastPostedDate_)
        out.set(std::string(kNotificationPendingLastPostedDateKey), base::Value(*pendingLastPostedDate_));
    return out;
}

std::uint64_t DebugNotificationRow::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

std::string DebugNotificationRow::lastPostedDate() const {
    std::lock_guard lock(mutex_);
    return lastPostedDate_;
}

// Called on the counting queue for a repeated notification. The repeat is parked beside the shown
// count, so the figures in the table change only when uiUpdate merges. An absent pending count
// starts from 0: two calls leave it at 2, with the date of the second.
void DebugNotificationRow::addPending(const std::string& postedDate) {
    std::lock_guard lock(mutex_);
    pendingCount_ = pendingCount_.value_or(0) + 1;
    pendingLastPostedDate_ = postedDate;
}

// Moves the parked repeats into the shown figures: a count of 1 with 3 pending becomes 4, and the
// pending count is absent again. With nothing pending it changes nothing, so calling it twice does
// no harm.
void DebugNotificationRow::mergePending() {
    std::lock_guard lock(mutex_);
    if (pendingCount_) count_ += *std::exchange(pendingCount_, std::nullopt);
    if (pendingLastPostedDate_) {
        // An empty pending date keeps the last known one instead of blanking it.
        if (!pendingLastPostedDate_->empty()) lastPostedDate_ = *pendingLastPostedDate_;
        pendingLastPostedDate_.reset();
    }
}

// ---- Counting state --------------------------------------------------------------------------------------

// What the counting queue changes. Its lock is held by each counting step and, on the main thread, by the
// merge, the clearing and the rebuild of the excluded names; no holder ever waits for another thread, so
// a clearing on the main thread cannot wait for a merge that waits for the main thread.
struct DebugDashboardWindowController::Counting {
    base::Mutex mutex;
    // Rows in order of first arrival. The main thread's allNotificationItems_ holds the first part
    // of this list, which is why uiUpdate can append by index; the two must be cleared together.
    std::vector<RowPtr> counted;
    std::unordered_set<std::string> names;
    std::unordered_set<std::string> addresses;
    std::unordered_set<std::string> descriptions;
    std::vector<RowPtr> pending;  // each row once
    // Counts each notification that got past the exclusions, grouped repeats included, so it can
    // exceed the number of rows.
    std::uint64_t total = 0;
    // Replaced as a whole by refreshExcludedNotifications; clearing the table leaves it alone.
    std::unordered_set<std::string> excluded;
    // Latched by the first counting step that finds no filter, so the main thread is asked for one
    // a single time however many notifications arrive before it answers.
    std::atomic<bool> filterRequested{false};
    // Used on the counting queue only.
    base::DateFormatter formatter{std::string(kTimeFormat), base::Locale("en_US_POSIX"), base::TimeZone::systemTimeZone()};
    // Outside the mutex: posting threads change these directly, and each counter is atomic by
    // itself. A reader can therefore see one counter of a pair updated before the other.
    std::array<std::atomic<std::int64_t>, kCacheCounterCount> cache{};

    // Lets the timer find out cheaply whether there is any row. The lock is released on return,
    // before the timer waits for the main thread.
    bool isEmpty() {
        std::lock_guard lock(mutex);
        return counted.empty();
    }
    // The counting step of a notification that passed the exclusion rules before the name list.
    void count(const base::Notification& notification, base::Date stamp, bool group);
};

// Notifications handed from other threads to the main thread. Each posting thread appends to a lane of
// its own, so that posting threads never wait for one another; one main-thread task takes every lane over
// at once (each thread's notifications in their order).
struct DebugDashboardWindowController::HandOff {
    struct Lane {
        base::Mutex mutex;
        std::vector<base::Notification> notifications;  // guarded by mutex
        std::vector<base::Notification> spare;          // main thread: emptied, swapped in at the next take
        // Tells the owning thread that it can drop its entry from tLanes; laneOfThisThread does so
        // when it next needs a new lane.
        std::atomic<bool> closed{false};                // its hand-off is gone
    };
    // The calling thread's lanes, by hand-off.
    static thread_local std::vector<std::pair<std::uint64_t, std::shared_ptr<Lane>>> tLanes;
    // Ids are handed out once and not reused, so a new hand-off cannot be mistaken for a destroyed
    // one, as could happen if lanes were looked up by address.
    static std::atomic<std::uint64_t> nextId;

    const std::uint64_t id = nextId.fetch_add(1);
    base::Mutex mutex;                         // guards lanes and idle
    std::vector<std::shared_ptr<Lane>> lanes;  // each held by its thread too
    std::vector<std::shared_ptr<Lane>> idle;   // emptied lanes of threads that have ended, for the next ones
    std::atomic<bool> scheduled{false};        // a main-thread task is on its way

    ~HandOff() {
        // A posting thread may keep its lane a while: what it holds goes now.
        for (const auto& lane : lanes) {
            // The lane lock keeps this apart from a thread still using the lane. The lane object
            // itself lives on until that thread lets go of its own reference.
            std::lock_guard lock(lane->mutex);
            lane->closed = true;
            lane->notifications.clear();
        }
    }

    // Finds the calling thread's lane for this hand-off, or registers one. The usual path searches
    // a thread-local list without a lock; the shared mutex is needed only for a thread's first
    // notification. The reference stays valid because tLanes holds the lane.
    Lane& laneOfThisThread() {
        for (const auto& [laneId, lane] : tLanes)
            if (laneId == id) return *lane;
        // A thread that outlives several dashboards would otherwise gather one dead lane for each
        // of them.
        std::erase_if(tLanes, [](const auto& entry) { return entry.second->closed.load(); });
        std::shared_ptr<Lane> lane;
        {
            std::lock_guard lock(mutex);
            if (!idle.empty()) {
                // A reused lane keeps the storage it grew earlier, so short-lived threads do not
                // each allocate anew. It was emptied before it became idle.
                lane = std::move(idle.back());
                idle.pop_back();
            } else {
                lane = std::make_shared<Lane>();
            }
            lanes.push_back(lane);
        }
        // This second reference is what marks the thread as alive: when the thread ends, its
        // thread-local list goes, and the use count seen by take falls to 1.
        tLanes.emplace_back(id, lane);
        return *lane;
    }

    // Appends on the calling thread's lane; true when the caller is to send the main-thread task.
    bool add(const base::Notification& notification) {
        // The append must come before the flag is tested. If the flag were tested first, a task
        // could take the lanes between the two steps and leave this notification with no task to
        // collect it.
        Lane& lane = laneOfThisThread();
        {
            std::lock_guard lock(lane.mutex);
            lane.notifications.push_back(notification);
        }
        // Once the task has cleared the flag it reads every lane after, so nothing is left behind.
        return !scheduled.load(std::memory_order_acquire) && !scheduled.exchange(true, std::memory_order_acq_rel);
    }

    // Main thread: everything handed over so far. A lane's storage is kept for its next notifications,
    // and the lane of a thread that has ended goes to the next new thread.
    std::vector<base::Notification> take() {
        // Cleared before any lane is read. A notification added from here on sends a new task,
        // which may find its lane already emptied by this one; that costs an empty pass, whereas
        // clearing the flag last could strand it.
        scheduled.store(false, std::memory_order_seq_cst);
        std::vector<base::Notification> taken;
        std::lock_guard lock(mutex);
        std::erase_if(lanes, [&](const std::shared_ptr<Lane>& lane) {
            // Read before the lane is emptied. With one reference left the thread can append no
            // more, so the swap below gets its last notifications. A thread that ends just after
            // this test keeps its lane listed until the next take.
            const bool ended = lane.use_count() == 1;  // no thread holds it any more
            {
                std::lock_guard laneLock(lane->mutex);
                // The posting thread is held up only for a swap of two vectors; moving the
                // notifications out happens after the lock is released. The thread goes on with
                // the emptied vector from an earlier take.
                lane->notifications.swap(lane->spare);
            }
            std::move(lane->spare.begin(), lane->spare.end(), std::back_inserter(taken));
            lane->spare.clear();
            {
                // The larger storage is the one the thread fills.
                std::lock_guard laneLock(lane->mutex);
                // Done only if nothing has been added meanwhile, since the swap would otherwise
                // move new notifications into the spare. For example, a drained storage of 64 goes
                // back to the thread when the vector it now holds has room for 8.
                if (lane->notifications.empty() && lane->notifications.capacity() < lane->spare.capacity())
                    lane->notifications.swap(lane->spare);
            }
            // The copy in idle keeps the lane alive when the returned true removes it from lanes.
            if (ended) idle.push_back(lane);
            return ended;
        });
        // Each thread's notifications stay in their order, but the lanes follow one another, so
        // the order between threads is not the order of posting.
        return taken;
    }
};

thread_local std::vector<std::pair<std::uint64_t, std::shared_ptr<DebugDashboardWindowController::HandOff::Lane>>>
    DebugDashboardWindowController::HandOff::tLanes;
std::atomic<std::uint64_t> DebugDashboardWindowController::HandOff::nextId{1};

// ---- Creation --------------------------------------------------------------------------------------------

DebugDashboardWindowController::DebugDashboardWindowController()
    : ui::WindowController(std::string(kWindowNibName)),
      counting_(std::make_shared<Counting>()),
      handOff_(std::make_shared<HandOff>()) {}

// Observers go first so that no new work is handed over. The timer exists only after
// initWithWindow, hence the test. Steps already queued hold the counting state themselves and
// reach the controller through weak pointers.
DebugDashboardWindowController::~DebugDashboardWindowController() {
    removeNotificationObservers();
    if (uiUpdateTimer_) uiUpdateTimer_->cancel();
}

// Needs a controller already owned by a shared_ptr, so it cannot be used in the constructor. That
// is why the set-up is in initWithWindow, which the make functions call afterwards.
std::shared_ptr<DebugDashboardWindowController> DebugDashboardWindowController::self() {
    return std::static_pointer_cast<DebugDashboardWindowController>(shared_from_this());
}

std::shared_ptr<DebugDashboardWindowController> DebugDashboardWindowController::make() {
    auto controller = std::make_shared<DebugDashboardWindowController>();
    controller->initWithWindow();
    return controller;
}

// Variant for a dashboard that is there from the start: the stages are then followed through
// notifications alone, and the online and total times run from this call.
std::shared_ptr<DebugDashboardWindowController> DebugDashboardWindowController::makeBeforeCompanyController() {
    gCreatedBeforeCompanyController = true;
    auto controller = std::make_shared<DebugDashboardWindowController>();
    // Started ahead of the window set-up so that its time is included. The duration fields need
    // not exist yet, because startTiming skips a missing field.
    controller->startOnlineTiming();
    controller->startTotalTiming();
    controller->initWithWindow();
    return controller;
}

bool DebugDashboardWindowController::wasCreatedBeforeCompanyController() { return gCreatedBeforeCompanyController; }

void DebugDashboardWindowController::resetCreatedBeforeCompanyControllerForTesting() {
    gCreatedBeforeCompanyController = false;
}

// The order matters: the window supplies the controls used below, the queue must exist before the
// excluded names are refreshed, and the grouping flag and the names must be in place before the
// observers let the first notification in.
void DebugDashboardWindowController::initWithWindow() {
    ZK_DCHECK_MAIN_THREAD();
    (void)window();  // the outlets first
    allNotificationItems_.clear();
    totalField_->setStringValue("0");
    setUpDispatchQueues();
    refreshExcludedNotifications();
    auto& defaults = base::UserDefaults::standard();
    // A setting that was never stored means grouping is on, and that choice is written back. A
    // plain boolForKey could not tell "never stored" from a stored false.
    if (defaults.objectForKey(DebugDashboardGroupIdenticalNotifications).isNull()) {
        groupIdentical_->store(true);
        defaults.setBool(true, DebugDashboardGroupIdenticalNotifications);
    } else {
        groupIdentical_->store(defaults.boolForKey(DebugDashboardGroupIdenticalNotifications));
    }
    groupCheckbox_->setState(groupIdentical_->load() ? ui::ControlState::On : ui::ControlState::Off);
    excludeNSButton_->setState(defaults.boolForKey(DebugDashboardExcludeNS) ? ui::ControlState::On : ui::ControlState::Off);
    addNotificationObservers();
    initializeLevelIndicator();
}

// Builds the window, the settings sheet and the array controller in code. Only views and actions
// are created here; targets, delegates and the table's data source are connected in windowDidLoad.
void DebugDashboardWindowController::loadWindow() {
    auto window = ui::Window::make("Debug Dashboard", {0, 0, 900, 640},
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleResizable);
    auto content = ui::View::make({0, 0, 900, 640});
    window->setContentView(content);

    levelIndicator_ = ui::LevelIndicator::make({20, 600, 200, 18}, 0, 4);
    stageLabel_ = ui::TextField::label("", {230, 600, 650, 18});
    content->addSubview(levelIndicator_);
    content->addSubview(stageLabel_);

    // The field is kept inside the Timing itself, so startTiming and endTiming can write to it
    // without knowing which duration they handle.
    auto durationRow = [&](double x, Timing& timing) {
        timing.field = ui::TextField::label("", {x, 570, 160, 18});
        content->addSubview(timing.field);
    };
    durationRow(20, online_);
    durationRow(190, oAuth_);
    durationRow(360, hydration_);
    durationRow(530, pageReady_);
    durationRow(700, total_);

    searchField_ = std::make_shared<ui::SearchField>(ui::Rect{20, 535, 300, 22});
    excludeNSButton_ = ui::Button::checkbox("Exclude NS notifications", {330, 535, 200, 22});
    excludeNSButton_->setAction("excludeNS:");
    groupCheckbox_ = ui::Button::checkbox("Group identical notifications", {540, 535, 220, 22});
    groupCheckbox_->setAction("groupIdenticalChanged:");
    showSettingsButton_ = ui::Button::make("Settings...", {770, 535, 110, 22});
    showSettingsButton_->setAction("showSettings:");
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{searchField_, excludeNSButton_, groupCheckbox_, showSettingsButton_})
        content->addSubview(view);

    table_ = ui::TableView::make({0, 0, 860, 300});
    // The row keys serve as column identifiers, and viewForTableColumn looks the cell text up by
    // them. A new column therefore needs a key that DebugNotificationRow::values sets.
    for (auto key : {kNotificationNameKey, kNotificationCountKey, kNotificationLastPostedDateKey,
                     kNotificationObjectAddressKey, kNotificationObjectDescriptionKey})
        table_->addTableColumn({std::string(key), std::string(key), key == kNotificationCountKey ? 60.0 : 200.0});
    auto scroll = ui::ScrollView::make({20, 200, 860, 320});
    scroll->setDocumentView(table_);
    content->addSubview(scroll);

    totalField_ = ui::TextField::label("0", {20, 175, 200, 18});
    uniqueField_ = ui::TextField::label("", {230, 175, 200, 18});
    displayedField_ = ui::TextField::label("", {440, 175, 200, 18});
    content->addSubview(totalField_);
    content->addSubview(uniqueField_);
    content->addSubview(displayedField_);

    for (std::size_t i = 0; i < kFieldCounters.size(); ++i) {
        // Ten fields of width 80 in steps of 85: the first starts at 20, the last at 785 and ends
        // at 865, inside the window's 900.
        auto field = ui::TextField::label("0", {20 + 85.0 * static_cast<double>(i), 140, 80, 18});
        content->addSubview(field);
        cacheFields_.emplace_back(kCacheNames[std::min<std::size_t>(i, 7)], field);
    }
    cacheManualUpdateButton_ = ui::Button::make("Update", {20, 110, 100, 22});
    cacheManualUpdateButton_->setAction("updateCacheRequestCounts:");
    content->addSubview(cacheManualUpdateButton_);

    settingsWindow_ = ui::Window::make("Excluded Notifications", {0, 0, 420, 320}, ui::kWindowStyleTitled);
    auto sheetContent = ui::View::make({0, 0, 420, 320});
    settingsWindow_->setContentView(sheetContent);
    excludedView_ = ui::TextView::make({20, 60, 380, 240});
    sheetContent->addSubview(excludedView_);
    defaultNamesButton_ = ui::Button::make("Use Defaults", {20, 20, 110, 22});
    defaultNamesButton_->setAction("useDefaultNotificationNames:");
    auto cancel = ui::Button::make("Cancel", {200, 20, 90, 22});
    cancel->setAction("cancelSettings:");
    auto save = ui::Button::make("Save", {310, 20, 90, 22});
    save->setAction("saveSettings:");
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{defaultNamesButton_, cancel, save}) sheetContent->addSubview(view);

    arrayController_ = ui::ArrayController::make();
    setWindow(window);
}

// Connects the views from loadWindow to the controller. Callbacks stored in the array controller
// hold the dashboard weakly, because the dashboard owns the array controller and a strong
// reference would keep both alive for good.
void DebugDashboardWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto me = self();
    window()->setDelegate(std::static_pointer_cast<ui::WindowDelegate>(me));
    searchField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(me));
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    std::weak_ptr<DebugDashboardWindowController> weak = me;
    arrayController_->setArrangedObjectsDidChange([weak] {
        if (auto self = weak.lock()) self->table_->reloadData();
    });
    // The array controller fetches its content through this function, so a change to
    // allNotificationItems_ shows only after contentDidChange is called. A dashboard that is gone
    // gives an empty list.
    arrayController_->bindContent([weak] {
        base::Array rows;
        if (auto self = weak.lock()) {
            rows.reserve(self->allNotificationItems_.size());
            for (const auto& row : self->allNotificationItems_) rows.emplace_back(row);
        }
        return rows;
    });

    // Every control sends its action to the dashboard.
    using Handler = void (DebugDashboardWindowController::*)();
    // Maps the action names given to the controls in loadWindow to methods without arguments. A
    // name used there but absent here would have no handler from this table.
    const std::vector<std::pair<const char*, Handler>> actions{
        {"clearNotificationTable:", &DebugDashboardWindowController::clearNotificationTable},
        {"excludeNS:", &DebugDashboardWindowController::excludeNS},
        {"groupIdenticalChanged:", &DebugDashboardWindowController::groupIdenticalChanged},
        {"showSettings:", &DebugDashboardWindowController::showSettings},
        {"saveSettings:", &DebugDashboardWindowController::saveSettings},
        {"cancelSettings:", &DebugDashboardWindowController::cancelSettings},
        {"useDefaultNotificationNames:", &DebugDashboardWindowController::useDefaultNotificationNames},
        {"clearCacheRequestCounts:", &DebugDashboardWindowController::clearCacheRequestCounts},
        {"updateCacheRequestCounts:", &DebugDashboardWindowController::updateCacheRequestCounts}};
    for (const auto& [action, handler] : actions)
        ui::WindowController::setActionHandler(action, [this, handler = handler](ui::UserInterfaceItem*) { (this->*handler)(); });
    const auto target = std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(me));
    for (const auto& control : std::vector<std::shared_ptr<ui::Control>>{excludeNSButton_, groupCheckbox_, showSettingsButton_,
                                                                        defaultNamesButton_, cacheManualUpdateButton_})
        control->setTarget(target);
    // Reaches Cancel and Save too, which loadWindow keeps only as subviews of the sheet and not as
    // members.
    for (const auto& view : settingsWindow_->contentView()->subviews())
        if (auto control = std::dynamic_pointer_cast<ui::Control>(view)) control->setTarget(target);

    // The resting state until a stage is known. It remains when initializeLevelIndicator finds no
    // front company or is skipped.
    levelIndicator_->setDoubleValue(0);
    levelIndicator_->setWarningValue(0);
    levelIndicator_->setCriticalValue(0);
    stageLabel_->setStringValue(std::string(kNoActivityText));
}

// Used while no list of excluded names is stored, and offered by the settings sheet.
std::vector<std::string> DebugDashboardWindowController::defaultExcludedNotificationNames() {
    return {"NSApplicationDidUpdateNotification",
            "NSApplicationWillUpdateNotification",
            "NSMenuDidAddItemNotification",
            "NSMenuDidChangeItemNotification",
            "NSMenuDidRemoveItemNotification",
            "NSTextStorageDidProcessEditingNotification",
            "NSTextStorageWillProcessEditingNotification",
            "NSTextViewDidChangeTypingAttributesNotification",
            "NSViewDidUpdateTrackingAreasNotification",
            "NSViewFrameDidChangeNotification",
            "NSWindowDidUpdateNotification"};
}

// Closing the window removes the observers, so showing it again has to register them. On the first
// showing they are already there from initWithWindow.
void DebugDashboardWindowController::showWindow() {
    addNotificationObservers();
    ui::WindowController::showWindow();
}

// Stops the observation before the table is cleared, so that no newly posted notification is
// handed over during the clearing. It also turns off showing at launch. The controller stays
// usable, and showWindow starts the counting again.
bool DebugDashboardWindowController::windowShouldClose(ui::Window&) {
    removeNotificationObservers();
    clearNotificationTable();
    base::UserDefaults::standard().setBool(false, DebugDashboardShowOnLaunch);
    return true;
}

// ---- Counting --------------------------------------------------------------------------------------------

void DebugDashboardWindowController::setUpDispatchQueues() {
    // One serial queue runs both the counting steps and the timer, so a merge and a counting step
    // cannot overlap.
    countingQueue_ = base::DispatchQueue::serial(countingQueueLabel());
    uiUpdateTimer_ = base::DispatchTimerSource::make(countingQueue_);
    uiUpdateTimer_->setTimer(0, kUIUpdateInterval, 0);
    std::weak_ptr<DebugDashboardWindowController> weak = self();
    uiUpdateTimer_->setEventHandler([counting = counting_, weak] {
        // Spares the main thread a visit while there is no row, at the start and after a clearing.
        // The lock is free again before the wait below; holding it there would deadlock with a
        // clearing on the main thread.
        if (counting->isEmpty()) return;
        // The counting queue waits, so the counting state stands still during the merge.
        base::DispatchQueue::main()->sync([&weak] {
            if (auto self = weak.lock()) self->uiUpdate();
        });
    });
    uiUpdateTimer_->resume();
}

// Registers one observer for all names, which feeds the table, and then one for each stage and
// cache notification. Stage and cache notifications therefore also appear in the table, unless an
// exclusion applies.
void DebugDashboardWindowController::addNotificationObservers() {
    ZK_DCHECK_MAIN_THREAD();
    // Registering twice would count each notification twice.
    if (hasNotificationObservers()) return;
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<DebugDashboardWindowController> weak = self();
    // Every name, any sender: the posting thread only compares the name and hands the rest on. Hand-offs
    // from other threads gather in per-thread lanes that a single main-thread task takes over.
    observers_.push_back(center.addObserver("", nullptr, [weak, handOff = handOff_](const base::Notification& notification) {
        // Comes first, before any locking or copying, as this runs for every notification in the
        // process on the thread that posts it.
        for (auto dropped : kDroppedNames)
            if (notification.name == dropped) return;
        if (base::Thread::isMainThread()) {
            if (auto self = weak.lock()) self->countThisNotification(notification);
            return;
        }
        // Only the thread that finds no task on its way sends one. If two threads add five
        // notifications before the main thread gets to them, one task collects all five.
        if (!handOff->add(notification)) return;
        base::DispatchQueue::main()->async([weak, handOff] {
            // The lanes are emptied before the controller is looked up, so the notifications are
            // released here even when the controller is gone.
            auto taken = handOff->take();
            if (auto self = weak.lock()) self->countTheseNotifications(std::move(taken));
        });
    }));
    using C = DebugDashboardWindowController;
    // These handlers touch the window's controls and the timings, so observe passes each call on
    // to the main thread.
    observe(ui::kApplicationWillTerminateNotification, &C::appWillTerminate);
    observe(ZKPN_APP_IS_OFFLINE, &C::applicationWentOffline);
    observe(ZKPN_APP_IS_ONLINE, &C::applicationWentOnline);
    observe(kOAuthLoginWillStartNotification, &C::oAuthLoginWillStartNotification);
    observe(kZKPN_LOGIN_SUCCESSFUL, &C::loginSuccessful);
    observe(kOAuthLoginFailedNotification, &C::loginFailed);
    observe(kOAuthLoginUnavailableNotification, &C::loginFailed);
    observe(kZKPN_LOGOUT_SUCCESSFUL, &C::logoutSuccessful);
    observe(kZKW_HYDRATION_WILL_START, &C::hydrationWillStart);
    observe(kZKW_HYDRATION_SUCCESSFUL, &C::hydrationSuccessful);
    observe(kZKW_HYDRATION_FAILED, &C::hydrationFailed);
    observe(kZKWStatusNotification, &C::zkwStatusUpdate);
    // The cache counters change on the posting thread.
    for (auto name : kCacheNames) {
        // Runs the handler directly, unlike observe. It touches only atomic counters and leaves
        // the fields to a main-thread task.
        observers_.push_back(center.addObserver(name, nullptr, [weak](const base::Notification& notification) {
            if (auto self = weak.lock()) self->cacheRequestNotification(notification);
        }));
    }
}

// Registers a handler that may use the controls freely. The notification is captured by value
// because the posting call can have returned by the time the handler runs, and a dashboard
// destroyed in between is skipped.
void DebugDashboardWindowController::observe(std::string_view name,
                                             void (DebugDashboardWindowController::*handler)(const base::Notification&)) {
    std::weak_ptr<DebugDashboardWindowController> weak = self();
    observers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [weak, handler](const base::Notification& notification) {
            // The window's controls are the main thread's.
            base::DispatchQueue::main()->asyncReentrant([weak, handler, notification] {
                if (auto self = weak.lock()) ((*self).*handler)(notification);
            });
        }));
}

// Destroying the stored observer tokens is what ends the observation.
void DebugDashboardWindowController::removeNotificationObservers() { observers_.clear(); }

// A second way into the counting, with the same dropped names as the general observer. It goes
// through the main thread one notification at a time, without the lanes.
void DebugDashboardWindowController::anyNotification(const base::Notification& notification) {
    for (auto dropped : kDroppedNames)
        if (notification.name == dropped) return;
    std::weak_ptr<DebugDashboardWindowController> weak = self();
    base::DispatchQueue::main()->asyncReentrant([weak, notification] {
        if (auto self = weak.lock()) self->countThisNotification(notification);
    });
}

// Tells whether a notification comes from the dashboard itself; counting those would make each
// table update cause new rows. Only addresses are compared, so the object is not dereferenced and
// may be of any kind.
bool DebugDashboardWindowController::isOwnWindowObject(const void* object) const {
    // Asking for the window before it is loaded could load it, so an unloaded window simply owns
    // nothing.
    if (!object || !isWindowLoaded()) return false;
    auto own = const_cast<DebugDashboardWindowController*>(this)->window();
    if (object == own.get()) return true;
    std::vector<std::shared_ptr<ui::View>> views;
    if (own->contentView()) views.push_back(own->contentView());
    while (!views.empty()) {
        // A depth-first walk with its own stack; the shared pointers keep each view alive while it
        // waits there.
        auto view = std::move(views.back());
        views.pop_back();
        if (view.get() == object) return true;
        for (const auto& sub : view->subviews()) views.push_back(sub);
    }
    return false;
}

void DebugDashboardWindowController::countThisNotification(const base::Notification& notification) {
    countTheseNotifications({notification});
}

// Does on the main thread what has to be done there, the stamp and the view test, and sends the
// whole batch to the counting queue as one step. Batches keep their order because the queue is
// serial.
void DebugDashboardWindowController::countTheseNotifications(std::vector<base::Notification> notifications) {
    ZK_DCHECK_MAIN_THREAD();
    struct Item {
        base::Notification notification;
        base::Date stamp;
        bool ownWindow;
    };
    std::vector<Item> items;
    items.reserve(notifications.size());
    for (auto& notification : notifications) {
        // The time at which the main thread takes the notification up. For one posted on another
        // thread that is later than the posting itself.
        const base::Date stamp = base::Clock::now();
        // The view tree is the main thread's: whether the object is the dashboard's window, or a view in
        // it, is found here and decided by the counting step's first rule.
        const bool ownWindow = isOwnWindowObject(notification.object.get());
        items.push_back({std::move(notification), stamp, ownWindow});
    }
    std::weak_ptr<DebugDashboardWindowController> weak = self();
    // The flags are captured as shared pointers, not as values, so a step that waits in the queue
    // sees their state at the time it runs.
    countingQueue_->async([counting = counting_, items = std::move(items), weak, doNotUpdate = doNotUpdate_,
                           hasFilter = hasFilter_, group = groupIdentical_] {
        for (const auto& [notification, stamp, ownWindow] : items) {
            // Exclusion, first rule that applies.
            if (ownWindow) continue;
            // Asked for even if the rules below drop the notification. The exchange lets one step
            // through; the later ones see true and go on without a second request.
            if (!hasFilter->load() && !counting->filterRequested.exchange(true)) {
                base::DispatchQueue::main()->async([weak] {
                    if (auto self = weak.lock()) self->updateNotificationFilter();
                });
            }
            // Set when the application is about to terminate; from then on steps drain without
            // counting.
            if (doNotUpdate->load()) continue;
            const std::string& name = notification.name;
            if (name.empty()) continue;
            // Notifications dropped here are lost for good: turning the setting off later does not
            // bring them back. Rows counted before it was turned on are merely hidden by the
            // filter and do return.
            if (hasNSPrefix(name) && base::UserDefaults::standard().boolForKey(DebugDashboardExcludeNS)) continue;
            counting->count(notification, stamp, group->load());
        }
    });
}

// Runs on the counting queue. The texts are built before the lock is taken, which keeps the main
// thread's wait short, and the formatter belongs to this queue alone. The result is either a
// repeat parked on an existing row or a new row at the end of counted.
void DebugDashboardWindowController::Counting::count(const base::Notification& notification, base::Date stamp, bool group) {
    const std::string& name = notification.name;
    std::string address = base::format("0x%p", notification.object.get());
    std::string description = objectDescription(notification);
    std::string time = formatter.stringFromDate(stamp);

    std::lock_guard lock(mutex);
    // Checked ahead of the total, so an excluded name leaves no trace in any figure.
    if (excluded.contains(name)) return;
    ++total;
    // The two sets rule out a repeat quickly, but they cannot prove one. With rows (A, x) and (B,
    // y), a notification (A, y) passes both sets although no row matches; the scan finds nothing
    // and a new row is added. The object's address plays no part, so a grouped row keeps the
    // address of its first object.
    if (group && names.contains(name) && descriptions.contains(description)) {
        for (const auto& row : counted) {
            if (row->name() == name && row->objectDescription() == description) {
                row->addPending(time);
                // A row that repeats several times between two updates is listed once; its own
                // pending count carries the number.
                if (std::find(pending.begin(), pending.end(), row) == pending.end()) pending.push_back(row);
                return;
            }
        }
    }
    // The sets take copies, so this has to precede the moves into the new row.
    names.insert(name);
    addresses.insert(address);
    descriptions.insert(description);
    counted.push_back(std::make_shared<DebugNotificationRow>(name, std::move(address), std::move(description), std::move(time)));
}

// Called through the timer while the counting queue waits. It brings the shown list level with the
// counted one: merge the repeats, append the new rows, then tell the array controller.
void DebugDashboardWindowController::uiUpdate() {
    ZK_DCHECK_MAIN_THREAD();
    std::lock_guard lock(counting_->mutex);
    // With 5 counted rows, 3 shown and 1 pending, 5 + 1 differs from 3, so one row is merged and
    // rows 3 and 4 are appended. The shown list is never longer than the counted one, so equality
    // means no new rows and no repeats. Each step that raises the total adds a row or a pending
    // entry, so the total field cannot fall behind either.
    const std::size_t c = counting_->counted.size();
    const std::size_t d = allNotificationItems_.size();
    const std::size_t p = counting_->pending.size();
    if (c + p == d) return;  // C − D + P = 0: nothing changed
    totalField_->setStringValue(base::format("%lu", static_cast<unsigned long>(counting_->total)));
    // A new row may already have repeats; merging before the append means it first appears with
    // its full count.
    for (const auto& row : counting_->pending) row->mergePending();
    counting_->pending.clear();
    for (std::size_t i = d; i < c; ++i) allNotificationItems_.push_back(counting_->counted[i]);
    ++changeCount_;
    // Runs with the counting lock held. What it reads here, allNotificationItems_ and the rows, is
    // guarded by the main thread and by each row's own lock.
    arrayController_->contentDidChange();
}

// Installs a filter for the current search text. It hides rows without removing them, so widening
// the search shows them again with their counts.
void DebugDashboardWindowController::updateNotificationFilter() {
    ZK_DCHECK_MAIN_THREAD();
    const std::string search = searchField_->stringValue();
    // Rows keep arriving, and the filter has to survive each insertion.
    arrayController_->setClearsFilterPredicateOnInsertion(false);
    // The search text is a copy, so each change of the field has to build a new filter. The NS
    // setting, by contrast, is read whenever a row is tested.
    arrayController_->setFilterPredicate([search](const base::Value& value) {
        auto row = value.asObjectOf<DebugNotificationRow>();
        if (!row) return false;
        if (base::UserDefaults::standard().boolForKey(DebugDashboardExcludeNS) && hasNSPrefix(row->name())) return false;
        if (search.empty()) return true;
        // A row passes if either its name or its object description contains the text, regardless
        // of case.
        return base::findCaseInsensitive(row->name(), search).has_value() ||
               base::findCaseInsensitive(row->objectDescription(), search).has_value();
    });
    // Stops the counting steps from asking for a filter.
    hasFilter_->store(true);
}

// Builds the new set before taking the lock and then swaps it in whole, so a counting step sees
// either the old names or the new ones. It affects later notifications only; rows already counted
// stay in the table.
void DebugDashboardWindowController::refreshExcludedNotifications() {
    ZK_DCHECK_MAIN_THREAD();
    std::unordered_set<std::string> names;
    for (const auto& name : excludedNotificationNames()) names.insert(name);
    // Holds back further steps while the names change. Each suspend needs its resume, or the queue
    // and its timer would stay stopped.
    countingQueue_->suspend();
    {
        std::lock_guard lock(counting_->mutex);
        counting_->excluded = std::move(names);
    }
    countingQueue_->resume();
}

// Only a missing or non-array setting yields the defaults. A stored empty array counts as a choice
// and excludes nothing. Items that are not text are skipped.
std::vector<std::string> DebugDashboardWindowController::excludedNotificationNames() const {
    const auto stored = base::UserDefaults::standard().objectForKey(DebugDashboardExcludedNotifications);
    const auto* array = stored.asArray();
    if (!array) return defaultExcludedNotificationNames();
    std::vector<std::string> names;
    for (const auto& item : *array)
        if (const auto* text = item.asString()) names.push_back(*text);
    return names;
}

// Read from the counting state, so it can run ahead of the total field until the next uiUpdate.
std::uint64_t DebugDashboardWindowController::totalNotificationCount() const {
    std::lock_guard lock(counting_->mutex);
    return counting_->total;
}

// ---- Actions ---------------------------------------------------------------------------------------------

void DebugDashboardWindowController::clearNotificationTable() {
    ZK_DCHECK_MAIN_THREAD();
    // Suspension only holds back the steps to come; a step already running ends under the lock.
    countingQueue_->suspend();
    // The shown and the counted rows are emptied in the same main-thread step. If only one were
    // cleared, the index arithmetic in uiUpdate would no longer fit.
    allNotificationItems_.clear();
    {
        std::lock_guard lock(counting_->mutex);
        // Notifications waiting in the queue are not part of this state; they are counted into the
        // empty table after the resume. The excluded names and the cache counters are kept.
        counting_->counted.clear();
        counting_->pending.clear();
        counting_->names.clear();
        counting_->addresses.clear();
        counting_->descriptions.clear();
        counting_->total = 0;
    }
    totalField_->setStringValue("0");
    ++changeCount_;
    arrayController_->contentDidChange();
    countingQueue_->resume();
}

// The setting must be stored before the filter is rebuilt, because the filter reads it from the
// defaults. It works on both sides: shown rows are hidden, and new NS notifications are no longer
// counted.
void DebugDashboardWindowController::excludeNS() {
    base::UserDefaults::standard().setBool(excludeNSButton_->state() == ui::ControlState::On, DebugDashboardExcludeNS);
    updateNotificationFilter();
}

// Affects the notifications still to be counted. Existing rows are neither joined nor split, so
// after switching grouping on, a repeat goes to the first row with the same name and description.
void DebugDashboardWindowController::groupIdenticalChanged() {
    base::UserDefaults::standard().setBool(groupCheckbox_->state() == ui::ControlState::On,
                                           DebugDashboardGroupIdenticalNotifications);
    groupIdentical_->store(false);
    groupIdentical_->store(base::UserDefaults::standard().boolForKey(DebugDashboardGroupIdenticalNotifications));
}

// Fills the sheet from the stored names each time, so edits dropped by an earlier Cancel do not
// reappear.
void DebugDashboardWindowController::showSettings() {
    std::string text;
    for (const auto& name : excludedNotificationNames()) text += (text.empty() ? "" : "\r") + name;
    excludedView_->setString(text);
    window()->beginSheet(settingsWindow_);
}

// Changes only the text in the sheet; nothing is stored or applied until Save.
void DebugDashboardWindowController::useDefaultNotificationNames() {
    std::string text;
    for (const auto& name : defaultExcludedNotificationNames()) text += (text.empty() ? "" : "\r") + name;
    excludedView_->setString(text);
}

// Stores the names and applies them at once. Empty pieces, from blank lines or adjacent
// separators, are dropped. Saving an empty text stores an empty list, which excludes nothing and
// does not bring the defaults back.
void DebugDashboardWindowController::saveSettings() {
    base::Array names;
    const std::string text = excludedView_->string();
    for (auto piece : base::splitAtAnyOf(text, kSettingsSeparators))
        if (!piece.empty()) names.emplace_back(std::string(piece));
    base::UserDefaults::standard().setObject(base::Value(std::move(names)), DebugDashboardExcludedNotifications);
    refreshExcludedNotifications();
    window()->endSheet(settingsWindow_);
}

void DebugDashboardWindowController::cancelSettings() { window()->endSheet(settingsWindow_); }

// Sets the counters to zero one by one, not as a unit: a notification posted meanwhile on another
// thread may already count toward the new figures.
void DebugDashboardWindowController::clearCacheRequestCounts() {
    for (auto& counter : counting_->cache) counter = 0;
    updateCacheRequestUI();
}

void DebugDashboardWindowController::updateCacheRequestCounts() { updateCacheRequestUI(); }

// Can be called from any thread. The values are read when the task runs, not when it is sent, so
// of several waiting tasks even the first shows the latest figures. Field i shows counter
// kFieldCounters[i].
void DebugDashboardWindowController::updateCacheRequestUI() {
    std::weak_ptr<DebugDashboardWindowController> weak = self();
    base::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        for (std::size_t i = 0; i < kFieldCounters.size(); ++i)
            self->cacheFields_[i].second->setStringValue(
                base::format("%ld", static_cast<long>(self->counting_->cache[kFieldCounters[i]].load())));
    });
}

// Runs on the posting thread, possibly on several at once; the atomic counters make that work
// without a lock. A notification whose object is not a number is treated as false.
void DebugDashboardWindowController::cacheRequestNotification(const base::Notification& notification) {
    auto& c = counting_->cache;
    const auto name = std::string_view(notification.name);
    // The object of these names, where used, is a number (a base::Value).
    const auto number = notification.objectAs<base::Value>();
    const bool flag = number && number->boolValue();
    if (name == CacheRequestReceivedNotification) ++c[kTotal];
    else if (name == CacheRequestCacheableNotification) ++c[kCacheable];
    else if (name == CacheRequestStartLoadingNotification) ++c[kStartLoading];
    else if (name == CacheRequestHitNotification) ++c[kHit];
    else if (name == CacheRequestMissedNotification) {
        // True marks the start of a request and false its end. After true, true, false the missed
        // count is 2 and the pending count 1. POST requests follow the same pattern.
        if (flag) {
            ++c[kMissed];
            ++c[kMissedPending];
        } else {
            --c[kMissedPending];
        }
    } else if (name == CacheRequestPOSTNotification) {
        if (flag) {
            ++c[kPOST];
            ++c[kPOSTPending];
        } else {
            --c[kPOSTPending];
        }
    } else if (name == CacheRequestVerifyingNotification) {
        // A single counter goes both ways here, so it shows the verifications now under way and
        // not how many there have been.
        flag ? ++c[kVerifying] : --c[kVerifying];
    } else if (name == CacheRequestStaleNotification) {
        ++c[kStale];
    } else {
        // Other names change nothing, so the fields need no refresh.
        return;
    }
    updateCacheRequestUI();
}

std::int64_t DebugDashboardWindowController::cacheRequestCount(std::string_view notificationName) const {
    for (std::size_t i = 0; i < kCacheNames.size(); ++i)
        if (kCacheNames[i] == notificationName) return counting_->cache[kFieldCounters[i]].load();
    return 0;
}

std::shared_ptr<ui::TextField> DebugDashboardWindowController::cacheRequestCountField(std::string_view notificationName) const {
    for (std::size_t i = 0; i < kCacheNames.size(); ++i)
        if (kCacheNames[i] == notificationName) return cacheFields_[i].second;
    return nullptr;
}

// ---- Stage indicator -------------------------------------------------------------------------------------

void DebugDashboardWindowController::setStage(const std::string& label, double value, double warning, double critical) {
    // Stages run from 1 to 4: online, login, hydration, page ready. As the callers use it, a
    // warning value equal to the stage stands for waiting, a critical value equal to it for
    // failure, and 0 for both for a stage reached. A login under way is 2, 2, 0, a failed one 2,
    // 0, 2 and a successful one 2, 0, 0.
    stageLabel_->setStringValue(label);
    levelIndicator_->setDoubleValue(value);
    levelIndicator_->setWarningValue(warning);
    levelIndicator_->setCriticalValue(critical);
}

// Works out the stage of a company that was already running before the dashboard existed, since
// its earlier notifications were missed. It climbs stage by stage and stops at the first one not
// reached: online and logged in but not hydrated ends at stage 3 with a warning.
void DebugDashboardWindowController::initializeLevelIndicator() {
    if (wasCreatedBeforeCompanyController()) return;
    auto controller = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    if (!controller) return;
    if (!controller->isOnline()) return setStage("Company is offline", 1, 0, 1);
    setStage("Company is online", 1, 0, 0);
    if (!controller->isLoggedIn()) return setStage("Company is logged out", 2, 2, 0);
    setStage("Company is logged in", 2, 0, 0);
    if (!controller->isSessionHydrated()) return setStage("Company is not hydrated", 3, 3, 0);
    setStage("Company is hydrated", 3, 0, 0);
    if (!controller->mainIsZKWPageReady()) return setStage("Front window is not page ready", 4, 4, 4);
    setStage("Front window is page ready", 4, 0, 0);
}

void DebugDashboardWindowController::applicationWentOnline(const base::Notification& n) { setStage(n.name, 1, 0, 0); }

void DebugDashboardWindowController::applicationWentOffline(const base::Notification& n) { setStage(n.name, 1, 0, 1); }

// The start of the login closes the online duration and opens the login duration. In a dashboard
// created through make the online time was not started there, and endOnlineTiming then does
// nothing.
void DebugDashboardWindowController::oAuthLoginWillStartNotification(const base::Notification& n) {
    setStage(n.name, 2, 2, 0);
    endOnlineTiming();
    startOAuthTiming();
}

void DebugDashboardWindowController::loginSuccessful(const base::Notification& n) {
    setStage(n.name, 2, 0, 0);
    endOAuthTiming();
}

// Serves both a failed and an unavailable login. The login duration ends here as well, so the
// field shows how long the attempt took.
void DebugDashboardWindowController::loginFailed(const base::Notification& n) {
    setStage(n.name, 2, 0, 2);
    endOAuthTiming();
}

void DebugDashboardWindowController::logoutSuccessful(const base::Notification& n) { setStage(n.name, 2, 2, 0); }

void DebugDashboardWindowController::hydrationWillStart(const base::Notification& n) {
    setStage(n.name, 3, 3, 0);
    startHydrationTiming();
}

// Ends at level 3 with both thresholds at 0, the same state that initializeLevelIndicator sets for
// a hydrated company. The wait for the page starts here, so a failed hydration starts no
// page-ready time.
void DebugDashboardWindowController::hydrationSuccessful(const base::Notification& n) {
    setStage(n.name, 0, 0, 0);
    stageLabel_->setNeedsDisplay();
    levelIndicator_->setDoubleValue(3);
    endHydrationTiming();
    startPageReadyTiming();
}

void DebugDashboardWindowController::hydrationFailed(const base::Notification& n) {
    setStage(n.name, 3, 0, 3);
    endHydrationTiming();
}

// Turns status messages into stage 4. A sender of another type gives an empty message and is
// handled like any unknown one.
void DebugDashboardWindowController::zkwStatusUpdate(const base::Notification& n) {
    auto request = std::dynamic_pointer_cast<ZKWWebStatusRequest>(n.senderObject());
    const std::string message = request ? request->getMessage() : std::string();
    const std::string label = base::format("%@ (message == %@)", n.name, message);
    // Ends both the page-ready and the total time. A later "page-ready" leaves the total alone,
    // because endTiming ignores a timing that is not running.
    if (base::asciiEqualsIgnoringCase(message, "page-ready")) {
        setStage(label, 0, 0, 0);
        levelIndicator_->setDoubleValue(4);
        endPageReadyTiming();
        endTotalTiming();
    } else if (base::asciiEqualsIgnoringCase(message, "session_expired")) {
        setStage(label, 0, 0, 4);
        levelIndicator_->setDoubleValue(4);
    } else if (levelIndicator_->doubleValue() != 4) {
        setStage(label, 4, 4, 0);
    }
}

// Stops the counting for the rest of the run; nothing here sets the flag back. The observers stay
// registered, and their notifications are dropped in the counting step.
void DebugDashboardWindowController::appWillTerminate(const base::Notification&) { doNotUpdate_->store(true); }

// The filter holds a copy of the search text, so it is rebuilt at each change. Other fields are
// ignored.
void DebugDashboardWindowController::controlTextDidChange(ui::TextField& field) {
    if (&field == searchField_.get()) updateNotificationFilter();
}

// ---- Timings ---------------------------------------------------------------------------------------------

void DebugDashboardWindowController::startTiming(Timing& t) {
    // A start time of 0 means "not running". Starting again discards an unfinished measurement.
    t.started = static_cast<std::uint64_t>(base::Clock::monotonicNanos());
    t.duration = 0;
    if (t.field) t.field->setStringValue(base::format("%f", 0.0));
}

// Closes a running measurement and shows it in seconds: 1,500,000,000 ns appears as 1.500000. The
// monotonic clock keeps a change of the system time from distorting it.
void DebugDashboardWindowController::endTiming(Timing& t) {
    // A second end, or an end without a start, keeps the last duration and its text.
    if (t.started == 0) return;
    t.duration = static_cast<std::uint64_t>(base::Clock::monotonicNanos()) - t.started;
    const float seconds = static_cast<float>(t.duration) / 1e9f;
    if (t.field) t.field->setStringValue(base::format("%f", static_cast<double>(seconds)));
    t.started = 0;
}

void DebugDashboardWindowController::startOnlineTiming() { startTiming(online_); }
void DebugDashboardWindowController::endOnlineTiming() { endTiming(online_); }
void DebugDashboardWindowController::startOAuthTiming() { startTiming(oAuth_); }
void DebugDashboardWindowController::endOAuthTiming() { endTiming(oAuth_); }
void DebugDashboardWindowController::startHydrationTiming() { startTiming(hydration_); }
void DebugDashboardWindowController::endHydrationTiming() { endTiming(hydration_); }
void DebugDashboardWindowController::startPageReadyTiming() { startTiming(pageReady_); }
void DebugDashboardWindowController::endPageReadyTiming() { endTiming(pageReady_); }
void DebugDashboardWindowController::startTotalTiming() { startTiming(total_); }
void DebugDashboardWindowController::endTotalTiming() { endTiming(total_); }

// Resets the hydration, page-ready and total times and leaves the online and login times as they
// are. A running measurement is dropped too, so its later end does nothing. The texts in the
// window do not change.
void DebugDashboardWindowController::resetDurations() {
    for (Timing* t : {&hydration_, &pageReady_, &total_}) t->started = t->duration = 0;
}

// Reuses the const lookup so that the list of names exists once. The cast is sound because this
// overload is called on a non-const object.
DebugDashboardWindowController::Timing& DebugDashboardWindowController::timing(std::string_view name) {
    return const_cast<Timing&>(static_cast<const DebugDashboardWindowController*>(this)->timing(name));
}

const DebugDashboardWindowController::Timing& DebugDashboardWindowController::timing(std::string_view name) const {
    if (name == kOnlineTiming) return online_;
    if (name == kOAuthTiming) return oAuth_;
    if (name == kHydrationTiming) return hydration_;
    if (name == kPageReadyTiming) return pageReady_;
    // Stands for the total name, and also for any unknown one.
    return total_;
}

std::uint64_t DebugDashboardWindowController::timingStarted(std::string_view name) const { return timing(name).started; }
std::uint64_t DebugDashboardWindowController::timingDuration(std::string_view name) const { return timing(name).duration; }
std::shared_ptr<ui::TextField> DebugDashboardWindowController::durationField(std::string_view name) const {
    return timing(name).field;
}

// ---- Table -----------------------------------------------------------------------------------------------

std::int64_t DebugDashboardWindowController::numberOfRowsInTableView(ui::TableView&) {
    // Counts the rows after filtering, the same list that viewForTableColumn indexes.
    return static_cast<std::int64_t>(arrayController_->arrangedObjects().size());
}

// Builds the text cell for one row and column from a snapshot of the row, so the counting queue
// can park repeats meanwhile.
std::shared_ptr<ui::View> DebugDashboardWindowController::viewForTableColumn(ui::TableView&, const ui::TableColumn* column,
                                                                             std::int64_t row) {
    const auto& rows = arrayController_->arrangedObjects();
    // The table may ask with an index from before the list shrank, for example after a clearing or
    // a narrower search; such a cell gets no view.
    if (!column || row < 0 || row >= static_cast<std::int64_t>(rows.size())) return nullptr;
    auto item = rows[static_cast<std::size_t>(row)].asObjectOf<DebugNotificationRow>();
    if (!item) return nullptr;
    return ui::TextField::label(item->values().get(column->identifier).stringValue());
}
