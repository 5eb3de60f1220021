// Builds a cache file shipped as a resource (the demo company's, the first-time-use one) at build time:
// the schema scripts of the migrations list in version order, the metadata row of the newest version,
// then the sample data.
//
//   zk_cache_resource_builder OUTPUT RESOURCES_DIR REALM_ID COMPANY_NAME [SAMPLE_SQL...]
//
// The scripts are resources of our own; the output is written under a temporary name and renamed into
// place, so a failed build leaves no half-made file.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Entry {
    double version = 0;
    std::string versionText;
    std::string script;
};

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':';
}

// The value of the attribute `name="…"` in the start tag `element`; empty without one.
std::string attribute(std::string_view element, std::string_view name) {
    for (std::size_t at = element.find(name); at != std::string_view::npos; at = element.find(name, at + 1)) {
        if (at > 0 && isNameCharacter(element[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
        if (i >= element.size() || element[i] != '=') continue;
        ++i;
        while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
        if (i >= element.size() || element[i] != '"') continue;
        const std::size_t end = element.find('"', i + 1);
        if (end == std::string_view::npos) return {};
        return std::string(element.substr(i + 1, end - i - 1));
    }
    return {};
}

// The full-text tables of the schema name the client's "character" tokenizer, which lives in the framework.
// The files built here hold no full-text rows (the client fills them after its first open, with its own
// tokenizer registered), so SQLite's "simple" tokenizer stands in under that name while the tables are made.
bool registerStandInTokenizer(sqlite3* db) {
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 1, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT fts3_tokenizer('simple')", -1, &get, nullptr) == SQLITE_OK &&
              sqlite3_step(get) == SQLITE_ROW && sqlite3_column_bytes(get, 0) == static_cast<int>(sizeof(void*)) &&
              sqlite3_prepare_v2(db, "SELECT fts3_tokenizer('character', ?)", -1, &set, nullptr) == SQLITE_OK &&
              sqlite3_bind_blob(set, 1, sqlite3_column_blob(get, 0), sizeof(void*), SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(set) == SQLITE_ROW;
    sqlite3_finalize(set);
    sqlite3_finalize(get);
    return ok;
}

bool run(sqlite3* db, const std::string& path) {
    std::string sql;
    if (!readText(path, sql)) {
        std::fprintf(stderr, "cache_resource_builder: cannot read %s\n", path.c_str());
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "cache_resource_builder: %s: %s\n", path.c_str(), message ? message : "error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUTPUT RESOURCES_DIR REALM_ID COMPANY_NAME [SAMPLE_SQL...]\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1], resources = argv[2], realm = argv[3], company = argv[4];
    std::string xml;
    if (!readText(resources + "/data_migrations.xml", xml)) {
        std::fprintf(stderr, "cache_resource_builder: no data_migrations.xml in %s\n", resources.c_str());
        return 1;
    }
    std::vector<Entry> entries;
    constexpr std::string_view kTag = "<dataMigration";
    for (std::size_t at = xml.find(kTag); at != std::string::npos; at = xml.find(kTag, at + 1)) {
        const std::size_t after = at + kTag.size();
        if (after < xml.size() && isNameCharacter(xml[after])) continue;
        const std::size_t end = xml.find('>', after);
        if (end == std::string::npos) break;
        const std::string_view element = std::string_view(xml).substr(at, end - at + 1);
        Entry entry;
        entry.versionText = attribute(element, "version");
        entry.version = std::strtod(entry.versionText.c_str(), nullptr);
        entry.script = attribute(element, "schemaFileName");
        if (entry.script.find('/') != std::string::npos || entry.script == "..") {
            std::fprintf(stderr, "cache_resource_builder: schema file name %s is not a file of the resources\n",
                         entry.script.c_str());
            return 1;
        }
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        std::fprintf(stderr, "cache_resource_builder: the migrations list is empty\n");
        return 1;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.version < b.version; });

    std::filesystem::create_directories(std::filesystem::path(output).parent_path());
    const std::string temporary = output + ".building";
    std::filesystem::remove(temporary);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(temporary.c_str(), &db) == SQLITE_OK && registerStandInTokenizer(db) &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto& entry : entries)
        if (ok && !entry.script.empty()) ok = run(db, resources + "/" + entry.script);
    if (ok) {
        sqlite3_stmt* insert = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO cache_metadata_table (dataVersion, companyName, realmId) VALUES (?, ?, ?)",
                                -1, &insert, nullptr) == SQLITE_OK &&
             sqlite3_bind_text(insert, 1, entries.back().versionText.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_text(insert, 2, company.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_text(insert, 3, realm.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_finalize(insert);
    }
    for (int i = 5; ok && i < argc; ++i) ok = run(db, argv[i]);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && db) std::fprintf(stderr, "cache_resource_builder: %s\n", sqlite3_errmsg(db));
    if (sqlite3_close(db) != SQLITE_OK) ok = false;
    if (!ok) {
        std::filesystem::remove(temporary);
        return 1;
    }
    std::filesystem::rename(temporary, output);
    return 0;
}
