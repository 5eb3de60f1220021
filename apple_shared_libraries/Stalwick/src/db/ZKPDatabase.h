#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "sql/Database.h"

// A connection of the local cache: exact decimals are stored as their POSIX text (as a blob where an amount
// column would round the text), batches of statements and SQL files run with busy retry, and indexes can
// be dropped. Error lines go to the shared logger.
class ZKPDatabase : public sql::Database {
public:
    explicit ZKPDatabase(std::string path);

    // Runs every statement of the text in order; the first failing statement ends the run (the earlier
    // ones keep their effect). A statement that meets a locked database is retried by itself after
    // 20 µs, up to the busy retry limit.
    [[nodiscard]] std::expected<void, base::Error> executeBatchStatements(std::string_view sql);
    // Reads a UTF-8 SQL file and runs it as one batch; a file that cannot be read runs nothing.
    [[nodiscard]] std::expected<void, base::Error> executeBatchStatementsFromFile(const std::string& path);

    // Drops the indexes created for the table (not those SQLite made for its constraints); answers how
    // many it found.
    [[nodiscard]] std::expected<std::size_t, base::Error> removeAllIndicesForTable(std::string_view table);
    [[nodiscard]] std::expected<void, base::Error> removeAllIndices();

    // No bind time is collected.
    void logAccumulatedBindTime() const;

protected:
    // Decimals as the TEXT of their POSIX description when the NUMERIC affinity of an amount column keeps
    // its value (up to 15 significant digits, or an integer of 64 bits), else as a BLOB of the same bytes;
    // a decimal that is not a number is refused (SQLITE_MISMATCH). Strings without a copy (the arguments
    // outlive the statement's run); everything else as the wrapper binds it.
    int bindObject(const base::Value& value, int index, sql::Statement& statement) override;
    void logError(std::string_view line) const override;
};
