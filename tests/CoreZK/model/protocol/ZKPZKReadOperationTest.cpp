#include "model/protocol/ZKPZKReadOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Stalwick/utilities/LogCapture.h"
#include "model/accounting/ZKPItem.h"
#include "model/protocol/ZKPFeedbackOperation.h"
#include "model/protocol/ZKPZKOperationResult.h"
#include "CoreZK/support/XMLText.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

std::shared_ptr<ZKPZKOperationResult> resultWith(std::size_t entities) {
    auto result = std::make_shared<ZKPZKOperationResult>();
    for (std::size_t i = 0; i < entities; ++i) result->entities.push_back(std::make_shared<ZKPItem>());
    return result;
}

std::shared_ptr<ZKPPagingInfo> paging(std::int32_t size) {
    auto info = std::make_shared<ZKPPagingInfo>();
    info->size = size;
    info->page = 1;
    return info;
}

TEST(ZKReadOperationTest, AFullPageMeansMoreData) {
    struct Case {
        std::int32_t size;
        std::size_t entities;
        bool more;
    };
    for (const Case& c : {Case{50, 49, false}, Case{50, 50, true}, Case{50, 51, true}, Case{50, 0, false}}) {
        ZKPZKReadOperation read;
        read.pagingInfo = paging(c.size);
        EXPECT_EQ(read.hasMoreDataToFetch(resultWith(c.entities)), c.more) << c.entities;
    }
    ZKPZKReadOperation unpaged;
    EXPECT_FALSE(unpaged.hasMoreDataToFetch(resultWith(500)));
}

TEST(ZKReadOperationTest, APageSizeBelowOneNeverAsksForMore) {
    // Every result would fill such a page, and the fetcher would ask again for ever.
    for (std::int32_t size : {0, -1}) {
        ZKPZKReadOperation read;
        read.pagingInfo = paging(size);
        EXPECT_FALSE(read.hasMoreDataToFetch(resultWith(0))) << size;
        EXPECT_FALSE(read.hasMoreDataToFetch(resultWith(3))) << size;
    }
}

TEST(ZKReadOperationTest, AMissingOrForeignResultIsLoggedAndStopsPaging) {
    ZKPZKReadOperation read;
    read.pagingInfo = paging(50);
    zktest::LogCapture log;
    EXPECT_FALSE(read.hasMoreDataToFetch(nullptr));
    EXPECT_FALSE(read.hasMoreDataToFetch(std::make_shared<ZKPFeedbackOperationResult>()));
    const std::string text = log.text();
    EXPECT_EQ(coreztest::occurrences(text, "Invalid operation result passed into operation."), 2u) << text;
}

TEST(ZKReadOperationTest, OnlyAReadWithoutIdsUsesTheUpdateTime) {
    ZKPZKReadOperation byIds;
    byIds.idList.push_back(std::make_shared<ZKPId>("12"));
    EXPECT_FALSE(byIds.usesUpdateTime());
    ZKPZKReadOperation all;
    EXPECT_TRUE(all.idList.empty());
    EXPECT_TRUE(all.usesUpdateTime());
}

TEST(ZKReadOperationTest, WritesItsAttributesListsAndChildren) {
    auto read = std::make_shared<ZKPZKReadOperation>();
    read->type = "invoice";
    read->thinObjects = true;
    read->updatedSince = base::Date(0);
    read->idList.push_back(std::make_shared<ZKPId>("12"));
    read->pagingInfo = paging(50);
    read->transactionFilter = std::make_shared<ZKPTransactionFilter>();
    read->transactionFilter->status = "open";
    const std::string xml = coreztest::squeezedXML(read);
    for (const char* part : {"<zkReadOperation operationId=\"", "type=\"invoice\"", "thinObjects=\"true\"",
                             "updatedSince=\"1970-01-01T00:00:00.000Z\"", "<idList><id>12</id></idList>",
                             "<pagingInfo size=\"50\" page=\"1\"", "<transactionFilter status=\"open\""})
        EXPECT_NE(xml.find(part), std::string::npos) << part << " in " << xml;
    EXPECT_EQ(xml.find("partyReferenceIdList"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("token="), std::string::npos) << xml;
    EXPECT_LT(xml.find("operationId="), xml.find("type="));
}

TEST(ZKOperationResultTest, CountsItsEntities) {
    auto empty = resultWith(0);
    EXPECT_FALSE(empty->hasData());
    EXPECT_EQ(empty->getNumEntities(), 0u);
    EXPECT_TRUE(resultWith(2)->hasData());
    EXPECT_EQ(getXMLElementName(ZKPZKOperationResult::runtimeClass), "zkOperationResult");
}

TEST(ZKEntityOperationTest, WriteAndDeleteUseTheirElementNames) {
    auto write = std::make_shared<ZKPZKWriteOperation>();
    write->type = "item";
    auto item = std::make_shared<ZKPItem>();
    item->setName("Bolt");
    write->entities.push_back(item);
    const std::string xml = coreztest::squeezedXML(write);
    EXPECT_EQ(xml.find("<zkWriteOperation operationId="), 0u) << xml;
    EXPECT_NE(xml.find("<entities><item"), std::string::npos) << xml;
    EXPECT_EQ(coreztest::squeezedXML(std::make_shared<ZKPZKDeleteOperation>()).find("<zkDeleteOperation"), 0u);
}

}  // namespace
