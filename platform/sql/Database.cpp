#include "sql/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "base/Ascii.h"
#include "base/Format.h"
#include "base/RunLoop.h"
#include "base/Thread.h"
#include "sql/Statement.h"

namespace sql {

namespace {

base::Error makeError(int code, std::string message) {
    base::Dictionary info;
    info.set(std::string(base::kLocalizedDescriptionKey), base::Value(std::move(message)));
    return base::Error(std::string(kErrorDomain), code, std::move(info));
}

bool isBusy(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

// The commits that landed on this process's connections, for kept reads to tell whether their snapshot is
// still the newest.
std::atomic<std::uint64_t> gCommits{0};

// Called after each commit of a write-ahead-logged connection has landed. It takes the place of SQLite's
// automatic checkpoint hook, so it checkpoints as that one does.
constexpr int kAutoCheckpointFrames = 1000;
int commitLanded(void*, sqlite3* db, const char* name, int frames) {
    gCommits.fetch_add(1, std::memory_order_release);
    // (a checkpoint that cannot run now runs after a later commit)
    if (frames >= kAutoCheckpointFrames) (void)sqlite3_wal_checkpoint(db, name);
    return SQLITE_OK;
}

// Runs `attempt` until it answers something other than busy, waiting 20 µs between tries; with a limit
// N it gives up at the (N + 2)-th busy answer in a row.
template <class F>
int retryingWhileBusy(int limit, F&& attempt) {
    int busy = 0;
    for (;;) {
        const int rc = attempt();
        if (!isBusy(rc)) return rc;
        if (limit != 0 && ++busy >= limit + 2) return rc;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

}  // namespace

Statement::~Statement() {
    // The result repeats the statement's last error, which its step already reported.
    (void)sqlite3_finalize(statement_);
}

std::string& Statement::textBuffer(int index) {
    // Sized once, for every parameter: growing later would move the texts already bound.
    if (texts_.empty())
        texts_.resize(static_cast<std::size_t>(std::max(index, sqlite3_bind_parameter_count(statement_))));
    return texts_.at(static_cast<std::size_t>(index) - 1);
}

void Statement::reset() {
    // Answers the last step's error again (already reported) or OK. The bindings stay: every run binds
    // all parameters anew, and kept buffers spare SQLite an allocation per copied text.
    (void)sqlite3_reset(statement_);
}

Database::Database(std::string path) : path_(std::move(path)) {}

Database::~Database() { close(); }

std::expected<void, base::Error> Database::open() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (db_) return {};
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db && sqlite3_close(db) != SQLITE_OK) logToConsole("could not release a connection that failed to open");
        return std::unexpected(makeError(rc, base::format("Cannot open database %@: %@", path_, message)));
    }
    // (with a rollback journal no other connection commits while a read is held)
    sqlite3_wal_hook(db, &commitLanded, nullptr);
    db_ = db;
    return {};
}

void Database::close() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!db_) return;
    endKeptReadTransaction();
    cache_.clear();
    loose_.clear();
    if (const int rc = sqlite3_close_v2(db_); rc != SQLITE_OK)
        logToConsole(base::format("error closing database %@: %d", path_, rc));
    db_ = nullptr;
}

void Database::setShouldCacheStatements(bool on) {
    cacheStatements_ = on;
    if (!on) clearCachedStatements();
}

void Database::warnInUse() const {
    logToConsole(base::format("The database %@ is already running a statement; a re-entrant call was refused.", path_));
}

bool Database::bypassesStatementCache(std::string_view sql) {
    for (std::size_t i = 0; i + 4 <= sql.size(); ++i) {
        if (sql[i] == ' ' && base::toAsciiLower(sql[i + 1]) == 'i' && base::toAsciiLower(sql[i + 2]) == 'n' &&
            sql[i + 3] == ' ')
            return true;
    }
    return false;
}

std::string Database::quotedIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::size_t Database::cachedStatementCount() const {
    std::size_t n = 0;
    for (const auto& [sql, list] : cache_) n += list.size();
    return n;
}

