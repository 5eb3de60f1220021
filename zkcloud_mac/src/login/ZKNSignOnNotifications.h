#pragma once

#include <string_view>

// Posted by the sign-on manager with the user-company context: a sign-in completed; a sign-in was
// cancelled or a sign-out finished.
inline constexpr std::string_view kZKPN_LOGIN_SUCCESSFUL = "kZKPN_LOGIN_SUCCESSFUL";
inline constexpr std::string_view kZKPN_LOGOUT_SUCCESSFUL = "kZKPN_LOGOUT_SUCCESSFUL";
