#include "data_provider/ZKPV3ResponseProcessor.h"

#include <mutex>
#include <string_view>
#include <unordered_map>

#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationQueue.h"
#include "data_provider/ZKPEntitiesUpdateInfo.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_transfer/ZKPTaxProductService.h"
#include "data_transfer/ZKPTaxProductServiceConstants.h"
#include "data_transfer/ZKPV3Error.h"
#include "data_transfer/ZKPV3Operation.h"
#include "data_transfer/ZKPV3ResponseError.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPEntityBase.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kBId = "bId";

// Whether the key path reaches a value that is not null. Read in place while the path goes through
// dictionaries (a batch response is not copied to be looked at); through anything else as a key path reads.
bool has(const base::Dictionary& dictionary, std::string_view keyPath) {
    if (keyPath.find('[') == std::string_view::npos) {
        const base::Dictionary* current = &dictionary;
        for (std::size_t from = 0; current;) {
            const std::size_t dot = keyPath.find('.', from);
            const base::Value* value = current->find(
                keyPath.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
            if (!value) return false;
            if (dot == std::string_view::npos) return !value->isNull();
            from = dot + 1;
            current = value->asDictionary();
        }
    }
    auto value = jsonValueForKeyPath(dictionary, keyPath);
    return value && !value->isNull();
}

bool failed(ZKPErrorSlot error) { return error && *error; }

std::string errorsText(const ZKPV3ResponseError& error) {
    std::string text;
    for (const auto& v3 : error.v3Errors()) text += (text.empty() ? "" : "\n") + (v3 ? v3->description() : "nil");
    return text;
}

std::optional<base::Date> entityTime(const base::Value& entity) {
    const base::Dictionary* dictionary = entity.asDictionary();
    if (!dictionary) return std::nullopt;
    auto text = jsonValueForKeyPath(*dictionary, ZKP_V3_METADATA_LAST_UPDATE_TIME);
    if (!text || !text->isString()) return std::nullopt;
    return parseRFC3339DateTime(text->stringValue());
}

// How an operation of the group found its item in a batch reply.
enum class Pairing { Found, Missing, Repeated };

struct PairedItem {
    Pairing pairing = Pairing::Missing;
    const base::Dictionary* item = nullptr;
};

// The item of each operation of the group, by its "bId": the reply's items may come in any order. An id
// that no item carries, or that more than one carries, leaves its operation without an item. The ids of
// items that answer no operation of the group are added to `unknown`.
std::vector<PairedItem> pairItems(const ZKPV3ResponseProcessor::Operations& operations,
                                  const base::Dictionary& response, std::vector<std::string>* unknown) {
    std::unordered_map<std::string_view, PairedItem> byId;
    for (const auto& operation : operations)
        if (operation) byId.emplace(operation->id(), PairedItem{});
    const base::Value* itemsValue = response.find(ZKP_V3_BATCH_ITEM_RESPONSE);
    if (const base::Array* items = itemsValue ? itemsValue->asArray() : nullptr)
        for (const base::Value& element : *items) {
            const base::Dictionary* item = element.asDictionary();
            const base::Value* bId = item ? item->find(kBId) : nullptr;
            const std::string* id = bId ? bId->asString() : nullptr;
            auto found = id ? byId.find(*id) : byId.end();
            if (found == byId.end()) {
                if (unknown) unknown->push_back(id ? *id : std::string("(none)"));
                continue;
            }
            PairedItem& paired = found->second;
            if (paired.pairing == Pairing::Missing)
                paired = PairedItem{Pairing::Found, item};
            else
                paired = PairedItem{Pairing::Repeated, nullptr};
        }
    std::vector<PairedItem> paired;
    paired.reserve(operations.size());
    for (const auto& operation : operations) paired.push_back(operation ? byId[operation->id()] : PairedItem{});
    return paired;
}

// The error of an operation whose item is missing or repeated: it carries the operation's id.
std::shared_ptr<ZKPV3ResponseError> pairingError(Pairing pairing, const ZKPV3Operation& operation) {
    const std::string message =
        base::format(pairing == Pairing::Repeated ? "The batch reply holds more than one item for operation %@"
                                                  : "The batch reply holds no item for operation %@",
                     operation.id());
    base::Dictionary fault;
    setJSONValue(fault,
                 base::Value(base::Array{base::Value(base::Dictionary{
                     {std::string(ZKP_V3_CODE), base::Value(std::string(ZKP_V3_RESPONSE_PARSING_ERROR))},
                     {std::string(ZKP_V3_MESSAGE), base::Value(message)}})}),
                 ZKP_V3_FAULT_ERROR);
    return ZKPV3Operation::errorFromResponse(fault, &operation);
}

// The list type of a write: the link-refresh type for attachables that only bring new download links.
std::string listTypeFor(std::string_view name, ZKPDataAccessor& accessor, const ZKPV3Batch& entities) {
    if (name == ZKP_V3_ATTACHABLE && dynamic_cast<ZKPAttachableDA*>(&accessor) &&
        ZKPAttachableDA::areEntitiesUpdatesForTemporaryURIs(entities))
        return std::string(ZKP_ATTACHABLE_TEMP_URIS_ENTITY_TYPE);
    return accessor.entityType();
}

// The agency records of a tax product service reply: its result's "taxAgencies" list; none for another
// reply, or one the service answered without success.
std::optional<base::Array> taxAgencyRecords(const base::Dictionary& response) {
    if (!response.find(ZKP_TAXPS_V1_SUCCESS) || !response.find(ZKP_TAXPS_V1_MESSAGE)) return std::nullopt;
    const auto result = ZKPTaxProductService::parseMessageResponse(base::Value(response));
    const base::Dictionary* body = result ? result->asDictionary() : nullptr;
    const base::Value* list = body ? body->find(ZKP_TAXPS_V1_TAX_AGENCIES) : nullptr;
    if (!list || !list->asArray()) return std::nullopt;
    return *list->asArray();
}

}  // namespace

