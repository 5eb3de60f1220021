#include "db/ZKPDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Decimal.h"
#include "base/Files.h"
#include "base/Format.h"
#include "sql/Statement.h"
#include "utilities/ZKPLogger.h"

namespace {

// The POSIX description of a decimal (as sqdb_getPOSIXDescription writes it) into a buffer large enough
// for 38 digits, the largest exponent, a sign and a point; answers its length and stores in `significant`
// how many digits it has without the leading and trailing zeros.
constexpr std::size_t kDecimalTextSize = 48 + base::Decimal::kMaxExponent;

std::size_t writePOSIXDescription(const base::Decimal& d, char* out, int& significant) {
    significant = 0;
    if (d.isNaN()) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    unsigned __int128 m = d.mantissa();
    if (m == 0) {
        out[0] = '0';
        return 1;
    }
    char digits[40];
    std::size_t n = 0;
    if (m <= UINT64_MAX) {
        for (std::uint64_t v = static_cast<std::uint64_t>(m); v; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    } else {
        for (; m; m /= 10) digits[n++] = static_cast<char>('0' + static_cast<unsigned>(m % 10));
    }
    // digits[] holds the digits lowest first.
    std::size_t zeros = 0;
    while (zeros < n && digits[zeros] == '0') ++zeros;
    significant = static_cast<int>(n - zeros);
    std::size_t length = 0;
    if (d.isNegative()) out[length++] = '-';
    const int exponent = d.exponent();
    if (exponent >= 0) {
        while (n) out[length++] = digits[--n];
        std::memset(out + length, '0', static_cast<std::size_t>(exponent));
        return length + static_cast<std::size_t>(exponent);
    }
    const std::size_t fraction = static_cast<std::size_t>(-exponent);
    std::size_t skip = 0;  // trailing fraction zeros
    while (skip < fraction && skip < n && digits[skip] == '0') ++skip;
    if (n > fraction) {
        for (std::size_t i = n; i > fraction; --i) out[length++] = digits[i - 1];
        if (skip < fraction) {
            out[length++] = '.';
            for (std::size_t i = fraction; i > skip; --i) out[length++] = digits[i - 1];
        }
    } else {
        out[length++] = '0';
        out[length++] = '.';
        std::memset(out + length, '0', fraction - n);
        length += fraction - n;
        for (std::size_t i = n; i > skip; --i) out[length++] = digits[i - 1];
    }
    return length;
}

// Whether an amount column (NUMERIC affinity) turns the text into a number that reads back as the same
// decimal: SQLite keeps 15 significant digits of a real, and an integer exactly while it fits 64 bits.
bool numericAffinityKeeps(std::string_view text, int significant) {
    if (significant <= 15) return true;
    if (text.find('.') != std::string_view::npos) return false;
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    constexpr std::string_view kLargest = "9223372036854775807";
    return text.size() < kLargest.size() || (text.size() == kLargest.size() && text <= kLargest);
}

}  // namespace

ZKPDatabase::ZKPDatabase(std::string path) : sql::Database(std::move(path)) {}

int ZKPDatabase::bindObject(const base::Value& value, int index, sql::Statement& bound) {
    sqlite3_stmt* statement = bound.handle();
    if (const base::Decimal* d = value.asDecimal()) {
        if (d->isNaN()) {
            logError(base::format("A decimal that is not a number cannot be stored (parameter %d)", index));
            return SQLITE_MISMATCH;
        }
        // The text stays with the statement until the parameter is bound again: SQLite need not copy it.
        char text[kDecimalTextSize];
        int significant = 0;
        std::string& kept = bound.textBuffer(index);
        kept.assign(text, writePOSIXDescription(*d, text, significant));
        if (numericAffinityKeeps(kept, significant))
            return sqlite3_bind_text64(statement, index, kept.data(), kept.size(), SQLITE_STATIC, SQLITE_UTF8);
        // As a text it would become a rounded real in an amount column; the same bytes as a blob stay as
        // they are, and the cache's readers and sums read them as the decimal.
        return sqlite3_bind_blob64(statement, index, kept.data(), kept.size(), SQLITE_STATIC);
    }
    if (const std::string* s = value.asString())
        return sqlite3_bind_text64(statement, index, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    return sql::Database::bindObject(value, index, bound);
}

void ZKPDatabase::logError(std::string_view line) const { ZKPLogError(line, "ZKPDatabase"); }

std::expected<void, base::Error> ZKPDatabase::executeBatchStatements(std::string_view sql) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (inUse()) {
        warnInUse();
        return std::unexpected(base::Error(std::string(sql::kErrorDomain), SQLITE_MISUSE));
    }
    sqlite3* db = sqliteHandle();
    if (!db) return std::unexpected(base::Error(std::string(sql::kErrorDomain), SQLITE_MISUSE));
    endKeptReadTransaction();  // (a batch may write)
    struct InUse {
        ZKPDatabase& db;
        ~InUse() { db.setInUse(false); }
    } mark{*this};
    setInUse(true);

    const int limit = busyRetryLimit();
    int busy = 0;
    const auto retry = [&](int rc) {
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) return false;
        if (limit != 0 && ++busy >= limit + 2) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        return true;
    };
    const char* rest = sql.data();
    const char* const end = sql.data() + sql.size();
    int rc = SQLITE_OK;
    while (rest < end) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        rc = sqlite3_prepare_v2(db, rest, static_cast<int>(end - rest), &statement, &tail);
        if (rc != SQLITE_OK) {
            (void)sqlite3_finalize(statement);  // null after a failed prepare
            if (retry(rc)) continue;
            break;
        }
        if (!statement) {  // only blanks or comments were left
            rest = end;
            break;
        }
        do {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) continue;
            if (rc != SQLITE_DONE && retry(rc)) {
                rc = SQLITE_ROW;
                continue;
            }
        } while (rc == SQLITE_ROW);
        // Finalising repeats the step's error, which rc already holds.
        (void)sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) break;
        rc = SQLITE_OK;
        busy = 0;
        rest = tail;
    }
    if (rc == SQLITE_OK) return {};
    return std::unexpected(failure(rc, sql));
}

