#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "sql/ResultSet.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

// Domain of the errors the wrapper reports; the code is SQLite's result code.
inline constexpr std::string_view kErrorDomain = "SQLite";

class Statement;

// One connection to an SQLite database file. Statements are prepared once per SQL text and kept in a
// cache while statement caching is on; arguments are always bound as parameters. A connection is used
// by one sequence at a time (checked in debug builds); the in-use flag only detects re-entrant use.
class Database {
public:
    // A path, or ":memory:" for a private in-memory database.
    explicit Database(std::string path);
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& databasePath() const { return path_; }

    // Opens (creating the file when missing). Opening an open connection does nothing.
    [[nodiscard]] std::expected<void, base::Error> open();
    // Finalises every statement and closes the connection.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* sqliteHandle() const { return db_; }

    // Switches. Busy retry limit N: a statement that meets a locked database is retried, giving up at the
    // (N + 2)-th busy answer in a row; 0 retries until the database is free.
    bool logsErrors() const { return logsErrors_; }
    void setLogsErrors(bool on) { logsErrors_ = on; }
    bool crashOnErrors() const { return crashOnErrors_; }
    void setCrashOnErrors(bool on) { crashOnErrors_ = on; }
    int busyRetryLimit() const { return busyRetryLimit_; }
    void setBusyRetryLimit(int limit) { busyRetryLimit_ = limit < 0 ? 0 : limit; }
    bool shouldCacheStatements() const { return cacheStatements_; }
    void setShouldCacheStatements(bool on);
    // Sets the switch without dropping the statements already cached; answers the previous setting.
    bool exchangeShouldCacheStatements(bool on) { return std::exchange(cacheStatements_, on); }
    // Set while a statement runs on this connection.
    bool inUse() const { return inUse_; }
    void setInUse(bool on) { inUse_ = on; }
    // Reports on the console that a statement was started while another one runs.
    void warnInUse() const;

    // Runs a statement that returns no rows, with the arguments bound to its parameters in order. An
    // interrupted update is reported on the console and fails without a retry.
    [[nodiscard]] std::expected<void, base::Error> executeUpdate(std::string_view sql,
                                                                 std::span<const base::Value> arguments = {});
    [[nodiscard]] std::expected<void, base::Error> executeUpdate(std::string_view sql,
                                                                 std::initializer_list<base::Value> arguments) {
        return executeUpdate(sql, std::span<const base::Value>(arguments.begin(), arguments.size()));
    }
    // As executeUpdate, with the arguments by address (a null address binds NULL): values that live
    // elsewhere (in a parsed reply) are bound where they are, without a copy.
    [[nodiscard]] std::expected<void, base::Error> executeUpdate(std::string_view sql,
                                                                 std::span<const base::Value* const> arguments);
    // As executeUpdate, but the statement is cached (while caching is on) even when the text holds " IN ",
    // as executeFixedQuery does.
    [[nodiscard]] std::expected<void, base::Error> executeFixedUpdate(std::string_view sql,
                                                                      std::span<const base::Value> arguments);
    [[nodiscard]] std::expected<void, base::Error> executeFixedUpdate(std::string_view sql,
                                                                      std::span<const base::Value* const> arguments);
    // Prepares a query; the result set owns the arguments and steps the statement row by row.
    [[nodiscard]] std::expected<ResultSet, base::Error> executeQuery(std::string_view sql,
                                                                    std::vector<base::Value> arguments = {});
    // As executeQuery, but the statement is cached (while caching is on) even when the text holds " IN ".
    // For texts built once with a fixed number of parameters: the cache is keyed by the whole text, so a
    // list of another length is another text and another statement, and the caller keeps the number of
    // such texts small.
    [[nodiscard]] std::expected<ResultSet, base::Error> executeFixedQuery(std::string_view sql,
                                                                         std::vector<base::Value> arguments = {});

    // Keeps the read transaction of the read-only query `sql` open after its rows end, so that a reader
    // that runs it many times in a row (a list read a window at a time) takes the file's read locks
    // once. On the main thread only, and only outside a transaction. Each run still reads every write
    // that landed before it: a commit of any connection of this process ends the kept transaction, and
    // the next run reads anew. It ends too at the main run loop's next turn, before any other statement
    // runs on this connection, and when the connection closes. Call it before running the query.
    // (Commits are counted by the write-ahead-log hook, which the wrapper sets on each connection and
    // which checkpoints as SQLite's automatic one does: "PRAGMA wal_autocheckpoint" would replace it.)
    void keepReadTransactionFor(std::string_view sql);
    bool keepsReadTransaction() const { return keptRead_ != nullptr; }
    // For a reader that reads on where its last run of the kept read's query stopped: keeps `cursor`, a
    // result set of that query, open in the connection for as long as the kept read holds, and answers
    // the number to take it back with. Outside a kept read of its query the cursor is closed (and 0
    // answered).
    std::uint64_t keepCursor(ResultSet cursor);
    // The cursor kept under `number`, handed back to the caller; none when the kept read it was kept in
    // has ended (it was closed then) or another cursor was kept since.
    std::optional<ResultSet> takeKeptCursor(std::uint64_t number);

