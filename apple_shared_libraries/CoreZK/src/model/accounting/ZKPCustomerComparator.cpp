#include "model/accounting/ZKPCustomerComparator.h"

#include "base/Ascii.h"
#include "base/CharacterSet.h"
#include "base/ClassBuilder.h"
#include "base/Strings.h"
#include "model/accounting/ZKPJob.h"

const base::Class& ZKPCustomerComparator::runtimeClass =
    base::ClassBuilder<ZKPCustomerComparator>::lazy("ZKPCustomerComparator", [](auto&) {});

namespace {

// The first UTF-16 unit is a letter (a code point past the basic plane begins with a surrogate unit).
bool beginsWithLetter(std::string_view name) {
    // ASCII (the usual first character) holds no letters but A-Z and a-z.
    if (static_cast<unsigned char>(name[0]) < 0x80) return base::isAsciiAlpha(name[0]);
    static const base::CharacterSet letters = base::CharacterSet::letterCharacterSet();
    const char32_t first = base::decodeUtf8(name, 0).value;
    return first <= 0xFFFF && letters.characterIsMember(first);
}

int orderOf(std::weak_ordering ordering) {
    return ordering < 0 ? -1 : ordering > 0 ? 1 : 0;
}

// The name of the job's top customer reference (the held one, read beside the job's name, else
// topLevelCustomer()); empty without one.
std::string_view topCustomerName(const ZKPJob& job) {
    const ZKPCustomerRef* top = job.heldTopLevelCustomer();
    if (!top) top = job.topLevelCustomer().get();
    return top && top->name() ? std::string_view(*top->name()) : std::string_view();
}

}  // namespace

int ZKPCustomerComparator::compareCustomerNameToCustomerName(std::string_view first, std::string_view second) {
    if (first.empty()) return second.empty() ? 0 : -1;
    if (second.empty()) return 1;
    const bool firstLetter = beginsWithLetter(first);
    if (firstLetter != beginsWithLetter(second)) return firstLetter ? -1 : 1;
    return orderOf(base::compareLocalizedCaseInsensitive(first, second));
}

int ZKPCustomerComparator::compareCustomerNameToCustomerName(const std::optional<std::string>& first,
                                                             const std::optional<std::string>& second) {
    return compareCustomerNameToCustomerName(first ? std::string_view(*first) : std::string_view(),
                                             second ? std::string_view(*second) : std::string_view());
}

int ZKPCustomerComparator::compareTo(const ZKPCustomer& first, const ZKPCustomer& second) const {
    return customerOrder(first, second);
}

int ZKPCustomerComparator::customerOrder(const ZKPCustomer& first, const ZKPCustomer& second) {
    if (const ZKPJob* job = zkpAsJob(&second)) {
        const auto& name = first.name();
        const int order = compareCustomerNameToCustomerName(
            name ? std::string_view(*name) : std::string_view(), topCustomerName(*job));
        return order == 0 ? -1 : order;
    }
    if (zkpIsExactlyCustomer(&second)) return compareCustomerNameToCustomerName(first.name(), second.name());
    return 1;
}
