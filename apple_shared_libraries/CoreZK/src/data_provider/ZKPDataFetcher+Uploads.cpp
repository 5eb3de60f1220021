#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "app/ZKPAppContext.h"
#include "base/Base64.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcher.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPOperationGenerator.h"
#include "dto/ZKPNvsTransaction.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEntity.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/notes/ZKPNote.h"
#include "model/payment_processing/ZKPMerchantChargeOperation.h"
#include "model/protocol/ZKPDocumentViewOperation.h"
#include "model/protocol/ZKPFeedbackOperation.h"
#include "model/protocol/ZKPGeocodeOperation.h"
#include "model/protocol/ZKPNvsOperation.h"
#include "model/protocol/ZKPOperationRequest.h"
#include "model/protocol/ZKPZKEntityOperation.h"
#include "oauth/ZKPSurveyManager.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kNotApplicable = "Method not applicable for V2 client.";
constexpr std::string_view kNotImplemented = "Method not implemented for V2 client.";
constexpr std::string_view kDocumentPreviewFileName = "document_preview.pdf";
constexpr std::string_view kSignatureImageType = "png";
constexpr std::string_view kSignatureEncoding = "BASE_64";
constexpr unsigned kPrivateFileMode = 0600;

using EntityPtr = ZKPOperationGenerator::EntityPtr;
using EntityList = ZKPOperationGenerator::EntityList;

EntityPtr asEntity(const ZKPDataFetcherProtocol::Entity& object) {
    return std::dynamic_pointer_cast<ZKPEntityBase>(object);
}

EntityList entitiesOf(const std::vector<ZKPDataFetcherProtocol::Entity>& objects) {
    EntityList entities;
    for (const auto& object : objects)
        if (auto entity = asEntity(object)) entities.push_back(std::move(entity));
    return entities;
}

void notApplicable() { ZKP_LOG_WARNING(std::string(kNotApplicable)); }

// The customer, its jobs (when it has any) and, for a job, its parents: the customer tree a change of one of
// its transactions touches.
void addCustomerTree(const std::shared_ptr<ZKPCustomer>& customer, bool jobsById, EntityList& dependents) {
    if (!customer) return;
    dependents.push_back(customer);
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider) return;
    if (jobsById) {
        if (auto jobs = provider->getJobsForCustomerById(customer->internalId()))
            for (auto& job : *jobs) dependents.push_back(job);
    } else {
        // The customer heads the list of its whole job tree: it is in the dependents already.
        for (auto& job : provider->getAllJobsForCustomer(customer))
            if (job && job != customer && job->internalId() != customer->internalId())
                dependents.push_back(job);
    }
    if (std::dynamic_pointer_cast<ZKPJob>(customer))
        for (auto& parent : provider->getParentsForJob(*customer)) dependents.push_back(parent);
}

void addLineTransactions(const ZKPPaymentTransaction::HeldList& lines, EntityList& dependents) {
    if (!lines) return;
    for (const auto& line : *lines)
        if (line && line->transaction()) dependents.push_back(line->transaction());
}

// The exact class's default template name; none for any other class.
std::optional<std::string> documentTemplateName(const ZKPSalesTransaction& transaction) {
    const std::type_info& type = typeid(transaction);
    if (type == typeid(ZKPInvoice)) return ZKPInvoice::getDefaultTemplateName();
    if (type == typeid(ZKPSalesReceipt)) return ZKPSalesReceipt::getDefaultTemplateName();
    if (type == typeid(ZKPEstimate)) return ZKPEstimate::getDefaultTemplateName();
    return std::nullopt;
}

std::string currentRealmId() {
    auto context = ZKPAppContext::sharedInstance();
    return context ? context->currentRealmId().value_or("") : std::string();
}

