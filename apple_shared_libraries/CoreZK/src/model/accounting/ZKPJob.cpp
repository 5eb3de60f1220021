/*
 * Keeps a customer that sits below another customer or job, and carries that position through
 * conversion, copying, archiving and the V3 body. Level and root lookups walk up the parents. The
 * top customer reference is derived from such a walk on first demand in V3 mode and then held.
 * Parent and top reference are stored through their hold methods, which also refresh the plain
 * linked pointers; assigning the fields directly would leave those pointers stale.
 */
#include "model/accounting/ZKPJob.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPJobComparator.h"
#include "model/accounting/ZKPParentChainGuard.h"
#include "model/accounting/ZKPTrackingHierarchy.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPJob::runtimeClass =
    base::ClassBuilder<ZKPJob, ZKPCustomer>::lazy("ZKPJob", [](base::ClassBuilder<ZKPJob, ZKPCustomer>& c) {
        // Parent and top customer are registered with accessors because setting them must also
        // update the linked pointers; the other two are plain fields.
        c.property("parent", &ZKPJob::parent, &ZKPJob::setParent)
            .property("parentCustomer", &ZKPJob::parentCustomer_)
            .property("topLevelCustomer", &ZKPJob::topLevelCustomer, &ZKPJob::setTopLevelCustomer)
            .property("billWithParent", &ZKPJob::billWithParent_);
    });

namespace {

// Jobs share the V3 entity type of customers; the Job flag written by toV3Map tells them apart.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames("ZKPJob", {.v3EntityType = "Customer"});

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPJob", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        node.addChildElement("customer", "topLevelCustomer");
        node.addChildElement("parentJob", "parentCustomer");
        node.addAttribute("billWithParent");
    }});

// Gives the job its own object, so that later edits do not reach the parent's; null stays null.
template <class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& v) {
    return v ? std::static_pointer_cast<T>(v->copy()) : nullptr;
}

bool hasText(const std::optional<std::string>& v) { return v && !v->empty(); }

std::optional<base::Value> text(const std::optional<std::string>& v) {
    return v ? std::optional<base::Value>(*v) : std::nullopt;
}

template <class T>
base::Value objectValue(const std::shared_ptr<T>& v) {
    return v ? base::Value(v) : base::Value();
}

constexpr std::string_view kTermsNone = "None";

}  // namespace

// While the base class is being constructed, virtual calls do not reach this class, so the job
// comparator has to be installed here.
ZKPJob::ZKPJob() { installComparator(); }

void ZKPJob::installComparator() { setComparator(std::make_shared<ZKPJobComparator>()); }

std::shared_ptr<ZKPCustomer> ZKPJob::forEachAncestor(const std::function<void(const ZKPCustomer&)>& visit) const {
    ZKPParentChainGuard guard("parent walk");
    (void)guard.firstMeeting(this);  // the start is met for the first time
    for (auto current = parent_; current; current = current->parent()) {
        // A repeated ancestor means the chain is a cycle; without this exit the loop would never
        // end.
        if (!guard.firstMeeting(current.get())) return nullptr;
        visit(*current);
        // The test follows the visit, so the top customer is visited too before it is returned.
        if (!zkpIsExactlyJob(current.get())) return current;
    }
    return nullptr;
}

std::shared_ptr<ZKPCustomer> ZKPJob::rootLevelParent() const {
    return forEachAncestor([](const ZKPCustomer&) {});
}

std::uint64_t ZKPJob::level() const {
    std::uint64_t level = 1;
    walkAncestors([&](const ZKPCustomer& ancestor) {
        // A job below a job below a customer gets level 2: the start counts 1, the parent job adds
        // 1 and the customer nothing. In a cycle of two jobs each also gets 2, as the walk stops
        // on returning to the start.
        if (dynamic_cast<const ZKPJob*>(&ancestor)) ++level;
    });
    return level;
}

const std::shared_ptr<ZKPCustomerRef>& ZKPJob::topLevelCustomer() const {
    if (!topLevelCustomer_ && ZKPAppContext::sharedInstance()->usingV3DataServices()) {
        auto ref = std::make_shared<ZKPCustomerRef>();
        if (const auto top = rootLevelParent()) {
            ref->setName(top->name());
            ref->setInternalId(top->internalId());
        }
        // The reference is stored even when the walk found no top customer. Its name and id are
        // then not filled in, and later calls answer this same object until another one is set.
        holdTopLevelCustomer(std::move(ref));
    }
    return topLevelCustomer_;
}

std::shared_ptr<ZKPCustomer> ZKPJob::convertToCustomer() const {
    auto made = std::make_shared<ZKPCustomer>();
    // The new object is a plain customer, so the customer's version of this method runs and the
    // parent and job references are left behind.
    made->copyPropertiesFrom(*this);
    return made;
}

std::shared_ptr<ZKPJob> ZKPJob::convertCustomerToJob(const ZKPCustomer& customer) {
    auto made = std::make_shared<ZKPJob>();
    // A plain customer brings no parent, so the result fails validateCustomer with 524 until one
    // is set.
    made->copyPropertiesFrom(customer);
    return made;
}