// ---- Applying a response

ZKPV3ResponseProcessor::Result ZKPV3ResponseProcessor::processAndUpdateCacheWithResponse(
    const base::Value& response, const Operations* operations, ZKPV3ResponseProcessorDelegate* delegate,
    const std::shared_ptr<ZKPUpdatedEntitiesList>& updatesList, const std::optional<base::Dictionary>& requestContext,
    ZKPErrorSlot error, ZKPDBManager* manager) {
    auto result = std::make_shared<ZKPV3ResponseProcessingResult>();
    std::shared_ptr<ZKPDBManager> shared;
    if (!manager) {
        shared = ZKPDBManager::sharedInstance();
        manager = shared.get();
    }
    const base::Dictionary empty;
    const base::Dictionary& body = response.asDictionary() ? *response.asDictionary() : empty;
    std::shared_ptr<ZKPError> failure;
    const bool committed = manager->runBlockWithinTransaction(
        [&](ZKPDBManager&, ZKPErrorSlot transactionError) {
            if (isV3EntitiesResponse(body))
                processBatchResponse(body, operations, *result, transactionError);
            else
                updateCacheWithNonBatchResponse(body, *result, requestContext, transactionError);
            return !failed(transactionError);
        },
        &failure);
    if (!committed || failure) {
        if (!failure) failure = ZKPError::errorWithCode(ZKPError::kServerErrorCode);
        if (error) *error = failure;
        return result;
    }
    // The committed batch's changes join the transfer's list, which the result then answers.
    if (updatesList && result->updatedEntitiesList() && result->updatedEntitiesList() != updatesList) {
        updatesList->addEntriesFrom(std::move(*result->updatedEntitiesList()));
        result->setUpdatedEntitiesList(updatesList);
    }
    if (delegate)
        for (const auto& entity : result->clientUpdatedEntities()) delegate->processorSavedClientUpdatedEntity(*this, entity);
    return result;
}