std::optional<std::string> textOf(const ZKPDataFetcherProtocol::Entity& object) {
    if (auto entity = asEntity(object)) return entity->internalId();
    if (auto boxed = std::dynamic_pointer_cast<ZKPDataFetcher::ValueData>(object))
        if (const std::string* text = boxed->value.asString()) return *text;
    return std::nullopt;
}

}  // namespace

// ---- Uploads

bool ZKPDataFetcher::isUpdatingSalesTransaction(const Entity& object) {
    auto transaction = std::dynamic_pointer_cast<ZKPSalesTransaction>(object);
    return transaction && transaction->syncToken() && transaction->internalId() && transaction->externalId();
}

std::shared_ptr<ZKPOperationRequest> ZKPDataFetcher::prepareUploadRequest(
    const Entity& entity, const std::vector<Entity>& dependents) {
    auto request = std::make_shared<ZKPOperationRequest>();
    if (auto e = asEntity(entity))
        request->addOperations(
            ZKPOperationGenerator::generator()->getOperationsToUpdate(e, entitiesOf(dependents)));
    return request;
}

void ZKPDataFetcher::uploadEntity(const Entity& entity, const std::vector<Entity>& dependents,
                                  const Delegate& delegate) {
    operationRequest_ = prepareUploadRequest(entity, dependents);
    setDelegate(delegate);
    currentOperation_ =
        operationRequest_->operations().empty() ? nullptr : operationRequest_->operations().front();
    performDataTransfer();
}

void ZKPDataFetcher::uploadNewInvoice(const Entity& entity, const Delegate& delegate) {
    if (isUpdatingSalesTransaction(entity)) {
        updateNVSTransaction(entity, delegate);
        return;
    }
    std::vector<Entity> dependents;
    if (auto invoice = std::dynamic_pointer_cast<ZKPInvoice>(entity)) {
        for (const auto& estimate : invoice->estimates())
            if (estimate) dependents.push_back(estimate);
        if (invoice->customer()) dependents.push_back(invoice->customer());
    }
    uploadEntity(entity, dependents, delegate);
}

void ZKPDataFetcher::uploadNewEstimate(const Entity& entity, const Delegate& delegate) {
    if (isUpdatingSalesTransaction(entity))
        updateNVSTransaction(entity, delegate);
    else
        uploadEntity(entity, {}, delegate);
}

void ZKPDataFetcher::uploadNewSalesReceipt(const Entity& entity, const Delegate& delegate) {
    uploadNewEstimate(entity, delegate);
}

void ZKPDataFetcher::uploadNewSalesReceiptWithPayment(const Entity& receipt, const Entity& payment,
                                                      const Delegate& delegate) {
    operationRequest_ = prepareUploadRequest(receipt, {});
    auto paymentOperation = std::dynamic_pointer_cast<ZKPOperation>(payment);
    currentOperation_ =
        operationRequest_->operations().empty() ? nullptr : operationRequest_->operations().front();
    if (currentOperation_) currentOperation_->addDependency(paymentOperation.get());
    operationRequest_->addOperation(paymentOperation);
    setDelegate(delegate);
    performDataTransfer();
}

void ZKPDataFetcher::uploadNewReceivePayment(const Entity& entity, const Delegate& delegate) {
    EntityList dependents;
    if (auto payment = std::dynamic_pointer_cast<ZKPReceivePayment>(entity)) {
        addLineTransactions(payment->txnLineItems(), dependents);
        // The invoices it no longer applies to come back refreshed too.
        addLineTransactions(payment->removedTxnLineItems(), dependents);
        addCustomerTree(std::dynamic_pointer_cast<ZKPCustomer>(payment->contact()), false, dependents);
    }
    uploadEntity(entity, std::vector<Entity>(dependents.begin(), dependents.end()), delegate);
}

void ZKPDataFetcher::uploadNewCustomer(const Entity& entity, const Delegate& delegate) {
    uploadEntity(entity, {}, delegate);
}
void ZKPDataFetcher::uploadUpdatedCustomer(const Entity& entity, const Delegate& delegate) {
    uploadNewCustomer(entity, delegate);
}

