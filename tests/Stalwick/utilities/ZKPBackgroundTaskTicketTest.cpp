#include <gtest/gtest.h>

#include "base/Timer.h"
#include "utilities/ZKPBackgroundTaskTicket.h"

namespace {

TEST(ZKPBackgroundTaskTicketTest, NeverValidAndExpiresOnlyWhenAsked) {
    ZKPBackgroundTaskTicket ticket("upload");
    EXPECT_EQ(ticket.name(), "upload");
    EXPECT_FALSE(ticket.isValid());
    EXPECT_FALSE(ticket.nearlyExpired());
    EXPECT_EQ(ticket.timeRemaining(), 3.4028234663852886e38);

    int calls = 0;
    ZKPBackgroundTaskTicket* seen = nullptr;
    ticket.setExpirationBlock([&](ZKPBackgroundTaskTicket& t) {
        ++calls;
        seen = &t;
    });
    ticket.startTimer();
    ticket.timerFired();  // never nearly expired
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ticket.expired());

    ticket.expireTicket();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &ticket);
    EXPECT_TRUE(ticket.expired());
    EXPECT_FALSE(ZKPBackgroundTaskTicket().name());
}

TEST(ZKPBackgroundTaskTicketTest, KillTimerInvalidatesIt) {
    auto timer = base::Timer::make(60, false, [](base::Timer&) {});
    {
        ZKPBackgroundTaskTicket ticket;
        ticket.setTimer(timer);
        ticket.killTimer();
        EXPECT_FALSE(ticket.timer());
        EXPECT_FALSE(timer->isValid());
    }
    auto other = base::Timer::make(60, false, [](base::Timer&) {});
    {
        ZKPBackgroundTaskTicket ticket;
        ticket.setTimer(other);
    }
    EXPECT_FALSE(other->isValid());  // also when the ticket goes
}

}  // namespace