void ZKPV3ResponseProcessor::processBatchResponse(const base::Dictionary& response, const Operations* operations,
                                                  ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error) {
    if (!operations) return;
    std::vector<std::string> unknown;
    const std::vector<PairedItem> paired = pairItems(*operations, response, &unknown);
    for (const std::string& bId : unknown)
        ZKP_LOG_ERROR(base::format("Batch item answers no operation of its request: %@", bId));
    std::int64_t total = 0;
    for (std::size_t i = 0; i < operations->size() && !failed(error); ++i) {
        const ZKPV3Operation* operation = (*operations)[i].get();
        if (!operation) continue;
        if (paired[i].pairing != Pairing::Found) {
            auto pairing = pairingError(paired[i].pairing, *operation);
            ZKP_LOG_ERROR(errorsText(*pairing));
            result.addToResponseErrors(std::move(pairing));
            continue;
        }
        const base::Dictionary& item = *paired[i].item;
        if (operation->isCountQuery()) {
            total += getCountFromCountQueryResponse(item);
        } else if (didOperationFail(item)) {
            addFaultError(item, operation, result);
        } else {
            (void)updateWithOneResponse(item, *operation, result, error);  // a failure is in `error`
        }
    }
    if (total != 0) enqueueAppNotification(ZKPN_OBTAINED_TOTAL_ENTITIES_COUNT, total);
    if (failed(error)) ZKP_LOG_ERROR(base::format("Error encountered when saving: %@", (*error)->description()));
}

bool ZKPV3ResponseProcessor::updateWithOneResponse(const base::Dictionary& item, const ZKPV3Operation& operation,
                                                   ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error) {
    for (const std::string& name : operation.entityNames()) {
        ZKPV3Batch single;
        const ZKPV3Batch* found = entitiesNamed(name, item, single);
        const ZKPV3Batch& entities = found ? *found : single;
        const base::Date oldTime = ZKPDataAccessor::getLastUpdateTimeForData(operation.lastUpdateTimestampKey());
        auto accessor = ZKPDataAccessor::accessorForV3EntityType(name);
        std::shared_ptr<ZKPEntitiesUpdateInfo> info;
        if (accessor) info = result.updatedEntitiesList()->updateInfoForType(listTypeFor(name, *accessor, entities));
        std::optional<base::Date> newest;
        std::shared_ptr<ZKPError> writeError;
        const std::uint64_t written = ZKPDataAccessor::updateCacheWithV3Entities(entities, name, oldTime, &newest,
                                                                                 info.get(), &writeError);
        if (writeError) {
            if (error) *error = writeError;
            return false;
        }
        updateLastUpdateTimestamp(newest, oldTime, operation);
        enqueueAppNotification(ZKPN_OBTAINED_SOME_ENTITIES_FROM_CLOUD, static_cast<std::int64_t>(entities.size()));
        if (written > 0 && operation.isWriteOperation() && accessor) recordClientEntity(*accessor, entities.front(), result);
    }
    return true;
}

// ---- Single-resource responses

void ZKPV3ResponseProcessor::updateCacheWithNonBatchResponse(const base::Dictionary& response,
                                                             ZKPV3ResponseProcessingResult& result,
                                                             const std::optional<base::Dictionary>& requestContext,
                                                             ZKPErrorSlot error) {
    if (isCompanyLogoResponse(response))
        updateLocalCacheForCompanyLogoWithResponse(response, result, error);
    else if (isAttachableResponse(response))
        updateLocalCacheForAttachablesWithResponse(response, result, error);
    else if (isChargeProcessingResponse(response))
        updateLocalCacheWithChargeResponse(response, result, error);
    else if (isRegisterResponse(response))
        updateLocalCacheWithRegisterResponse(response, result, error);
    else if (isFinancialReportResponse(response))
        updateLocalCacheForFinancialReportResponse(response, result, requestContext, error);
    else if (isSalesTransactionResponse(response))
        updateLocalCacheForSalesTransactionResponse(response, result, error);
    else if (isTaxAgenciesResponse(response))
        updateLocalCacheForTaxAgenciesResponse(response, result, error);
}