void ZKPDataFetcher::uploadNewNote(const Entity& entity, const Delegate& delegate) {
    auto write = std::make_shared<ZKPZKWriteOperation>();
    write->type = ZKPEntityBase::entityType(ZKPNote::runtimeClass);
    if (auto note = asEntity(entity)) {
        write->entities.push_back(note);
        if (note->createOperationId())
            write->setOperationId(note->createOperationId());
        else
            note->setCreateOperationId(write->operationId());
    }
    performCurrentOperation(write, delegate);
}

void ZKPDataFetcher::uploadUpdatedNote(const Entity& entity, const Delegate& delegate) {
    uploadNewNote(entity, delegate);
}

void ZKPDataFetcher::updateNVSTransaction(const Entity& entity, const Delegate& delegate) {
    setDelegate(delegate);
    auto transaction = std::dynamic_pointer_cast<ZKPSalesTransaction>(entity);
    auto modify =
        transaction ? ZKPOperationGenerator::generator()->getNvsTxnModOperation(transaction) : nullptr;
    auto stored = transaction ? transaction->dto() : nullptr;
    if (!modify || !modify->type() || !stored) {
        // Without the v2 object it was read with, the service would get a partial transaction.
        ZKP_LOG_ERROR(
            std::string("An existing transaction can only be changed with the v2 object it was read with."));
        auto me = shared_from_this();
        base::DispatchQueue::main()->async([me] { me->failTransfer(std::nullopt, false); });
        return;
    }
    auto copy = stored->copy();
    transaction->toNvsV2Dto(*copy);
    modify->setTransaction(copy);
    operationParams_.set(
        "url", base::Value(ZKPAppConfig::sharedInstance()->v2ServiceBaseURLForType(*modify->type())));
    if (transaction->createOperationId())
        modify->setOperationId(transaction->createOperationId());
    else
        transaction->setCreateOperationId(modify->operationId());
    operationRequest_.reset();
    payload_ = modify;
    currentOperation_ = modify;
    performDataTransfer();
}

// ---- Deletes

void ZKPDataFetcher::deleteTransaction(const Entity& entity, const Delegate& delegate) {
    auto transaction = asEntity(entity);
    if (!transaction)
        throw base::InternalInconsistency("deleteTransaction called with entityType-less object!");
    auto payment = std::dynamic_pointer_cast<ZKPReceivePayment>(transaction);
    auto sales = std::dynamic_pointer_cast<ZKPSalesTransaction>(transaction);
    const bool known = payment || std::dynamic_pointer_cast<ZKPEstimate>(transaction) ||
                       std::dynamic_pointer_cast<ZKPInvoice>(transaction) ||
                       std::dynamic_pointer_cast<ZKPSalesReceipt>(transaction);
    if (!known)
        throw base::InternalInconsistency("deleteTransaction called with an invalid transaction type!");
    std::shared_ptr<ZKPCustomer> customer = payment
                                                ? std::dynamic_pointer_cast<ZKPCustomer>(payment->contact())
                                                : (sales ? sales->customer() : nullptr);
    EntityList dependents;
    addCustomerTree(customer, true, dependents);
    if (payment) addLineTransactions(payment->txnLineItems(), dependents);
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    operationRequest_->addOperations(
        ZKPOperationGenerator::generator()->getOperationsToDelete(transaction, dependents));
    setDelegate(delegate);
    currentOperation_ =
        operationRequest_->operations().empty() ? nullptr : operationRequest_->operations().front();
    performDataTransfer();
}

