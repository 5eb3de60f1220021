#include "utilities/URL+Helpers.h"

#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/Strings.h"

std::optional<std::vector<std::string>> hostAndPathComponents(const net::URL& url) {
    auto host = url.host();
    if (!host || host->empty()) return std::nullopt;
    auto components = url.pathComponents();
    if (components.empty()) return std::nullopt;
    components.insert(components.begin(), *host);
    return components;
}

std::optional<std::string> secondLevelDomain(const net::URL& url) {
    auto host = url.host();
    if (!host) return std::nullopt;
    auto labels = base::split(*host, '.');
    if (labels.size() < 2) return std::nullopt;
    return std::string(labels[labels.size() - 2]);
}

bool isFromWebsite(const net::URL& url, std::string_view domain) {
    auto host = url.host();
    if (!host) return false;
    auto hostLabels = base::split(*host, '.');
    auto domainLabels = base::split(domain, '.');
    if (hostLabels.size() < domainLabels.size()) return false;
    for (std::size_t i = 1; i <= domainLabels.size(); ++i)
        if (!base::equalsCaseInsensitive(hostLabels[hostLabels.size() - i], domainLabels[domainLabels.size() - i]))
            return false;
    return true;
}

bool hasPatternInHost(const net::URL& url, const std::optional<std::string>& text) {
    if (!text) return false;
    auto host = url.host();
    if (!host) return false;
    return base::asciiLowercased(*host).find(base::asciiLowercased(*text)) != std::string::npos;
}

std::vector<std::string> tavrikDomains() {
    std::vector<std::string> domains;
    if (const auto* list = base::Bundle::main()->objectForInfoDictionaryKey(kTavrikDomainsKey).asArray())
        for (const auto& value : *list)
            if (const auto* text = value.asString(); text && !text->empty()) domains.push_back(*text);
    return domains;
}

bool isFromTavrik(const net::URL& url) {
    for (const auto& domain : tavrikDomains())
        if (isFromWebsite(url, domain)) return true;
    return false;
}