void ZKPV3ResponseProcessor::updateLocalCacheForCompanyLogoWithResponse(const base::Dictionary& response,
                                                                        ZKPV3ResponseProcessingResult& result,
                                                                        ZKPErrorSlot error) {
    auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(ZKP_V3_COMPANY_INFO));
    if (!accessor) return;
    if (!accessor->updateOneEntity(base::Value(response))) {
        if (error) *error = ZKPError::errorWithCode(kZKPErrorBatchWriteFailed);
        return;
    }
    result.updatedEntitiesList()->addEntityType(ZKP_COMPANY_LOGO_ENTITY_TYPE);
}

void ZKPV3ResponseProcessor::updateLocalCacheForAttachablesWithResponse(const base::Dictionary& response,
                                                                        ZKPV3ResponseProcessingResult& result,
                                                                        ZKPErrorSlot error) {
    ZKP_LOG_INFO("V3_timer: Updating local cache with attachables response");
    const base::Value* list = response.find(ZKP_V3_ATTACHABLE_RESPONSE);
    if (!list || !list->asArray()) return;
    for (const base::Value& element : *list->asArray()) {
        const base::Dictionary* item = element.asDictionary();
        if (!item) continue;
        if (didOperationFail(*item)) {
            addFaultError(*item, nullptr, result);
            continue;
        }
        auto entities = getEntitiesNamed(ZKP_V3_ATTACHABLE, *item);
        if (!entities || entities->empty()) continue;
        auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(ZKP_V3_ATTACHABLE));
        if (!accessor) continue;
        auto info = result.updatedEntitiesList()->updateInfoForType(listTypeFor(ZKP_V3_ATTACHABLE, *accessor, *entities));
        std::shared_ptr<ZKPError> writeError;
        if (!accessor->updateEntities(*entities, std::nullopt, nullptr, info.get(), &writeError) || writeError) {
            if (error) *error = writeError ? writeError : ZKPError::errorWithCode(kZKPErrorBatchWriteFailed);
            return;
        }
        recordClientEntity(*accessor, entities->front(), result);
    }
}

void ZKPV3ResponseProcessor::updateLocalCacheWithChargeResponse(const base::Dictionary& response,
                                                                ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error) {
    if (const base::Value* invoice = response.find(ZKP_V3_CHARGE_INVOICE); invoice && !invoice->isNull()) {
        // The member is one entity or a list of them; the write path takes a list.
        ZKPV3Batch entities;
        if (const base::Array* list = invoice->asArray())
            entities.assign(list->begin(), list->end());
        else
            entities.push_back(*invoice);
        if (auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(ZKP_V3_INVOICE))) {
            auto info = result.updatedEntitiesList()->updateInfoForType(accessor->entityType());
            std::shared_ptr<ZKPError> ignored;  // the charge's own entity below decides the outcome
            (void)ZKPDataAccessor::updateCacheWithV3Entities(entities, std::string(ZKP_V3_INVOICE), base::Date(0), nullptr,
                                                             info.get(), &ignored);
        }
    }
    std::string_view type;
    const base::Value* entity = nullptr;
    if ((entity = response.find(ZKP_V3_CHARGE_SALES_RECEIPT)) && !entity->isNull())
        type = ZKP_V3_SALES_RECEIPT;
    else if ((entity = response.find(ZKP_V3_CHARGE_PAYMENT)) && !entity->isNull())
        type = "Payment";
    else
        return;
    auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(type));
    if (!accessor) return;
    if (writeSingleEntity(*accessor, *entity, result, error)) recordClientEntity(*accessor, *entity, result);
}

void ZKPV3ResponseProcessor::updateLocalCacheWithRegisterResponse(const base::Dictionary& response,
                                                                  ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error) {
    (void)error;  // the file cache fails silently
    auto accessor = ZKPUnschematizedDataAccessor::accessorForDataType(std::string(ZKP_V3_UNSCHEMATIZED_REGISTER_DATA));
    if (!accessor) return;
    const base::Value* entries = response.find(ZKP_V3_REGISTER_RESPONSE);
    if (const base::Array* list = entries ? entries->asArray() : nullptr) accessor->updateLocalData(*list);
    result.updatedEntitiesList()->addEntityType(accessor->dataType());
}