void ZKPDataFetcher::deleteCustomer(const Entity& entity, const Delegate& delegate) {
    auto given = asEntity(entity);
    if (!given) throw base::InternalInconsistency("deleteCustomer called with entityType-less object!");
    auto remove = std::make_shared<ZKPZKDeleteOperation>();
    remove->type = given->entityType();
    auto sent = std::make_shared<ZKPCustomer>();
    sent->setInternalId(given->internalId());
    sent->setSyncToken(given->syncToken());
    sent->setLastUpdateTime(given->lastUpdateTime());
    remove->entities.push_back(sent);
    performCurrentOperation(remove, delegate);
}

void ZKPDataFetcher::deleteNote(const Entity& entity, const Delegate& delegate) {
    auto remove = std::make_shared<ZKPZKDeleteOperation>();
    remove->type = ZKPEntityBase::entityType(ZKPNote::runtimeClass);
    if (entity) remove->entities.push_back(entity);
    performCurrentOperation(remove, delegate);
}

// ---- Documents

namespace {

// The document request's address and files: the reply streams into a private file of its own beside the
// document, which takes the document's place only when it is complete. The document is the client's own
// file; false when there is no folder of the client's to keep it in.
bool prepareDocumentDownload(base::Dictionary& params, std::optional<std::string>& target,
                             const std::string& uniqueId) {
    params.set("url", base::Value(ZKPAppConfig::sharedInstance()->getEntityUrl() + "/" + currentRealmId()));
    const auto preview = ZKPUtilities::getApplicationCachesAbsolutePath(kDocumentPreviewFileName);
    if (!preview) {
        ZKP_LOG_ERROR(std::string("No folder of the client's own for the document"));
        return false;
    }
    const std::string& path = *preview;
    target = path;
    const std::string download = path + "." + uniqueId + ".download";
    // Made private before the reply streams in; the download keeps the file's permissions.
    if (auto made = base::Files::writeAtomically(download, base::Data(), kPrivateFileMode); !made)
        ZKP_LOG_ERROR(
            base::format("Could not prepare the document download: %@", made.error().description()));
    params.set("fileName", base::Value(download));
    return true;
}

}  // namespace

bool ZKPDataFetcher::finishFileDownload() {
    if (!downloadTarget_) return true;
    const base::Value name = operationParams_.get("fileName");
    const std::string* download = name.asString();
    if (!download) return false;
    auto size = base::Files::size(*download);
    if (!size || *size == 0) {
        ZKP_LOG_ERROR(std::string("The document reply was empty; the earlier document stays."));
        (void)base::Files::remove(*download);  // an empty file is of no use
        return false;
    }
    base::Files::makePrivate(*download);
    std::error_code error;
    std::filesystem::rename(*download, *downloadTarget_, error);
    if (error) {
        ZKP_LOG_ERROR(base::format("Could not move the document into place: %@", error.message()));
        (void)base::Files::remove(*download);  // what is left of it is of no use
        return false;
    }
    return true;
}

void ZKPDataFetcher::generateDocumentZKDT(const Entity& entity, const Delegate& delegate) {
    auto transaction = std::dynamic_pointer_cast<ZKPSalesTransaction>(entity);
    std::shared_ptr<ZKPDocumentViewOperation> operation =
        transaction ? ZKPOperationGenerator::generator()->getDocumentViewOperation(transaction)
                    : std::make_shared<ZKPDocumentViewOperation>();
    // Only a transaction without a template of its own names one: its class's default.
    operation->templateEntity = nullptr;
    if (transaction && !transaction->getTemplate()) {
        auto provider = ZKPFinancialDataProvider::sharedInstance();
        if (auto name = documentTemplateName(*transaction); name && provider)
            operation->templateEntity = provider->getTemplateByName(name);
    }
    if (!prepareDocumentDownload(operationParams_, downloadTarget_, uniqueId_)) {
        setDelegate(delegate);
        failTransfer(std::nullopt, false);
        return;
    }
    performCurrentOperation(operation, delegate);
}

