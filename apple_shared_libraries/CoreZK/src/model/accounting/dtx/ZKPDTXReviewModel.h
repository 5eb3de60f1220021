#pragma once

#include <memory>
#include <vector>

class ZKPAccount;
class ZKPContact;
class ZKPDTXAccount;
class ZKPDTXAccountReconciliationState;
class ZKPDTXTransaction;
class ZKPDTXTransactionActionResponse;

// What the bank-feed processing helper needs of the review model beyond the bank-feed records: making and
// versioning review states, and the review edits of a transaction. One model is installed for the process;
// until one is, this base answers: review states of their own class (made and re-versioned as that class
// says), and the record's own category source, category, payee and action-answer rules.
class ZKPDTXReviewModel {
public:
    using StatePtr = std::shared_ptr<ZKPDTXAccountReconciliationState>;
    using StateList = std::vector<StatePtr>;
    using TransactionList = std::vector<std::shared_ptr<ZKPDTXTransaction>>;

    virtual ~ZKPDTXReviewModel() = default;

    // The installed model (this base when none is).
    static std::shared_ptr<ZKPDTXReviewModel> shared();
    static void install(std::shared_ptr<ZKPDTXReviewModel> model);

    virtual StatePtr initWithAccount(std::shared_ptr<ZKPDTXAccount> account, TransactionList unacceptedTransactions,
                                     TransactionList acceptedTransactions);
    virtual StateList versionedMutableStatesFromExistingStates(const StateList& states);

    // The transaction's category came from a bank rule.
    virtual bool isCategorySourceRule(const ZKPDTXTransaction& transaction);
    virtual void setCategory(ZKPDTXTransaction& transaction, const std::shared_ptr<ZKPAccount>& category);
    virtual void setPayee(ZKPDTXTransaction& transaction, const std::shared_ptr<ZKPContact>& payee);
    // The transaction takes over the ledger transactions of a successful accept, or of an undo; this base
    // lets the bank-feed record do it itself.
    virtual void updateTransactionBasedOnAcceptResponse(ZKPDTXTransaction& transaction,
                                                        const ZKPDTXTransactionActionResponse& response);
    virtual void updateTransactionBasedOnUndoResponse(ZKPDTXTransaction& transaction,
                                                      const ZKPDTXTransactionActionResponse& response);
};