    [[nodiscard]] std::expected<void, base::Error> beginTransaction();
    [[nodiscard]] std::expected<void, base::Error> commit();
    [[nodiscard]] std::expected<void, base::Error> rollback();
    bool inTransaction() const;

    std::int64_t lastInsertRowId() const;
    int changes() const;
    int lastErrorCode() const;
    std::string lastErrorMessage() const;

    // Stops the running statement at its next step (from any thread).
    void interrupt();
    // Calls handler(context) every `steps` virtual-machine steps of a running statement; a nonzero answer
    // interrupts it. A null handler removes it.
    void setProgressHandler(int steps, int (*handler)(void*), void* context);

    // How many statements this connection has prepared, and how many the cache holds.
    std::size_t preparedStatementCount() const { return preparedCount_; }
    std::size_t cachedStatementCount() const;
    void clearCachedStatements();

    // A query whose text holds " IN " (any case) is not cached by executeQuery: such texts are mostly built
    // per call with lists of any length, and each would stay prepared in the cache for good.
    static bool bypassesStatementCache(std::string_view sql);
    // An SQL identifier in double quotes, inner quotes doubled.
    static std::string quotedIdentifier(std::string_view name);

protected:
    // Binds one argument to the 1-based parameter index; answers SQLite's result code. The default binds
    // null as NULL, booleans and integers as INTEGER, doubles and dates (seconds since 1970) as REAL,
    // decimals and strings as TEXT (copied), data as BLOB and objects as the TEXT of their description.
    virtual int bindObject(const base::Value& value, int index, Statement& statement);
    // A line for the system console (standard error).
    virtual void logToConsole(std::string_view line) const;
    // An error line while error logging is on; the console by default.
    virtual void logError(std::string_view line) const;
    // The error of the last call on this connection, logged (and raised) as the switches say.
    base::Error failure(int code, std::string_view sql) const;

    // Ends a transaction keepReadTransactionFor opened; for any statement run past the wrapper.
    void endKeptReadTransaction();

    base::SequenceChecker sequence_{base::SequenceChecker::Bind::OnFirstUse};

private:
    friend class ResultSet;

    // Statement texts are long and differ early (the table) or in length (an IN list): their length and
    // ends make the hash, and equal hashes still compare whole texts.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            constexpr std::size_t kEnd = 48;
            if (s.size() <= 2 * kEnd) return std::hash<std::string_view>()(s);
            const std::size_t head = std::hash<std::string_view>()(s.substr(0, kEnd));
            const std::size_t tail = std::hash<std::string_view>()(s.substr(s.size() - kEnd));
            return head ^ (tail + 0x9e3779b97f4a7c15ULL + (head << 6) + (head >> 2)) ^ (s.size() * 0xff51afd7ed558ccdULL);
        }
    };

    // A statement's arguments: values in a row, or their addresses (null: NULL).
    class Arguments {
    public:
        Arguments(std::span<const base::Value> values) : values_(values.data()), size_(values.size()) {}
        Arguments(std::span<const base::Value* const> addresses)
            : addresses_(addresses.data()), size_(addresses.size()) {}
        std::size_t size() const { return size_; }
        const base::Value& operator[](std::size_t i) const {
            if (values_) return values_[i];
            return addresses_[i] ? *addresses_[i] : base::Value::null();
        }

    private:
        const base::Value* values_ = nullptr;
        const base::Value* const* addresses_ = nullptr;
        std::size_t size_ = 0;
    };

    // A ready statement for the text with the arguments bound, from the cache or newly prepared.
    std::expected<Statement*, base::Error> prepared(std::string_view sql, const Arguments& arguments,
                                                   std::unique_ptr<Statement>& uncached, bool fixedText = false);
    std::expected<void, base::Error> update(std::string_view sql, const Arguments& arguments, bool fixedText);
    std::expected<ResultSet, base::Error> query(std::string_view sql, std::vector<base::Value> arguments,
                                                bool fixedText);
    void returnStatement(Statement* statement);
    void dropStatement(Statement* statement);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool logsErrors_ = false;
    bool crashOnErrors_ = false;
    bool cacheStatements_ = false;
    bool inUse_ = false;
    int busyRetryLimit_ = 0;
    std::size_t preparedCount_ = 0;
    std::unordered_map<std::string, std::vector<std::unique_ptr<Statement>>, TextHash, std::equal_to<>> cache_;
    // Statements handed to open result sets that are not in the cache.
    std::vector<std::unique_ptr<Statement>> loose_;
    // Ends the kept read when a commit landed since it began.
    void endKeptReadWhenWritten();

    // The query whose read transaction is kept open (keepReadTransactionFor), while one is, the count of
    // this process's commits when it began, and the cursor kept in it with its number.
    std::shared_ptr<std::string> keptRead_;
    std::uint64_t keptReadCommits_ = 0;
    std::optional<ResultSet> keptCursor_;
    std::uint64_t keptCursorNumber_ = 0;
};

}  // namespace sql