void ZKPDataFetcher::generateDocument(const Entity& entity, const Delegate& delegate) {
    auto operation = std::make_shared<ZKWDocumentViewOperation>();
    operation->entity = std::make_shared<ZKPEntity>();
    if (auto transaction = std::dynamic_pointer_cast<ZKPTransaction>(entity)) {
        operation->entity->setId(transaction->internalId());
        operation->entity->setType(transaction->getType());
    }
    if (!prepareDocumentDownload(operationParams_, downloadTarget_, uniqueId_)) {
        setDelegate(delegate);
        failTransfer(std::nullopt, false);
        return;
    }
    performCurrentOperation(operation, delegate);
}

// ---- Geocoding

void ZKPDataFetcher::fetchGeolocationWithAddress(const Entity& address, const Delegate& delegate) {
    auto operation = std::make_shared<ZKPGeocodeOperation>();
    operation->address = std::dynamic_pointer_cast<ZKPAddress>(address);
    performCurrentOperation(operation, delegate);
}

void ZKPDataFetcher::fetchGeolocationsForAddresses(const base::Value& addresses, const Delegate& delegate) {
    setDelegate(delegate);
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    if (const base::Array* list = addresses.asArray()) {
        for (const base::Value& value : *list) {
            auto operation = std::make_shared<ZKPGeocodeOperation>();
            operation->address = value.asObjectOf<ZKPAddress>();
            operationRequest_->addOperation(operation);
        }
    }
    currentOperation_ = nullptr;
    if (operationRequest_->operations().empty()) {
        // Nothing to ask: the transfer completes at once, without data.
        auto me = shared_from_this();
        base::DispatchQueue::main()->async([me] {
            if (auto client = me->delegate()) {
                client->fetcherReceivedData(me->self(), nullptr);
                client->fetcherCompletedDataTransfer(me->self());
            }
        });
        return;
    }
    performDataTransfer();
}

// ---- Feedback and surveys

void ZKPDataFetcher::submitFeedbackWithComments(const Text& comments, const Text& phoneNumber,
                                                const Text& email, bool canContactUser, std::int64_t rating,
                                                const Text& companyStartDate, const Text& subscriptionPartner,
                                                const Delegate& delegate) {
    auto operation = std::make_shared<ZKPFeedbackOperation>();
    operation->comment = comments;
    operation->email = email;
    operation->phoneNumber = phoneNumber;
    operation->canContactUser = canContactUser;
    operation->rating = rating;
    operation->companyStartDate = companyStartDate;
    operation->subscriptionPartner = subscriptionPartner;
    performCurrentOperation(operation, delegate);
}

void ZKPDataFetcher::submitNetPromoterSurveyWithScoreCompanyStartDate(
    std::int64_t score, const Text& comments, const Text& phoneNumber, const Text& email, bool canContactUser,
    const Text& companyStartDate, const Text& subscriptionPartner, const Delegate& delegate) {
    auto operation = std::make_shared<ZKPNetPromoterSurveyOperation>();
    operation->score = score;
    operation->email = email;
    operation->comment = comments;
    operation->phoneNumber = phoneNumber;
    operation->canContactUser = canContactUser;
    operation->companyStartDate = companyStartDate;
    operation->subscriptionPartner = subscriptionPartner;
    operation->optOut = false;
    submitNetPromoterSurveyOperation(operation, delegate);
}

void ZKPDataFetcher::submitNetPromoterSurveyWithScore(std::int64_t score, const Text& comments,
                                                      const Text& phoneNumber, const Text& email,
                                                      bool canContactUser, const Delegate& delegate) {
    submitNetPromoterSurveyWithScoreCompanyStartDate(score, comments, phoneNumber, email, canContactUser,
                                                     std::nullopt, std::nullopt, delegate);
}

void ZKPDataFetcher::submitNetPromoterSurveyOptOutWithDelegate(const Delegate& delegate) {
    auto operation = std::make_shared<ZKPNetPromoterSurveyOperation>();
    operation->optOut = true;
    submitNetPromoterSurveyOperation(operation, delegate);
}

