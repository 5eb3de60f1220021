#pragma once

// What the application delegate needs of the preferences window's controller; the controller derives
// from it.
class ZKNPreferencesWindowControllerInterface {
public:
    virtual ~ZKNPreferencesWindowControllerInterface() = default;

    // Brings the preferences window to the front, building it on first use.
    virtual void openPreferencesWindow() = 0;
    // The same with the Favorites tab selected.
    virtual void openFavoritesPreferences() { openPreferencesWindow(); }
    virtual bool isWindowLoaded() const = 0;
    virtual void close() = 0;
};