std::expected<void, base::Error> ZKPDatabase::executeBatchStatementsFromFile(const std::string& path) {
    auto text = base::Files::readFile(path);
    if (!text) return std::unexpected(text.error());
    return executeBatchStatements(text->view());
}

std::expected<std::size_t, base::Error> ZKPDatabase::removeAllIndicesForTable(std::string_view table) {
    std::vector<std::string> names;
    {
        auto rs = executeQuery("SELECT * from sqlite_master where type='index' and tbl_name = ? and sql is not NULL;",
                               {base::Value(std::string(table))});
        if (!rs) return std::unexpected(std::move(rs.error()));
        while (rs->next())
            if (auto name = rs->stringForColumn("name")) names.push_back(std::move(*name));
        if (rs->lastError()) return std::unexpected(*rs->lastError());
    }
    const std::string tableName(table);
    for (const auto& name : names) {
        logToConsole(base::format("dropping %@ from %@", name, tableName));
        if (!executeUpdate("DROP INDEX IF EXISTS " + quotedIdentifier(name) + ";"))
            logToConsole(base::format("warning - failed to remove index %@ from table %@", name, tableName));
    }
    logToConsole(base::format("removed %lu indices from table '%@'", static_cast<unsigned long>(names.size()), tableName));
    return names.size();
}

std::expected<void, base::Error> ZKPDatabase::removeAllIndices() {
    std::vector<std::string> tables;
    {
        auto rs = executeQuery("SELECT * from sqlite_master where type='table' and sql is not NULL;");
        if (!rs) return std::unexpected(std::move(rs.error()));
        while (rs->next())
            if (auto name = rs->stringForColumn("tbl_name"); name && !name->empty()) tables.push_back(std::move(*name));
        if (rs->lastError()) return std::unexpected(*rs->lastError());
    }
    for (const auto& table : tables) {
        auto removed = removeAllIndicesForTable(table);
        if (!removed) return std::unexpected(std::move(removed.error()));
    }
    return {};
}

void ZKPDatabase::logAccumulatedBindTime() const { logToConsole("bind timing disabled"); }
