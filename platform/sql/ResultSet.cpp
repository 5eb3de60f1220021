/*
 * Walks the rows of a prepared SQLite statement and reads their columns. Control passes through
 * next(), which steps the statement under the connection's in-use flag and ends the set for good
 * once the rows stop, while close() hands the statement back to whoever owns it. Index readers go
 * through column(), which answers null for a closed set or an index outside the row, so they fall
 * back to zero or an absent value instead of calling SQLite. Readers by name first turn the name
 * into an index, and an unknown name becomes -1 and takes the same path.
 */
#include "sql/ResultSet.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "base/Ascii.h"
#include "base/Format.h"
#include "sql/Database.h"
#include "sql/Statement.h"

namespace sql {

// Needs a non-null statement. The column count is read once here and bounds every later index
// check.
ResultSet::ResultSet(Database* db, Statement* statement, std::unique_ptr<Statement> owned,
                     std::vector<base::Value> arguments)
    : db_(db), statement_(statement), owned_(std::move(owned)), arguments_(std::move(arguments)),
      columns_(sqlite3_column_count(statement->handle())) {}

// Moving the vector keeps its elements where they are, so parameters bound by address stay valid.
// The source is left without a statement, so its destructor releases nothing.
ResultSet::ResultSet(ResultSet&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statement_(std::exchange(other.statement_, nullptr)),
      owned_(std::move(other.owned_)), arguments_(std::move(other.arguments_)), names_(std::move(other.names_)),
      columnNames_(std::move(other.columnNames_)), nextColumn_(std::exchange(other.nextColumn_, 0)),
      columns_(std::exchange(other.columns_, 0)), done_(other.done_), error_(std::move(other.error_)) {}

ResultSet& ResultSet::operator=(ResultSet&& other) noexcept {
    if (this != &other) {
        // Must come first: the old statement may still point into the old arguments_, which are
        // replaced below.
        close();
        db_ = std::exchange(other.db_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
        owned_ = std::move(other.owned_);
        arguments_ = std::move(other.arguments_);
        names_ = std::move(other.names_);
        columnNames_ = std::move(other.columnNames_);
        nextColumn_ = std::exchange(other.nextColumn_, 0);
        columns_ = std::exchange(other.columns_, 0);
        done_ = other.done_;
        error_ = std::move(other.error_);
    }
    return *this;
}

ResultSet::~ResultSet() { close(); }

// The statement has one of three owners: this set, the connection's cache, or the connection's
// list of uncached statements. Clearing the pointer makes a second call do nothing. An error from
// next() stays readable afterwards.
void ResultSet::close() {
    if (!statement_) return;
    if (owned_) {
        owned_.reset();
    } else if (statement_->cached()) {
        db_->returnStatement(statement_);
    } else {
        db_->dropStatement(statement_);
    }
    statement_ = nullptr;
    done_ = true;
}

bool ResultSet::next() {
    // Once done_ is set the statement must not be stepped again: after a reset, SQLite would run
    // the query from its first row.
    if (!statement_ || done_) return false;
    ZK_DCHECK_ON_SEQUENCE(db_->sequence_);
    if (db_->inUse_) {
        db_->warnInUse();
        // done_ stays false and no error is stored, so a later call can still go on with the rows.
        return false;
    }
    db_->inUse_ = true;
    int busy = 0;
    int rc;
    for (;;) {
        rc = sqlite3_step(statement_->handle());
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        const int limit = db_->busyRetryLimit();
        // With a limit of 3, the fifth busy answer in a row ends the loop and is reported as an
        // error. With 0 the count is never checked.
        if (limit != 0 && ++busy >= limit + 2) break;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    db_->inUse_ = false;
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    // Taken before the reset below, because failure() describes the last call on the connection.
    if (rc != SQLITE_DONE && rc != SQLITE_INTERRUPT) error_ = db_->failure(rc, statement_->sql());
    // Releases the statement's read lock; the bindings stay.
    (void)sqlite3_reset(statement_->handle());
    return false;
}

int ResultSet::columnCount() const { return columns_; }

std::string ResultSet::columnName(int index) const {
    if (!statement_ || index < 0 || index >= columns_) return {};
    const char* name = sqlite3_column_name(statement_->handle(), index);
    return name ? name : "";
}

// Lowers each byte so that names NameEqual treats as equal also hash alike; the map relies on
// this.
std::size_t ResultSet::NameHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a over the lowered bytes
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(base::toAsciiLower(c))) * 1099511628211ull;
    return hash;
}

bool ResultSet::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return base::asciiEqualsIgnoringCase(a, b);
}

int ResultSet::columnIndexForName(std::string_view name) const {
    if (!statement_) return -1;
    // Both tables are built at the first lookup. For columns id, name, ID, try_emplace keeps id at
    // 0 and the third entry also records index 0, so a duplicate name answers its first column
    // whichever way it is found.
    if (columnNames_.empty() && columns_ > 0) {
        columnNames_.reserve(static_cast<std::size_t>(columns_));
        for (int i = 0; i < columns_; ++i) {
            auto [entry, added] = names_.try_emplace(columnName(i), i);
            columnNames_.push_back({entry->first, entry->second});
        }
    }
    // The column after the last one found usually is the one asked for, or the one after that where a
    // reader skips a column: a comparison or two instead of a hash.
    for (int step = 0; step < 2 && step < columns_; ++step) {
        // Wraps around: with five columns and nextColumn_ at 4, columns 4 and 0 are tried.
        const int at = (nextColumn_ + step) % columns_;
        const ColumnName& next = columnNames_[static_cast<std::size_t>(at)];
        if (next.name == name || base::asciiEqualsIgnoringCase(next.name, name)) {
            nextColumn_ = at + 1 == columns_ ? 0 : at + 1;
            return next.index;
        }
    }
    auto found = names_.find(name);
    if (found == names_.end()) return -1;
    nextColumn_ = found->second + 1 == columns_ ? 0 : found->second + 1;
    return found->second;
}

sqlite3_stmt* ResultSet::column(int index) const {
    return statement_ && index >= 0 && index < columns_ ? statement_->handle() : nullptr;
}

sqlite3_stmt* ResultSet::statement() const { return statement_ ? statement_->handle() : nullptr; }

const std::string& ResultSet::query() const {
    static const std::string none;
    return statement_ ? statement_->sql() : none;
}

ResultSet::ColumnType ResultSet::columnType(int index) const {
    sqlite3_stmt* s = column(index);
    // The cast relies on the enum's numbers being SQLite's own type codes.
    return s ? static_cast<ColumnType>(sqlite3_column_type(s, index)) : ColumnType::Null;
}

std::int32_t ResultSet::intForColumnIndex(int index) const {
    sqlite3_stmt* s = column(index);
    // SQLite keeps the low 32 bits of a larger integer, so 4294967297 reads as 1.
    return s ? sqlite3_column_int(s, index) : 0;
}

long ResultSet::longForColumnIndex(int index) const {
    sqlite3_stmt* s = column(index);
    return s ? static_cast<long>(sqlite3_column_int64(s, index)) : 0;
}

long long ResultSet::longLongIntForColumnIndex(int index) const {
    sqlite3_stmt* s = column(index);
    return s ? static_cast<long long>(sqlite3_column_int64(s, index)) : 0;
}

double ResultSet::doubleForColumnIndex(int index) const {
    sqlite3_stmt* s = column(index);
    return s ? sqlite3_column_double(s, index) : 0.0;
}

std::optional<std::string_view> ResultSet::textForColumnIndex(int index) const {
    sqlite3_stmt* s = column(index);
    if (!s) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    if (!text) {
        if (sqlite3_column_type(s, index) == SQLITE_NULL) return std::nullopt;
        return std::string_view();  // out of memory while converting: read as empty
    }
    // The length is asked for after the text, since the conversion to UTF-8 can change it.
    return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(s, index)));
}

