// The V3 bodies of 20,000 contacts (three phones, an e-mail, a web address and two addresses each) through
// ZKPContact::toV3Map, beside building the same dictionaries with direct base::Value member writes from
// the same contacts, both sides in turns within each iteration. Prints one ratio at the end, in every mode:
// the median of the repetitions' ratios.
//
//   build/bench/zk_bench_contact_bodies [--benchmark_repetitions=N (5 when not given)]
//
// Times are CPU times of the one benchmark thread. The process exits with 1 when the ratio is over its target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Ratio.h"
#include "model/accounting/ZKPContact.h"

namespace {

constexpr double kTarget = 2.0;
constexpr int kContacts = 20'000;

// The zip stays at five digits for any i used here: 12,345 gives 70000 + 2345 = "72345".
std::shared_ptr<ZKPAddress> address(const char* tag, int i) {
    auto a = std::make_shared<ZKPAddress>();
    a->setType(std::string(tag));
    a->setLine1(std::to_string(i) + " Main St");
    a->setCity("Austin");
    a->setState("TX");
    a->setZip(std::to_string(70000 + i % 10000));
    a->setCountry("US");
    return a;
}

const std::vector<std::shared_ptr<ZKPContact>>& contacts() {
    // Built once, on the first call, which is main's comparison of the two bodies, so no timed
    // turn pays for it. The list is held by pointer and not deleted, so nothing is torn down at
    // exit.
    static const auto* made = [] {
        auto* list = new std::vector<std::shared_ptr<ZKPContact>>();
        list->reserve(kContacts);
        for (int i = 0; i < kContacts; ++i) {
            auto c = std::make_shared<ZKPContact>();
            c->setInternalId(std::to_string(1000 + i));
            c->setSyncToken("3");
            c->setName("Customer " + std::to_string(i));
            c->setFirstName("Ann");
            c->setLastName("Lee " + std::to_string(i));
            c->setCompanyName("Lee & Co " + std::to_string(i));
            // The last part is not padded: contact 5 gets "555-015" and contact 42 gets
            // "555-0142".
            c->setPhone("555-01" + std::to_string(i % 100));
            c->setMobilePhone("555-02" + std::to_string(i % 100));
            c->setFax("555-03" + std::to_string(i % 100));
            c->setEmail("ann" + std::to_string(i) + "@example.com");
            c->setWebSite("www.lee" + std::to_string(i) + ".example.com");
            // Billing goes in before Shipping because directBody picks the addresses by position.
            // The shipping address takes i + 1, so contact 0 has "0 Main St" and "1 Main St", and
            // swapped addresses would show in main's comparison.
            c->setAddressWithType(address("Billing", i), "Billing");
            c->setAddressWithType(address("Shipping", i + 1), "Shipping");
            list->push_back(std::move(c));
        }
        return list;
    }();
    return *made;
}

// An absent value leaves the key out altogether, while an empty string is still written. The
// dictionaries are compared whole in main, so a key with an empty value would not equal a missing
// one.
void setIf(base::Dictionary& d, const char* key, const std::optional<std::string>& v) {
    if (v) d.set(key, base::Value(*v));
}

base::Value addressBody(const ZKPAddress& a) {
    base::Dictionary d;
    setIf(d, "Tag", a.type());
    setIf(d, "City", a.city());
    setIf(d, "Country", a.country());
    setIf(d, "Line1", a.line1());
    setIf(d, "CountrySubDivisionCode", a.state());
    setIf(d, "PostalCode", a.zip());
    return base::Value(std::move(d));
}

// Phones, e-mail and web address share this shape: a tag and one value, whose key the caller
// names.
base::Value detailBody(const std::optional<std::string>& tag, const char* key, const std::optional<std::string>& v) {
    base::Dictionary d;
    setIf(d, "Tag", tag);
    setIf(d, key, v);
    return base::Value(std::move(d));
}

// Written for the contacts made above and for no others: it indexes two addresses and three phones
// and takes the first e-mail and web address without checking that they exist.
base::Dictionary directBody(const ZKPContact& c) {
    base::Dictionary body;
    setIf(body, "Id", c.internalId());
    body.set("sparse", base::Value(false));
    setIf(body, "SyncToken", c.syncToken());
    body.set("Active", base::Value(c.isActive()));
    setIf(body, "GivenName", c.firstName());
    setIf(body, "FamilyName", c.lastName());
    body.set("Organization", base::Value(c.isOrganization()));
    setIf(body, "CompanyName", c.companyName());
    const auto& addresses = *c.physicalAddresses();
    body.set("BillAddr", addressBody(*addresses[0]));
    body.set("ShipAddr", addressBody(*addresses[1]));
    // The positions stand for phone, mobile and fax, in the order in which contacts() sets them.
    // Changing that order there means changing the indexes here.
    const auto& phones = *c.phoneNumbers();
    body.set("PrimaryPhone", detailBody(phones[0]->type(), "FreeFormNumber", phones[0]->number()));
    body.set("Mobile", detailBody(phones[1]->type(), "FreeFormNumber", phones[1]->number()));
    body.set("Fax", detailBody(phones[2]->type(), "FreeFormNumber", phones[2]->number()));
    const auto& email = c.emailAddresses()->front();
    body.set("PrimaryEmailAddr", detailBody(email->type(), "Address", email->address()));
    const auto& web = c.webAddresses()->front();
    body.set("WebAddr", detailBody(web->type(), "URI", web->uri()));
    return body;
}

std::size_t oursOnce() {
    std::size_t members = 0;
    // Adding up the sizes makes the result depend on every body built. Only top-level members
    // count: a nested address or phone is one member, whatever it holds.
    for (const auto& c : contacts()) members += c->toV3Dictionary().size();
    return members;
}

std::size_t directOnce() {
    std::size_t members = 0;
    // With every optional value set a body has 15 members, which makes 300,000 for the 20,000
    // contacts.
    for (const auto& c : contacts()) members += directBody(*c).size();
    return members;
}

// Both sides in turns within each iteration, so that both meet the machine in the same state.
void BM_ContactBodiesInTurns(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        // The clock is read right around each side, and the bodies are also destroyed within the
        // timed span, on both sides alike.
        double start = bench::threadSeconds();
        benchmark::DoNotOptimize(oursOnce());
        ours += bench::threadSeconds() - start;
        start = bench::threadSeconds();
        benchmark::DoNotOptimize(directOnce());
        plain += bench::threadSeconds() - start;
    }
    // The sums cover all iterations, so they are divided to give milliseconds for one: 0.6 s over
    // 3 iterations is 200 ms. The ratio needs no division, as both sums span the same iterations.
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["direct_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    // The same bodies on both sides.
    if (contacts().front()->toV3Dictionary() != directBody(*contacts().front())) {
        // Only the first contact is compared, which is enough to show a differing key or value
        // format, since all contacts are filled in the same way.
        std::fprintf(stderr, "the two sides build different bodies\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_ContactBodiesInTurns", BM_ContactBodiesInTurns)->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nZKPContact::toV3Map / direct Value writes, 20,000 contacts (median CPU time ratio):\n");
    const double ratio = reporter.ratio("BM_ContactBodiesInTurns");
    // A ratio within the target gives exit status 0, so a script can act on the result.
    return bench::printRatio(stdout, "contact_v3_bodies", ratio, kTarget) ? 0 : 1;
}