void ZKPJob::copyParentProperties(const ZKPCustomer& parent) {
    // Empty text counts as missing here, so the job's own non-empty values win over the parent's.
    if (!hasText(phone())) setPhone(parent.phone());
    if (!hasText(mobilePhone())) setMobilePhone(parent.mobilePhone());
    if (!hasText(altPhone())) setAltPhone(parent.altPhone());
    if (!hasText(fax())) setFax(parent.fax());
    if (!hasText(email())) setEmail(parent.email());

    auto addresses = zkpDetailEntries(physicalAddresses());
    for (const auto& parentAddress : zkpDetailEntries(parent.physicalAddresses())) {
        if (!parentAddress) continue;
        bool tagged = false;
        for (const auto& own : addresses) {
            // Addresses are matched by type. A job with an empty address of one type, whose parent
            // has that type and a second one, gets the first filled in place and the second
            // appended.
            if (!own || own->type() != parentAddress->type()) continue;
            tagged = true;
            if (own->isEmpty()) own->copyFromAddress(*parentAddress);
        }
        // The appended copy joins the list being searched, so a second parent address of the same
        // type finds it and is not appended again.
        if (!tagged) addresses.push_back(std::static_pointer_cast<ZKPAddress>(parentAddress->copy()));
    }
    setPhysicalAddresses(zkpStoredDetails(std::move(addresses)));

    if (!creditLimit()) setCreditLimit(parent.creditLimit());
    if (!salesTax()) setSalesTax(copyOf(parent.salesTax()));
    if (!salesTaxCode()) setSalesTaxCode(copyOf(parent.salesTaxCode()));
    // Terms named "None" count as unset. If the parent has no terms, the job's "None" terms are
    // replaced by null.
    if (!terms() || terms()->name() == kTermsNone) setTerms(copyOf(parent.terms()));
}

std::string ZKPJob::displayNameWithTopLevelParent() const {
    const auto top = topLevelCustomer();
    return (top ? top->name().value_or("") : std::string()) +
           base::format(zkptracking::localizedText("EXPENSES.LIST.MULTILEVEL.CATEGORY", "... %@"), name());
}

std::string ZKPJob::searchableCustomerName() const {
    const auto top = topLevelCustomer();
    return top ? top->name().value_or("") : std::string();
}

void ZKPJob::toV3Map(base::Dictionary& body) const {
    ZKPCustomer::toV3Map(body);
    // The id comes from the held parent object, not from the parentCustomer reference.
    setJSONKeyValuePairs(body, {{ZKP_V3_PARENT_REF_VALUE, parent_ ? text(parent_->internalId()) : std::nullopt},
                                {ZKP_V3_IS_JOB, base::Value(true)},
                                {ZKP_V3_BILL_WITH_PARENT, base::Value(billWithParent_)}});
}

ZKPValidationResult ZKPJob::validateCustomer() const {
    // A failure of the customer rules is reported before a missing parent.
    if (auto result = ZKPCustomer::validateCustomer(); !result) return result;
    if (!parent_) return zkpValidationFailure(524);
    return {};
}

void ZKPJob::copyPropertiesFrom(const ZKPCustomer& source) {
    ZKPCustomer::copyPropertiesFrom(source);
    // When the source is no job, this job keeps the parent, references and billing flag it already
    // has. From a job, the parent and references are shared, not duplicated.
    if (const auto* job = dynamic_cast<const ZKPJob*>(&source)) {
        holdParent(job->parent_);
        parentCustomer_ = job->parentCustomer_;
        holdTopLevelCustomer(job->topLevelCustomer_);
        billWithParent_ = job->billWithParent_;
    }
}

std::shared_ptr<base::Object> ZKPJob::copy() const {
    // The cast relies on the customer's copy making an object of this class. The top reference is
    // read from the field, so copying does not trigger the lookup in topLevelCustomer.
    auto made = std::static_pointer_cast<ZKPJob>(ZKPCustomer::copy());
    made->holdParent(parent_);
    made->parentCustomer_ = parentCustomer_;
    made->holdTopLevelCustomer(topLevelCustomer_);
    made->billWithParent_ = billWithParent_;
    return made;
}

void ZKPJob::encodeWithCoder(base::Coder& coder) const {
    ZKPCustomer::encodeWithCoder(coder);  // writes "parent" too
    // A reference not yet built is written as an empty value rather than created for the archive.
    coder.encodeObject(objectValue(topLevelCustomer_), "topLevelCustomer");
    coder.encodeObject(objectValue(parentCustomer_), "parentCustomer");
    coder.encodeBool(billWithParent_, "billWithParent");
}

bool ZKPJob::initWithCoder(base::Coder& coder) {
    if (!ZKPCustomer::initWithCoder(coder)) return false;
    // These keys must match the ones written by encodeWithCoder.
    holdTopLevelCustomer(coder.decodeObjectOfClass<ZKPCustomerRef>("topLevelCustomer"));
    parentCustomer_ = coder.decodeObjectOfClass<ZKPJobRef>("parentCustomer");
    billWithParent_ = coder.decodeBoolForKey("billWithParent");
    // An error is checked once, after the reads, so a failed decode can leave fields already
    // assigned.
    return !coder.error();
}

std::string ZKPJob::debugDescription() const {
    // Held fields are described directly, so logging a job does not build its top customer
    // reference.
    auto describe = [](const auto& v) { return v ? v->description() : std::string("(null)"); };
    return base::format("#ZKPJob: [parent=%@; topLevelCustomer=%@; parentCustomer=%@; billWithParent=%@]:%@",
                        describe(parent_),
                        describe(topLevelCustomer_), describe(parentCustomer_), billWithParent_ ? "YES" : "NO",
                        ZKPCustomer::debugDescription());
}
