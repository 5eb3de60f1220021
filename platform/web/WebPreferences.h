/*
 * Keeps a set of page and text settings in memory. Setters store the value as given and tell
 * nobody, so a change takes effect only where code reads the setting again, as
 * WebView::contextMenuItemsForElement does for each menu.
 */
#pragma once

#include <memory>
#include <string>

namespace web {

// What a web view's pages may do and how text looks. standardPreferences() is the shared default set
// that new web views start with.
class WebPreferences {
public:
    // The pointer is const but the object is not: a setter called through it changes the settings
    // of each view that still uses the standard set. To change one view alone, make a separate
    // object and pass it to WebView::setPreferences.
    static const std::shared_ptr<WebPreferences>& standardPreferences();

    // The reference is to the stored text, so it shows later changes and must not outlive the
    // object.
    const std::string& standardFontFamily() const { return standardFontFamily_; }
    void setStandardFontFamily(std::string family) { standardFontFamily_ = std::move(family); }
    const std::string& fixedFontFamily() const { return fixedFontFamily_; }
    void setFixedFontFamily(std::string family) { fixedFontFamily_ = std::move(family); }
    int defaultFontSize() const { return defaultFontSize_; }
    void setDefaultFontSize(int size) { defaultFontSize_ = size; }
    int defaultFixedFontSize() const { return defaultFixedFontSize_; }
    void setDefaultFixedFontSize(int size) { defaultFixedFontSize_ = size; }
    int minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(int size) { minimumFontSize_ = size; }

    bool isJavaScriptEnabled() const { return javaScriptEnabled_; }
    void setJavaScriptEnabled(bool enabled) { javaScriptEnabled_ = enabled; }
    bool javaScriptCanOpenWindowsAutomatically() const { return javaScriptCanOpenWindows_; }
    void setJavaScriptCanOpenWindowsAutomatically(bool can) { javaScriptCanOpenWindows_ = can; }
    bool arePlugInsEnabled() const { return plugInsEnabled_; }
    void setPlugInsEnabled(bool enabled) { plugInsEnabled_ = enabled; }
    bool isJavaEnabled() const { return javaEnabled_; }
    void setJavaEnabled(bool enabled) { javaEnabled_ = enabled; }
    // Off: no context menu is built (the UI delegate is not asked).
    bool areContextMenusEnabled() const { return contextMenusEnabled_; }
    void setContextMenusEnabled(bool enabled) { contextMenusEnabled_ = enabled; }
    bool loadsImagesAutomatically() const { return loadsImages_; }
    void setLoadsImagesAutomatically(bool loads) { loadsImages_ = loads; }

private:
    std::string standardFontFamily_ = "Sans";
    std::string fixedFontFamily_ = "Monospace";
    int defaultFontSize_ = 16;
    int defaultFixedFontSize_ = 13;
    int minimumFontSize_ = 0;
    // All the switches start on, so a fresh set restricts nothing until a setter turns something
    // off.
    bool javaScriptEnabled_ = true;
    bool javaScriptCanOpenWindows_ = true;
    bool plugInsEnabled_ = true;
    bool javaEnabled_ = true;
    bool contextMenusEnabled_ = true;
    bool loadsImages_ = true;
};

}  // namespace web