void Database::clearCachedStatements() {
    // Statements of open result sets stay alive until their set closes.
    for (auto& [sql, list] : cache_) {
        for (auto& s : list) {
            if (s->inUse()) {
                s->setCached(false);
                loose_.push_back(std::move(s));
            }
        }
    }
    cache_.clear();
}

std::int64_t Database::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }
int Database::lastErrorCode() const { return db_ ? sqlite3_errcode(db_) : SQLITE_MISUSE; }
std::string Database::lastErrorMessage() const { return db_ ? sqlite3_errmsg(db_) : "database is not open"; }
bool Database::inTransaction() const { return db_ && !keptRead_ && !sqlite3_get_autocommit(db_); }

void Database::interrupt() {
    if (db_) sqlite3_interrupt(db_);
}

void Database::setProgressHandler(int steps, int (*handler)(void*), void* context) {
    if (db_) sqlite3_progress_handler(db_, handler ? steps : 0, handler, handler ? context : nullptr);
}

void Database::keepReadTransactionFor(std::string_view sql) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    endKeptReadWhenWritten();
    if (keptRead_) {
        if (*keptRead_ == sql) return;
        endKeptReadTransaction();
    }
    // Elsewhere nothing would end it: a worker's run loop may never turn.
    if (!db_ || inUse_ || !sqlite3_get_autocommit(db_) || !base::Thread::isMainThread()) return;
    // (read before the transaction takes its snapshot: a commit after this point ends it early, never late)
    keptReadCommits_ = gCommits.load(std::memory_order_acquire);
    if (sqlite3_exec(db_, "BEGIN DEFERRED TRANSACTION", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    keptRead_ = std::make_shared<std::string>(sql);
    base::RunLoop::main().perform([this, kept = std::weak_ptr<std::string>(keptRead_)] {
        // (a transaction kept since has its own turn's end)
        if (const auto alive = kept.lock(); alive && alive == keptRead_) endKeptReadTransaction();
    });
}

void Database::endKeptReadWhenWritten() {
    if (keptRead_ && gCommits.load(std::memory_order_acquire) != keptReadCommits_) endKeptReadTransaction();
}

std::uint64_t Database::keepCursor(ResultSet cursor) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    endKeptReadWhenWritten();
    keptCursor_.reset();
    if (!keptRead_ || cursor.db_ != this || cursor.query() != *keptRead_) return 0;  // (the cursor closes here)
    keptCursor_ = std::move(cursor);
    // (numbers are not reused by any connection, so a reader never takes another's cursor)
    static std::atomic<std::uint64_t> numbers{0};
    keptCursorNumber_ = numbers.fetch_add(1, std::memory_order_relaxed) + 1;
    return keptCursorNumber_;
}

std::optional<ResultSet> Database::takeKeptCursor(std::uint64_t number) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    endKeptReadWhenWritten();
    if (!keptCursor_ || number != keptCursorNumber_) return std::nullopt;
    std::optional<ResultSet> taken = std::move(keptCursor_);
    keptCursor_.reset();
    return taken;
}

void Database::endKeptReadTransaction() {
    if (!keptRead_) return;
    keptRead_.reset();
    keptCursor_.reset();  // (its statement would hold the snapshot past the commit)
    // Nothing was written in it: the commit only lets the read locks go; a refused one is rolled back.
    if (db_ && !sqlite3_get_autocommit(db_) &&
        sqlite3_exec(db_, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) != SQLITE_OK)
        (void)sqlite3_exec(db_, "ROLLBACK TRANSACTION", nullptr, nullptr, nullptr);  // (ends it either way)
}

std::expected<void, base::Error> Database::beginTransaction() { return executeUpdate("BEGIN IMMEDIATE TRANSACTION"); }
std::expected<void, base::Error> Database::commit() { return executeUpdate("COMMIT TRANSACTION"); }
std::expected<void, base::Error> Database::rollback() { return executeUpdate("ROLLBACK TRANSACTION"); }

