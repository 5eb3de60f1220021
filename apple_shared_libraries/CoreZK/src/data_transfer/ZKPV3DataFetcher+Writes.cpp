#include "data_transfer/ZKPV3DataFetcher.h"

#include <algorithm>

#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPV3ResponseProcessor.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPV3QueryOperation.h"
#include "data_transfer/ZKPV3RequestGenerator.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPPaymentTransaction.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/payment_processing/ZKPMerchantChargeInfo.h"
#include "net/WQImageCache.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kFetchEntityDetailById = "fetchEntityDetailById";
constexpr std::string_view kFetchTemporaryDownloadURIs = "fetchTemporaryDownloadURIs";
constexpr std::string_view kVoidOperation = "void";
constexpr std::string_view kOperationKey = "operation";
constexpr std::string_view kCreditCharge = "creditCharge";
constexpr std::string_view kSignatureImage = "signature.image";
constexpr std::string_view kBillType = "Bill";
constexpr std::uint64_t kCachePolicyOnDisk = 2;
constexpr const char* kNotImplemented = "Method not yet implemented for V3 client.";

std::shared_ptr<ZKPEntityBase> asEntity(const ZKPDataFetcherProtocol::Entity& object) {
    return std::dynamic_pointer_cast<ZKPEntityBase>(object);
}

void notServed(const char* function) { ZKPLogWarning(kNotImplemented, function); }

void removeImages(const ZKPAttachable& attachable) {
    auto cache = WQImageCache::sharedInstance();
    if (!cache) return;
    cache->removeCachedResponseForIdentifier(
        attachable.cacheKeyForType(std::string(ZKPAttachableInterface::kImageTypeThumbnail)));
    cache->removeCachedResponseForIdentifier(
        attachable.cacheKeyForType(std::string(ZKPAttachableInterface::kImageTypeLarge)));
}

}  // namespace

// ---- Per-kind writes and deletions

