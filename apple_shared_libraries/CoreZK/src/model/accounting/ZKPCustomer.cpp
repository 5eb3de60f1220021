/*
 * Adds the customer's own data and rules to ZKPContact: V3 output, validation, copying, archiving,
 * ordering and the demo-mode data. V3 output, copy() and archiving let the base class do its part
 * first and then handle the customer fields one by one, so a new field has to be added to each of
 * them. Ordering works from a small tag that setComparator() keeps in step with the comparator
 * object; compare() switches on the tag and reaches the object only when its class is not one of
 * the two built in. The parent chain is seen only through the virtual parent(), setParent() and
 * level(), which are empty here and left for subclasses to fill.
 */
#include "model/accounting/ZKPCustomer.h"

#include <typeinfo>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomerComparator.h"
#include "model/accounting/ZKPCustomerValidator.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobComparator.h"
#include "model/accounting/ZKPParentChainGuard.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPCustomer::runtimeClass = base::ClassBuilder<ZKPCustomer, ZKPContact>::lazy(
    "ZKPCustomer", [](base::ClassBuilder<ZKPCustomer, ZKPContact>& c) {
        // The comparator is registered through its accessors and not its field, so that a write by
        // property name also updates the order tag.
        c.property("creditLimit", &ZKPCustomer::creditLimit_)
            .property("salesTax", &ZKPCustomer::salesTax_)
            .property("salesTaxCode", &ZKPCustomer::salesTaxCode_)
            .property("terms", &ZKPCustomer::terms_)
            .property("paymentMethod", &ZKPCustomer::paymentMethod_)
            .property("deliveryMethod", &ZKPCustomer::deliveryMethod_)
            .property("resaleNumber", &ZKPCustomer::resaleNumber_)
            .property("note", &ZKPCustomer::note_)
            .property("fetchedPaidInvoices", &ZKPCustomer::fetchedPaidInvoices_)
            .property("fetchedEstimates", &ZKPCustomer::fetchedEstimates_)
            .property("fetchedSalesReceipts", &ZKPCustomer::fetchedSalesReceipts_)
            .property("fetchedReceivePayments", &ZKPCustomer::fetchedReceivePayments_)
            .property("comparator", &ZKPCustomer::comparator, &ZKPCustomer::setComparator);
    });

namespace {

// Initialising this constant performs the registration during static initialisation; nothing reads
// it afterwards, hence the attribute.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPCustomer", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        node.addAttribute("creditLimit");
        node.addChildElement("salesTax");
        node.addChildElement("salesTaxCode");
        node.addChildElement("terms");
        node.addSimpleChildElement("note");
    }});

// Keeps absence as an empty optional for the JSON setters, whereas textValue() below turns it into
// a null value for the coder.
std::optional<base::Value> text(const std::optional<std::string>& v) {
    return v ? std::optional<base::Value>(*v) : std::nullopt;
}
std::optional<base::Value> decimal(const std::optional<base::Decimal>& v) {
    return v ? std::optional<base::Value>(*v) : std::nullopt;
}
base::Value textValue(const std::optional<std::string>& v) { return v ? base::Value(*v) : base::Value(); }
base::Value decimalValue(const std::optional<base::Decimal>& v) { return v ? base::Value(*v) : base::Value(); }
template <class T>
base::Value objectValue(const std::shared_ptr<T>& v) {
    return v ? base::Value(v) : base::Value();
}

// A missing value and one that is not a string both give none.
std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kString, key);
    return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
}

// Lengths are counted in UTF-16 units, not bytes: an emoji outside the basic plane counts as 2
// although it takes 4 bytes in UTF-8. None counts as 0.
std::int64_t lengthOf(const std::optional<std::string>& v) {
    return v ? static_cast<std::int64_t>(base::utf16Length(*v)) : 0;
}

// The view points into the caller's string and must not outlive it; none becomes an empty view.
std::string_view viewOf(const std::optional<std::string>& v) { return v ? std::string_view(*v) : std::string_view(); }

template <class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& v) {
    // The cast is unchecked and relies on copy() returning an object of the receiver's class.
    return v ? std::static_pointer_cast<T>(v->copy()) : nullptr;
}