void ZKPV3ResponseProcessor::updateLocalCacheForFinancialReportResponse(
    const base::Dictionary& response, ZKPV3ResponseProcessingResult& result,
    const std::optional<base::Dictionary>& requestContext, ZKPErrorSlot error) {
    auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(ZKP_V3_FINANCIAL_REPORT));
    if (!accessor) return;
    base::Dictionary entity;
    entity.set(std::string(ZKP_V3_RESPONSE_JSON), base::Value(response));
    if (requestContext) entity.set(std::string(ZKP_V3_REQUEST_CONTEXT), base::Value(*requestContext));
    if (!accessor->updateOneEntity(base::Value(std::move(entity)))) {
        if (error) *error = ZKPError::errorWithCode(kZKPErrorBatchWriteFailed);
        return;
    }
    result.updatedEntitiesList()->addEntityType(accessor->entityType());
}

void ZKPV3ResponseProcessor::updateLocalCacheForSalesTransactionResponse(const base::Dictionary& response,
                                                                         ZKPV3ResponseProcessingResult& result,
                                                                         ZKPErrorSlot error) {
    for (std::string_view type : {ZKP_V3_INVOICE, ZKP_V3_ESTIMATE, ZKP_V3_SALES_RECEIPT}) {
        const base::Value* entity = response.find(type);
        if (!entity || entity->isNull()) continue;
        auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(type));
        if (accessor && writeSingleEntity(*accessor, *entity, result, error))
            recordClientEntity(*accessor, *entity, result);
        return;
    }
}

void ZKPV3ResponseProcessor::updateLocalCacheForTaxAgenciesResponse(const base::Dictionary& response,
                                                                    ZKPV3ResponseProcessingResult& result,
                                                                    ZKPErrorSlot error) {
    const auto records = taxAgencyRecords(response);
    if (!records) return;
    auto accessor = ZKPDataAccessor::accessorForV3EntityType(std::string(ZKP_V3_TAX_AGENCY));
    if (!accessor) return;
    auto info = result.updatedEntitiesList()->updateInfoForType(accessor->entityType());
    std::shared_ptr<ZKPError> writeError;
    (void)ZKPDataAccessor::updateCacheWithV3Entities(ZKPV3Batch(records->begin(), records->end()),
                                                     std::string(ZKP_V3_TAX_AGENCY), base::Date(0), nullptr, info.get(),
                                                     &writeError);  // the count is not needed
    if (writeError && error) *error = writeError;
}

bool ZKPV3ResponseProcessor::writeSingleEntity(ZKPDataAccessor& accessor, const base::Value& entity,
                                               ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error) {
    auto info = result.updatedEntitiesList()->updateInfoForType(accessor.entityType());
    std::shared_ptr<ZKPError> writeError;
    (void)ZKPDataAccessor::updateCacheWithV3Entities(ZKPV3Batch{entity}, accessor.v3EntityType(), base::Date(0), nullptr,
                                                     info.get(), &writeError);  // the count is not needed
    if (writeError) {
        if (error) *error = writeError;
        return false;
    }
    return true;
}

void ZKPV3ResponseProcessor::recordClientEntity(ZKPDataAccessor& accessor, const base::Value& entity,
                                                ZKPV3ResponseProcessingResult& result) {
    const base::Dictionary* dictionary = entity.asDictionary();
    const base::Value* id = dictionary ? dictionary->find(ZKP_V3_ID) : nullptr;
    if (!id || id->isNull()) return;
    auto loaded = accessor.getDetailById(id->stringValue());
    if (loaded && *loaded) result.addToClientUpdatedEntities(*loaded);
}

void ZKPV3ResponseProcessor::addFaultError(const base::Dictionary& item, const ZKPV3Operation* operation,
                                           ZKPV3ResponseProcessingResult& result) {
    auto error = ZKPV3Operation::errorFromResponse(item, operation);
    ZKP_LOG_ERROR("Fetch returned server error(s):\n" + errorsText(*error));
    result.addToResponseErrors(std::move(error));
}

