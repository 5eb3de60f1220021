/*
 * Turns a v2 answer into records, unpacking the JSON that each element may carry as text.
 */
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"

#include "base/JSON.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Response.h"

VexoService::ProcessorBlock ActivityFeedV2Service::getProcessorBlock() {
    return [](const VexoServiceResponse& response) {
        const base::Dictionary& answer = dictionaryFromObject(response.json());
        base::Array records;
        const auto* result = answer.get("result").asString();
        if (!result || *result != "OK") return base::Value(std::move(records));
        const base::Value& feed = answer.get("feed");
        if (feed.isNull()) return base::Value(std::move(records));
        for (const auto& element : arrayFromObject(feed)) {
            // A copy, because "content" is replaced below and the response's own JSON must stay as
            // received.
            base::Dictionary item = dictionaryFromObject(element);
            // Content that is not text skips the parsing and is kept as it came.
            if (const auto* content = item.get("content").asString()) {
                auto parsed = base::JSON::read(*content);
                if (!parsed) continue;
                item.set("content", std::move(*parsed));
            }
            records.push_back(base::Value(std::make_shared<ActivityFeedV2Response>(item)));
        }
        return base::Value(std::move(records));
    };
}
