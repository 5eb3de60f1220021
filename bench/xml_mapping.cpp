// Reading mapped XML into objects (XMLParserDelegate) beside libxml2's bare SAX2 pass over the same bytes.
// The two run in turns within each iteration (see bench::PairRecorder); prints
// "ratio xml_mapping MEASURED target 3.0 ok|over", the median of the repetitions' CPU time ratios.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "Ratio.h"
#include "base/ClassBuilder.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/XMLParserDelegate.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// Builds one XML text in memory and reads it with both parsers on the same thread, adding up the
// time of each separately. The property tables of three classes come first, then the mappings that
// refer to those properties by name; both are set up during static initialisation, in the order
// written, before main starts a parse. Each read returns a bool, and a false one ends the run
// before its counters are set. main then takes the ratio from the reporter and turns it into the
// verdict and the exit status.
constexpr int kEntities = 20000;
constexpr double kTarget = 3.0;

class BenchAddress : public base::Object {
public:
    // The generated document gives only City and PostalCode, so line1 and country are mapped but
    // stay empty.
    std::optional<std::string> line1, city, postalCode, country;
};

class BenchCustomer : public base::Object {
public:
    std::optional<std::string> id, domain, displayName, companyName, email, phone, notes;
    bool active = false;
    bool taxable = false;
    std::int32_t syncToken = 0;
    std::optional<base::Decimal> balance;
    std::optional<base::Date> createTime;
    // A nested object with its own mapping, held by pointer; null until a BillAddr element is
    // read.
    std::shared_ptr<BenchAddress> billAddr;
};

class BenchResponse : public base::Object {
public:
    std::optional<std::string> time;
    std::vector<std::shared_ptr<BenchCustomer>> customers;
};

// The quoted names are the keys the mappings below use as their property names, so a rename here
// needs the same rename there.
const base::Class& kAddress = base::ClassBuilder<BenchAddress>("BenchAddress")
                                  .property("line1", &BenchAddress::line1)
                                  .property("city", &BenchAddress::city)
                                  .property("postalCode", &BenchAddress::postalCode)
                                  .property("country", &BenchAddress::country);
const base::Class& kCustomer = base::ClassBuilder<BenchCustomer>("BenchCustomer")
                                   .property("id", &BenchCustomer::id)
                                   .property("domain", &BenchCustomer::domain)
                                   .property("displayName", &BenchCustomer::displayName)
                                   .property("companyName", &BenchCustomer::companyName)
                                   .property("email", &BenchCustomer::email)
                                   .property("phone", &BenchCustomer::phone)
                                   .property("notes", &BenchCustomer::notes)
                                   .property("active", &BenchCustomer::active)
                                   .property("taxable", &BenchCustomer::taxable)
                                   .property("syncToken", &BenchCustomer::syncToken)
                                   .property("balance", &BenchCustomer::balance)
                                   .property("createTime", &BenchCustomer::createTime)
                                   .property("billAddr", &BenchCustomer::billAddr);
const base::Class& kResponse = base::ClassBuilder<BenchResponse>("BenchResponse")
                                   .property("time", &BenchResponse::time)
                                   .property("customers", &BenchResponse::customers);

