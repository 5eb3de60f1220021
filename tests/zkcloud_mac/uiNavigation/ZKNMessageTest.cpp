/*
 * Checks the text a ZKNMessage gives of itself and how it refers to controllers. A message is
 * filled through its setters, then its names for type, response and state are compared with
 * literal strings, for known numbers and for numbers outside the known range. The last test shows
 * that a message does not own the controllers it points to.
 */
#include "uiNavigation/ZKNMessage.h"

#include <gtest/gtest.h>

#include "base/Format.h"
#include "uiNavigation/ZKNCommandChain.h"

namespace {

// The class name and the description differ on purpose: the expected text below holds "the
// payload", which shows that the message prints its object through description().
class Payload : public base::Object {
public:
    std::string className() const override { return "Payload"; }
    std::string description() const override { return "the payload"; }
};

TEST(ZKNMessageTest, NewRecordDescription) {
    auto message = std::make_shared<ZKNMessage>();
    // The text contains the message's own address, so the expected string has to be built at run
    // time from message.get().
    EXPECT_EQ(message->description(),
              base::format("<ZKNMessage %p kNullMessage; messageObject=(null); kResponseNO; kTargetStateNormal;",
                           static_cast<const void*>(message.get())));
    message->setMsgType(kShowDirtyDialog);
    message->setMessageObject(std::make_shared<Payload>());
    message->setResponseCode(kShowingSpinner);
    message->setTargetState(kTargetStateCantSave);
    EXPECT_EQ(message->description(),
              base::format("<ZKNMessage %p kShowDirtyDialog; messageObject=the payload; kShowingSpinner; "
                           "kTargetStateCantSave;",
                           static_cast<const void*>(message.get())));
}

TEST(ZKNMessageTest, NamesAndUnknownValues) {
    // The position in the array is the numeric value of the constant, so kNavigationCommand is 6
    // and kShowDirtyDialog is 8. Inserting a constant in the middle shifts the later ones and
    // fails here.
    const char* types[] = {"kNullMessage",      "kWindowCanClose",    "kViewCanClose",        "kSaveEditing",
                           "kDiscardEditing",   "kDiscardAllEditing", "kNavigationCommand",   "kCreateNavigationURL",
                           "kShowDirtyDialog",  "kCanGoBack",         "kCanGoForward",        "kPresentError",
                           "kIsZKWPageReady",   "kIsInCompanySetup",  "kZKWVersionDidChange", "kZKWPageURLChanged"};
    ZKNMessage message;
    for (std::int64_t type = 0; type < 16; ++type) {
        message.setMsgType(type);
        EXPECT_EQ(message.messageTypeString(), types[type]);
    }
    const char* responses[] = {"kResponseNO",     "kResponseYES",    "kWebViewDirty",
                               "kInRelogin",      "kShowingSpinner", "kZKWVersionUpdate"};
    for (std::int64_t code = 0; code < 6; ++code) {
        message.setResponseCode(code);
        EXPECT_EQ(message.responseCodeString(), responses[code]);
    }
    // Unknown numbers must still give printable text that shows the number. Both ends are tried,
    // since the values are signed: -1 and 6 lie just outside the responses 0 to 5.
    message.setMsgType(99);
    EXPECT_EQ(message.messageTypeString(), "* unknown msgType (99)*");
    message.setMsgType(-3);
    EXPECT_EQ(message.messageTypeString(), "* unknown msgType (-3)*");
    message.setResponseCode(-1);
    EXPECT_EQ(message.responseCodeString(), "* unknown responseCode (-1)*");
    message.setResponseCode(6);
    EXPECT_EQ(message.responseCodeString(), "* unknown responseCode (6)*");
    message.setTargetState(1);
    EXPECT_EQ(message.targetStateString(), "kTargetStateCantSave");
    message.setTargetState(2);
    EXPECT_EQ(message.targetStateString(), "* unknown targetState (2)*");
}

// The controller references do not keep their controllers alive.
TEST(ZKNMessageTest, ControllerReferencesAreWeak) {
    // A minimal chain link, needed because the controller setters take an object of the chain; its
    // reply plays no part here.
    class Link : public ZKNCommandChain {
    public:
        std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& m) override { return m; }
    };
    auto message = ZKNMessage::make(kWindowCanClose);
    EXPECT_EQ(message->msgType(), kWindowCanClose);
    auto window = std::make_shared<Link>();
    message->setTargetController(window);
    message->setRespondingController(window);
    EXPECT_EQ(message->targetController(), window);
    // This drops the last owning reference. If the message held either controller strongly, the
    // getters below would still return it.
    window.reset();
    EXPECT_FALSE(message->targetController());
    EXPECT_FALSE(message->respondingController());
}

}  // namespace
