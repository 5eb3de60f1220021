/*
 * Hands out the model shared by the whole process and supplies its default behaviour. One slot
 * holds the model: install replaces what shared returns, so a different model should be installed
 * before callers fetch and keep the old one. The review edits are passed straight to the
 * transaction, which applies its own rules. States are built from an account and its two
 * transaction lists, and re-versioned in place.
 */
#include "model/accounting/dtx/ZKPDTXReviewModel.h"

#include "base/SharedSlot.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/dtx/ZKPDTXAccount.h"
#include "model/accounting/dtx/ZKPDTXAccountReconciliationState.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"
#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"

namespace {
// The factory builds this base class, so shared has a model to return before install is called.
base::SharedSlot<ZKPDTXReviewModel> gModel([] { return std::make_shared<ZKPDTXReviewModel>(); });
}  // namespace

std::shared_ptr<ZKPDTXReviewModel> ZKPDTXReviewModel::shared() { return gModel.get(); }

void ZKPDTXReviewModel::install(std::shared_ptr<ZKPDTXReviewModel> model) { gModel.set(std::move(model)); }

ZKPDTXReviewModel::StatePtr ZKPDTXReviewModel::initWithAccount(std::shared_ptr<ZKPDTXAccount> account,
                                                               TransactionList unacceptedTransactions,
                                                               TransactionList acceptedTransactions) {
    return std::make_shared<ZKPDTXAccountReconciliationState>(
        std::move(account), std::move(unacceptedTransactions), std::move(acceptedTransactions));
}

// The states are changed in place and the returned list holds the same pointers, so anyone still
// holding the old list sees the new versions too. Null entries are skipped but keep their
// position.
ZKPDTXReviewModel::StateList ZKPDTXReviewModel::versionedMutableStatesFromExistingStates(const StateList& states) {
    for (const auto& state : states) {
        if (!state) continue;
        state->resetCalculatedState();
        state->incrementVersionNumber();
    }
    return states;
}

bool ZKPDTXReviewModel::isCategorySourceRule(const ZKPDTXTransaction& transaction) {
    return transaction.isCategorySourceRule();
}

void ZKPDTXReviewModel::setCategory(ZKPDTXTransaction& transaction, const std::shared_ptr<ZKPAccount>& category) {
    transaction.setCategory(category);
}

void ZKPDTXReviewModel::setPayee(ZKPDTXTransaction& transaction, const std::shared_ptr<ZKPContact>& payee) {
    transaction.setPayee(payee);
}

void ZKPDTXReviewModel::updateTransactionBasedOnAcceptResponse(ZKPDTXTransaction& transaction,
                                                               const ZKPDTXTransactionActionResponse& response) {
    transaction.updateTransactionBasedOnAcceptResponse(response);
}

void ZKPDTXReviewModel::updateTransactionBasedOnUndoResponse(ZKPDTXTransaction& transaction,
                                                             const ZKPDTXTransactionActionResponse& response) {
    transaction.updateTransactionBasedOnUndoResponse(response);
}