// An array of results lets the registrations run as initialisers. It stands after the class
// objects because the definitions of one file are initialised from top to bottom.
const bool kMappings[] = {
    registerXMLMapping("BenchAddress", {.fillXMLMetaData =
                                            [](XMLComplexElementMetaData& n) {
                                                n.addSimpleChildElement("Line1", "line1");
                                                n.addSimpleChildElement("City", "city");
                                                n.addSimpleChildElement("PostalCode", "postalCode");
                                                n.addSimpleChildElement("Country", "country");
                                            }}),
    registerXMLMapping("BenchCustomer", {.getXMLElementName = [](const base::Class&) { return std::string("Customer"); },
                                         .fillXMLMetaData =
                                             [](XMLComplexElementMetaData& n) {
                                                 n.addAttribute("domain");
                                                 // The two-name form joins an XML name to a property
                                                 // with a different one: the attribute sparse would
                                                 // land in notes. The generated customers carry no
                                                 // such attribute.
                                                 n.addAttribute("sparse", "notes");
                                                 n.addSimpleChildElement("Id", "id");
                                                 n.addSimpleChildElement("SyncToken", "syncToken");
                                                 n.addSimpleChildElement("CreateTime", "createTime");
                                                 n.addSimpleChildElement("DisplayName", "displayName");
                                                 n.addSimpleChildElement("CompanyName", "companyName");
                                                 n.addSimpleChildElement("PrimaryEmailAddr", "email");
                                                 n.addSimpleChildElement("PrimaryPhone", "phone");
                                                 n.addSimpleChildElement("Active", "active");
                                                 n.addSimpleChildElement("Taxable", "taxable");
                                                 n.addSimpleChildElement("Balance", "balance");
                                                 n.addChildElement("BillAddr", "billAddr");
                                             }}),
    registerXMLMapping("BenchResponse", {.fillXMLMetaData =
                                             [](XMLComplexElementMetaData& n) {
                                                 n.addAttribute("time");
                                                 // Gives a class in place of an element name. The
                                                 // repeated elements are called Customer, the name
                                                 // that the BenchCustomer mapping returns, and not
                                                 // the class name.
                                                 n.addChildElementOfType(&kCustomer, "customers");
                                             }}),
};

// 20,000 customers, about 5 MB.
const std::string& document() {
    // Built at the first call and kept, so both readers and the final size report see the same
    // bytes.
    static const std::string text = [] {
        static const char* cities[] = {"Bergen", "Lyon", "Austin", "Porto", "Osaka", "Tartu"};
        std::string out;
        // 6 MiB holds the whole text, at roughly 280 bytes a customer, so the string does not
        // reallocate while it grows.
        out.reserve(6 << 20);
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QueryResponse xmlns=\"http://schema.example.com/finance/v3\" "
               "time=\"2014-03-05T17:20:00.000-08:00\">\n";
        // A record must stay under 1024 bytes: snprintf returns the full length wanted, and the
        // append below takes that length as it is.
        char buffer[1024];
        for (int i = 0; i < kEntities; ++i) {
            // For i = 29 this gives Id 1029, day 02 (1 + 29 % 28), second 29, active true, balance
            // 1073.29, city Tartu and postal code 00203. The day stays within 1 to 28, so each
            // date is valid. The &amp; makes the readers decode an entity, and WebAddr has no
            // mapping, so the mapped read also meets an element it does not know.
            const int length = std::snprintf(
                buffer, sizeof buffer,
                "<Customer domain=\"QBO\"><Id>%d</Id>"
                "<CreateTime>2014-03-%02dT17:20:%02d.000Z</CreateTime><DisplayName>C%d &amp; Sons</DisplayName>"
                "<Active>%s</Active><Balance>%d.%02d</Balance>"
                "<BillAddr><City>%s</City><PostalCode>%05d</PostalCode></BillAddr>"
                "<WebAddr>x</WebAddr></Customer>\n",
                1000 + i, 1 + i % 28, i % 60, i, i % 3 ? "true" : "false", (i * 37) % 100000, i % 100,
                cities[i % 6], (i * 7) % 100000);
            out.append(buffer, static_cast<std::size_t>(length));
        }
        out += "</QueryResponse>\n";
        return out;
    }();
    return text;
}

// The mapped read of the document into objects; false when it did not give every customer.
bool mappedRead(const std::string& text) {
    XMLParserDelegate reader;
    auto response = std::dynamic_pointer_cast<BenchResponse>(reader.parseXML(text, &kResponse));
    // The cast gives null for a missing result or one of another class. The count guards the
    // timing, since a read that dropped customers would look faster than it is, and it also
    // ensures that back() below has an element.
    if (!response || response->customers.size() != kEntities) return false;
    benchmark::DoNotOptimize(response->customers.back()->billAddr.get());
    return true;
}

// The same bytes through libxml2's SAX2 interface with namespaces, callbacks that only count.
struct Counts {
    std::size_t elements = 0;
    // Bytes of UTF-8 text, not code points, summed because the parser may deliver one run of text
    // in several calls.
    std::size_t characters = 0;
};

