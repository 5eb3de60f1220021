#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPNote;

// The notes users attach to customers, jobs and transactions, table note_table (kept locally). Lists take
// only rows not marked deleted; this accessor never marks one.
class ZKPNoteDA : public ZKPDataAccessor {
public:
    using NotePtr = std::shared_ptr<ZKPNote>;
    using NoteList = std::vector<NotePtr>;

    std::string className() const override { return "ZKPNoteDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // A ZKPNote object: one insert-or-replace of its nine columns.
    bool updateOneEntity(const base::Value& entity) override;

    // The notes of the entity, newest first when ordered, without type "base" when asked; with subs, a
    // customer's notes come with those of every job below it. None when there is none.
    std::optional<NoteList> getNotesForEntity(const ZKPEntityBase& entity, bool isOrderedByUpdateTime,
                                              bool excludeBaseNotes);
    std::optional<NoteList> getNotesForEntity(const ZKPEntityBase& entity, bool isOrderedByUpdateTime,
                                              bool excludeBaseNotes, bool withSubs);

    static constexpr const char* kUpdateSQL =
        "INSERT OR REPLACE INTO note_table                 (internalId, externalId, createTime, lastUpdateTime, "
        "syncToken, entityRefId, entityRefType, content, type)                 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
};