// New copies of the entries; an empty list (not an absent one) when there are none.
template <class T>
ZKPContact::List<T> copiedOrEmpty(const ZKPContact::List<T>& list) {
    if (auto copies = zkpCopiedDetails(list)) return copies;
    return std::vector<std::shared_ptr<T>>();
}

// Null when there is no provider, no preferences or no default code, so callers need only one
// test.
std::shared_ptr<ZKPSalesTaxCode> companyDefaultTaxCode() {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    const auto preferences = provider ? provider->getCompanyPreferences() : nullptr;
    return preferences ? preferences->defaultSalesTaxCode() : nullptr;
}

}  // namespace

// A virtual call made during construction would not reach a subclass's installComparator(), so a
// subclass that needs another comparator has to set it in its own constructor.
ZKPCustomer::ZKPCustomer() { setComparator(std::make_shared<ZKPCustomerComparator>()); }

void ZKPCustomer::installComparator() { setComparator(std::make_shared<ZKPCustomerComparator>()); }

void ZKPCustomer::setComparator(std::shared_ptr<ZKPCustomerComparator> v) {
    // The null test comes first because typeid on a dereferenced null pointer throws. typeid
    // matches the exact class, so a subclass of a built-in comparator counts as Other and
    // compare() asks the object itself instead of using the built-in order.
    const ComparatorKind kind = !v                                            ? ComparatorKind::None
                                : typeid(*v) == typeid(ZKPCustomerComparator) ? ComparatorKind::Customer
                                : typeid(*v) == typeid(ZKPJobComparator)      ? ComparatorKind::Job
                                                                              : ComparatorKind::Other;
    setOrderTag(static_cast<std::uint8_t>(kind));
    // Moved only after the kind has been read, since the move leaves v null.
    comparator_ = std::move(v);
}

ZKPCustomer::ExactClass ZKPCustomer::findExactClass() const {
    // While a base constructor runs, typeid reports the class under construction; a first read at
    // that point would store Customer for a job, and the stored tag would keep that answer. A
    // subclass other than ZKPJob gives Other.
    const ExactClass found = typeid(*this) == typeid(ZKPCustomer) ? ExactClass::Customer
                             : typeid(*this) == typeid(ZKPJob)    ? ExactClass::Job
                                                                  : ExactClass::Other;
    setExactClassTag(static_cast<std::uint8_t>(found));
    return found;
}

ZKPContact::OptionalString ZKPCustomer::formattedBillingAddress() const {
    // Looked up without billingAddress(), which would store a new empty address as a side effect
    // of reading.
    const auto a = getAddressWithType(ZKP_ADDRESS_TAG_BILLING);
    return a ? OptionalString(a->formattedDescription()) : std::nullopt;
}

ZKPContact::OptionalString ZKPCustomer::formattedShippingAddress() const {
    const auto a = getAddressWithType(ZKP_ADDRESS_TAG_SHIPPING);
    return a ? OptionalString(a->formattedDescription()) : std::nullopt;
}

void ZKPCustomer::toV3Map(base::Dictionary& body) const {
    ZKPContact::toV3Map(body);
    // The payment method and the terms go out as references holding only their internal
    // identifier; an object without one gives none, the same as no object.
    setJSONKeyValuePairs(body, {{ZKP_V3_DISPLAY_NAME, text(name())},
                                {ZKP_V3_CREDIT_LIMIT, decimal(creditLimit_)},
                                {ZKP_V3_BALANCE, decimal(openBalance())},
                                {ZKP_V3_NOTES, text(note_)},
                                {ZKP_V3_PREFERRED_DELIVERY_METHOD, text(deliveryMethod_)},
                                {ZKP_V3_RESALE_NUMBER, text(resaleNumber_)},
                                {ZKP_V3_PAYMENT_METHOD_REF_VALUE,
                                 paymentMethod_ ? text(paymentMethod_->internalId()) : std::nullopt},
                                {ZKP_V3_SALES_TERM_REF_VALUE, terms_ ? text(terms_->internalId()) : std::nullopt}});
}

