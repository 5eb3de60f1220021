/*
 * Holds one failed item of a V3 reply as text, together with the entity it concerns, and turns the
 * service's code into a client error number. ZKPV3Operation::errorFromResponse() looks up the
 * member names declared here and fills the error through its setters. getClientErrorCode() then
 * goes by the prefix of the stored code: "SW." and "MG." lead to flat tables, other codes to the
 * nested one keyed by code, V3 type and field. In the nested table a missing or unlisted key falls
 * back to the "**Any**" entry. The setters take no lock, so an error has to be filled before
 * threads share it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

// A forward declaration is enough because the header handles the type only through shared_ptr. The
// deleter is fixed when the pointer is created, so an error can be destroyed where ZKPEntityBase
// is still incomplete.
class ZKPEntityBase;
namespace base {
// Used by pointer and reference only, so callers that look inside a class have to include its
// header themselves.
class Class;
}

// Members of a V3 fault and its items.
inline constexpr std::string_view ZKP_V3_FAULT_ERROR = "Fault.Error";
// Member names are matched by exact case. "code" and "element" are lower case while "Message" and
// "Detail" are capitalised, so making them uniform would leave error fields without a value.
inline constexpr std::string_view ZKP_V3_CODE = "code";
// Names the field at fault. errorFromResponse() stores it as field(), the last key of the general
// table's lookup.
inline constexpr std::string_view ZKP_V3_ELEMENT = "element";
inline constexpr std::string_view ZKP_V3_MESSAGE = "Message";
inline constexpr std::string_view ZKP_V3_DETAIL = "Detail";

// The wildcard entry of the error tables, at the entity and at the field level.
inline constexpr std::string_view ZKP_V3_MATCH_ANY = "**Any**";
// The code of the one fault that stands for a reply that is not JSON.
inline constexpr std::string_view ZKP_V3_RESPONSE_PARSING_ERROR = "**ZKPV3ResponseParsingError**";

// Codes of the V3 service.
inline constexpr std::string_view ZKP_V3_CODE_ENTITY_NOT_FOUND = "610";
// The list is neither contiguous nor strictly ascending: "6240" stands between "610" and "700".
// Look a code up by its value and do not treat the constants as a range.
inline constexpr std::string_view ZKP_V3_CODE_DUPLICATE_ENTITY = "6240";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_PARENT_REFERENCE = "700";
inline constexpr std::string_view ZKP_V3_CODE_CANNOT_DELETE_ENTITY = "800";
inline constexpr std::string_view ZKP_V3_CODE_PARENT_CANNOT_BE_CHILD = "900";
inline constexpr std::string_view ZKP_V3_CODE_OPERATION_FAILED = "1000";
inline constexpr std::string_view ZKP_V3_CODE_CREATE_FAILED = "1010";
inline constexpr std::string_view ZKP_V3_CODE_UPDATE_FAILED = "1020";
inline constexpr std::string_view ZKP_V3_CODE_ENTITY_NOT_SUPPORTED = "2000";
inline constexpr std::string_view ZKP_V3_CODE_PROPERTY_NOT_SUPPORTED = "2010";
// A code such as this one can concern different fields, which is why the general table goes on
// from the code to the entity type and then to the field.
inline constexpr std::string_view ZKP_V3_CODE_REQUIRED_PARAMETER_MISSING = "2020";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_ID = "2030";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_STRING = "2040";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_STRING_LENGTH = "2050";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_DATE_FORMAT = "2060";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_DATE = "2070";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_AMOUNT = "2140";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_QUANTITY = "2160";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_WEBSITE_ADDRESS = "2200";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_EMAIL_ADDRESS = "2210";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_NUMBER_RANGE = "2240";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_REFERENCE_ID = "2500";
inline constexpr std::string_view ZKP_V3_CODE_STALE_ENTITY = "5010";
inline constexpr std::string_view ZKP_V3_CODE_PERMISSION_DENIED = "5020";
inline constexpr std::string_view ZKP_V3_CODE_FEATURE_NOT_SUPPORTED = "5030";
inline constexpr std::string_view ZKP_V3_CODE_NAME_NOT_PROVIDED = "6080";
inline constexpr std::string_view ZKP_V3_CODE_MAS_TRANSACTION_CANNOT_BE_UPDATED = "6110";
inline constexpr std::string_view ZKP_V3_CODE_MAS_TRANSACTION_CANNOT_BE_DELETED = "6120";
inline constexpr std::string_view ZKP_V3_CODE_CANNOT_CHANGE_CUSTOMER_BILLING_REF = "6130";
inline constexpr std::string_view ZKP_V3_CODE_DUPLICATE_TRANSACTION_NUMBER = "6140";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_SUB_ELEMENT_LEVEL = "6180";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_COMPANY_STATUS = "6190";
inline constexpr std::string_view ZKP_V3_CODE_ACCOUNT_PERIOD_CLOSED = "6200";
inline constexpr std::string_view ZKP_V3_CODE_ACCOUNT_PERIOD_CLOSED_PASSWORD_REQUIRED = "6210";
inline constexpr std::string_view ZKP_V3_CODE_CANNOT_DELETE_ENTITY_WITH_BALANCE = "6220";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_CUSTOMER_ON_ENTITY = "6250";
inline constexpr std::string_view ZKP_V3_CODE_TXN_DATE_EARLIER_THAN_INVENTORY_START_DATE_FOR_ITEM = "6270";
inline constexpr std::string_view ZKP_V3_CODE_CANNOT_DELETE_BILLABLE_EXPENSE_LINKED_TO_INVOICE = "6400";
inline constexpr std::string_view ZKP_V3_CODE_BILLABLE_EXPENSE_LINKED_TO_INVOICE = "6410";
inline constexpr std::string_view ZKP_V3_CODE_EMAIL_ADDRESS_REQUIRED = "6420";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_ACCOUNT_TYPE_USED = "6430";
inline constexpr std::string_view ZKP_V3_CODE_SHIPPING_SETTINGS_DISABLED = "6440";
inline constexpr std::string_view ZKP_V3_CODE_PAYMENTS_UNABLE_TO_VOID = "6450";
inline constexpr std::string_view ZKP_V3_CODE_CANNOT_DELETE_MATCHED_TRANSACTION = "6480";
// "9008" begins with the whole of "900", which is ZKP_V3_CODE_PARENT_CANNOT_BE_CHILD, so codes
// have to be compared in full. Prefix tests serve only to tell the services apart.
inline constexpr std::string_view ZKP_V3_CODE_SIGNUP_INVALID_PASSWORD = "9008";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_PARTNER = "9013";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_USERNAME = "9014";
inline constexpr std::string_view ZKP_V3_CODE_INVALID_INDUSTRY_TYPE = "9015";

// Codes of the charge-processing service.
inline constexpr std::string_view ZKP_SW_CODE_MISSING_CC_NUMBER_ELEMENT = "SW.WS_5";
// The number after the underscore identifies a code only together with WS or PAY: "SW.WS_4" is
// ZKP_SW_CODE_INVALID_AMOUNT, but "SW.PAY_4" is ZKP_SW_CODE_INTERNAL_AUTH_ERROR. Keep the whole
// string as the key.
inline constexpr std::string_view ZKP_SW_CODE_INVALID_CC_NUMBER = "SW.PAY_12";
inline constexpr std::string_view ZKP_SW_CODE_MISSING_CC_EXPIRATION_DATE = "SW.WS_6";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_DATE_VALUE = "SW.PAY_13";
inline constexpr std::string_view ZKP_SW_CODE_MISSING_CVV_NUMBER = "SW.WS_7";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_CVV_NUMBER = "SW.PAY_46";
inline constexpr std::string_view ZKP_SW_CODE_MISSING_BILLING_ZIP = "SW.WS_8";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_BILLING_ZIP = "SW.PAY_47";
inline constexpr std::string_view ZKP_SW_CODE_MISSING_AMOUNT = "SW.WS_3";
// The V3 service has its own code for an invalid amount, "2140". The two are translated through
// different tables, so changing the client number of one leaves the other as it was.
inline constexpr std::string_view ZKP_SW_CODE_INVALID_AMOUNT = "SW.WS_4";
inline constexpr std::string_view ZKP_SW_CODE_UNABLE_TO_READ_AMOUNT = "SW.PAY_11";
inline constexpr std::string_view ZKP_SW_CODE_MISSING_DEVICE_ID = "SW.WS_10";
inline constexpr std::string_view ZKP_SW_CODE_MISSING_LATITUDE = "SW.WS_14";
inline constexpr std::string_view ZKP_SW_CODE_MISSING_LONGITUDE = "SW.WS_15";
inline constexpr std::string_view ZKP_SW_CODE_MISSING_NUMBER_OR_TRACK_DATA = "SW.PAY_14";
inline constexpr std::string_view ZKP_SW_CODE_UNSUPPORTED_CARD_TYPE = "SW.PAY_24";
inline constexpr std::string_view ZKP_SW_CODE_DECLINED_FOR_INCORRECT_INFO = "SW.PAY_32";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_BDK = "SW.PAY_35";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_KSN = "SW.PAY_36";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_ENCRYPTION_KEY = "SW.PAY_37";
inline constexpr std::string_view ZKP_SW_CODE_UNABLE_TO_DECRYPT_TRACK_DATA = "SW.PAY_38";
inline constexpr std::string_view ZKP_SW_CODE_INTERNAL_DECRYPTION_ERROR = "SW.PAY_42";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_TRACK_DATA = "SW.PAY_43";
inline constexpr std::string_view ZKP_SW_CODE_CORRUPT_CARD_DATA = "SW.PAY_39";
inline constexpr std::string_view ZKP_SW_CODE_BAD_CARD_READER_DATA = "SW.PAY_40";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_GEO_LOCATION = "SW.PAY_48";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_DEVICE_INFO = "SW.PAY_49";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_CC_TOKEN = "SW.PAY_50";
inline constexpr std::string_view ZKP_SW_CODE_UNSUPPORTED_SWIPER_TYPE = "SW.PAY_78";
// "SW.WS_36" starts with "SW.WS_3", the code of a missing amount, so here too only a comparison of
// the full text tells them apart.
inline constexpr std::string_view ZKP_SW_CODE_INTERNAL_SERVICE_ERROR = "SW.WS_36";
inline constexpr std::string_view ZKP_SW_CODE_INTERNAL_AUTH_ERROR = "SW.PAY_4";
inline constexpr std::string_view ZKP_SW_CODE_INTERNAL_MAS_ERROR = "SW.PAY_5";
inline constexpr std::string_view ZKP_SW_CODE_MAS_GW_COMM_ERROR = "SW.PAY_8";
inline constexpr std::string_view ZKP_SW_CODE_MAS_GW_LOGIN_ERROR = "SW.PAY_9";
inline constexpr std::string_view ZKP_SW_CODE_TOO_MANY_REQUESTS = "SW.PAY_19";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_DATA_FORMAT = "SW.PAY_30";
inline constexpr std::string_view ZKP_SW_CODE_UNKNOWN_GW_ERROR = "SW.PAY_33";
inline constexpr std::string_view ZKP_SW_CODE_UNKNOW_SYSTEM_ERROR = "SW.PAY_34";
inline constexpr std::string_view ZKP_SW_CODE_UNEXPECTED_ERROR = "SW.PAY_44";
inline constexpr std::string_view ZKP_SW_CODE_INTERNAL_COMM_ERROR = "SW.PAY_51";
// The zero is part of the service's code text. It is unrelated to the client result 0, which
// stands for an error without a code or a prefixed code that its table does not list.
inline constexpr std::string_view ZKP_SW_CODE_AUTHENTICATION_FAILED = "SW.PAY_0";
inline constexpr std::string_view ZKP_SW_CODE_COMPLETED_WITH_ERRORS = "SW.PAY_6";
inline constexpr std::string_view ZKP_SW_CODE_UNABLE_TO_VALIDATE_MAS_ACCOUNT = "SW.PAY_10";
inline constexpr std::string_view ZKP_SW_CODE_FIELD_TOO_LONG = "SW.PAY_15";
inline constexpr std::string_view ZKP_SW_CODE_UNEXPECTED_DATA = "SW.PAY_16";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_BOOL_FIELD = "SW.PAY_17";
inline constexpr std::string_view ZKP_SW_CODE_FIELD_TOO_SHORT = "SW.PAY_18";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_FIELD_FORMAT = "SW.PAY_20";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_FIELD = "SW.PAY_21";
inline constexpr std::string_view ZKP_SW_CODE_INSUFFICIENT_FUNDS = "SW.PAY_22";
inline constexpr std::string_view ZKP_SW_CODE_PROCESSOR_DECLINED_CHARGE = "SW.PAY_23";
inline constexpr std::string_view ZKP_SW_CODE_INVALID_MERCHANT_ACCOUNT = "SW.PAY_25";
inline constexpr std::string_view ZKP_SW_CODE_NEEDS_VOICE_AUTHORIZATION = "SW.PAY_26";
inline constexpr std::string_view ZKP_SW_CODE_COULD_NOT_VOID_CHARGE = "SW.PAY_27";
inline constexpr std::string_view ZKP_SW_CODE_PER_TXN_LIMIT_EXCEEDED = "SW.PAY_29";
inline constexpr std::string_view ZKP_SW_CODE_CANT_REFUND_TO_EXPIRED_CARD = "SW.PAY_31";
inline constexpr std::string_view ZKP_SW_CODE_PROCESSING_ERROR = "SW.PAY_41";
inline constexpr std::string_view ZKP_SW_CODE_AMOUNT_EXCEEDS_MAX = "SW.PAY_45";

// Codes of the pass-through gateway.
inline constexpr std::string_view ZKP_MG_CODE_UNSUPPORTED_OR_MISSING_PARAMETER = "MG.002101";
// The leading zeros belong to the code. Reading the digits as a number and printing them again
// would turn "MG.005001" into "MG.5001", which equals none of these constants.
inline constexpr std::string_view ZKP_MG_CODE_UNEXPECTED_ERROR = "MG.005001";
inline constexpr std::string_view ZKP_MG_CODE_AUTHENTICATION_ERROR = "MG.002206";
inline constexpr std::string_view ZKP_MG_CODE_USER_ALREADY_EXISTS = "MG.002405";
inline constexpr std::string_view ZKP_MG_CODE_SIGNUP_REQUEST_MISSING_REQUIRED_PARAMETER = "MG.002404";
inline constexpr std::string_view ZKP_MG_CODE_INVALID_REGION_AND_SKU_COMBINATION = "MG.018001";
inline constexpr std::string_view ZKP_MG_CODE_NO_BILLING_CONFIGURATION_FOUND = "MG.018002";
inline constexpr std::string_view ZKP_MG_CODE_UNKNOWN_ERROR_WHILE_PROCESSING_REQUEST_FROM_ZKW = "MG.014007";
// A constant alone does not make a code translatable: without an entry in kexErrorMap() it comes
// out as 0.
inline constexpr std::string_view ZKP_MG_CODE_ACCOUNT_LOCKED = "MG.002209";

// One fault item of a V3 reply, with the entity (and its class) of the operation that failed, and the
// translation of the service's code into a client error code. Codes beginning "SW." are the
// charge-processing service's, "MG." the gateway's, every other code the V3 service's own. The three tables
// are built once, on first use, and only read afterwards, so errors are built and translated on any thread.
class ZKPV3Error : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    // Not owned: registered classes live for the process.
    const base::Class* entityClass() const { return entityClass_; }
    // The class is stored apart from the entity, and setEntity() does not update it. Set both from
    // the same source, as errorFromResponse() does with one operation, or the error describes a
    // class its entity does not have.
    void setEntityClass(const base::Class* cls) { entityClass_ = cls; }
    const std::shared_ptr<ZKPEntityBase>& entity() const { return entity_; }
    // Shares ownership, so the entity lives at least as long as the error. The errors that
    // errorFromResponse() builds from one reply hold the same object and see later changes to it.
    void setEntity(std::shared_ptr<ZKPEntityBase> entity) { entity_ = std::move(entity); }
    const OptionalString& message() const { return message_; }
    // std::nullopt clears the text. In errorFromResponse() a missing member and one that is not a
    // string both arrive as std::nullopt, while an empty string stays a value.
    void setMessage(OptionalString message) { message_ = std::move(message); }
    const OptionalString& detail() const { return detail_; }
    void setDetail(OptionalString detail) { detail_ = std::move(detail); }
    const OptionalString& code() const { return code_; }
    // The text is stored as given, with no check of its prefix. No translated number is kept
    // beside it, so a new code takes effect at the next translation.
    void setCode(OptionalString code) { code_ = std::move(code); }
    const OptionalString& field() const { return field_; }
    // std::nullopt is a valid field: getErrorSubInfo() then goes straight to the wildcard entry.
    void setField(OptionalString field) { field_ = std::move(field); }

    // The code begins "SW.".
    bool isChargeProcessingError() const;
    // The code begins "MG.".
    bool isKexError() const;

    // From the table the code's prefix chooses.
    std::int32_t getClientErrorCode() const;
    // The general table by code, the entity's V3 type and the field, with the wildcard entries; 0 without a
    // code, 8 when nothing (or no number) is found.
    std::int32_t clientErrorFromZKWError() const;
    // The charge-processing and gateway tables; 0 for a code they do not list.
    std::int32_t clientErrorFromSWError() const;
    // A miss gives 0 here but 8 in clientErrorFromZKWError(). Through getClientErrorCode(), 0 can
    // therefore mean either that there was no code or that a prefixed code is not in its table.
    std::int32_t clientErrorFromKEXError() const;

    // The map's entry for the key when there is a key and an entry, else its wildcard entry (null without).
    static const base::Value* getErrorSubInfo(const base::Dictionary& map, const OptionalString& key);

    // code → V3 entity type → client code, or → field → client code.
    static const base::Dictionary& errorMap();
    // "SW." code → client code.
    static const base::Dictionary& chargeProcessingErrorMap();
    // "MG." code → client code.
    static const base::Dictionary& kexErrorMap();

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // Null when the reply was read without an operation, or when the operation listed no entity
    // class.
    const base::Class* entityClass_ = nullptr;
    // May be null while entityClass_ is set, since the two are filled independently.
    std::shared_ptr<ZKPEntityBase> entity_;
    OptionalString message_;
    OptionalString detail_;
    // Chooses the table: "SW.PAY_22" goes to chargeProcessingErrorMap(), "MG.002209" to
    // kexErrorMap() and "610" to errorMap().
    OptionalString code_;
    // Narrows the general lookup. For code "2020" and a field not listed under the entity's type,
    // the "**Any**" entry of that level is used; if there is none either, the result is 8.
    OptionalString field_;
};
