#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"

#include "model/accounting/dtx/ZKPDTXReviewModel.h"

ZKPDTXAccountReconciliationState::StatePtr ZKPDTXAccountReconciliationState::initWithAccount(
    AccountPtr account, TransactionList unacceptedTransactions, TransactionList acceptedTransactions) {
    return ZKPDTXReviewModel::shared()->initWithAccount(std::move(account), std::move(unacceptedTransactions),
                                                        std::move(acceptedTransactions));
}

ZKPDTXAccountReconciliationState::StateList
ZKPDTXAccountReconciliationState::versionedMutableStatesFromExistingStates(const StateList& states) {
    return ZKPDTXReviewModel::shared()->versionedMutableStatesFromExistingStates(states);
}
