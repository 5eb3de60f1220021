#pragma once

#include <string_view>

// Posted on the main thread for every bridge "status" call. Object: the ZKWWebStatusRequest; user info:
// the command's info ({"controller": the web container, "contentId": its content id}).
inline constexpr std::string_view kZKWStatusNotification = "ZKW Status Notification";