ZKPValidationResult ZKPCustomer::validateCustomer() const {
    const auto rules = zkpConfiguredInstance<ZKPCustomerValidator>("customerValidator");
    // Checked before the lengths, because a missing name has length 0 and would pass them.
    if (!name() || name()->empty()) return zkpValidationFailure(504);
    // A length equal to the limit passes: with a limit of 25, 25 units are accepted and 26 fail.
    // Code 500 is shared by the name, title, middle name and suffix, so it does not tell which of
    // them was too long.
    if (lengthOf(firstName()) > rules->maxCustomerFirstNameLength()) return zkpValidationFailure(533);
    if (lengthOf(lastName()) > rules->maxCustomerLastNameLength()) return zkpValidationFailure(534);
    if (lengthOf(name()) > rules->maxNameLength()) return zkpValidationFailure(500);
    if (lengthOf(title()) > rules->maxCustomerTitleLength()) return zkpValidationFailure(500);
    if (lengthOf(middleName()) > rules->maxCustomerMiddleNameLength()) return zkpValidationFailure(500);
    if (lengthOf(suffix()) > rules->maxCustomerSuffixLength()) return zkpValidationFailure(500);
    if (lengthOf(companyName()) > rules->maxCompanyNameLength()) return zkpValidationFailure(516);
    if (auto result = rules->validateCustomerName(viewOf(name())); !result) return result;
    for (const OptionalString& number : {phone(), altPhone(), fax()})
        if (auto result = ZKPPhoneNumber::validatePhoneNumberWithString(number); !result) return result;
    if (auto result = ZKPEmailAddress::validateEmailWithString(email()); !result) {
        // The class must match exactly: with a subclass of the validator, or an instance whose
        // isStandIn() is true, each e-mail failure is returned whatever its code.
        const bool baseRules = !rules->isStandIn() && typeid(*rules) == typeid(ZKPCustomerValidator);
        if (!baseRules || result.error().code() == 506) return result;
        ZKP_LOG_WARNING(base::format("validateCustomer: the e-mail address fails with %ld; the customer is kept",
                                     result.error().code()));
    }
    if (auto result = ZKPWebAddress::validateUriWithString(webSite()); !result) return result;
    // The lookup does not create addresses, so validating leaves the customer unchanged and a
    // missing address is skipped.
    for (std::string_view tag : {ZKP_ADDRESS_TAG_BILLING, ZKP_ADDRESS_TAG_SHIPPING})
        if (const auto address = getAddressWithType(tag))
            if (auto result = address->validateAddress(); !result) return result;
    // The last step decides the result; a missing note is checked as an empty one.
    return rules->validateCustomerNote(viewOf(note_));
}

// The comparator and the parent are not taken over, so the receiver's order tag still matches its
// own comparator.
void ZKPCustomer::copyPropertiesFrom(const ZKPCustomer& source) {
    setInternalId(source.internalId());
    setExternalId(source.externalId());
    setCreateTime(source.createTime());
    setLastUpdateTime(source.lastUpdateTime());
    setIsDeleted(source.isDeleted());
    setSyncToken(source.syncToken());
    setName(source.name());
    setIsActive(source.isActive());
    setTitle(source.title());
    setFirstName(source.firstName());
    setMiddleName(source.middleName());
    setLastName(source.lastName());
    setSuffix(source.suffix());
    setCompanyName(source.companyName());
    setContactName(source.contactName());
    setPrintOnCheckName(source.printOnCheckName());
    setCurrencyCode(source.currencyCode());
    setOpenBalance(source.openBalance());
    setPhone(source.phone());
    setMobilePhone(source.mobilePhone());
    setAltPhone(source.altPhone());
    setFax(source.fax());
    setEmail(source.email());
    note_ = source.note_;
    // The lists are replaced after the single-value setters above, so anything those setters put
    // into them gives way to the source's entries.
    setPhysicalAddresses(copiedOrEmpty(source.physicalAddresses()));
    setPhoneNumbers(copiedOrEmpty(source.phoneNumbers()));
    setEmailAddresses(copiedOrEmpty(source.emailAddresses()));
    setWebAddresses(copiedOrEmpty(source.webAddresses()));
    creditLimit_ = source.creditLimit_;
    salesTax_ = copyOf(source.salesTax_);
    salesTaxCode_ = copyOf(source.salesTaxCode_);
    terms_ = copyOf(source.terms_);
    resaleNumber_ = source.resaleNumber_;
    deliveryMethod_ = source.deliveryMethod_;
    // The payment method is shared with the source, while the tax, tax code and terms are copied;
    // a change made to that object through one customer shows in the other.
    paymentMethod_ = source.paymentMethod_;
    fetchedPaidInvoices_ = source.fetchedPaidInvoices_;
    fetchedEstimates_ = source.fetchedEstimates_;
    fetchedSalesReceipts_ = source.fetchedSalesReceipts_;
    fetchedReceivePayments_ = source.fetchedReceivePayments_;
    setContactPhotoAttachable(copyOf(source.contactPhotoAttachable()));
}

