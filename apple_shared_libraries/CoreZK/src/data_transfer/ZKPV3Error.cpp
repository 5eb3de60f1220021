/*
 * Turns a service error code into the client's own error code. The prefix of the code picks one of
 * three tables: "SW." the charge table, "MG." the kex table, anything else the general one. The
 * first two map a code straight to a number, while the general table branches by entity type and
 * sometimes by field, with a wildcard key possible at either level. Each table is built on its
 * first use and is read-only from then on. A code the general table cannot resolve becomes 8,
 * while one missing from a flat table gives 0.
 */
#include "data_transfer/ZKPV3Error.h"

#include <initializer_list>

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPEntityBase.h"

// The last two properties are bound to methods, so their value follows the current code_ and no
// flag has to be kept in step with it.
const base::Class& ZKPV3Error::runtimeClass =
    base::ClassBuilder<ZKPV3Error>::lazy("ZKPV3Error", [](base::ClassBuilder<ZKPV3Error>& c) {
        c.property("entity", &ZKPV3Error::entity_)
            .property("message", &ZKPV3Error::message_)
            .property("detail", &ZKPV3Error::detail_)
            .property("code", &ZKPV3Error::code_)
            .property("field", &ZKPV3Error::field_)
            .property("isChargeProcessingError", &ZKPV3Error::isChargeProcessingError)
            .property("isKexError", &ZKPV3Error::isKexError);
    });