void ZKPDataFetcher::submitNetPromoterSurveyOperation(
    const std::shared_ptr<ZKPNetPromoterSurveyOperation>& operation, const Delegate& delegate) {
    if (auto survey = ZKPSurveyManager::sharedInstance()) {
        operation->surveyId = survey->surveyId();
        operation->cohortId = survey->cohortId();
        operation->activationDate = survey->activationDate();
    }
    performCurrentOperation(operation, delegate);
}

void ZKPDataFetcher::submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate& delegate) {
    auto operation = std::make_shared<ZKPNetPromoterSurveyEligibilityOperation>();
    performCurrentOperation(operation, delegate);
}

// ---- Card charges

void ZKPDataFetcher::uploadNewChargeSignature(const base::Value& signature, const std::string& transactionId,
                                              const Delegate& delegate) {
    auto operation = std::make_shared<ZKPMerchantSignatureOperation>();
    operation->transactionId = transactionId;
    if (const std::string* text = signature.asString())
        operation->encodedData = *text;
    else if (const base::Data* data = signature.asData())
        operation->encodedData = base::base64Encode(*data);
    operation->imageType = std::string(kSignatureImageType);
    operation->encoding = std::string(kSignatureEncoding);
    performCurrentOperation(operation, delegate);
}

void ZKPDataFetcher::fetchMerchantReceipt(const Entity& transactionId, const Delegate& delegate) {
    auto operation = std::make_shared<ZKPMerchantReceiptOperation>();
    operation->transactionId = textOf(transactionId);
    performCurrentOperation(operation, delegate);
}

// ---- Not provided by the v2 client

void ZKPDataFetcher::uploadTransaction(const Entity&, const Entity&, const base::Value&, const Delegate&) {
    notApplicable();
}
void ZKPDataFetcher::uploadEntities(const base::Value&, const Delegate&, bool) { notApplicable(); }
void ZKPDataFetcher::fetchTaxAgenciesWithDelegate(const Delegate&) { notApplicable(); }
void ZKPDataFetcher::deleteItem(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadNewItem(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadUpdatedItem(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadNewAttachable(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadUpdatedAttachable(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::deleteAttachable(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::deleteAssociationToEntity(const Entity&, const Entity&, bool, const Delegate&) {
    notApplicable();
}
void ZKPDataFetcher::copyAttachable(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value&, const Delegate&) {
    notApplicable();
}
void ZKPDataFetcher::uploadUpdatedCompanyPreferences(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadUpdatedCompanyInfo(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadNewCompanyLogo(const base::Value&, const std::string&, const Delegate&) {
    notApplicable();
}
void ZKPDataFetcher::deleteCompanyLogo(const Delegate&) { notApplicable(); }
void ZKPDataFetcher::fetchCompanyLogoUrl(const Delegate&) { notApplicable(); }
std::shared_ptr<base::Operation> ZKPDataFetcher::fetchRegisterForAccount(const Entity&, const Delegate&) {
    notApplicable();
    return nullptr;
}
void ZKPDataFetcher::emailTransaction(const Entity&, const std::string&, const std::string&,
                                      const Delegate&) {
    notApplicable();
}
void ZKPDataFetcher::fetchFinancialReport(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadNewVendor(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::deleteVendor(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadUpdatedVendor(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadNewAccount(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadUpdatedAccount(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadNewPurchase(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadUpdatedPurchase(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadNewDepartment(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadUpdatedDepartment(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadNewClass(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::uploadUpdatedClass(const Entity&, const Delegate&) { notApplicable(); }
void ZKPDataFetcher::getOvrPaymentLink(const Entity&, const Delegate&) {
    ZKP_LOG_WARNING(std::string(kNotImplemented));
}
void ZKPDataFetcher::voidMASTransaction(const Entity&, const Delegate&) {}
