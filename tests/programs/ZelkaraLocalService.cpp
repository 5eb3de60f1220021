// zelkara-local-service: the maker's online service for the demo, on 127.0.0.1 with a private CA made at
// start. Prints "url <base URL>", "ca <CA file>", a "host <name>" line for each of the maker's hosts it
// plays, a "company <id> <name>" line for each company and a "books <kind> <count> ..." line for each kind
// of the first company's books (in the home currency, and the others) once it listens, then serves until SIGTERM or SIGINT.
//   zelkara-local-service [--port N] [--ca-file PATH] [--fixture NAME] [--books NAME] [--size N] [--config PATH]
// The remote configuration it serves is the shipped Config.json unless --config names another. The books
// are the fixture DemoBooks.txt unless --books names another, or --size N generates a company of N
// customers and 10 N invoices (the same for the same N and day).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DemoService.h"
#include "base/Clock.h"
#include "base/Thread.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "support/TestService.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: zelkara-local-service [--port N] [--ca-file PATH] [--fixture NAME] [--books NAME] [--size N] "
                 "[--config PATH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    base::Thread::claimMain();
    int port = 0;
    std::string caCopy;
    std::string fixture = "DemoCompany.txt";
    std::string config = ZK_DEMO_CONFIG_FILE;
    std::string books = "DemoBooks.txt";
    long size = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--port") port = std::atoi(argv[++i]);
        else if (arg == "--ca-file") caCopy = argv[++i];
        else if (arg == "--fixture") fixture = argv[++i];
        else if (arg == "--config") config = argv[++i];
        else if (arg == "--books") books = argv[++i];
        else if (arg == "--size") {
            size = std::atol(argv[++i]);
            if (size <= 0) return usage();
        }
        else return usage();
    }
    // The fixture is a resource of the demo's own folder unless a resources folder is named.
    if (const char* dir = std::getenv("ZK_RESOURCES_DIR"); !dir || !*dir) setenv("ZK_RESOURCES_DIR", ZK_DEMO_DATA_DIR, 1);

    // Signals are taken by sigwait below, on this thread only.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        std::ifstream configFile(config, std::ios::binary);
        if (!configFile) throw std::runtime_error("cannot read " + config);
        std::ostringstream configText;
        configText << configFile.rdbuf();
        zktest::DemoService demo(zktest::DemoService::companiesFromFixture(fixture), configText.str());
        const std::string companyName = demo.companies().front().name;
        demo.setBooks(size > 0 ? zktest::DemoBooks::generated(static_cast<std::size_t>(size), companyName, sameDayNoonUTC(base::Clock::now()))
                               : zktest::DemoBooks::fromFixture(books, companyName));
        zktest::TestService::Options options;
        options.keepAlive = true;
        options.port = port;
        zktest::TestService service(options);
        service.install(demo);
        std::string ca = service.caFile();
        if (!caCopy.empty()) {
            std::filesystem::copy_file(ca, caCopy, std::filesystem::copy_options::overwrite_existing);
            ca = caCopy;
        }
        std::printf("url %s\nca %s\n", service.baseURL().c_str(), ca.c_str());
        for (const char* host : zktest::DemoService::kHosts) std::printf("host %s\n", host);
        for (const auto& company : demo.companies()) std::printf("company %s %s\n", company.id.c_str(), company.name.c_str());
        for (const auto& kind : zktest::DemoBooks::kinds()) {
            const auto totals = demo.books().totals(kind);
            std::printf("books %s %zu (and %zu in other currencies)\n", kind.c_str(), totals.count, totals.foreign);
        }
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
        std::fprintf(stderr, "zelkara-local-service: %zu requests served\n", service.requestCount());
        for (const auto& request : service.requests())
            std::fprintf(stderr, "  %s %s%s\n", request.method.c_str(), request.header("Host").value_or("").c_str(),
                         request.path.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelkara-local-service: %s\n", e.what());
        return 1;
    }
    return 0;
}