namespace {

// Tried only after the exact key has failed, so its place among a level's keys makes no
// difference.
constexpr std::string_view kAny = ZKP_V3_MATCH_ANY;
// Replaces a 0 on the general path, so a table entry of 8 and a missing entry give the caller the
// same result.
constexpr std::int32_t kGenericFailure = 8;

// One level of a table: several keys may share a value.
class Level {
public:
    Level& add(std::initializer_list<std::string_view> keys, const base::Value& value) {
        for (auto key : keys) map_.set(std::string(key), value);
        return *this;
    }
    Level& add(std::initializer_list<std::string_view> keys, std::int32_t code) { return add(keys, base::Value(code)); }
    // Takes a named or chained level, which is an lvalue. A temporary such as any(54) cannot bind
    // here and reaches the Value overload through the conversion below. Fill a level before adding
    // it to its parent.
    Level& add(std::initializer_list<std::string_view> keys, Level& fields) { return add(keys, base::Value(fields.map_)); }
    operator base::Value() const { return base::Value(map_); }
    const base::Dictionary& map() const { return map_; }

private:
    base::Dictionary map_;
};

// add returns a reference to the temporary Level, so the result is moved into the return value
// before that temporary dies. The level has the wildcard as its sole key: any(54) answers 54
// whatever type or field is looked up.
Level any(std::int32_t code) { return std::move(Level().add({kAny}, code)); }
Level byField() { return Level(); }

// The general table: error code, then entity type, then a client code or a further level keyed by
// field. A lookup that has entered a type's own field level does not come back to the wildcard
// beside that type, so a field level without its own wildcard sends unlisted fields to 8.
base::Dictionary buildErrorMap() {
    const std::initializer_list<std::string_view> kSales = {"Invoice", "SalesReceipt", "Estimate", "Payment"};
    Level t;
    t.add({ZKP_V3_RESPONSE_PARSING_ERROR}, any(54));
    // With no wildcard here, an unlisted type such as Item ends as 8.
    t.add({ZKP_V3_CODE_ENTITY_NOT_FOUND}, Level()
                                              .add({"Invoice", "SalesReceipt", "Estimate", "Payment", "Purchase"}, 1035)
                                              .add({"Vendor"}, 4011)
                                              .add({"Customer"}, 501)
                                              .add({"Attachable"}, 4503));
    t.add({ZKP_V3_CODE_DUPLICATE_ENTITY}, Level()
                                              .add({"Customer", kAny}, 502)
                                              .add({"Vendor"}, 4004)
                                              .add({"Item"}, 815)
                                              .add({"Department"}, 6654)
                                              .add({"Class"}, 6604));
    // Entries of 8 equal the generic failure, so they give what a missing entry would.
    t.add({ZKP_V3_CODE_INVALID_PARENT_REFERENCE}, Level().add({"Customer", kAny}, 8));
    t.add({ZKP_V3_CODE_CANNOT_DELETE_ENTITY}, Level().add({"Customer"}, 527));
    t.add({ZKP_V3_CODE_PARENT_CANNOT_BE_CHILD}, Level().add({"Customer"}, 526));
    t.add({ZKP_V3_CODE_OPERATION_FAILED}, any(8));
    t.add({ZKP_V3_CODE_CREATE_FAILED}, any(8));
    t.add({ZKP_V3_CODE_UPDATE_FAILED}, any(8));
    t.add({ZKP_V3_CODE_ENTITY_NOT_SUPPORTED}, any(2003));
    t.add({ZKP_V3_CODE_PROPERTY_NOT_SUPPORTED}, any(8));
    t.add({ZKP_V3_CODE_REQUIRED_PARAMETER_MISSING}, any(2003));
    t.add({ZKP_V3_CODE_INVALID_ID}, Level().add({"Customer"}, 518).add({"Payment"}, 1071).add({kAny}, 1044));
    {
        // auto copies the level out of the chain, whose add calls return a reference to a
        // temporary; auto& would dangle after this statement.
        auto customer = byField()
                            .add({"Name", "GivenName", "FamilyName", "Title", "Suffix", "ContactName", "PrintOnCheckName"}, 503)
                            .add({"PrimaryPhone"}, 505)
                            .add({"PrimaryEmailAddr"}, 507)
                            .add({"WebAddr"}, 530);
        auto vendor = byField().add({"Name"}, 4000).add({"TaxIdentifier"}, 4006);
        auto payment = byField().add({"DocNumber"}, 1074);
        auto anyField = any(1044);
        // Customer with "GivenName" gives 503, but Customer with "Note" gives 8, not 1044, because
        // the customer level has no wildcard. An Invoice takes the wildcard level and gives 1044
        // for any field.
        t.add({ZKP_V3_CODE_INVALID_STRING}, Level()
                                                .add({"Customer"}, customer)
                                                .add({"Vendor"}, vendor)
                                                .add({"Payment"}, payment)
                                                .add({kAny}, anyField));
    }
    {
        // The grouping differs from the invalid-string table: ContactName and PrintOnCheckName go
        // with CompanyName to 516 here, not with Name.
        auto customer = byField()
                            .add({"Name", "GivenName", "FamilyName", "Title", "Suffix"}, 500)
                            .add({"CompanyName", "ContactName", "PrintOnCheckName"}, 516)
                            .add({"PrimaryPhone"}, 505)
                            .add({"PrimaryEmailAddr"}, 506)
                            .add({"WebAddr"}, 531)
                            .add({"Note"}, 523);
        auto vendor = byField()
                          .add({"Name"}, 4002)
                          .add({"CompanyName"}, 4003)
                          .add({"TaxIdentifier"}, 4005)
                          .add({"AcctNum"}, 4009);
        auto payment = byField().add({"DocNumber"}, 1074);
        // Serves types other than the three above: an Invoice gives 1012 for "Description", and
        // 1044 for "DocNumber" or for no field at all.
        auto anyField = byField().add({"CustomerMemo.value"}, 1011).add({"Description"}, 1012).add({kAny}, 1044);
        t.add({ZKP_V3_CODE_INVALID_STRING_LENGTH}, Level()
                                                       .add({"Customer"}, customer)
                                                       .add({"Vendor"}, vendor)
                                                       .add({"Payment"}, payment)
                                                       .add({kAny}, anyField));
    }
    // A type outside the four, such as Purchase, finds nothing here and becomes 8.
    t.add({ZKP_V3_CODE_INVALID_DATE_FORMAT}, Level().add(kSales, 1045));
    t.add({ZKP_V3_CODE_INVALID_DATE}, Level().add(kSales, 1045));
    t.add({ZKP_V3_CODE_INVALID_AMOUNT}, Level().add({"Payment"}, 1073));
    t.add({ZKP_V3_CODE_INVALID_QUANTITY}, Level().add(kSales, 1001));
    {
        auto companyInfo = byField().add({"WebAddr"}, 305);
        auto anyField = any(305);
        // Customer and Vendor hold a number directly, so the field is not consulted and the answer
        // is 530. CompanyInfo gives 305 for "WebAddr" and 8 for another field; the remaining types
        // give 305 for any field.
        t.add({ZKP_V3_CODE_INVALID_WEBSITE_ADDRESS},
              Level().add({"Customer", "Vendor"}, 530).add({"CompanyInfo"}, companyInfo).add({kAny}, anyField));
    }
    {
        auto customer = byField().add({"PrimaryEmailAddr"}, 507);
        auto anyField = any(507);
        // A Customer error on a field other than "PrimaryEmailAddr" becomes 8, while a Vendor
        // error gives 507 whatever the field.
        t.add({ZKP_V3_CODE_INVALID_EMAIL_ADDRESS}, Level().add({"Customer"}, customer).add({kAny}, anyField));
    }
    t.add({ZKP_V3_CODE_INVALID_NUMBER_RANGE}, Level().add({"Payment"}, 1088));
    {
        auto customer = any(518);
        auto anyField = any(1044);
        // Both field levels hold just a wildcard, so the field never changes the result: 518 for a
        // Customer, 1044 otherwise.
        t.add({ZKP_V3_CODE_INVALID_REFERENCE_ID}, Level().add({"Customer"}, customer).add({kAny}, anyField));
    }
    t.add({ZKP_V3_CODE_STALE_ENTITY}, Level()
                                          .add({"Customer"}, 519)
                                          .add({"Invoice"}, 1041)
                                          .add({"SalesReceipt"}, 1042)
                                          .add({"Estimate"}, 1043)
                                          .add({"Payment"}, 1069)
                                          .add({"Purchase"}, 5521)
                                          .add({"Note"}, 3000)
                                          .add({"Vendor"}, 4010)
                                          .add({"Attachable"}, 5010)
                                          .add({"Item"}, 817)
                                          .add({"Preferences"}, 309)
                                          .add({"CompanyInfo"}, 316));
    t.add({ZKP_V3_CODE_PERMISSION_DENIED}, any(29));
    // A negative client code passes through unchanged, since only 0 is treated as no result.
    t.add({ZKP_V3_CODE_FEATURE_NOT_SUPPORTED}, Level().add({"Estimate"}, -10621));
    t.add({ZKP_V3_CODE_NAME_NOT_PROVIDED}, Level().add({"Customer"}, 504).add({"Vendor"}, 4001));
    t.add({ZKP_V3_CODE_MAS_TRANSACTION_CANNOT_BE_UPDATED}, any(1075));
    t.add({ZKP_V3_CODE_MAS_TRANSACTION_CANNOT_BE_DELETED}, any(1077));
    t.add({ZKP_V3_CODE_CANNOT_CHANGE_CUSTOMER_BILLING_REF}, any(529));
    // A Payment has no entry of its own and takes the wildcard's 1065.
    t.add({ZKP_V3_CODE_DUPLICATE_TRANSACTION_NUMBER},
          Level().add({"Estimate"}, 1164).add({"Invoice"}, 1165).add({"SalesReceipt"}, 1166).add({kAny}, 1065));
    t.add({ZKP_V3_CODE_INVALID_SUB_ELEMENT_LEVEL}, Level().add({"Customer"}, 525).add({"Item"}, 818));
    t.add({ZKP_V3_CODE_INVALID_COMPANY_STATUS}, any(39));
    t.add({ZKP_V3_CODE_ACCOUNT_PERIOD_CLOSED}, any(1034));
    t.add({ZKP_V3_CODE_ACCOUNT_PERIOD_CLOSED_PASSWORD_REQUIRED}, any(1034));
    t.add({ZKP_V3_CODE_CANNOT_DELETE_ENTITY_WITH_BALANCE}, any(8));
    t.add({ZKP_V3_CODE_INVALID_CUSTOMER_ON_ENTITY}, Level().add({"Purchase"}, 1090).add({kAny}, 1089));
    t.add({ZKP_V3_CODE_TXN_DATE_EARLIER_THAN_INVENTORY_START_DATE_FOR_ITEM},
          Level().add({"Invoice", "SalesReceipt", "Estimate", "Payment", "Purchase"}, 1167));
    t.add({ZKP_V3_CODE_CANNOT_DELETE_BILLABLE_EXPENSE_LINKED_TO_INVOICE}, Level().add({"Purchase"}, 5525));
    t.add({ZKP_V3_CODE_BILLABLE_EXPENSE_LINKED_TO_INVOICE}, Level().add({"Purchase"}, 5525));
    t.add({ZKP_V3_CODE_EMAIL_ADDRESS_REQUIRED}, Level().add({"Customer"}, 532));
    t.add({ZKP_V3_CODE_INVALID_ACCOUNT_TYPE_USED}, any(816));
    t.add({ZKP_V3_CODE_SHIPPING_SETTINGS_DISABLED}, any(1168));
    t.add({ZKP_V3_CODE_PAYMENTS_UNABLE_TO_VOID}, any(1578));
    t.add({ZKP_V3_CODE_CANNOT_DELETE_MATCHED_TRANSACTION}, any(1177));
    t.add({ZKP_V3_CODE_SIGNUP_INVALID_PASSWORD}, any(9008));
    t.add({ZKP_V3_CODE_INVALID_PARTNER}, any(9013));
    t.add({ZKP_V3_CODE_INVALID_USERNAME}, any(9014));
    t.add({ZKP_V3_CODE_INVALID_INDUSTRY_TYPE}, any(9015));
    return t.map();
}

// A flat table: entity and field play no part. getClientErrorCode consults it only for codes
// starting with "SW.", so a key without that prefix would not be reached from there.
base::Dictionary buildChargeProcessingErrorMap() {
    // map() refers into the temporary at the head of the chain; returning by value copies the
    // dictionary before that temporary is destroyed.
    return Level()
        .add({ZKP_SW_CODE_MISSING_CC_NUMBER_ELEMENT, ZKP_SW_CODE_INVALID_CC_NUMBER}, 1551)
        .add({ZKP_SW_CODE_MISSING_CC_EXPIRATION_DATE, ZKP_SW_CODE_INVALID_DATE_VALUE}, 1552)
        .add({ZKP_SW_CODE_MISSING_CVV_NUMBER, ZKP_SW_CODE_INVALID_CVV_NUMBER}, 1553)
        .add({ZKP_SW_CODE_MISSING_BILLING_ZIP, ZKP_SW_CODE_INVALID_BILLING_ZIP}, 1555)
        .add({ZKP_SW_CODE_MISSING_AMOUNT, ZKP_SW_CODE_INVALID_AMOUNT, ZKP_SW_CODE_UNABLE_TO_READ_AMOUNT}, 1556)
        .add({ZKP_SW_CODE_MISSING_DEVICE_ID}, 1557)
        .add({ZKP_SW_CODE_MISSING_LATITUDE, ZKP_SW_CODE_MISSING_LONGITUDE}, 1558)
        .add({ZKP_SW_CODE_MISSING_NUMBER_OR_TRACK_DATA}, 1559)
        .add({ZKP_SW_CODE_UNSUPPORTED_CARD_TYPE}, 1560)
        .add({ZKP_SW_CODE_DECLINED_FOR_INCORRECT_INFO}, 1561)
        .add({ZKP_SW_CODE_INVALID_BDK, ZKP_SW_CODE_INVALID_KSN, ZKP_SW_CODE_INVALID_ENCRYPTION_KEY,
              ZKP_SW_CODE_UNABLE_TO_DECRYPT_TRACK_DATA, ZKP_SW_CODE_INTERNAL_DECRYPTION_ERROR,
              ZKP_SW_CODE_INVALID_TRACK_DATA},
             1562)
        .add({ZKP_SW_CODE_CORRUPT_CARD_DATA}, 1563)
        .add({ZKP_SW_CODE_BAD_CARD_READER_DATA}, 1564)
        .add({ZKP_SW_CODE_INVALID_GEO_LOCATION}, 1565)
        .add({ZKP_SW_CODE_INVALID_DEVICE_INFO}, 1566)
        .add({ZKP_SW_CODE_INVALID_CC_TOKEN}, 1567)
        .add({ZKP_SW_CODE_UNSUPPORTED_SWIPER_TYPE}, 1568)
        .add({ZKP_SW_CODE_INTERNAL_SERVICE_ERROR, ZKP_SW_CODE_INTERNAL_AUTH_ERROR, ZKP_SW_CODE_INTERNAL_MAS_ERROR,
              ZKP_SW_CODE_MAS_GW_COMM_ERROR, ZKP_SW_CODE_MAS_GW_LOGIN_ERROR, ZKP_SW_CODE_TOO_MANY_REQUESTS,
              ZKP_SW_CODE_INVALID_DATA_FORMAT, ZKP_SW_CODE_UNKNOWN_GW_ERROR, ZKP_SW_CODE_UNKNOW_SYSTEM_ERROR,
              ZKP_SW_CODE_UNEXPECTED_ERROR, ZKP_SW_CODE_INTERNAL_COMM_ERROR},
             1569)
        .add({ZKP_SW_CODE_AUTHENTICATION_FAILED}, 1570)
        .add({ZKP_SW_CODE_COMPLETED_WITH_ERRORS}, 1571)
        .add({ZKP_SW_CODE_UNABLE_TO_VALIDATE_MAS_ACCOUNT}, 1572)
        .add({ZKP_SW_CODE_FIELD_TOO_LONG, ZKP_SW_CODE_UNEXPECTED_DATA, ZKP_SW_CODE_INVALID_BOOL_FIELD,
              ZKP_SW_CODE_FIELD_TOO_SHORT, ZKP_SW_CODE_INVALID_FIELD_FORMAT, ZKP_SW_CODE_INVALID_FIELD},
             1573)
        .add({ZKP_SW_CODE_INSUFFICIENT_FUNDS}, 1574)
        .add({ZKP_SW_CODE_PROCESSOR_DECLINED_CHARGE}, 1575)
        .add({ZKP_SW_CODE_INVALID_MERCHANT_ACCOUNT}, 1576)
        .add({ZKP_SW_CODE_NEEDS_VOICE_AUTHORIZATION}, 1577)
        .add({ZKP_SW_CODE_COULD_NOT_VOID_CHARGE}, 1578)
        .add({ZKP_SW_CODE_PER_TXN_LIMIT_EXCEEDED}, 1579)
        .add({ZKP_SW_CODE_CANT_REFUND_TO_EXPIRED_CARD}, 1580)
        .add({ZKP_SW_CODE_PROCESSING_ERROR}, 1581)
        .add({ZKP_SW_CODE_AMOUNT_EXCEEDS_MAX}, 1582)
        .map();
}

// Flat like the charge table, and consulted by getClientErrorCode only for codes starting with
// "MG.". The number 9008 is absent here because the general table gives it.
base::Dictionary buildKexErrorMap() {
    return Level()
        .add({ZKP_MG_CODE_UNSUPPORTED_OR_MISSING_PARAMETER}, 9000)
        .add({ZKP_MG_CODE_UNEXPECTED_ERROR}, 9001)
        .add({ZKP_MG_CODE_AUTHENTICATION_ERROR}, 9002)
        .add({ZKP_MG_CODE_USER_ALREADY_EXISTS}, 9003)
        .add({ZKP_MG_CODE_SIGNUP_REQUEST_MISSING_REQUIRED_PARAMETER}, 9004)
        .add({ZKP_MG_CODE_INVALID_REGION_AND_SKU_COMBINATION}, 9005)
        .add({ZKP_MG_CODE_NO_BILLING_CONFIGURATION_FOUND}, 9006)
        .add({ZKP_MG_CODE_UNKNOWN_ERROR_WHILE_PROCESSING_REQUEST_FROM_ZKW}, 9007)
        .add({ZKP_MG_CODE_ACCOUNT_LOCKED}, 9009)
        .map();
}

// A client code held in a table; 0 for none or an entry that is not a whole number.
std::int32_t codeOf(const base::Value* entry) {
    // The whole-number test also turns away a nested level left over after the type and field
    // steps, so a table nested too deeply reads as 0.
    if (!entry || !entry->isInteger()) return 0;
    return static_cast<std::int32_t>(entry->integerValue());
}

// A missing code and a code the table does not list both give 0, so the caller cannot tell them
// apart.
std::int32_t lookUp(const base::Dictionary& table, const std::optional<std::string>& code) {
    return code ? codeOf(table.find(*code)) : 0;
}

}  // namespace

