#pragma once

#include <string_view>

// Posted by the company controller with the company's ZKPUserCompanyContext as object when a company goes
// offline, and online.
inline constexpr std::string_view ZKPN_APP_IS_OFFLINE = "ZKPN_APP_IS_OFFLINE";
inline constexpr std::string_view ZKPN_APP_IS_ONLINE = "ZKPN_APP_IS_ONLINE";