namespace {

// Asks for the line of `at` ahead of its read (a hint: never a read, so the address need not be inside an object).
void prefetch(const void* at, std::ptrdiff_t offset = 0) {
    // The offset is added to an integer because pointer arithmetic beyond the object would be
    // undefined.
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + offset));
}

// What a comparison reads of an entry, adjacent in the object (104 bytes, at most three lines): the
// identity, the name, the exact-class and comparator tags, a job's parent and top customer reference.
void prefetchOrderFields(const ZKPCustomer& customer) {
    prefetch(&customer.internalId());
    prefetch(&customer.name());
    // With 8-byte pointers the offset is the size of the name plus 23, the last byte of the three
    // pointer-sized words after it. If the layout changes, this costs speed but not correctness.
    prefetch(&customer.name(), sizeof(customer.name()) + 3 * sizeof(void*) - 1);
}

}  // namespace

int ZKPCustomer::compare(const ZKPCustomer& other) const {
    // The lines of both sides asked for together, so that their misses overlap.
    prefetchOrderFields(other);
    prefetchOrderFields(*this);
    // The built-in orders called directly; they read nothing of the comparator object.
    switch (comparatorKind()) {
        // comparator_ is null in this case, so it has to return before the call at the end.
        case ComparatorKind::None:
            return 1;
        case ComparatorKind::Customer:
            return ZKPCustomerComparator::customerOrder(*this, other);
        case ComparatorKind::Job:
            return ZKPJobComparator::jobOrder(*this, other);
        case ComparatorKind::Other:
            break;
    }
    // Only Other gets here, and setComparator() chooses it only for a non-null comparator, which
    // this dereference relies on.
    return comparator_->compareTo(*this, other);
}

void ZKPCustomer::fudgeServerData() {
    ZKPContact::fudgeServerData();
    salesTaxCode_ = companyDefaultTaxCode();
}

void ZKPCustomer::fudgeServerJSONData(base::Dictionary& body) const {
    ZKPContact::fudgeServerJSONData(body);
    // The level is written one higher than level() gives it: a job at level 1 goes out as 2. A
    // plain customer gets no level from this step.
    if (const auto* job = dynamic_cast<const ZKPJob*>(this))
        setJSONValue(body, base::Value(base::Decimal::fromInt64(static_cast<std::int64_t>(job->level() + 1))), ZKP_V3_LEVEL);
    // A balance already in the body, such as one written by toV3Map(), is kept.
    if (!body.contains(ZKP_V3_BALANCE)) setJSONValue(body, base::Value(base::Decimal()), ZKP_V3_BALANCE);
    if (const auto code = companyDefaultTaxCode()) {
        // The empty object is put in place first so that the dotted path in the next call has a
        // container to write into.
        setJSONValue(body, base::Value(base::Dictionary()), ZKP_V3_DEFAULT_TAX_CODE_REF_BASE);
        setJSONValue(body, text(code->externalId()), ZKP_V3_DEFAULT_TAX_CODE_REF_VALUE);
    }
}

std::shared_ptr<base::Object> ZKPCustomer::copy() const {
    // The unchecked cast needs ZKPContact::copy() to return a customer or a subclass of it. The
    // steps below carry over neither the comparator nor the parent.
    auto made = std::static_pointer_cast<ZKPCustomer>(ZKPContact::copy());
    made->creditLimit_ = creditLimit_;
    made->salesTax_ = copyOf(salesTax_);
    made->salesTaxCode_ = copyOf(salesTaxCode_);
    made->terms_ = copyOf(terms_);
    made->fetchedPaidInvoices_ = fetchedPaidInvoices_;
    made->fetchedEstimates_ = fetchedEstimates_;
    made->fetchedSalesReceipts_ = fetchedSalesReceipts_;
    made->fetchedReceivePayments_ = fetchedReceivePayments_;
    made->note_ = note_;
    made->resaleNumber_ = resaleNumber_;
    made->deliveryMethod_ = deliveryMethod_;
    // Shared and not copied, as in copyPropertiesFrom().
    made->paymentMethod_ = paymentMethod_;
    made->setContactPhotoAttachable(copyOf(contactPhotoAttachable()));
    return made;
}

