#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPV3ResponseProcessingResult.h"
#include "data_provider/ZKPV3ResponseProcessorDelegate.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_provider/data_accessor/ZKPFinancialReportDA.h"
#include "data_provider/data_accessor/ZKPUnschematizedDataAccessor.h"
#include "model/accounting/ZKPV3Constants.h"

class ZKPUpdatedEntitiesList;
class ZKPV3Error;
class ZKPV3Operation;
class ZKPV3ResponseError;

// Members of V3 responses.
inline constexpr std::string_view ZKP_V3_BATCH_ITEM_RESPONSE = "BatchItemResponse";
inline constexpr std::string_view ZKP_V3_FAULT = "Fault";
inline constexpr std::string_view ZKP_V3_CDC_QUERY_RESPONSE = "CDCResponse.QueryResponse";
inline constexpr std::string_view ZKP_V3_CDC_RESPONSE = "CDCResponse";
inline constexpr std::string_view ZKP_V3_QUERY_RESPONSE = "QueryResponse";
inline constexpr std::string_view ZKP_V3_TOTAL_COUNT = "totalCount";
inline constexpr std::string_view ZKP_V3_COMPANY_LOGO_URL = "logoUrl";
inline constexpr std::string_view ZKP_V3_ATTACHABLE_RESPONSE = "AttachableResponse";
inline constexpr std::string_view ZKP_V3_CHARGE_STATUS = "chargeStatus";
inline constexpr std::string_view ZKP_V3_CHARGE_INVOICE = "invoice";
inline constexpr std::string_view ZKP_V3_CHARGE_SALES_RECEIPT = "salesReceipt";
inline constexpr std::string_view ZKP_V3_CHARGE_PAYMENT = "payment";
inline constexpr std::string_view ZKP_V3_REGISTER_RESPONSE = "RegisterEntries";
inline constexpr std::string_view ZKP_V3_FINANCIAL_REPORT_NAME = "Header.ReportName";
inline constexpr std::string_view ZKP_V3_INVOICE = "Invoice";
inline constexpr std::string_view ZKP_V3_ESTIMATE = "Estimate";
inline constexpr std::string_view ZKP_V3_SALES_RECEIPT = "SalesReceipt";
inline constexpr std::string_view ZKP_V3_ATTACHABLE = "Attachable";
inline constexpr std::string_view ZKP_V3_COMPANY_INFO = "CompanyInfo";
inline constexpr std::string_view ZKP_V3_FINANCIAL_REPORT = "financialReport";
inline constexpr std::string_view ZKP_V3_TAX_AGENCY = "TaxAgency";
// Entity types of the updated-entity list that name no accessor.
inline constexpr std::string_view ZKP_ATTACHABLE_TEMP_URIS_ENTITY_TYPE = "AttachableTempURIsEntityType";
inline constexpr std::string_view ZKP_COMPANY_LOGO_ENTITY_TYPE = "CompanyLogo";

// Progress notifications, each with the count as a base::Value integer for object.
inline constexpr std::string_view ZKPN_OBTAINED_TOTAL_ENTITIES_COUNT = "ZKPN_OBTAINED_TOTAL_ENTITIES_COUNT";
inline constexpr std::string_view ZKPN_OBTAINED_SOME_ENTITIES_FROM_CLOUD = "ZKPN_OBTAINED_SOME_ENTITIES_FROM_CLOUD";

// Applies one parsed V3 response to the local cache inside one database transaction of its own: the items
// of a batch response paired with their operations, or a single-resource response through its handler.
// Faults of single items become response errors and cost only that item; a write error rolls the whole
// response back. What the response changed and the client's entities it saved are handed on only after
// the commit: the response records into a list of its own, merged into the transfer's list then.
class ZKPV3ResponseProcessor : public base::Object {
public:
    using OperationPtr = std::shared_ptr<ZKPV3Operation>;
    using Operations = std::vector<OperationPtr>;
    using Result = std::shared_ptr<ZKPV3ResponseProcessingResult>;