// ---- Tests

bool ZKPV3ResponseProcessor::isCompanyLogoResponse(const base::Dictionary& r) { return has(r, ZKP_V3_COMPANY_LOGO_URL); }
bool ZKPV3ResponseProcessor::isAttachableResponse(const base::Dictionary& r) { return has(r, ZKP_V3_ATTACHABLE_RESPONSE); }
bool ZKPV3ResponseProcessor::isChargeProcessingResponse(const base::Dictionary& r) { return has(r, ZKP_V3_CHARGE_STATUS); }
bool ZKPV3ResponseProcessor::isRegisterResponse(const base::Dictionary& r) { return has(r, ZKP_V3_REGISTER_RESPONSE); }
bool ZKPV3ResponseProcessor::isFinancialReportResponse(const base::Dictionary& r) {
    return has(r, ZKP_V3_FINANCIAL_REPORT_NAME);
}
bool ZKPV3ResponseProcessor::isSalesTransactionResponse(const base::Dictionary& r) {
    return has(r, ZKP_V3_INVOICE) || has(r, ZKP_V3_ESTIMATE) || has(r, ZKP_V3_SALES_RECEIPT);
}
bool ZKPV3ResponseProcessor::isTaxAgenciesResponse(const base::Dictionary& r) { return taxAgencyRecords(r).has_value(); }
bool ZKPV3ResponseProcessor::didOperationFail(const base::Dictionary& item) { return has(item, ZKP_V3_FAULT); }
bool ZKPV3ResponseProcessor::isV3EntitiesResponse(const base::Dictionary& r) { return has(r, ZKP_V3_BATCH_ITEM_RESPONSE); }

std::optional<ZKPV3Batch> ZKPV3ResponseProcessor::getEntitiesNamed(std::string_view name, const base::Dictionary& item) {
    ZKPV3Batch single;
    const ZKPV3Batch* found = entitiesNamed(name, item, single);
    if (!found) return std::nullopt;
    return *found;
}

const ZKPV3Batch* ZKPV3ResponseProcessor::entitiesNamed(std::string_view name, const base::Dictionary& item,
                                                        ZKPV3Batch& single) {
    auto asBatch = [&single](const base::Value& value) -> const ZKPV3Batch* {
        if (const base::Array* list = value.asArray()) return list;
        single = ZKPV3Batch{value};
        return &single;
    };
    if (const base::Value* query = item.find(ZKP_V3_QUERY_RESPONSE); query && query->asDictionary())
        if (const base::Value* found = query->asDictionary()->find(name); found && !found->isNull()) return asBatch(*found);
    if (const base::Value* cdcValue = item.find(ZKP_V3_CDC_RESPONSE)) {
        // A change-data-capture answer, or a list of them, each holding a list of objects keyed by name.
        std::vector<const base::Value*> answers;
        if (const base::Array* list = cdcValue->asArray())
            for (const base::Value& answer : *list) answers.push_back(&answer);
        else
            answers.push_back(cdcValue);
        for (const base::Value* answer : answers) {
            const base::Dictionary* d = answer->asDictionary();
            const base::Value* query = d ? d->find(ZKP_V3_QUERY_RESPONSE) : nullptr;
            std::vector<const base::Value*> elements;
            if (query && query->asArray())
                for (const base::Value& element : *query->asArray()) elements.push_back(&element);
            else if (query)
                elements.push_back(query);
            for (const base::Value* element : elements)
                if (const base::Dictionary* e = element->asDictionary())
                    if (const base::Value* found = e->find(name); found && !found->isNull()) return asBatch(*found);
        }
    }
    if (const base::Value* one = item.find(name); one && !one->isNull()) {
        single = ZKPV3Batch{*one};
        return &single;
    }
    return nullptr;
}

// ---- Paging