std::optional<std::string> ResultSet::stringForColumnIndex(int index) const {
    auto text = textForColumnIndex(index);
    if (!text) return std::nullopt;
    return std::string(*text);
}

std::optional<base::Date> ResultSet::dateForColumnIndex(int index) const {
    sqlite3_stmt* s = column(index);
    if (!s || sqlite3_column_type(s, index) == SQLITE_NULL) return std::nullopt;
    return base::Date(sqlite3_column_double(s, index));
}

std::optional<base::Data> ResultSet::dataForColumnIndex(int index) const {
    sqlite3_stmt* s = column(index);
    if (!s || sqlite3_column_type(s, index) == SQLITE_NULL) return std::nullopt;
    const void* bytes = sqlite3_column_blob(s, index);
    const int length = sqlite3_column_bytes(s, index);
    // SQLite answers a null pointer for a zero-length blob, which reads as empty data and not as
    // absent.
    return bytes ? base::Data(bytes, static_cast<std::size_t>(length)) : base::Data();
}

base::Value ResultSet::objectForColumnIndex(int index) const {
    switch (columnType(index)) {
        case ColumnType::Integer: return base::Value(static_cast<std::int64_t>(longLongIntForColumnIndex(index)));
        case ColumnType::Float: return base::Value(doubleForColumnIndex(index));
        // The optional holds a value here, as the readers answer absent only for NULL or an index
        // outside the row.
        case ColumnType::Text: return base::Value(*textForColumnIndex(index));
        case ColumnType::Blob: return base::Value(*dataForColumnIndex(index));
        case ColumnType::Null: break;
    }
    return base::Value();
}

}  // namespace sql
