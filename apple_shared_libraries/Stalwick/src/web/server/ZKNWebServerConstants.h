#pragma once

#include <string_view>

// The bridge's wire names: URL schemes, reply statuses and the page's per-request callback functions.
class ZKNWebServerConstants {
public:
    static constexpr std::string_view appleAjaxScheme = "zkapple";
    static constexpr std::string_view tavrikAjaxScheme = "TavrikNative";
    // Reply statuses; each names the page function that is called.
    static constexpr std::string_view ajaxSuccessCallback = "success";
    static constexpr std::string_view ajaxErrorCallback = "error";
    // The page function that yields a request's payload.
    static constexpr std::string_view ajaxDataCallback = "data";

    ZKNWebServerConstants() = delete;
};