ZKPV3ResponseProcessor::Operations ZKPV3ResponseProcessor::operationsToBeContinued(
    const Operations* operations, const base::Dictionary& response,
    std::vector<std::shared_ptr<ZKPV3ResponseError>>* pagingErrors) {
    Operations continuing;
    if (!operations) return continuing;
    const std::vector<PairedItem> paired = pairItems(*operations, response, nullptr);
    for (std::size_t i = 0; i < operations->size(); ++i) {
        const OperationPtr& operation = (*operations)[i];
        if (!operation || !operation->isPaged() || operation->pageSize() <= 0) continue;
        const base::Dictionary* item = paired[i].item;  // none when missing or repeated
        if (!item || didOperationFail(*item)) continue;
        const auto names = operation->entityNames();
        if (names.empty()) continue;
        ZKPV3Batch single;
        const ZKPV3Batch* entities = entitiesNamed(names.front(), *item, single);
        if (!entities || entities->empty() || entities->size() < static_cast<std::size_t>(operation->pageSize())) continue;
        const auto first = entityTime(entities->front());
        const auto last = entityTime(entities->back());
        if (!first || !last) {
            const std::string message = base::format(
                "*********Update timestamp of paged entity is nil.  This breaks sync*********.  Operation is: %@",
                operation->description());
            ZKP_LOG_ERROR(message);
            if (pagingErrors) {
                base::Dictionary fault;
                setJSONValue(fault, base::Value(base::Array{base::Value(base::Dictionary{
                                        {std::string(ZKP_V3_MESSAGE), base::Value(message)}})}),
                             ZKP_V3_FAULT_ERROR);
                pagingErrors->push_back(ZKPV3Operation::errorFromResponse(fault, operation.get()));
            }
            continue;
        }
        if (updatePagedOperationIndex(*operation, first, last)) continuing.push_back(operation);
    }
    return continuing;
}

bool ZKPV3ResponseProcessor::updatePagedOperationIndex(ZKPV3Operation& operation, const std::optional<base::Date>& oldTimestamp,
                                                       const std::optional<base::Date>& latestTimestamp) {
    if (!oldTimestamp || !latestTimestamp) return false;
    operation.setEntitiesUpdatedSince(*latestTimestamp);
    if (*latestTimestamp != *oldTimestamp) {
        operation.setIndex(0);
        return true;
    }
    operation.setIndex(operation.index() + operation.pageSize());
    operation.setPageNumber(operation.pageNumber() + 1);
    if (operation.pageSize() <= 999) operation.setPageSize(1000);
    return true;
}

void ZKPV3ResponseProcessor::updateLastUpdateTimestamp(const std::optional<base::Date>& newTime,
                                                       const std::optional<base::Date>& oldTime,
                                                       const ZKPV3Operation& operation) {
    if (!newTime || !operation.isRefreshOperation()) return;
    if (oldTime && !(*newTime > *oldTime)) return;
    (void)ZKPDataAccessor::setLastUpdateTimeForData(*newTime, operation.lastUpdateTimestampKey(),
                                                    base::Clock::now());  // a mark not stored is fetched again
}

std::int64_t ZKPV3ResponseProcessor::getCountFromCountQueryResponse(const base::Dictionary& item) {
    auto value = valueFromKeySteps(item, {ZKP_V3_QUERY_RESPONSE, ZKP_V3_TOTAL_COUNT});
    return value ? value->integerValue() : 0;
}

std::vector<std::shared_ptr<ZKPV3Error>> ZKPV3ResponseProcessor::v3ServiceErrorsFromFault(const base::Dictionary& item,
                                                                                          const ZKPV3Operation* operation) {
    return ZKPV3Operation::errorFromResponse(item, operation)->v3Errors();
}

void ZKPV3ResponseProcessor::enqueueAppNotification(std::string_view name, std::int64_t count) {
    base::DispatchQueue::main()->async([name = std::string(name), count] {
        base::NotificationQueue::defaultQueue().enqueue(
            base::Notification(name, std::static_pointer_cast<void>(std::make_shared<base::Value>(count))),
            base::NotificationQueue::PostingStyle::ASAP);
    });
}
