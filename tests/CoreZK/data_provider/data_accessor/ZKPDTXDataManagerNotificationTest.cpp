/*
 * Checks that a notification carries only what its maker was given. The helper takes one flag each
 * for states, state and error and requires the remaining getters to be empty and the event kind to
 * be 0, so each maker is tested against all the fields it must leave alone. The second test pins
 * the numbers of the event kinds, the class name and the protocol.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/Class.h"
#include "data_provider/data_accessor/ZKPDTXDataManagerNotification.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"

namespace {

using Notification = ZKPDTXDataManagerNotification;

void expectEmptyBesides(const Notification& n, bool states, bool state, bool error) {
    EXPECT_EQ(n.notificationState(), 0u);
    EXPECT_EQ(n.states().has_value(), states);
    EXPECT_EQ(static_cast<bool>(n.state()), state);
    EXPECT_EQ(static_cast<bool>(n.error()), error);
    EXPECT_FALSE(n.accounts());
    EXPECT_FALSE(n.requestorId());
    EXPECT_FALSE(n.toggleExpandGroup());
    EXPECT_FALSE(n.filteringAndSortingPerformed());
    EXPECT_FALSE(n.txnWhoseCategoriesChanged());
    EXPECT_FALSE(n.txnWhoseTransferAccountsChanged());
    EXPECT_FALSE(n.payeeChanged());
    EXPECT_FALSE(n.indexPathsOfTransactionsMovedToUnaccepted());
    EXPECT_FALSE(n.indexPathsOfSubgroupTransactionsMovedToUnaccepted());
    EXPECT_FALSE(n.asyncServiceOperationInitiated());
    EXPECT_FALSE(n.asyncServiceOperationComplete());
}

TEST(DTXDataManagerNotificationTest, EachMakerSetsOnlyItsOwnField) {
    EXPECT_EQ(ZKPN_DTX_RECONCILIATION_STATE_CHANGED, "ZKPN_DTX_RECONCILIATION_STATE_CHANGED");
    expectEmptyBesides(Notification(), false, false, false);

    // An empty list still counts as set: states() holds a value that is empty, whereas a default
    // notification holds none.
    auto withStates = Notification::notificationWithStates({});
    expectEmptyBesides(*withStates, true, false, false);
    EXPECT_TRUE(withStates->states()->empty());

    auto state = std::make_shared<ZKPDTXAccountReconciliationState>();
    auto withState = Notification::notificationWithState(state);
    expectEmptyBesides(*withState, false, true, false);
    EXPECT_EQ(withState->state(), state);
    // A null state leaves nothing set, so on these getters the result looks just like a default
    // notification.
    expectEmptyBesides(*Notification::notificationWithState(nullptr), false, false, false);

    auto withError = Notification::notificationWithError(ZKPError::errorWithCode(8));
    expectEmptyBesides(*withError, false, false, true);
    EXPECT_EQ(withError->error()->code(), 8);
}

TEST(DTXDataManagerNotificationTest, TheEventKindsKeepTheirValues) {
    // The numbers are compared directly, so putting a new kind between two existing ones would
    // fail here.
    EXPECT_EQ(ZKPDTXNotificationStateDefault, 0u);
    EXPECT_EQ(ZKPDTXNotificationStateQuickUndoProcessed, 1u);
    EXPECT_EQ(ZKPDTXNotificationStateUndoProcessed, 2u);
    EXPECT_EQ(ZKPDTXNotificationStateTransactionsFetched, 3u);
    EXPECT_EQ(Notification().className(), "ZKPDTXDataManagerNotification");
    EXPECT_TRUE(Notification::runtimeClass.conformsTo("ZKPDTXDataManagerNotificationProtocol"));
}

}  // namespace
