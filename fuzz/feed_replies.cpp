// The activity feed's replies: the input is the JSON body of a feed answer, parsed as the services
// platform client parses it (entities decoded in its texts), made into the model of the v1 and the v2
// feed and into the bank-feed count, and each record into the companion's feed items. An answer is kept
// in the feed's cache as an archive: that archive must read back.

#include "base/Archiver.h"
#include "base/JSON.h"
#include "base/Unarchiver.h"
#include "sidelook/activity/FeedItem.h"
#include "sidelook/activity/dtx/DTXFeedItemFactory.h"
#include "sidelook/activity/v1/ActivityFeedItemV1Factory.h"
#include "sidelook/activity/v2/ActivityFeedItemV2Factory.h"
#include "support/Fuzz.h"
#include "zkw/activityFeed/dtx/DTXFeedService.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"
#include "base/HTMLUtil.h"
#include "zkw/services/VexoServiceResponse.h"

namespace {

void items(const base::Value& model) {
    const base::Array* records = model.asArray();
    if (!records) return;
    for (const auto& record : *records) {
        auto made = FeedItem::feedItemsWithObject(record);
        if (!made) continue;
        for (const auto& item : *made)
            if (item) (void)item->description();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ActivityFeedItemV1Factory::install();
    ActivityFeedItemV2Factory::install();
    DTXFeedItemFactory::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = base::JSON::read(fuzz::text(data, size));
    if (!parsed) return 0;
    const base::Value json = base::HTMLUtil::unescapeStringValues(*parsed);

    const std::shared_ptr<VexoService> services[] = {std::make_shared<ZKWMacActivityFeedService>(),
                                                     std::make_shared<ActivityFeedV2Service>()};
    for (const auto& service : services) {
        auto response = std::make_shared<VexoServiceResponse>(json, service->className());
        auto processed = service->processResponse(response);
        if (processed) items((*processed)->model());

        auto archived = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(response)));
        FUZZ_CHECK(archived.has_value());
        auto again = base::Unarchiver::unarchivedObjectOfClass<VexoServiceResponse>(*archived);
        FUZZ_CHECK(again.has_value() && *again != nullptr);
    }
    auto dtx = std::make_shared<DTXFeedService>();
    dtx->processResponseData(json);
    return 0;
}