void ZKPV3DataFetcher::uploadNewInvoice(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewSalesReceipt(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewEstimate(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewReceivePayment(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewCustomer(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedCustomer(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewItem(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedItem(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewVendor(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedVendor(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewAccount(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedAccount(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewPurchase(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedPurchase(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewDepartment(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedDepartment(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadNewClass(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedClass(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedCompanyPreferences(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}
void ZKPV3DataFetcher::uploadUpdatedCompanyInfo(const Entity& entity, const Delegate& delegate) {
    uploadEntity(asEntity(entity), delegate, true);
}

void ZKPV3DataFetcher::deleteItem(const Entity& entity, const Delegate& delegate) {
    deleteListEntity(asEntity(entity), delegate);
}
void ZKPV3DataFetcher::deleteVendor(const Entity& entity, const Delegate& delegate) {
    deleteListEntity(asEntity(entity), delegate);
}
void ZKPV3DataFetcher::deleteCustomer(const Entity& entity, const Delegate& delegate) {
    if (auto contact = std::dynamic_pointer_cast<ZKPContact>(entity); contact && contact->contactPhotoAttachable())
        removeImages(*contact->contactPhotoAttachable());
    deleteListEntity(asEntity(entity), delegate);
}

void ZKPV3DataFetcher::deleteTransaction(const Entity& entity, const Delegate& delegate) {
    auto transaction = asEntity(entity);
    if (!transaction) return;
    const Operations deletes = requestGenerator_->deleteOperationsForEntities({transaction});
    OperationGroups groups = dataRefreshOperationGroups();
    if (groups.empty())
        groups.push_back(deletes);
    else
        groups = addOperations(deletes, 0, 1, groups);
    setRefresher(true);
    setupRequestIdForEntity(*transaction);
    startTransfer(std::move(groups), delegate);
}

// ---- Single sends

void ZKPV3DataFetcher::sendSingleGroup(const Operations& operations, const Delegate& delegate) {
    setOperationGroups({operations});
    setClientDelegate(delegate);
    continueDataTransferForOperations(operations);
}

void ZKPV3DataFetcher::failAtOnce(const Delegate& delegate) {
    setClientDelegate(delegate);
    failTransfer(base::Error(*ZKPError::errorWithCode(ZKPError::kServerErrorCode)), false);
}

void ZKPV3DataFetcher::fetchEntityDetails(const Entity& entity, bool includeDependents, const Delegate& delegate) {
    setClientDelegate(delegate);
    if (includeDependents) {
        refreshLocalCache(delegate);
        return;
    }
    auto target = asEntity(entity);
    if (!target) return;
    auto operation = requestGenerator_->operationForRuleWithName(
        kFetchEntityDetailById, base::Value(target->internalId().value_or("")), target->objectClass());
    if (operation) sendSingleGroup({operation}, delegate);
}

void ZKPV3DataFetcher::fetchInvoicesForPayment(const Entity& payment, const Delegate& delegate) {
    setClientDelegate(delegate);
    Operations operations;
    if (auto paying = std::dynamic_pointer_cast<ZKPPaymentTransaction>(payment); paying && paying->txnLineItems())
        for (const auto& line : *paying->txnLineItems()) {
            if (!line || !line->transaction()) continue;
            if (auto operation = requestGenerator_->operationForRuleWithName(
                    kFetchEntityDetailById, base::Value(line->transaction()->internalId().value_or("")),
                    &ZKPInvoice::runtimeClass))
                operations.push_back(operation);
        }
    if (operations.empty())
        notifyTransferCompletion();
    else
        sendSingleGroup(operations, delegate);
}

void ZKPV3DataFetcher::fetchBillsForPayment(const Entity& billPayment, const Delegate& delegate) {
    setClientDelegate(delegate);
    Operations operations;
    if (auto paying = std::dynamic_pointer_cast<ZKPPaymentTransaction>(billPayment); paying && paying->txnLineItems())
        for (const auto& line : *paying->txnLineItems()) {
            if (!line || line->txnType() != kBillType || !line->transaction()) continue;
            if (auto operation = requestGenerator_->operationForRuleWithName(
                    kFetchEntityDetailById, base::Value(line->transaction()->internalId().value_or("")),
                    &ZKPBill::runtimeClass))
                operations.push_back(operation);
        }
    if (operations.empty())
        notifyTransferCompletion();
    else
        sendSingleGroup(operations, delegate);
}

// ---- Charges and voids

std::optional<base::Dictionary> ZKPV3DataFetcher::preparePaymentRequest(const ZKPEntityBase& transaction,
                                                                        const Entity& charge,
                                                                        const base::Value& signature) {
    const std::string type = transaction.v3EntityType();
    std::string_view member;
    if (type == ZKP_V3_INVOICE)
        member = ZKP_V3_CHARGE_INVOICE;
    else if (type == ZKP_V3_SALES_RECEIPT)
        member = ZKP_V3_CHARGE_SALES_RECEIPT;
    else if (type == "Payment")
        member = ZKP_V3_CHARGE_PAYMENT;
    else
        return std::nullopt;
    base::Dictionary body;
    body.set(std::string(member), base::Value(transaction.toV3Dictionary()));
    if (auto info = std::dynamic_pointer_cast<ZKPMerchantChargeInfo>(charge))
        body.set(std::string(kCreditCharge), base::Value(info->toV3Map()));
    if (!signature.isNull()) setJSONValue(body, signature, kSignatureImage);
    return body;
}

void ZKPV3DataFetcher::uploadTransaction(const Entity& transaction, const Entity& charge, const base::Value& signature,
                                         const Delegate& delegate) {
    performMASOperation(std::nullopt, asEntity(transaction), charge, signature, delegate);
}

void ZKPV3DataFetcher::voidMASTransaction(const Entity& transaction, const Delegate& delegate) {
    performMASOperation(std::string(kVoidOperation), asEntity(transaction), nullptr, base::Value(), delegate);
}

void ZKPV3DataFetcher::performMASOperation(const std::optional<std::string>& operation, const EntityPtr& transaction,
                                           const Entity& charge, const base::Value& signature,
                                           const Delegate& delegate) {
    setClientDelegate(delegate);
    auto* asTransaction = dynamic_cast<ZKPTransaction*>(transaction.get());
    const auto url = asTransaction ? v3PaymentURLForTransaction(*asTransaction) : std::nullopt;
    const auto body = transaction ? preparePaymentRequest(*transaction, charge, signature) : std::nullopt;
    if (!url || !body) {
        // No address or body member for this kind of transaction: nothing goes out.
        ZKP_LOG_ERROR(base::format("Card payment for this type of transaction is not supported: %@",
                                   transaction ? transaction->className() : std::string("(null)")));
        failAtOnce(delegate);
        return;
    }
    if (auto accessor = ZKPDataAccessor::accessorForV3EntityType(transaction->v3EntityType()))
        accessor->aboutToUploadEntity(*transaction);
    setupRequestIdForEntity(*transaction);
    logJSONObject(base::Value(*body));
    obtainTaskTicket();
    {
        std::lock_guard lock(mutex_);
        requestURL_ = *url;
    }
    const auto id = requestId();
    base::Dictionary params = queryParamsForRequestWithId(id);
    if (id && operation) params.set(std::string(kOperationKey), base::Value(*operation));
    base::Dictionary request;
    request.set("url", base::Value(*url));
    request.set("authorized", base::Value(true));
    request.set("headers", base::Value(base::Dictionary{{"Content-Type", base::Value("application/json")},
                                                        {"Accept", base::Value("application/json")}}));
    request.set("queryParams", base::Value(std::move(params)));
    request.set("payload", base::Value(getJSONString(base::Value(*body)).value_or("{}")));
    // The body carries card data: the request must not be logged with it.
    request.set(std::string(ZKPTavrikHTTPClient::kSensitiveKey), base::Value(true));
    request.set("delegate", base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
    if (auto service = ZKPRESTService::sharedInstance())
        (void)service->performOperation(request);  // the outcome reaches this fetcher as the request's delegate
}

// ---- Attachables

void ZKPV3DataFetcher::uploadNewAttachable(const Entity& entity, const Delegate& delegate) {
    uploadUpdatedAttachable(entity, delegate);
}

void ZKPV3DataFetcher::uploadUpdatedAttachable(const Entity& entity, const Delegate& delegate) {
    auto attachable = std::dynamic_pointer_cast<ZKPAttachable>(entity);
    if (!attachable) return;
    const std::string large(ZKPAttachableInterface::kImageTypeLarge);
    if (auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(ZKP_V3_ATTACHABLE));
        accessor && attachable->internalId())
        if (auto stored = accessor->getSummaryById(attachable->internalId()); stored)
            if (auto old = std::dynamic_pointer_cast<ZKPAttachable>(*stored);
                old && old->hasAttachment() && old->cacheKeyForType(large) != attachable->cacheKeyForType(large))
                removeImages(*old);
    const auto file = attachable->fileData();
    if (!file) {
        uploadEntity(attachable, delegate, true);
        return;
    }
    if (auto cache = WQImageCache::sharedInstance()) {
        cache->storeCachedResponseForIdentifier(attachable->cacheKeyForType(large), *file, kCachePolicyOnDisk);
        if (auto thumbnail = attachable->thumbnailData())
            cache->storeCachedResponseForIdentifier(
                attachable->cacheKeyForType(std::string(ZKPAttachableInterface::kImageTypeThumbnail)), *thumbnail,
                kCachePolicyOnDisk);
    }
    base::NotificationCenter::defaultCenter().post(base::Notification(std::string(ZKPN_ATTACHABLE_UPDATED), attachable));
    const std::string metadata = getJSONString(base::Value(attachable->toV3Dictionary())).value_or("{}");
    setClientDelegate(delegate);
    obtainTaskTicket();
    if (auto client = ZKPTavrikHTTPClient::sharedInstance())
        (void)client->uploadFile(*file, attachable->fileName().value_or(""), base::Data::fromString(metadata),
                                 attachable->contentType().value_or(""),
                                 std::static_pointer_cast<ZKPRESTServiceDelegate>(shared_from_this()));
}

void ZKPV3DataFetcher::deleteAttachable(const Entity& entity, const Delegate& delegate) {
    auto attachable = std::dynamic_pointer_cast<ZKPAttachable>(entity);
    if (!attachable) return;
    if (attachable->hasAttachment()) removeImages(*attachable);
    sendSingleGroup(requestGenerator_->deleteOperationsForEntities({attachable}), delegate);
}

void ZKPV3DataFetcher::deleteAssociationToEntity(const Entity& entity, const Entity& attachableObject,
                                                 bool maybeDeleteAttachable, const Delegate& delegate) {
    auto attachable = std::dynamic_pointer_cast<ZKPAttachable>(attachableObject);
    if (!attachable) return;
    auto target = asEntity(entity);
    const std::size_t links = attachable->associations() ? attachable->associations()->size() : 0;
    if (maybeDeleteAttachable) {
        if (!target) {
            if (links == 0) deleteAttachable(attachable, delegate);
        } else if (links == 1) {
            if (attachable->getAssociationForEntity(target)) deleteAttachable(attachable, delegate);
        } else if (attachable->removeAssociationForEntity(target)) {
            uploadUpdatedAttachable(attachable, delegate);
        }
        return;
    }
    if (!target || !attachable->removeAssociationForEntity(target)) return;
    const bool hasNote = attachable->note() && !attachable->note()->empty();
    if (attachable->hasAttachment() || hasNote)
        uploadUpdatedAttachable(attachable, delegate);
    else
        deleteAttachable(attachable, delegate);
}

void ZKPV3DataFetcher::copyAttachable(const Entity&, const Delegate&) {
    ZKPLogWarning("Method not implemented for V3 client (using workaround) -- See ZKPDataManager.", "copyAttachable");
}

std::string ZKPV3DataFetcher::temporaryDownloadUrisOperand(const std::vector<std::string>& ids) {
    std::string operand;
    for (const auto& id : ids) {
        std::string quoted;
        for (char c : id) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        operand += base::format(operand.empty() ? "('%@'" : ",'%@'", quoted);
    }
    return operand + ")";
}

void ZKPV3DataFetcher::fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& ids, const Delegate& delegate) {
    std::vector<std::string> list;
    if (const base::Array* array = ids.asArray())
        for (const base::Value& id : *array)
            if (id.isString()) list.push_back(id.stringValue());
    if (list.empty()) return;
    if (auto operation = requestGenerator_->operationForRuleWithName(
            kFetchTemporaryDownloadURIs, base::Value(temporaryDownloadUrisOperand(list)), nullptr))
        sendSingleGroup({operation}, delegate);
}

// ---- Not served

void ZKPV3DataFetcher::getAllData(const Delegate&) { notServed("getAllData"); }
void ZKPV3DataFetcher::fetchNonTransactionFTUData(const Delegate&) { notServed("fetchNonTransactionFTUData"); }
void ZKPV3DataFetcher::fetchTransactionFTUData(const Delegate&) { notServed("fetchTransactionFTUData"); }
void ZKPV3DataFetcher::fetchAllNonTransactionEntities(const Delegate&) { notServed("fetchAllNonTransactionEntities"); }
void ZKPV3DataFetcher::fetchAllTransactionEntities(const Delegate&) { notServed("fetchAllTransactionEntities"); }
void ZKPV3DataFetcher::fetchEstimatesForCustomers(const base::Value&, const Delegate&) {
    notServed("fetchEstimatesForCustomers");
}
void ZKPV3DataFetcher::submitNetPromoterSurveyWithScore(std::int64_t, const Text&, const Text&, const Text&, bool,
                                                        const Delegate&) {
    notServed("submitNetPromoterSurveyWithScore");
}
void ZKPV3DataFetcher::submitNetPromoterSurveyOptOutWithDelegate(const Delegate&) {
    notServed("submitNetPromoterSurveyOptOutWithDelegate");
}
void ZKPV3DataFetcher::submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate&) {
    notServed("submitNetPromoterSurveyEligibilityOperationWithDelegate");
}
void ZKPV3DataFetcher::fetchMerchantReceipt(const Entity&, const Delegate&) { notServed("fetchMerchantReceipt"); }
void ZKPV3DataFetcher::uploadNewSalesReceiptWithPayment(const Entity&, const Entity&, const Delegate&) {
    notServed("uploadNewSalesReceiptWithPayment");
}
void ZKPV3DataFetcher::uploadNewNote(const Entity&, const Delegate&) { notServed("uploadNewNote"); }
void ZKPV3DataFetcher::uploadUpdatedNote(const Entity&, const Delegate&) { notServed("uploadUpdatedNote"); }
void ZKPV3DataFetcher::deleteNote(const Entity&, const Delegate&) { notServed("deleteNote"); }
void ZKPV3DataFetcher::generateDocumentZKDT(const Entity&, const Delegate&) { notServed("generateDocumentZKDT"); }
void ZKPV3DataFetcher::uploadNewChargeSignature(const base::Value&, const std::string&, const Delegate&) {
    notServed("uploadNewChargeSignature");
}
