/*
 * Loads mock feed items from a bundled JSON file. getFeedItems asks the virtual
 * getMockDataResourcePath for the file, so a subclass only has to name its resource; with no path
 * it logs and gives an empty array.
 */
#include "zkw/activityFeed/mock/MockFeedService.h"

#include "base/Bundle.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/Strings.h"
#include "utilities/ZKPLogger.h"
#include "base/HTMLUtil.h"

base::Value MockFeedService::getFeedItems() {
    const auto path = getMockDataResourcePath();
    const std::string shown = path.value_or("(null)");
    if (!path) {
        ZKP_LOG_WARNING(base::format("Unable to load data from %@: %@", shown, "no resource"));
        return base::Value(base::Array());
    }
    auto data = base::Files::readFile(*path);
    // The view points into data, which must stay alive until parsing is done.
    const std::string_view text = data ? data->view() : std::string_view();
    // Bad encoding carries no error object, so the log line uses a fixed text there and
    // data.error() only after a failed read.
    if (!data || !base::isValidUtf8(text)) {
        ZKP_LOG_WARNING(base::format("Unable to load data from %@: %@", shown,
                                     data ? std::string("not UTF-8 text") : data.error().description()));
        return base::Value(base::Array());
    }
    auto parsed = base::JSON::read(text);
    if (!parsed) {
        ZKP_LOG_WARNING(base::format("Unable to parse data from %@: %@", shown, parsed.error().description()));
        return base::Value(base::Array());
    }
    // Unescaping comes after parsing, since an escaped quote mark turned plain earlier would end
    // its JSON string too soon. The top-level type is not checked, so the result need not be an
    // array.
    return base::HTMLUtil::unescapeStringValues(*parsed);
}

std::optional<std::string> MockActivityFeedV2Service::getMockDataResourcePath() {
    return base::Bundle::main()->pathForResource("MockPalvrinFeedData", "json");
}

std::optional<std::string> MockZKWMacSetupService::getMockDataResourcePath() {
    return base::Bundle::main()->pathForResource("MockZKWMacSetupData", "json");
}