    explicit ZKPV3ResponseProcessor(std::string name = "") : name_(std::move(name)) {}
    std::string className() const override { return "ZKPV3ResponseProcessor"; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // One transaction of `manager` (the shared manager when null). `operations` is the group the batch
    // response answers (null when none matched). After the commit the result's changes are added to
    // `updatesList` and the saved client entities go to the delegate; after a failure neither happens and
    // the error is in `error`. The result is answered in both cases.
    Result processAndUpdateCacheWithResponse(const base::Value& response, const Operations* operations,
                                             ZKPV3ResponseProcessorDelegate* delegate,
                                             const std::shared_ptr<ZKPUpdatedEntitiesList>& updatesList,
                                             const std::optional<base::Dictionary>& requestContext, ZKPErrorSlot error,
                                             ZKPDBManager* manager = nullptr);

    void processBatchResponse(const base::Dictionary& response, const Operations* operations,
                              ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error);
    bool updateWithOneResponse(const base::Dictionary& item, const ZKPV3Operation& operation,
                               ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error);
    void updateCacheWithNonBatchResponse(const base::Dictionary& response, ZKPV3ResponseProcessingResult& result,
                                         const std::optional<base::Dictionary>& requestContext, ZKPErrorSlot error);

    // The single-resource handlers.
    void updateLocalCacheForCompanyLogoWithResponse(const base::Dictionary& response, ZKPV3ResponseProcessingResult& result,
                                                    ZKPErrorSlot error);
    void updateLocalCacheForAttachablesWithResponse(const base::Dictionary& response,
                                                    ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error);
    void updateLocalCacheWithChargeResponse(const base::Dictionary& response, ZKPV3ResponseProcessingResult& result,
                                            ZKPErrorSlot error);
    void updateLocalCacheWithRegisterResponse(const base::Dictionary& response, ZKPV3ResponseProcessingResult& result,
                                              ZKPErrorSlot error);
    void updateLocalCacheForFinancialReportResponse(const base::Dictionary& response,
                                                    ZKPV3ResponseProcessingResult& result,
                                                    const std::optional<base::Dictionary>& requestContext,
                                                    ZKPErrorSlot error);
    void updateLocalCacheForSalesTransactionResponse(const base::Dictionary& response,
                                                     ZKPV3ResponseProcessingResult& result, ZKPErrorSlot error);
    // The tax product service's agency records replace the cached agencies.
    void updateLocalCacheForTaxAgenciesResponse(const base::Dictionary& response, ZKPV3ResponseProcessingResult& result,
                                                ZKPErrorSlot error);

    // Each: the member of its table is present.
    static bool isCompanyLogoResponse(const base::Dictionary& response);
    static bool isAttachableResponse(const base::Dictionary& response);
    static bool isChargeProcessingResponse(const base::Dictionary& response);
    static bool isRegisterResponse(const base::Dictionary& response);
    static bool isFinancialReportResponse(const base::Dictionary& response);
    static bool isSalesTransactionResponse(const base::Dictionary& response);
    // The tax product service's envelope whose result holds the list "taxAgencies".
    static bool isTaxAgenciesResponse(const base::Dictionary& response);

    // "Fault" has a value.
    static bool didOperationFail(const base::Dictionary& item);
    // "BatchItemResponse" has a value.
    static bool isV3EntitiesResponse(const base::Dictionary& response);
    // A query item's "QueryResponse.<name>", a change-data-capture item's first "CDCResponse.QueryResponse"
    // element holding the name, or a write item's member in a one-element list; none otherwise.
    static std::optional<ZKPV3Batch> getEntitiesNamed(std::string_view name, const base::Dictionary& item);
    // The same without copying: the item's own list, or `single` holding a write item's one entity; null
    // for none.
    static const ZKPV3Batch* entitiesNamed(std::string_view name, const base::Dictionary& item, ZKPV3Batch& single);
    // The paged operations of the group whose item brought a full page, moved to their next page. Only
    // the paging state changes. A full page whose first or last time cannot be read ends its operation:
    // it is not continued, and an error answering the operation goes to `pagingErrors`.
    static Operations operationsToBeContinued(
        const Operations* operations, const base::Dictionary& response,
        std::vector<std::shared_ptr<ZKPV3ResponseError>>* pagingErrors = nullptr);
    // A page whose first or last time is missing has no next page to ask for: NO, nothing changed.
    static bool updatePagedOperationIndex(ZKPV3Operation& operation, const std::optional<base::Date>& oldTimestamp,
                                          const std::optional<base::Date>& latestTimestamp);
    // Only a refresh operation, and only a later time, moves the stored mark.
    static void updateLastUpdateTimestamp(const std::optional<base::Date>& newTime, const std::optional<base::Date>& oldTime,
                                          const ZKPV3Operation& operation);
    static std::int64_t getCountFromCountQueryResponse(const base::Dictionary& item);
    static std::vector<std::shared_ptr<ZKPV3Error>> v3ServiceErrorsFromFault(const base::Dictionary& item,
                                                                             const ZKPV3Operation* operation);
    // On the main queue, enqueued as soon as possible with the count as object.
    static void enqueueAppNotification(std::string_view name, std::int64_t count);

private:
    // Loads the written entity in full and keeps it for the after-commit report.
    void recordClientEntity(ZKPDataAccessor& accessor, const base::Value& entity, ZKPV3ResponseProcessingResult& result);
    // One entity, wrapped in a list, written under the accessor's V3 type with the epoch as old time.
    bool writeSingleEntity(ZKPDataAccessor& accessor, const base::Value& entity, ZKPV3ResponseProcessingResult& result,
                           ZKPErrorSlot error);
    void addFaultError(const base::Dictionary& item, const ZKPV3Operation* operation, ZKPV3ResponseProcessingResult& result);

    std::string name_;
};