void Database::logToConsole(std::string_view line) const {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

void Database::logError(std::string_view line) const { logToConsole(line); }

base::Error Database::failure(int code, std::string_view sql) const {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    const std::string text = base::format("DB Error: %d \"%@\"", code, message);
    if (logsErrors_) {
        logError(text);
        logError(base::format("DB Query: %@", std::string(sql)));
        if (crashOnErrors_) throw base::InternalInconsistency(text);
    }
    return makeError(code, message);
}

int Database::bindObject(const base::Value& value, int index, Statement& bound) {
    sqlite3_stmt* statement = bound.handle();
    using T = base::Value::Type;
    switch (value.type()) {
        case T::Null: return sqlite3_bind_null(statement, index);
        case T::Bool: return sqlite3_bind_int(statement, index, *value.asBool() ? 1 : 0);
        case T::Integer: return sqlite3_bind_int64(statement, index, *value.asInteger());
        case T::Double: return sqlite3_bind_double(statement, index, *value.asDouble());
        case T::Date: return sqlite3_bind_double(statement, index, value.asDate()->timeIntervalSince1970());
        case T::String: {
            const std::string& s = *value.asString();
            return sqlite3_bind_text64(statement, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        case T::Data: {
            const base::Data& d = *value.asData();
            // A zero-length blob is still a blob, not NULL.
            return d.empty() ? sqlite3_bind_zeroblob(statement, index, 0)
                             : sqlite3_bind_blob64(statement, index, d.bytes(), d.length(), SQLITE_TRANSIENT);
        }
        default: {
            const std::string s = value.stringValue();
            return sqlite3_bind_text64(statement, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
}

std::expected<Statement*, base::Error> Database::prepared(std::string_view sql, const Arguments& arguments,
                                                          std::unique_ptr<Statement>& uncached, bool fixedText) {
    if (!db_) return std::unexpected(makeError(SQLITE_MISUSE, "database is not open"));
    Statement* statement = nullptr;
    bool reused = false;
    std::vector<std::unique_ptr<Statement>>* slot = nullptr;
    // A cached text was scanned for an IN list when its first statement was made; a new one is scanned now.
    bool cacheable = cacheStatements_;
    auto found = cacheable ? cache_.find(sql) : cache_.end();
    if (found != cache_.end() && !found->second.empty()) {
        if (!fixedText && found->second.front()->listed()) {
            cacheable = false;
            found = cache_.end();
        }
    } else if (cacheable && !fixedText && bypassesStatementCache(sql)) {
        cacheable = false;
    }
    if (cacheable) {
        if (found != cache_.end()) {
            slot = &found->second;
            for (auto& s : found->second) {
                if (!s->inUse()) {
                    statement = s.get();
                    reused = true;
                    break;
                }
            }
        }
    }
    if (!statement) {
        sqlite3_stmt* handle = nullptr;
        const int rc = retryingWhileBusy(busyRetryLimit_, [&] {
            return sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &handle, nullptr);
        });
        if (rc != SQLITE_OK) {
            (void)sqlite3_finalize(handle);  // null on failure; finalising null is a no-op
            return std::unexpected(failure(rc, sql));
        }
        if (!handle) return std::unexpected(makeError(SQLITE_MISUSE, "no statement in the SQL text"));
        ++preparedCount_;
        auto made = std::make_unique<Statement>(handle, sql);
        statement = made.get();
        if (cacheable) {
            if (!slot) slot = &cache_.try_emplace(std::string(sql)).first->second;
            made->setCached(true);
            made->setListed(fixedText && bypassesStatementCache(sql));
            slot->push_back(std::move(made));
        } else {
            uncached = std::move(made);
        }
    }
    sqlite3_stmt* handle = statement->handle();
    const int expected = sqlite3_bind_parameter_count(handle);
    if (expected != static_cast<int>(arguments.size())) {
        statement->reset();
        return std::unexpected(makeError(
            SQLITE_RANGE, base::format("The statement has %d parameters and %lu arguments were given: %@", expected,
                                       static_cast<unsigned long>(arguments.size()), std::string(sql))));
    }
    // A reused statement still holds the last values: they are dropped at once, and then a null needs no
    // call of its own (a new statement starts with every parameter null).
    if (reused) (void)sqlite3_clear_bindings(handle);
    // The texts asked for together first, so that their misses overlap rather than come one by one.
    for (int i = 0; i < expected; ++i)
        if (const std::string* text = arguments[static_cast<std::size_t>(i)].asString()) __builtin_prefetch(text);
    for (int i = 0; i < expected; ++i) {
        const base::Value& argument = arguments[static_cast<std::size_t>(i)];
        if (argument.isNull()) continue;
        if (const int rc = bindObject(argument, i + 1, *statement); rc != SQLITE_OK) {
            statement->reset();
            return std::unexpected(failure(rc, sql));
        }
    }
    statement->setInUse(true);
    return statement;
}

void Database::returnStatement(Statement* statement) {
    statement->reset();
    statement->setInUse(false);
}

void Database::dropStatement(Statement* statement) {
    std::erase_if(loose_, [statement](const auto& s) { return s.get() == statement; });
}

std::expected<void, base::Error> Database::executeUpdate(std::string_view sql, std::span<const base::Value> arguments) {
    return update(sql, arguments, false);
}

std::expected<void, base::Error> Database::executeUpdate(std::string_view sql,
                                                         std::span<const base::Value* const> arguments) {
    return update(sql, arguments, false);
}

std::expected<void, base::Error> Database::executeFixedUpdate(std::string_view sql,
                                                              std::span<const base::Value> arguments) {
    return update(sql, arguments, true);
}

std::expected<void, base::Error> Database::executeFixedUpdate(std::string_view sql,
                                                              std::span<const base::Value* const> arguments) {
    return update(sql, arguments, true);
}

std::expected<void, base::Error> Database::update(std::string_view sql, const Arguments& arguments,
                                                  bool fixedText) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (inUse_) {
        warnInUse();
        return std::unexpected(makeError(SQLITE_MISUSE, "the connection is already running a statement"));
    }
    endKeptReadTransaction();             // (updates never run in a kept read)
    std::unique_ptr<Statement> uncached;  // outlives the mark, which resets it
    struct InUse {
        Database& db;
        Statement* statement = nullptr;
        ~InUse() {
            if (statement) db.returnStatement(statement);
            db.inUse_ = false;
        }
    } mark{*this};
    inUse_ = true;
    auto statement = prepared(sql, arguments, uncached, fixedText);
    if (!statement) return std::unexpected(std::move(statement.error()));
    mark.statement = *statement;
    const int rc = retryingWhileBusy(busyRetryLimit_, [&] { return sqlite3_step((*statement)->handle()); });
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return {};
    if (rc == SQLITE_INTERRUPT) {
        logToConsole(base::format("DB Update Operation Interrupted by user: %@", std::string(sql)));
        return std::unexpected(makeError(rc, "interrupted"));
    }
    return std::unexpected(failure(rc, sql));
}

std::expected<ResultSet, base::Error> Database::executeQuery(std::string_view sql, std::vector<base::Value> arguments) {
    return query(sql, std::move(arguments), false);
}

std::expected<ResultSet, base::Error> Database::executeFixedQuery(std::string_view sql,
                                                                  std::vector<base::Value> arguments) {
    return query(sql, std::move(arguments), true);
}

std::expected<ResultSet, base::Error> Database::query(std::string_view sql, std::vector<base::Value> arguments,
                                                      bool fixedText) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (inUse_) {
        warnInUse();
        return std::unexpected(makeError(SQLITE_MISUSE, "the connection is already running a statement"));
    }
    endKeptReadWhenWritten();
    if (keptRead_ && *keptRead_ != sql) endKeptReadTransaction();
    std::unique_ptr<Statement> uncached;
    auto statement = prepared(sql, std::span<const base::Value>(arguments), uncached, fixedText);
    if (!statement) return std::unexpected(std::move(statement.error()));
    return ResultSet(this, *statement, std::move(uncached), std::move(arguments));
}

}  // namespace sql
