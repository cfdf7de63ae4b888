/*
 * Moves a cursor over rows, reads their fields and writes changes back through SQLite. A snapshot
 * holds all its values in rows, while a table or dynaset holds rowids in keys and fetches values
 * in blocks when a row is read. Positions run from -1, before the first row, to count(), behind
 * the last; currentDeleted says that the current row is gone and pos already names its successor.
 * Edit or AddNew fills buffer and dirty, setValue changes them and Update writes the flagged
 * fields, while a move in between discards them. Listeners are told of moves, row changes and
 * resets.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/State.h"

#include <algorithm>
#include <cstring>

namespace dao {

namespace detail {

namespace {
constexpr int kBlock = 256;
// At most this many values are held for a table walked forward (some 30 MB).
constexpr size_t kMaxHeldValues = size_t(1) << 20;
}

Connection& DatabaseState::connection() const
{
    if (!conn)
        raise(err::ObjectInvalid);
    return *conn;
}

RecordsetState::~RecordsetState()
{
    release();
}

Connection& RecordsetState::connection() const
{
    return db->connection();
}

void RecordsetState::checkOpen() const
{
    if (!open || !db || !db->conn)
        raise(err::ObjectInvalid);
}

// Gives the table back at most once: the weak pointer is cleared, so the destructor does nothing
// more after Close. If the connection is already gone, lock() yields null and there is nothing to
// give back.
void RecordsetState::release()
{
    if (auto c = usedConnection.lock())
        c->use(usedTable, -1);
    usedConnection.reset();
}

int RecordsetState::positionOf(qint64 key) const
{
    // A snapshot has no rowids, so its key is the position counted from 1: key 3 of 5 rows gives
    // position 2, key 6 gives -1.
    if (type == dbOpenSnapshot)
        return key > 0 && key <= count() ? int(key - 1) : -1;
    // A table's keys are in ascending order, as reloadKeys reads them sorted and Update appends a
    // higher rowid, so a binary search works. A dynaset keeps the order of its query and has to be
    // searched from the front.
    if (type == dbOpenTable) {
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        return it != keys.end() && *it == key ? int(it - keys.begin()) : -1;
    }
    const auto it = std::find(keys.begin(), keys.end(), key);
    return it != keys.end() ? int(it - keys.begin()) : -1;
}

void RecordsetState::clearCache()
{
    cacheKeys.clear();
    cachePresent.clear();
    cacheValues.clear();
    cacheStart = 0;
}

// Takes the position the row had before it was erased from keys. A row ahead of the block only
// shifts it: with positions 100 to 355 held, deleting position 40 moves cacheStart to 99. A row
// behind the block changes nothing here.
void RecordsetState::forgetRow(int position)
{
    // The fetched rows stay in step with the keys: a table keeps all its rows
    // fetched, and one deletion should not make the next walk read them again.
    if (cacheKeys.empty())
        return;
    const int at = position - cacheStart;
    if (at < 0) {
        --cacheStart;
    } else if (at < int(cacheKeys.size())) {
        const size_t nf = size_t(fields.size());
        cacheKeys.erase(cacheKeys.begin() + at);
        cachePresent.erase(cachePresent.begin() + at);
        cacheValues.erase(cacheValues.begin() + ptrdiff_t(size_t(at) * nf),
                          cacheValues.begin() + ptrdiff_t(size_t(at + 1) * nf));
    }
}

void RecordsetState::buildNames()
{
    names.clear();
    askedAs.assign(size_t(fields.size()), QString());
    utf8Names.clear();
    for (const FieldDef& f : fields)
        utf8Names.push_back(f.name.toUtf8());
    // The write statements are filed under flags by field position, so they would name the wrong
    // columns once the fields change.
    writeSql.clear();
    quotedNames.clear();
    // A dynaset field may bear another name than its column, and an INSERT or UPDATE needs the
    // column's name in the base table.
    for (int i = 0; i < fields.size(); ++i)
        quotedNames << jetsql::quote(type == dbOpenDynaset && i < originNames.size() ? originNames[i] : fields[i].name);
    for (int i = 0; i < fields.size(); ++i)
        names.insert(fields[i].name, i);
}

int RecordsetState::fieldIndex(const QString& name)
{
    const QChar* text = name.constData();
    const qsizetype size = name.size();
    const size_t n = askedAs.size();
    // Fields are mostly read in their order: start looking right after the last one.
    for (size_t k = 0; k < n; ++k) {
        // After field 2 of 5 the search runs 3, 4, 0, 1, 2, so reading the fields in order hits at
        // the first try.
        const size_t i = (size_t(lastField) + 1 + k) % n;
        // Comparing the address is enough, because askedAs holds a shared copy of the string: its
        // buffer stays alive and unchanged, and no other text can take that address. The null test
        // keeps slots not yet asked for from matching an empty name.
        if (askedAs[i].constData() == text && askedAs[i].size() == size && !askedAs[i].isNull()) {
            lastField = int(i);
            return int(i);
        }
    }
    int found = -1;
    const auto it = names.constFind(name);
    if (it != names.cend()) {
        found = *it;
    } else {
        // The lookup by exact name failed, so the first field that differs only in letter case is
        // taken.
        for (int i = 0; i < fields.size() && found < 0; ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                found = i;
    }
    if (found >= 0 && size_t(found) < askedAs.size()) {
        askedAs[size_t(found)] = name;
        lastField = found;
    }
    return found;
}

int RecordsetState::fieldIndex(const char* utf8Name)
{
    const size_t n = utf8Names.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (size_t(lastField) + 1 + k) % n;
        if (std::strcmp(utf8Names[i].constData(), utf8Name) == 0) {
            lastField = int(i);
            return int(i);
        }
    }
    return fieldIndex(QString::fromUtf8(utf8Name));  // another letter case
}

// Reads all rowids anew. With keepPosition the cursor stays on its row, found by rowid and not by
// number; without it, pos is left for the caller to set.
void RecordsetState::reloadKeys(bool keepPosition)
{
    Connection& c = connection();
    const bool hadCurrent = hasCurrent();
    const qint64 current = hadCurrent ? keys[size_t(pos)] : 0;
    const bool atEnd = !currentDeleted && pos >= count();
    std::vector<qint64> fresh;
    fresh.reserve(keys.size() + 16);
    {
        Stmt s = c.prepare(QStringLiteral("SELECT rowid FROM ") + jetsql::quote(table) + QStringLiteral(" ORDER BY rowid"));
        while (s.step())
            fresh.push_back(sqlite3_column_int64(s.get(), 0));
    }
    keys.swap(fresh);
    clearCache();
    if (!keepPosition)
        return;
    if (hadCurrent) {
        // If the row is gone, lower_bound finds its successor, which is the state Delete leaves
        // too. With current rowid 7 and fresh keys 3, 9, pos becomes 1 and currentDeleted true, so
        // MoveNext goes to 9.
        const auto it = std::lower_bound(keys.begin(), keys.end(), current);
        pos = int(it - keys.begin());
        currentDeleted = it == keys.end() || *it != current;
    } else if (atEnd) {
        // A cursor behind the last row stays there even if rows were added; the old number would
        // now name one of them.
        pos = count();
    } else if (currentDeleted) {
        pos = std::min(pos, count());
    }
}

// Brings an open recordset in step with the database: first the table's structure, then its rows.
// A snapshot owns its values and needs neither. It may close the recordset, discard an edit or
// move pos, so callers check indexes and positions after it.
void RecordsetState::syncSlow()
{
    checkOpen();
    if (type == dbOpenSnapshot)
        return;
    Connection& c = connection();
    if (c.schemaVersion() != seenSchema) {
        auto fresh = c.table(table);
        if (!fresh) {
            // The table no longer exists. The recordset is closed before the listeners hear of it,
            // so they already find it closed when they ask.
            open = false;
            release();
            notifyReset();
            raise(err::ObjectInvalid);
        }
        seenSchema = c.schemaVersion();
        if (fresh != info) {
            // The table description can be replaced without a change to its columns; then fields,
            // edit and cache stay as they are.
            const bool changed = !info || fresh->columnList != info->columnList;
            info = fresh;
            if (changed) {
                if (type == dbOpenTable) {
                    fields = info->fields;
                    selectList = info->columnList;
                    blockSql.clear();
                } else {
                    // A dynaset keeps its fields while the base table still has them.
                    QStringList cols;
                    for (int i = 0; i < fields.size(); ++i) {
                        int at = -1;
                        for (int j = 0; j < info->fields.size() && at < 0; ++j)
                            if (info->fields[j].name.compare(originNames[i], Qt::CaseInsensitive) == 0)
                                at = j;
                        // One missing column closes the whole dynaset, since its fields could no
                        // longer be read as they were opened.
                        if (at < 0) {
                            open = false;
                            release();
                            notifyReset();
                            raise(err::ObjectInvalid);
                        }
                        origin[i] = at;
                        cols << jetsql::quote(info->fields[at].name);
                    }
                    selectList = cols.join(QStringLiteral(", "));
                    blockSql.clear();
                }
                buildNames();
                // buffer, dirty and the cached values are laid out by the old field list, so none
                // of them may outlive it.
                cancelEdit();
                clearCache();
                notifyReset();
            }
        }
    }
    if (counter->value != seenCounter || c.epoch() != seenEpoch) {
        seenCounter = counter->value;
        seenEpoch = c.epoch();
        // Values read earlier may be stale. A dynaset keeps its keys, so rows added elsewhere join
        // it only with Requery, and deleted ones show up as not present when fetched. A table
        // reads its keys again and reports a reset only if they differ.
        clearCache();
        if (type == dbOpenTable) {
            const int before = count();
            const std::vector<qint64> old = keys;
            reloadKeys(true);
            if (before != count() || old != keys)
                notifyReset();
        }
    }
}

// Loads the values around a position into the cache, so that rowAt finds it there. The position
// must be a valid index into keys.
void RecordsetState::fetchBlock(int position)
{
    Connection& c = connection();
    const int n = count();
    int first = position;
    int last = std::min(n - 1, position + kBlock - 1);
    // A fetch ahead of the previous one means a walk towards the front, so the block ends at the
    // position instead of starting there: after a fetch at 1000, position 999 loads 744 to 999.
    if (position < lastFetch) {  // walking backwards
        first = std::max(0, position - kBlock + 1);
        last = position;
    }
    lastFetch = position;
    const int nf = int(fields.size());
    // A table walked forward keeps what it fetched: the rows stay until the
    // table changes (sync drops them), so the next walk over an unchanged
    // table (the map's redraw) reads no row from the file again.
    const int held = int(cacheKeys.size());
    // Appending works only if the new block joins the held rows without a gap. Past the limit,
    // which for 10 fields is 104,857 rows, the cache starts over with this block alone.
    const bool extend = type == dbOpenTable && held > 0 && first == cacheStart + held
                        && size_t(held + kBlock) * size_t(std::max(nf, 1)) <= kMaxHeldValues;
    const int offset = extend ? held : 0;
    if (!extend)
        cacheStart = first;
    const int span = last - first + 1;
    cacheKeys.resize(size_t(offset));
    cacheKeys.insert(cacheKeys.end(), keys.begin() + first, keys.begin() + last + 1);
    // Shrinking first matters: resize sets only the elements it adds, so flags of the previous
    // block would otherwise stay true for rows that were not read.
    cachePresent.resize(size_t(offset));
    cachePresent.resize(size_t(offset + span), false);
    cacheValues.resize(size_t(offset + span) * size_t(nf));  // a row not present is never read
    if (type == dbOpenTable) {
        if (blockSql.isEmpty())
            blockSql = QStringLiteral("SELECT rowid, ") + selectList + QStringLiteral(" FROM ") + jetsql::quote(table)
                + QStringLiteral(" WHERE rowid BETWEEN ? AND ? ORDER BY rowid");
        Stmt s = c.prepare(blockSql);
        s.bind(1, keys[size_t(first)]);
        s.bind(2, keys[size_t(last)]);
        int i = offset;
        const int end = offset + span;
        while (s.step()) {
            const qint64 rowid = sqlite3_column_int64(s.get(), 0);
            // Both sides ascend by rowid, so one pass pairs them. With keys 5, 8, 9 and rows 5, 7,
            // 9 in the file, 7 is skipped because it is not in keys, and 8 stays not present.
            while (i < end && cacheKeys[size_t(i)] < rowid)
                ++i;
            if (i >= end)
                break;
            if (cacheKeys[size_t(i)] != rowid)
                continue;
            cachePresent[size_t(i)] = true;
            QVariant* row = cacheValues.data() + size_t(i) * size_t(nf);
            // Column 0 is the rowid, so field f is column f + 1; the dynaset's statement below has
            // no such column.
            for (int f = 0; f < nf; ++f)
                row[f] = readColumn(s.get(), f + 1, fields[f].type);
        }
    } else {
        if (blockSql.isEmpty())
            blockSql = QStringLiteral("SELECT ") + selectList + QStringLiteral(" FROM ") + jetsql::quote(table)
                + QStringLiteral(" WHERE rowid = ?");
        Stmt s = c.prepare(blockSql);
        // A dynaset's rowids follow the query's order and may be far apart, so each row is looked
        // up by itself.
        for (int i = 0; i < span; ++i) {
            // SQLite refuses to bind a value to a statement that has been stepped and not reset.
            sqlite3_reset(s.get());
            s.bind(1, cacheKeys[size_t(i)]);
            if (!s.step())
                continue;
            cachePresent[size_t(i)] = true;
            QVariant* row = cacheValues.data() + size_t(i) * size_t(nf);
            for (int f = 0; f < nf; ++f)
                row[f] = readColumn(s.get(), f, fields[f].type);
        }
    }
}

// Returns the row's values, or null if the table no longer has the row. The pointer leads into the
// cache or the snapshot and holds only until these change, which the next fetch may do.
const QVariant* RecordsetState::rowAt(int position)
{
    if (type == dbOpenSnapshot)
        return rows[size_t(position)].data();
    const int at = position - cacheStart;
    // Comparing the rowid as well catches a cache that no longer lines up with keys. fetchBlock
    // always covers the position, so the second call finds it and goes no deeper.
    if (at < 0 || at >= int(cacheKeys.size()) || cacheKeys[size_t(at)] != keys[size_t(position)]) {
        fetchBlock(position);
        return rowAt(position);
    }
    if (!cachePresent[size_t(at)])
        return nullptr;
    return cacheValues.data() + size_t(at) * size_t(fields.size());
}

void RecordsetState::cancelEdit()
{
    editMode = dbEditNone;
    buffer.clear();
    dirty.clear();
}

// A listener may add or remove listeners while it is called. The loop runs over a copy and looks
// each one up before the call, so one removed meanwhile is not touched, and one added meanwhile
// waits for the next notice.
template <class F>
static void forEachListener(RecordsetState& s, F f)
{
    const std::vector<RecordsetListener*> copy = s.listeners;
    for (RecordsetListener* l : copy)
        if (std::find(s.listeners.begin(), s.listeners.end(), l) != s.listeners.end())
            f(l);
}

void RecordsetState::notifyMoved()
{
    forEachListener(*this, [](RecordsetListener* l) { l->recordsetMoved(); });
}

void RecordsetState::notifyChanged(int row)
{
    forEachListener(*this, [row](RecordsetListener* l) { l->recordsetRowChanged(row); });
}

void RecordsetState::notifyAboutToInsert(int row)
{
    forEachListener(*this, [row](RecordsetListener* l) { l->recordsetRowAboutToBeInserted(row); });
}

void RecordsetState::notifyAboutToRemove(int row)
{
    forEachListener(*this, [row](RecordsetListener* l) { l->recordsetRowAboutToBeRemoved(row); });
}

void RecordsetState::notifyInserted(int row)
{
    forEachListener(*this, [row](RecordsetListener* l) { l->recordsetRowInserted(row); });
}

void RecordsetState::notifyRemoved(int row)
{
    forEachListener(*this, [row](RecordsetListener* l) { l->recordsetRowRemoved(row); });
}

void RecordsetState::notifyReset()
{
    forEachListener(*this, [](RecordsetListener* l) { l->recordsetReset(); });
}

}  // namespace detail

using detail::RecordsetState;
using detail::Stmt;

// ---------------------------------------------------------------- Field

QString Field::Name() const
{
    rs_->checkOpen();
    return rs_->fields[index_].name;
}

int Field::Type() const
{
    rs_->checkOpen();
    return rs_->fields[index_].type;
}

int Field::Size() const
{
    rs_->checkOpen();
    return rs_->fields[index_].size;
}

int Field::Attributes() const
{
    rs_->checkOpen();
    return rs_->fields[index_].attributes;
}

bool Field::AllowZeroLength() const
{
    rs_->checkOpen();
    return rs_->fields[index_].allowZeroLength;
}

int Field::OrdinalPosition() const
{
    rs_->checkOpen();
    return rs_->fields[index_].ordinalPosition;
}

QVariant Field::Value() const
{
    RecordsetState& s = *rs_;
    s.sync();
    // sync may have taken over a shorter field list since this Field was made.
    if (index_ >= s.fields.size())
        raise(err::ObjectInvalid);
    // The buffer comes before the checks of the current row, because a row being added has values
    // while the cursor may stand nowhere.
    if (s.editMode != dbEditNone)
        return s.buffer[size_t(index_)];
    if (s.currentDeleted)
        raise(err::RecordDeleted);
    if (!s.hasCurrent())
        raise(err::NoCurrentRecord);
    const QVariant* row = s.rowAt(s.pos);
    if (!row)
        raise(err::RecordDeleted);
    return row[index_];
}

// Gives the value in place, without a copy. It returns null during an edit, without a current row
// or for a vanished row, where Value answers from the buffer or raises; the pointer ends with the
// next change of the cache.
const QVariant* Field::heldValue() const
{
    RecordsetState& s = *rs_;
    s.sync();
    if (index_ >= s.fields.size() || s.editMode != dbEditNone || !s.hasCurrent())
        return nullptr;
    const QVariant* row = s.rowAt(s.pos);
    return row ? row + index_ : nullptr;
}

void Field::setValue(const QVariant& value)
{
    RecordsetState& s = *rs_;
    s.checkOpen();
    if (s.editMode == dbEditNone)
        raise(err::UpdateWithoutEdit);
    if (index_ >= s.fields.size())
        raise(err::ObjectInvalid);
    const FieldDef& f = s.fields[index_];
    QVariant stored = types::toStored(f, value);
    // Rounded to single precision at once, so the buffer and later the cached row hold a float and
    // not the extra digits of the double.
    if (f.type == dbSingle && !types::isNull(stored))
        stored = QVariant(float(stored.toDouble()));
    s.buffer[size_t(index_)] = stored;
    // The flag is set even if the value is the same as before, so Update writes this field.
    s.dirty[size_t(index_)] = true;
}

// ---------------------------------------------------------------- Recordset

RecordsetState& Recordset::st() const
{
    if (!d_)
        raise(err::ObjectNotSet);
    return *d_;
}

bool Recordset::isOpen() const
{
    return d_ && d_->open && d_->db && d_->db->conn;
}

// Discards a pending edit. A second Close raises, because checkOpen then finds the recordset
// closed.
void Recordset::Close()
{
    RecordsetState& s = st();
    s.checkOpen();
    s.cancelEdit();
    s.open = false;
    s.release();
    s.clearCache();
    s.notifyReset();
}

QString Recordset::Name() const
{
    RecordsetState& s = st();
    s.checkOpen();
    return s.name;
}

int Recordset::Type() const
{
    RecordsetState& s = st();
    s.checkOpen();
    return s.type;
}

bool Recordset::Updatable() const
{
    RecordsetState& s = st();
    s.checkOpen();
    return s.type != dbOpenSnapshot && !s.systemTable && !s.db->readOnly && !s.connection().readOnly();
}

namespace {

// Raises for a snapshot, a system table or a read-only database, before the caller touches an edit
// in progress.
void checkUpdatable(const Recordset& rs, RecordsetState& s)
{
    if (!rs.Updatable())
        raise(err::ReadOnly);
    (void)s;
}

// Moving leaves a row being edited or added.
void beginMove(RecordsetState& s)
{
    s.sync();
    s.cancelEdit();
}

}  // namespace

void Recordset::MoveFirst()
{
    RecordsetState& s = st();
    beginMove(s);
    if (s.count() == 0)
        raise(err::NoCurrentRecord);
    s.pos = 0;
    s.currentDeleted = false;
    s.notifyMoved();
}

void Recordset::MoveLast()
{
    RecordsetState& s = st();
    beginMove(s);
    if (s.count() == 0)
        raise(err::NoCurrentRecord);
    s.pos = s.count() - 1;
    s.currentDeleted = false;
    s.notifyMoved();
}

void Recordset::MoveNext()
{
    RecordsetState& s = st();
    beginMove(s);
    if (s.currentDeleted) {
        // With rows A, B, C and B deleted, C has slid to position 1, where pos still stands;
        // adding one would skip it.
        s.currentDeleted = false;  // pos already names the next row
    } else {
        if (s.pos >= s.count())
            raise(err::NoCurrentRecord);
        // From the last row this leads to count(), the end; a further call there raises.
        ++s.pos;
    }
    s.pos = std::min(s.pos, s.count());
    s.notifyMoved();
}

void Recordset::MovePrevious()
{
    RecordsetState& s = st();
    beginMove(s);
    if (s.currentDeleted) {
        s.currentDeleted = false;
        // pos names the row behind the deleted one, so one step back reaches the row before it.
        --s.pos;
    } else {
        if (s.pos < 0 || s.count() == 0)
            raise(err::NoCurrentRecord);
        --s.pos;
    }
    s.pos = std::max(s.pos, -1);
    s.notifyMoved();
}

bool Recordset::Bof() const
{
    RecordsetState& s = st();
    s.sync();
    // An empty recordset is at its beginning and its end at once. On a deleted row neither holds
    // until the next move.
    return !s.currentDeleted && (s.count() == 0 || s.pos < 0);
}

bool Recordset::Eof() const
{
    RecordsetState& s = st();
    s.sync();
    return !s.currentDeleted && (s.count() == 0 || s.pos >= s.count());
}

int Recordset::RecordCount() const
{
    RecordsetState& s = st();
    s.sync();
    return s.count();
}

int Recordset::FieldCount() const
{
    RecordsetState& s = st();
    s.sync();
    return int(s.fields.size());
}

Field Recordset::Fields(const QString& name) const
{
    RecordsetState& s = st();
    s.sync();
    const int i = s.fieldIndex(name);
    if (i < 0)
        raise(err::ItemNotFound, name);
    return Field(d_, i);
}

Field Recordset::Fields(const char* utf8Name) const
{
    RecordsetState& s = st();
    s.sync();
    const int i = s.fieldIndex(utf8Name);
    if (i < 0)
        raise(err::ItemNotFound, QString::fromUtf8(utf8Name));
    return Field(d_, i);
}

Field Recordset::Fields(int index) const
{
    RecordsetState& s = st();
    s.sync();
    if (index < 0 || index >= s.fields.size())
        raise(err::ItemNotFound, QString::number(index));
    return Field(d_, index);
}

QVector<FieldDef> Recordset::FieldDefs() const
{
    RecordsetState& s = st();
    s.sync();
    return s.fields;
}

void Recordset::Edit()
{
    RecordsetState& s = st();
    s.sync();
    checkUpdatable(*this, s);
    s.cancelEdit();
    if (s.currentDeleted)
        raise(err::RecordDeleted);
    if (!s.hasCurrent())
        raise(err::NoCurrentRecord);
    const QVariant* row = s.rowAt(s.pos);
    if (!row)
        raise(err::RecordDeleted);
    // The buffer is a copy, since the cache the row points into can be dropped before Update.
    s.buffer.assign(row, row + s.fields.size());
    s.dirty.assign(size_t(s.fields.size()), false);
    // Update writes by this rowid and not by pos, which a reload of the keys may change.
    s.editRowid = s.keys[size_t(s.pos)];
    s.editMode = dbEditInProgress;
}

void Recordset::AddNew()
{
    RecordsetState& s = st();
    s.sync();
    checkUpdatable(*this, s);
    s.cancelEdit();
    // The fields start out null and unflagged. Those never set are left out of the INSERT, so the
    // database fills in their defaults. The cursor does not move.
    s.buffer.assign(size_t(s.fields.size()), QVariant());
    s.dirty.assign(size_t(s.fields.size()), false);
    s.editMode = dbEditAdd;
}

void Recordset::CancelUpdate()
{
    RecordsetState& s = st();
    s.checkOpen();
    s.cancelEdit();
}

int Recordset::EditMode() const
{
    RecordsetState& s = st();
    s.checkOpen();
    return s.editMode;
}

void Recordset::Update()
{
    RecordsetState& s = st();
    // If the columns have changed meanwhile, this sync cancels the edit and the next check raises.
    s.sync();
    if (s.editMode == dbEditNone)
        raise(err::UpdateWithoutEdit);
    detail::Connection& c = s.connection();
    // The statement for this set of fields, made once per recordset.
    QVector<int> changed;
    // One letter for the kind and one digit for each field: an edit of only the second of three
    // fields gives "E010", and the same set of fields finds its statement again.
    QByteArray key(s.fields.size() + 1, '0');
    key[0] = s.editMode == dbEditAdd ? 'A' : 'E';
    for (int i = 0; i < s.fields.size(); ++i) {
        if (s.dirty[size_t(i)]) {
            changed << i;
            key[i + 1] = '1';
        }
    }
    QString& sql = s.writeSql[key];
    if (sql.isEmpty()) {
        const QString table = jetsql::quote(s.table);
        QStringList columns;
        for (int i : changed)
            columns << s.quotedNames[i];
        // An added row with no field set still gets a statement, with the rowid alone. An edit
        // without changes leaves sql empty and runs none.
        if (s.editMode == dbEditAdd) {
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (rowid");
            for (const QString& col : columns)
                sql += QStringLiteral(", ") + col;
            sql += QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(columns.size()) + u')';
        } else if (!columns.isEmpty()) {
            // For columns a and b the join gives "a" = ?, "b" = ? and then the condition, so the
            // rowid is bound last.
            sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + columns.join(QStringLiteral(" = ?, "))
                + QStringLiteral(" = ? WHERE rowid = ?");
        }
    }
    // Taken before the write: true means that nothing but the write below can change the counter.
    // Then the new value is adopted and the cache survives the recordset's own write; otherwise
    // the next sync reloads.
    const bool fresh = s.counter->value == s.seenCounter && c.epoch() == s.seenEpoch;
    c.beginWrite();
    if (s.editMode == dbEditInProgress) {
        if (!changed.isEmpty()) {
            Stmt u = c.prepare(sql);
            int b = 1;
            for (int i : changed)
                u.bind(b++, s.buffer[size_t(i)]);
            u.bind(b, s.editRowid);
            u.step();
            // SQLite counts a matched row even if its values stay the same, so 0 means that the
            // row is gone.
            if (sqlite3_changes(c.handle()) == 0) {
                s.cancelEdit();
                raise(err::RecordDeleted);
            }
        }
        if (fresh)
            s.seenCounter = s.counter->value;
        // The fetched row takes the new values, so a walk that edits each row reads no row twice.
        // A table's rows are held in rowid order, and it may hold all of them.
        const auto at = s.type == dbOpenTable
                            ? std::lower_bound(s.cacheKeys.begin(), s.cacheKeys.end(), s.editRowid)
                            : std::find(s.cacheKeys.begin(), s.cacheKeys.end(), s.editRowid);
        if (at != s.cacheKeys.end() && *at == s.editRowid) {
            const size_t row = size_t(at - s.cacheKeys.begin());
            for (int i : changed)
                s.cacheValues[row * size_t(s.fields.size()) + size_t(i)] = s.buffer[size_t(i)];
        }
        s.lastModified = s.editRowid;
        // The edit ends before the notice, so a listener reading the row gets it from the cache
        // and not from the buffer.
        s.cancelEdit();
        const auto k = std::find(s.keys.begin(), s.keys.end(), s.lastModified);
        s.notifyChanged(int(k - s.keys.begin()));
        return;
    }
    // A new row: a rowid that no row ever had, behind every other.
    const qint64 rowid = c.nextRowid(*s.info);
    {
        Stmt ins = c.prepare(sql);
        ins.bind(1, rowid);
        int b = 2;
        for (int i : changed)
            ins.bind(b++, s.buffer[size_t(i)]);
        ins.step();
    }
    c.noteInserted(*s.info, rowid);
    if (fresh)
        s.seenCounter = s.counter->value;
    // Has to be known before the key is added. At the end of 5 rows pos is 5, which would then
    // name the new row; it is moved to 6 to stay behind it.
    const bool atEnd = !s.currentDeleted && s.pos >= s.count();
    s.notifyAboutToInsert(s.count());
    // The row joins at the end, whatever the query's condition or order. For a table this keeps
    // the keys ascending.
    s.keys.push_back(rowid);
    if (atEnd)
        s.pos = s.count();
    s.lastModified = rowid;
    s.cancelEdit();
    s.notifyInserted(s.count() - 1);
}

// Removes the current row from the table and from keys. pos keeps its number and thereby names the
// next row, while currentDeleted makes reads raise until the cursor moves.
void Recordset::Delete()
{
    RecordsetState& s = st();
    s.sync();
    checkUpdatable(*this, s);
    s.cancelEdit();
    if (s.currentDeleted)
        raise(err::RecordDeleted);
    if (!s.hasCurrent())
        raise(err::NoCurrentRecord);
    detail::Connection& c = s.connection();
    const bool fresh = s.counter->value == s.seenCounter && c.epoch() == s.seenEpoch;
    const qint64 rowid = s.keys[size_t(s.pos)];
    {
        // The deletion and its note on the connection share one savepoint, released only once both
        // are done.
        detail::Connection::Savepoint sp(c);
        {
            Stmt d = c.prepare(QStringLiteral("DELETE FROM ") + jetsql::quote(s.table) + QStringLiteral(" WHERE rowid = ?"));
            d.bind(1, rowid);
            d.step();
        }
        if (sqlite3_changes(c.handle()) == 0)
            raise(err::RecordDeleted);
        c.noteDeleted(s.table, rowid);
        sp.release();
    }
    if (fresh)
        s.seenCounter = s.counter->value;
    const int row = s.pos;
    s.notifyAboutToRemove(row);
    // keys and the cache lose the same position, between the two notices, so listeners see the old
    // count at the first and the new one at the second.
    s.keys.erase(s.keys.begin() + row);
    s.forgetRow(row);
    s.currentDeleted = true;
    s.notifyRemoved(row);
}

// A rowid still names the same row after Requery. A snapshot's number is only a position from 1,
// so after Requery it may name another row.
QString Recordset::Bookmark() const
{
    RecordsetState& s = st();
    s.sync();
    if (s.currentDeleted)
        raise(err::RecordDeleted);
    if (!s.hasCurrent())
        raise(err::NoCurrentRecord);
    if (s.type == dbOpenSnapshot)
        return QString::number(s.pos + 1);
    return QString::number(s.keys[size_t(s.pos)]);
}

void Recordset::setBookmark(const QString& bookmark)
{
    RecordsetState& s = st();
    // The edit is discarded before the bookmark is checked, so a bookmark that fails costs it too;
    // the cursor itself then stays.
    beginMove(s);
    bool ok = false;
    const qint64 key = bookmark.trimmed().toLongLong(&ok);
    if (!ok || key <= 0)
        raise(err::InvalidBookmark);
    const int found = s.positionOf(key);
    if (found < 0) {
        if (s.type == dbOpenSnapshot)
            raise(err::InvalidBookmark);
        // A rowid up to the highest one ever given out was a row that is gone now.
        detail::Connection& c = s.connection();
        qint64 highest = c.highWater(s.table);
        {
            // One query answers both questions: the highest rowid and whether the key is a row. An
            // empty table gives a null maximum, read as 0, and highWater decides.
            Stmt m = c.prepare(QStringLiteral("SELECT max(rowid), (SELECT 1 FROM ") + jetsql::quote(s.table)
                               + QStringLiteral(" WHERE rowid = ?) FROM ") + jetsql::quote(s.table));
            m.bind(1, key);
            if (m.step()) {
                highest = std::max(highest, sqlite3_column_int64(m.get(), 0));
                if (sqlite3_column_type(m.get(), 1) != SQLITE_NULL)
                    raise(err::InvalidBookmark);  // a row, but not one of this recordset
            }
        }
        // With 50 as the highest rowid, a missing 40 counts as deleted, while 60 never was a row
        // and is an invalid bookmark.
        raise(key <= highest ? err::RecordDeleted : err::InvalidBookmark);
    }
    s.pos = found;
    s.currentDeleted = false;
    s.notifyMoved();
}

QString Recordset::LastModified() const
{
    RecordsetState& s = st();
    s.checkOpen();
    // 0 means that no row has been added or changed yet. Otherwise the result is a rowid, which
    // setBookmark takes to go to that row.
    if (s.lastModified == 0)
        raise(err::NoCurrentRecord);
    return QString::number(s.lastModified);
}

// Runs the query again with its bound values, or reads a table's keys again, and goes to the first
// row. A pending edit is lost.
void Recordset::Requery()
{
    RecordsetState& s = st();
    s.sync();
    s.cancelEdit();
    detail::Connection& c = s.connection();
    if (s.type == dbOpenTable) {
        s.reloadKeys(false);
    } else {
        Stmt q = c.prepareUser(s.sql, QStringLiteral("SELECT"));
        s.bindParameters(q);
        if (s.type == dbOpenSnapshot) {
            s.rows.clear();
            while (q.step()) {
                std::vector<QVariant> row;
                for (int i = 0; i < s.fields.size(); ++i)
                    row.push_back(detail::readColumn(q.get(), i, s.fields[i].type));
                s.rows.push_back(std::move(row));
            }
        } else {
            s.keys.clear();
            // A dynaset's query has the rowid as its first column; the values come later through
            // fetchBlock.
            while (q.step())
                s.keys.push_back(sqlite3_column_int64(q.get(), 0));
            s.clearCache();
        }
    }
    // The rows are fresh, so the current state is noted; otherwise the next sync would drop them
    // again. syncSlow needs the counter only for tables and dynasets.
    if (s.counter) {
        s.seenCounter = s.counter->value;
        s.seenEpoch = c.epoch();
    }
    // An empty result puts the cursor at -1, where Bof and Eof are both true and nothing is
    // raised.
    s.pos = s.count() > 0 ? 0 : -1;
    s.currentDeleted = false;
    s.notifyReset();
    s.notifyMoved();
}

}  // namespace dao