void ZKPCustomer::encodeWithCoder(base::Coder& coder) const {
    ZKPContact::encodeWithCoder(coder);
    // The keys are the archive format: initWithCoder() reads the same strings, so renaming one on
    // both sides would still lose that value from archives already written.
    coder.encodeObject(decimalValue(creditLimit_), "creditLimit");
    coder.encodeObject(objectValue(salesTax_), "salesTax");
    coder.encodeObject(objectValue(salesTaxCode_), "salesTaxCode");
    coder.encodeObject(objectValue(terms_), "terms");
    coder.encodeBool(fetchedPaidInvoices_, "fetchedPaidInvoices");
    coder.encodeBool(fetchedEstimates_, "fetchedEstimates");
    coder.encodeBool(fetchedSalesReceipts_, "fetchedSalesReceipts");
    coder.encodeBool(fetchedReceivePayments_, "fetchedReceivePayments");
    coder.encodeObject(textValue(note_), "note");
    coder.encodeObject(objectValue(paymentMethod_), "paymentMethod");
    coder.encodeObject(textValue(deliveryMethod_), "deliveryMethod");
    coder.encodeObject(textValue(resaleNumber_), "resaleNumber");
    // The scope must exist before parentToEncode() is asked and last until the parent is written,
    // because encoding a parent can enter this method again for the next customer up the chain.
    const ZKPParentChainEncodingScope scope(*this);
    coder.encodeObject(objectValue(ZKPParentChainEncodingScope::parentToEncode(parent())), "parent");
}

bool ZKPCustomer::initWithCoder(base::Coder& coder) {
    if (!ZKPContact::initWithCoder(coder)) return false;
    const base::Value limit = coder.decodeObjectOfClass(base::Class::kDecimalNumber, "creditLimit");
    // A missing limit and one of another type both become none, not zero.
    creditLimit_ = limit.asDecimal() ? std::optional<base::Decimal>(*limit.asDecimal()) : std::nullopt;
    salesTax_ = coder.decodeObjectOfClass<ZKPSalesTax>("salesTax");
    terms_ = coder.decodeObjectOfClass<ZKPTerms>("terms");
    salesTaxCode_ = coder.decodeObjectOfClass<ZKPSalesTaxCode>("salesTaxCode");
    fetchedPaidInvoices_ = coder.decodeBoolForKey("fetchedPaidInvoices");
    fetchedEstimates_ = coder.decodeBoolForKey("fetchedEstimates");
    fetchedSalesReceipts_ = coder.decodeBoolForKey("fetchedSalesReceipts");
    fetchedReceivePayments_ = coder.decodeBoolForKey("fetchedReceivePayments");
    note_ = decodeText(coder, "note");
    paymentMethod_ = coder.decodeObjectOfClass<ZKPPaymentMethod>("paymentMethod");
    deliveryMethod_ = decodeText(coder, "deliveryMethod");
    resaleNumber_ = decodeText(coder, "resaleNumber");
    // The comparator is not among the values encoded above, so it is made anew. The object is
    // complete by now, so unlike in the constructor the virtual call reaches a subclass's
    // override.
    installComparator();
    // Has no effect on a plain customer, whose setParent() ignores its argument; a subclass that
    // overrides it gets its parent back here.
    setParent(coder.decodeObjectOfClass<ZKPCustomer>("parent"));
    // Errors in the customer's own fields are looked at only here, so a false result can leave the
    // object partly filled.
    return !coder.error();
}

std::string ZKPCustomer::debugDescription() const {
    auto describe = [](const auto& v) { return v ? v->description() : std::string("(null)"); };
    // The qualified call gets the contact's text without dispatching to an override of
    // description().
    return base::format("#ZKPCustomer: [creditLimit=%@; salesTaxCode=%@; salesTax=%@; terms=%@; level=%lu; note=%@]:%@",
                        decimalValue(creditLimit_), describe(salesTaxCode_), describe(salesTax_), describe(terms_),
                        level(), note_, ZKPContact::description());
}
