#include "model/pulse/ZKPPulseRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/support/XMLText.h"
#include "base/ManagedObjectContext.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/pulse/ZKPEvent.h"
#include "model/pulse/ZKPPulseObjectContext.h"
#include "xml/XMLParserDelegate.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(PulseRequestTest, CategoriesInTheirOrder) {
    EXPECT_TRUE(ZKPPulseRequest().categories().empty());
    const ZKPPulseRequest request({"INVOICE", "PAYMENT", "PAST_DUE"});
    ASSERT_EQ(request.categories().size(), 3u);
    EXPECT_EQ(request.categories()[0]->eventType, "INVOICE");
    EXPECT_EQ(request.categories()[1]->eventType, "PAYMENT");
    EXPECT_EQ(request.categories()[2]->eventType, "PAST_DUE");
}

TEST(PulseRequestTest, WritesItsAttributesAndCategories) {
    auto request = std::make_shared<ZKPPulseRequest>(std::initializer_list<std::string>{"INVOICE"});
    request->startIndex = 1;
    request->count = 20;
    const std::string xml = coreztest::squeezedXML(request);
    EXPECT_EQ(xml.find("<pulseRequest"), 0u) << xml;
    EXPECT_NE(xml.find("startIndex=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("count=\"20\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<categories><category eventType=\"INVOICE\""), std::string::npos) << xml;
}

TEST(PulseRequestTest, DataNeedsAnEventTransactionOrAccount) {
    ZKPPulseResponse response;
    EXPECT_FALSE(response.hasData());
    response.pulse = std::make_shared<ZKPPulse>();
    response.pulse->customers.push_back(std::make_shared<ZKPCustomer>());
    EXPECT_FALSE(response.hasData());
    response.pulse->accounts.push_back(std::make_shared<ZKPAccount>());
    EXPECT_TRUE(response.hasData());
}

class PulseEventTest : public ::testing::Test {
protected:
    std::shared_ptr<base::ManagedObjectContext> store_ = std::make_shared<base::ManagedObjectContext>();
};

TEST_F(PulseEventTest, DaysPastDueIsAStoredNumber) {
    auto event = store_->insertNewObjectOfClass<ZKPPastDueEvent>(ZKPPastDueEvent::entityDescription());
    EXPECT_TRUE(event->daysPastDueNumber().isNull());
    EXPECT_EQ(event->daysPastDue(), 0);
    event->setDaysPastDue(7);
    EXPECT_TRUE(event->daysPastDueNumber().isInteger());
    EXPECT_EQ(event->daysPastDueNumber().integerValue(), 7);
    EXPECT_EQ(event->daysPastDue(), 7);
    EXPECT_EQ(event->className(), "ZKPPastDueEvent");
    EXPECT_EQ(event->managedObjectContext(), store_);
}

TEST_F(PulseEventTest, APastDueEventWritesItsAttributes) {
    auto event = store_->insertNewObjectOfClass<ZKPPastDueEvent>(ZKPPastDueEvent::entityDescription());
    event->setTimestamp(base::Date(1802692800));
    event->setType("PAST_DUE");
    event->setTransactionId("42");
    event->setDaysPastDue(7);
    const std::string xml = coreztest::squeezedXML(event);
    EXPECT_EQ(xml.find("<pastDueEvent"), 0u) << xml;
    for (const char* part : {"timestamp=\"2027-02-15T12:00:00", "type=\"PAST_DUE\"", "transactionId=\"42\"",
                             "daysPastDue=\"7\""})
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    EXPECT_EQ(event->description().find("<Event: timestamp:"), 0u) << event->description();
}

TEST_F(PulseEventTest, TheReaderMakesTheEventsInTheContext) {
    auto context = std::make_shared<ZKPPulseObjectContext>(store_);
    XMLParserDelegate reader(context);
    auto response = std::dynamic_pointer_cast<ZKPPulseResponse>(reader.parseXML(
        std::string_view(R"(<pulseResponse><errorCode>0</errorCode><errorMessage>fine</errorMessage>)"
                         R"(<pulse startIndex="0" totalCount="3"><events>)"
                         R"(<pastDueEvent type="PAST_DUE" transactionId="42" daysPastDue="7"/>)"
                         R"(<pastDueEvent type="PAST_DUE" transactionId="43"/>)"
                         R"(<accountEvent type="LOW" accountId="9" timestamp="2027-02-15T12:00:00Z"/>)"
                         R"(</events></pulse></pulseResponse>)"),
        &ZKPPulseResponse::runtimeClass));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->errorMessage, "fine");
    ASSERT_TRUE(response->pulse);
    EXPECT_EQ(response->pulse->totalCount, 3);
    ASSERT_EQ(response->pulse->events.size(), 3u);
    EXPECT_TRUE(response->hasData());
    auto late = std::dynamic_pointer_cast<ZKPPastDueEvent>(response->pulse->events[0]);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->transactionId(), "42");
    EXPECT_EQ(late->daysPastDue(), 7);
    auto missing = std::dynamic_pointer_cast<ZKPPastDueEvent>(response->pulse->events[1]);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->daysPastDue(), 0);
    auto account = std::dynamic_pointer_cast<ZKPAccountEvent>(response->pulse->events[2]);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->accountId(), "9");
    EXPECT_EQ(account->timestamp(), base::Date(1802692800));
    EXPECT_EQ(store_->registeredObjects().size(), 3u);
}

}  // namespace
