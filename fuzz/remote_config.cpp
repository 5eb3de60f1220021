// The remote configuration document (ZKWConfigurationManager): the input is the downloaded Config.json.
// A JSON object becomes the document; every section is merged with "default", and every list in it is
// used as the client uses pattern lists, as plain substrings and as regular expressions, on a page URL.

#include <algorithm>
#include <string>
#include <vector>

#include "base/JSON.h"
#include "support/Fuzz.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "zkw/ZKWConfigurationManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Offline: the manager never starts a download of its own.
    sys::Reachability::setBackend(std::make_shared<sys::ScriptableReachabilityBackend>());
    char home[] = "/tmp/zk-fuzz-home-XXXXXX";
    FUZZ_CHECK(mkdtemp(home) != nullptr);
    setenv("HOME", home, 1);
    unsetenv("XDG_DATA_HOME");
    (void)ZKWConfigurationManager::sharedInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = base::JSON::read(fuzz::text(data, size));
    if (!parsed || !parsed->isDictionary()) return 0;
    auto manager = ZKWConfigurationManager::sharedInstance();
    manager->setZkwConfigProperties(*parsed->asDictionary());

    constexpr std::size_t kMost = 32;  // keeps one input's work bounded
    std::vector<std::string> sections{"default", "ZKWConfigurationManager", "ZKWWebViewController"};
    for (const auto& [name, value] : *parsed->asDictionary()) {
        if (sections.size() >= kMost) break;
        sections.push_back(name);
    }
    static const std::string_view kTexts[] = {"https://app.zelkara-online.example/app/homepage?locale=en-us",
                                              "invoice", ""};
    for (const auto& section : sections) {
        const base::Dictionary merged = manager->configurationForKey(section);
        (void)manager->configurationForKey(section, false);
        std::size_t keys = 0;
        for (const auto& [key, value] : merged) {
            if (++keys > kMost) break;
            for (std::string_view text : kTexts) {
                (void)ZKWConfigurationManager::stringContainsPattern(text, key, section);
                (void)ZKWConfigurationManager::stringMatchesRegularExpression(text, key, section);
            }
        }
    }
    (void)manager->objectForKey("default");
    return 0;
}