bool saxPass(const std::string& text) {
    xmlSAXHandler handler{};
    // Without this mark libxml2 ignores the namespace-aware callbacks set below and falls back to
    // the SAX1 ones, which are null here.
    handler.initialized = XML_SAX2_MAGIC;
    // The parser is created with null user data, in which case libxml2 passes its own context as
    // ctx; the counters are reached through that context's _private field.
    handler.startElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                                int, const xmlChar**) { ++static_cast<Counts*>(static_cast<xmlParserCtxtPtr>(ctx)->_private)->elements; };
    handler.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    handler.characters = [](void* ctx, const xmlChar*, int len) {
        static_cast<Counts*>(static_cast<xmlParserCtxtPtr>(ctx)->_private)->characters += static_cast<std::size_t>(len);
    };
    Counts counts;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
    // Must be set before the first chunk is parsed, as the callbacks dereference it. Creating the
    // parser with no initial bytes triggers none of them.
    ctxt->_private = &counts;
    (void)xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOENT);  // as the reader's parser
    // In chunks, as the reader's parser feeds it.
    int rc = 0;
    // Steps of 1 MiB, ending early at the first error. A text of 2,500,000 bytes would go in as
    // 1,048,576, 1,048,576 and 402,848 bytes.
    for (std::size_t offset = 0; offset < text.size() && rc == 0; offset += 1 << 20) {
        const std::size_t n = std::min<std::size_t>(1 << 20, text.size() - offset);
        // The last argument is 1 for the final chunk alone; it tells the parser that the input
        // ends there, so that an unclosed document is reported as an error.
        rc = xmlParseChunk(ctxt, text.data() + offset, static_cast<int>(n), offset + n == text.size() ? 1 : 0);
    }
    xmlFreeParserCtxt(ctxt);
    benchmark::DoNotOptimize(counts.elements + counts.characters);
    return rc == 0;
}

// Each iteration makes the SAX pass, then the mapped read, of the same document.
void BM_XMLMappingBesideSAX(benchmark::State& state) {
    // Fetched before the first clock reading, which keeps the generation of the text out of both
    // sums.
    const std::string& text = document();
    double plainSeconds = 0, oursSeconds = 0;
    for (auto _ : state) {
        const double start = bench::threadSeconds();
        if (!saxPass(text)) {
            // SkipWithError does not leave the loop by itself, hence the return.
            state.SkipWithError("parse failed");
            return;
        }
        // One reading closes the SAX interval and opens the mapped one, so no time falls between
        // the two.
        const double middle = bench::threadSeconds();
        if (!mappedRead(text)) {
            state.SkipWithError("mapping failed");
            return;
        }
        const double end = bench::threadSeconds();
        plainSeconds += middle - start;
        oursSeconds += end - middle;
    }
    const double documents = static_cast<double>(state.iterations());
    state.counters["sax_ms"] = plainSeconds / documents * 1e3;
    state.counters["ours_ms"] = oursSeconds / documents * 1e3;
    // A ratio of the sums, not a mean of ratios: 0.06 s and 0.15 s over three iterations give 20
    // ms, 50 ms and 2.5. A zero SAX time gives 0 instead of a division by zero.
    state.counters["ratio"] = plainSeconds > 0 ? oursSeconds / plainSeconds : 0;
    // Doubled because each iteration parses the text twice, once per reader.
    state.SetBytesProcessed(static_cast<std::int64_t>(documents * 2 * static_cast<double>(text.size())));
}

// With an odd number of repetitions the median is a ratio that was really measured, the fourth of
// seven in order.
BENCHMARK(BM_XMLMappingBesideSAX)->Unit(benchmark::kMillisecond)->Repetitions(7)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    (void)kMappings;
    // CPU times: one thread, so a loaded machine's preemption stays out.
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The name must match the registered function, and the lookup must come after the run that
    // fills the reporter.
    const double ratio = reporter.ratio("BM_XMLMappingBesideSAX");
    std::printf("document %zu bytes, %d entities\n", document().size(), kEntities);
    // The comparison uses the unrounded value, so 3.004 prints as 3.00 and still says over. A
    // ratio of 0 also says over.
    std::printf("ratio xml_mapping %.2f target %.1f %s\n", ratio, kTarget, ratio > 0 && ratio <= kTarget ? "ok" : "over");
    // The status tells whether a ratio was obtained, not whether the target was met: a run that is
    // over still exits with 0.
    return ratio > 0 ? 0 : 1;
}