// The local static is initialised once, even when several threads make the first call together. It
// lives until the program ends, so entry pointers found in it stay usable during a lookup.
const base::Dictionary& ZKPV3Error::errorMap() {
    static const base::Dictionary table = buildErrorMap();
    return table;
}

const base::Dictionary& ZKPV3Error::chargeProcessingErrorMap() {
    static const base::Dictionary table = buildChargeProcessingErrorMap();
    return table;
}

const base::Dictionary& ZKPV3Error::kexErrorMap() {
    static const base::Dictionary table = buildKexErrorMap();
    return table;
}

// The prefix test is case-sensitive and includes the dot. Without a code this and isKexError are
// both false, which leads getClientErrorCode to the general path.
bool ZKPV3Error::isChargeProcessingError() const { return code_ && code_->starts_with("SW."); }

bool ZKPV3Error::isKexError() const { return code_ && code_->starts_with("MG."); }

// The two prefixes exclude each other, so the order of the tests does not affect the result.
std::int32_t ZKPV3Error::getClientErrorCode() const {
    if (isChargeProcessingError()) return clientErrorFromSWError();
    if (isKexError()) return clientErrorFromKEXError();
    return clientErrorFromZKWError();
}

std::int32_t ZKPV3Error::clientErrorFromZKWError() const {
    // No code gives 0 rather than 8, which keeps "no code" apart from "code not known".
    if (!code_) return 0;
    const base::Value* entry = errorMap().find(*code_);
    if (entry && entry->asDictionary()) {
        // Without an entity the type is none, and the sub-lookup goes straight to the wildcard.
        const OptionalString type = entity_ ? OptionalString(entity_->v3EntityType()) : std::nullopt;
        entry = getErrorSubInfo(*entry->asDictionary(), type);
    }
    // Runs only when the type step gave another level. For an invalid string length on a Vendor's
    // "AcctNum", the type step yields the vendor level and this one 4009; for a stale Invoice the
    // type step already yielded 1041.
    if (entry && entry->asDictionary()) entry = getErrorSubInfo(*entry->asDictionary(), field_);
    const std::int32_t code = codeOf(entry);
    return code != 0 ? code : kGenericFailure;
}

std::int32_t ZKPV3Error::clientErrorFromSWError() const { return lookUp(chargeProcessingErrorMap(), code_); }

std::int32_t ZKPV3Error::clientErrorFromKEXError() const { return lookUp(kexErrorMap(), code_); }

// The exact key wins over the wildcard, and null comes back when the level has neither. The result
// points into the map, so the map must outlive its use.
const base::Value* ZKPV3Error::getErrorSubInfo(const base::Dictionary& map, const OptionalString& key) {
    if (key) {
        if (const base::Value* entry = map.find(*key)) return entry;
    }
    return map.find(kAny);
}

std::string ZKPV3Error::description() const {
    // The type is taken from entityClass_, not from entity_ as in the code lookup, so it can be
    // printed for an error that holds no entity.
    const OptionalString type = entityClass_ ? OptionalString(ZKPEntityBase::v3EntityType(*entityClass_)) : std::nullopt;
    return base::format("<ZKPV3Error entityType=%@; code=%@; message=%@; detail=%@; field=%@>", type, code_, message_,
                        detail_, field_);
}
