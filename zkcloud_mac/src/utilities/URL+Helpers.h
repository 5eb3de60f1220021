#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/URL.h"

// The bundle setting (Info.plist, an array of texts) naming the maker's own domains, main one first.
inline constexpr std::string_view kTavrikDomainsKey = "TavrikDomains";
// The maker's domains of the main bundle; empty when the setting is missing.
std::vector<std::string> tavrikDomains();

// The host followed by the path components; none without a host or a path.
std::optional<std::vector<std::string>> hostAndPathComponents(const net::URL& url);
// The second-to-last label of the host ("example" of "app.example.com"); none for fewer than two labels.
std::optional<std::string> secondLevelDomain(const net::URL& url);
// Whether the host's last labels equal the domain's labels, case-insensitively ("app.example.com" is from
// "example.com"; "badexample.com" is not).
bool isFromWebsite(const net::URL& url, std::string_view domain);
// Whether the lower-cased host contains the lower-cased text; false for no text.
bool hasPatternInHost(const net::URL& url, const std::optional<std::string>& text);
// Whether the URL is from one of the maker's domains.
bool isFromTavrik(const net::URL& url);
