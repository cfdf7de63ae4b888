/*
 * Keeps one shared SQLite connection per database file and gives it Jet-like behaviour: German
 * collation, Jet's LIKE, Jet error numbers and rowids kept clear of those noted as deleted. The
 * first write opens an implicit transaction through beginWrite, which the event loop commits later
 * through idleCommit and flush; transactions and single changes of the callers are savepoints
 * inside it. A caller's SQL runs through executeUser, where the authorizer and the update hook
 * record the touched columns and rows, and validate and renumberInserted then correct them before
 * the savepoint is released. Counters, the epoch and the schema version tell cached data when it
 * is stale, so each path that undoes work must call invalidateAll. Errors from SQLite are turned
 * into raised errors by fail.
 */
#include "platform/dao/Connection.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/JetText.h"

#include <utility>
#include <vector>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <optional>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace dao::detail {

namespace {

// Never destroyed: a database held by a static elsewhere lets go of its
// connection in the exit handlers, whatever their order, and its
// connection still leaves the registry then.
QHash<QString, std::weak_ptr<Connection>>& registry()
{
    // Weak pointers, so being listed here does not keep a database open: the last owner outside
    // closes it, and the destructor takes the expired entry out.
    static auto* r = new QHash<QString, std::weak_ptr<Connection>>;
    return *r;
}

// Two spellings of one existing file, through a link for instance, give the same key and so the
// same connection. Qt returns an empty canonical path for a file that does not exist; the absolute
// path then keeps the key usable.
QString canonical(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// SQLite passes the lengths in bytes and does not promise a terminating zero, so both lengths have
// to go along to the comparison.
int collateGerman(void*, int n1, const void* s1, int n2, const void* s2)
{
    return compareGerman(static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2);
}

void deletePattern(void* p)
{
    delete static_cast<JetPattern*>(p);
}

// like(pattern, text [, escape]) with Jet's wildcards.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // As in SQL generally, a NULL on either side makes the result NULL, neither true nor false.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    // Without a third argument escape stays 0. The length is checked after decoding to code
    // points, so one character of several UTF-8 bytes is still accepted as a single one.
    if (argc == 3) {
        const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        const std::u32string esc = e ? dao::detail::decodeUtf8(e, sqlite3_value_bytes(argv[2])) : std::u32string();
        if (esc.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = esc[0];
    }
    // SQLite keeps auxiliary data between rows only while the argument is constant in the
    // statement. A literal pattern is therefore compiled once, while a pattern taken from a column
    // is compiled for each row.
    auto* pattern = static_cast<JetPattern*>(sqlite3_get_auxdata(ctx, 0));
    bool owned = false;
    if (!pattern) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        pattern = new JetPattern(p, sqlite3_value_bytes(argv[0]), escape);
        owned = true;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const bool match = pattern->matches(text, sqlite3_value_bytes(argv[1]));
    // Handed over only after the match: SQLite may call deletePattern at once, even inside
    // sqlite3_set_auxdata, and the pattern must not be touched from then on.
    if (owned)
        sqlite3_set_auxdata(ctx, 0, pattern, deletePattern);
    sqlite3_result_int(ctx, match ? 1 : 0);
}

QString fromUtf8(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// The name in "no such table: X" and the like, without quotes.
QString tailName(const QString& msg, const QString& prefix)
{
    // Quotes go only when the same kind stands at both ends, so a name that merely begins with a
    // quote keeps it.
    QString name = msg.mid(prefix.size()).trimmed();
    if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') && name.back() == name.front())
        name = name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

// Decided by the prefix alone, in any case of letters. Such tables are left out of validation,
// renumbering and the record of deleted rowids.
bool isSystemTableName(const QString& name)
{
    return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

TableDef TableInfo::def() const
{
    TableDef d;
    d.name = name;
    d.attributes = system ? dbSystemObject : 0;
    d.fields = fields;
    return d;
}

// ---------------------------------------------------------------- Stmt

Stmt::Stmt(Connection* owner, sqlite3_stmt* stmt, bool cached) : owner_(owner), stmt_(stmt), cached_(cached) {}

// The source loses its statement, so only the new object gives it back. The bound texts move
// along, because SQLite still points into their buffers; moving the vector leaves those buffers
// where they are.
Stmt::Stmt(Stmt&& other) noexcept
    : owner_(other.owner_), stmt_(other.stmt_), cached_(other.cached_), texts_(std::move(other.texts_))
{
    other.stmt_ = nullptr;
}

// A cached statement returns to its connection for reuse, so the connection has to outlive it; any
// other one is finalized here.
Stmt::~Stmt()
{
    if (!stmt_)
        return;
    if (cached_)
        owner_->releaseStmt(stmt_);
    else
        sqlite3_finalize(stmt_);
}

// True for a row, false at the end. Any other result leaves through fail, which does not return.
bool Stmt::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    owner_->fail(rc);
}

void Stmt::bind(int index, qint64 value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

void Stmt::bind(int index, const QString& value)
{
    // SQLITE_STATIC tells SQLite not to copy the bytes, so they must live as long as the binding.
    // texts_ holds them; when it grows, only the QByteArray handles move, not the characters they
    // point to.
    texts_.push_back(value.toUtf8());
    const QByteArray& u = texts_.back();
    sqlite3_bind_text(stmt_, index, u.constData(), int(u.size()), SQLITE_STATIC);
}

// The variant's type picks SQLite's storage class. What has no case of its own is bound as the
// text that toString gives.
void Stmt::bind(int index, const QVariant& value)
{
    if (types::isNull(value)) {
        sqlite3_bind_null(stmt_, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
        sqlite3_bind_int64(stmt_, index, *static_cast<const int*>(value.constData()));
        break;
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        sqlite3_bind_int64(stmt_, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt_, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // The byte array ends with this block, so SQLite has to take its own copy, unlike the
        // texts kept in texts_.
        sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString:
        bind(index, *static_cast<const QString*>(value.constData()));
        break;
    default:
        bind(index, value.toString());
    }
}

QVariant readColumn(sqlite3_stmt* stmt, int column, int fieldType)
{
    // One call for the column, then the value's cheap accessors.
    sqlite3_value* v = sqlite3_column_value(stmt, column);
    // SQLite stores a type per value, not per column, so the stored kind decides first and the
    // field type only shapes the result. A whole 5 comes back as 5.0 from a Single or Double field
    // and as "5" from a text field.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(v);
        switch (fieldType) {
        case dbSingle: return QVariant(float(i));
        case dbDouble: return QVariant(double(i));
        case dbText:
        case dbMemo: return QString::number(i);
        default:
            // Whole numbers come back as int where they fit; 3000000000 lies above 2147483647 and
            // stays a 64-bit value.
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return QVariant(int(i));
            return QVariant(i);
        }
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (fieldType == dbSingle)
            return QVariant(float(d));
        return QVariant(d);
    }
    case SQLITE_TEXT: {
        // The text is fetched before its length: sqlite3_value_text may convert the value, and the
        // byte count must be that of the converted form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(text, sqlite3_value_bytes(v));
    }
    default:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    }
}

// ---------------------------------------------------------------- registry

std::shared_ptr<Connection> Connection::acquire(const QString& path, bool readOnly)
{
    const QString key = canonical(path);
    if (auto existing = registry().value(key).lock()) {
        // A live connection is reused as it is unless another file now lies at the path or a
        // writer asks for a connection opened read-only. Both need a new handle, which would end a
        // running transaction, hence the refusal in that case.
        if (!existing->sameFile() || (existing->readOnly_ && !readOnly)) {
            if (existing->inTransaction())
                raise(err::InUse, path);
            // Set before reopen, because openHandle reads the flag. The connection is shared, so
            // earlier holders work on the writable handle from now on too. A read-only request
            // never takes writing away from the others.
            if (!readOnly)
                existing->readOnly_ = false;
            existing->reopen();
        }
        return existing;
    }
    // Registered only once the handle is open: if openHandle raises, no entry for the failed
    // connection remains.
    auto c = std::make_shared<Connection>(key, readOnly);
    c->openHandle();
    registry().insert(key, c);
    return c;
}

void Connection::reopenAll(const QString& path)
{
    const QString key = canonical(path);
    if (auto c = registry().value(key).lock())
        c->reopen();
}

bool Connection::busyAt(const QString& path)
{
    auto c = registry().value(canonical(path)).lock();
    return c && c->db_ && c->inTransaction();
}

void Connection::flushAt(const QString& path)
{
    if (auto c = registry().value(canonical(path)).lock())
        c->flush();
}

// Autocommit is off while a transaction is open, so this is also true for changes that beginWrite
// has begun and the event loop has not committed yet.
bool Connection::pendingAt(const QString& path)
{
    auto c = registry().value(canonical(path)).lock();
    return c && c->db_ && !sqlite3_get_autocommit(c->db_);
}

Connection::Connection(const QString& path, bool readOnly) : path_(path), readOnly_(readOnly) {}

Connection::~Connection()
{
    *alive_ = false;
    // Writes still waiting for the event loop are committed now, as their queued commit will find
    // the connection gone. With a caller's transaction still open nothing is committed, and
    // closing the handle rolls it back.
    if (db_ && implicitOpen_ && transDepth_ == 0 && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    closeHandle();
    auto it = registry().find(path_);
    // The last owner is gone when the destructor runs, so its own entry has expired. A newer
    // connection registered under the same path has not, and stays.
    if (it != registry().end() && it->expired())
        registry().erase(it);
}

void Connection::openHandle()
{
    // No create flag: a missing file is an error instead of a new empty database. NOMUTEX turns
    // off SQLite's own locking of the handle, so two threads must not use it at the same time.
    const int flags = (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same. The low byte of a result is its primary code; the higher bits only refine it.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if ((rc & 0xff) == SQLITE_NOTADB)
            raise(err::UnrecognizedFormat, path_);
        raise(err::CannotOpen, path_);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to two seconds for another program's lock before reporting it. idleCommit shortens
    // this for its retries and puts the same value back.
    sqlite3_busy_timeout(db_, 2000);
    // Collation, functions and hooks belong to the handle, not to the file, so each new handle
    // needs them again. They come before the first statement, since SQL that names an unknown
    // collation cannot be prepared.
    sqlite3_create_collation(db_, germanCollation, SQLITE_UTF8, nullptr, collateGerman);
    // Registering this name replaces SQLite's own function, which the LIKE operator calls as
    // like(pattern, text). That is why the pattern is the first argument in likeFunction.
    sqlite3_create_function(db_, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                            nullptr);
    sqlite3_create_function(db_, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                            nullptr);
    sqlite3_update_hook(db_, &Connection::onUpdate, this);
    sqlite3_set_authorizer(db_, &Connection::onAuthorize, this);
    // Reading the schema now tells a damaged file from a good one.
    sqlite3_stmt* check = nullptr;
    int rc2 = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &check, nullptr);
    if (rc2 == SQLITE_OK) {
        rc2 = sqlite3_step(check);
        if (rc2 == SQLITE_ROW)
            rc2 = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc2 != SQLITE_OK) {
        // The handle is closed and db_ cleared before raising, so later calls find no database
        // instead of a half-opened one.
        const int primary = rc2 & 0xff;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            raise(err::InUse, path_);
        if (primary == SQLITE_NOTADB)
            raise(err::UnrecognizedFormat, path_);
        if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_READONLY)
            raise(err::CannotOpen, path_);
        raise(err::Corrupt, path_);
    }
    // Device and inode name the file itself, not its path; sameFile compares them later to notice
    // that another file has taken its place.
    struct stat st {};
    if (::stat(path_.toUtf8().constData(), &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
}

void Connection::closeHandle()
{
    for (sqlite3_stmt* stmt : std::as_const(cache_))
        sqlite3_finalize(stmt);
    cache_.clear();
    cached_.clear();
    lent_.clear();
    // The close also succeeds while a caller still holds an uncached statement: sqlite3_close_v2
    // puts the real closing off until the last one is finalized.
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::reopen()
{
    // At depth 0 only finished implicit changes are open, and they are kept; a caller's unfinished
    // transaction is undone. This must come before closeHandle, which would roll back both.
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, transDepth_ == 0 ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    implicitOpen_ = false;
    closeHandle();
    transDepth_ = 0;
    // Done before opening, so no schema or rowid of the old file survives even if openHandle
    // raises.
    invalidateAll();
    openHandle();
}

bool Connection::sameFile() const
{
    struct stat st {};
    // A path that leads nowhere any more counts as changed, although the open handle may still
    // work on the removed file.
    if (::stat(path_.toUtf8().constData(), &st) != 0)
        return false;
    return st.st_dev == dev_ && st.st_ino == ino_;
}

// ---------------------------------------------------------------- statements

Stmt Connection::prepare(const QString& sql)
{
    if (!db_)
        raise(err::ObjectInvalid);
    // Statements are cached by their exact SQL text. One that is lent out cannot serve a second
    // loop, since both would share its position and its bindings; the inner caller then gets a
    // statement of its own.
    const auto it = cache_.constFind(sql);
    if (it != cache_.cend() && !lent_.contains(*it)) {
        lent_.insert(*it);
        return Stmt(this, *it, true);
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    // The persistent flag tells SQLite that the statement will be kept for a long time and reused
    // often.
    const int rc = sqlite3_prepare_v3(db_, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc);
    }
    if (it != cache_.cend())
        return Stmt(this, stmt, false);  // the cached one is in use further up
    // Above 400 entries all idle statements go at once. With 401 cached and 3 of them lent, 398
    // are finalized and the new one becomes the fourth.
    if (cache_.size() > 400) {
        // Keep the cache bounded; only statements not lent out go.
        for (auto c = cache_.begin(); c != cache_.end();) {
            if (!lent_.contains(*c)) {
                cached_.remove(*c);
                sqlite3_finalize(*c);
                c = cache_.erase(c);
            } else {
                ++c;
            }
        }
    }
    cache_.insert(sql, stmt);
    cached_.insert(stmt);
    lent_.insert(stmt);
    return Stmt(this, stmt, true);
}

void Connection::releaseStmt(sqlite3_stmt* stmt)
{
    if (!cached_.contains(stmt)) {
        sqlite3_finalize(stmt);  // the cache was emptied meanwhile
        return;
    }
    // The reset ends a read that was left half-way, which would otherwise keep its lock. The
    // bindings are cleared because they point into the texts of the Stmt now being destroyed; its
    // members die only after this call.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    lent_.remove(stmt);
}

Stmt Connection::prepareUser(const QString& sql, const QString& keyword)
{
    if (!db_)
        raise(err::ObjectInvalid);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    // The authorizer runs during preparation, and this flag limits its refusals to the caller's
    // SQL. The layer's own statements, such as its savepoints, would be refused otherwise.
    userMode_ = true;
    userKeyword_ = keyword;
    const int rc = sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &stmt, &tail);
    userMode_ = false;
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc, sql);
    }
    // SQLite reports success without a statement when the text is empty or holds only comments.
    if (!stmt)
        raise(err::SyntaxError, QStringLiteral("leere Anweisung"));
    // SQLite compiles the first statement only and points tail behind it. Semicolons and white
    // space may follow; in "DELETE FROM a; DROP TABLE b" the D of DROP raises, so the second
    // command is not silently skipped.
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ';' && !std::isspace(static_cast<unsigned char>(*p))) {
            sqlite3_finalize(stmt);
            raise(err::CharactersAfterEnd);
        }
    }
    return Stmt(this, stmt, false);
}

void Connection::exec(const QString& sql)
{
    // Goes through the cache, so SQL that is repeated is compiled once. Rows that come back are
    // dropped.
    Stmt s = prepare(sql);
    while (s.step()) {
    }
}

void Connection::fail(int rc, const QString& context) const
{
    // Read first, because the next call on the handle overwrites the message. The primary code is
    // tried before the text: a broken unique index gives 2067, whose low byte 19 is
    // SQLITE_CONSTRAINT, and the full code then tells it from the other constraints.
    const QString msg = db_ ? fromUtf8(sqlite3_errmsg(db_)) : QString();
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: raise(err::InUse, path_);
    case SQLITE_READONLY:
        // The file was replaced under the open connection (another program
        // compacted it): no write protection, and the user must know which file.
        if (rc == SQLITE_READONLY_DBMOVED)
            raiseText(err::ReadOnly,
                      QStringLiteral("Aktualisieren nicht möglich. Die Datei '%1' wurde von einem anderen Vorgang "
                                     "ersetzt oder verschoben, seit sie geöffnet wurde (zum Beispiel von einem zweiten "
                                     "Programmfenster mit derselben Karte). Schließen Sie die Karte und öffnen Sie "
                                     "sie erneut.")
                          .arg(path_));
        raise(err::ReadOnly);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: raise(err::Corrupt, path_);
    case SQLITE_FULL: raise(err::DiskFull, path_);
    case SQLITE_IOERR: raise(err::DiskError, msg);
    case SQLITE_CANTOPEN: raise(err::CannotOpen, path_);
    case SQLITE_NOMEM: raise(err::OutOfMemory);
    case SQLITE_AUTH: raise(err::NoPermission, context);
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            raise(err::DuplicateValue);
        // SQLite names the column as table.column; the part after the last point is the field.
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            raise(err::NullNotAllowed, msg.section(u'.', -1));
        raise(err::ValidationRule, msg);
    default: break;
    }
    // For general errors SQLite gives no finer code, so the start of its English message decides.
    // An unknown column becomes TooFewParameters, as Jet takes an unknown name in a query for a
    // parameter without a value.
    static const struct {
        const char* prefix;
        int number;
    } known[] = {
        {"no such table: ", err::TableNotFound},
        {"no such column: ", err::TooFewParameters},
        {"no such function: ", err::UndefinedFunction},
        {"ambiguous column name: ", err::AmbiguousField},
        {"duplicate column name: ", err::DuplicateField},
    };
    for (const auto& k : known) {
        const QString prefix = QLatin1String(k.prefix);
        if (msg.startsWith(prefix))
            raise(k.number, tailName(msg, prefix));
    }
    static const QRegularExpression exists(QStringLiteral("^(?:table|index|view) (.+) already exists$"));
    const auto m = exists.match(msg);
    if (m.hasMatch())
        raise(err::TableExists, tailName(m.captured(1), QString()));
    if (msg.contains(QLatin1String("not authorized")))
        raise(err::NoPermission, context);
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input"))
        || msg.contains(QLatin1String("unrecognized token")))
        raise(err::SyntaxError, msg);
    raise(err::Reserved, msg);
}

// ---------------------------------------------------------------- hooks

TableCounter* Connection::hookCounter(const char* table)
{
    // The hook fires once per row, mostly for the same table in a row, so the last name is kept
    // and compared before a string is built and looked up. The plain pointer stays good because
    // counters_ owns the counter. Name and pointer must change together.
    if (hookCounter_ && std::strcmp(hookName_.constData(), table) == 0)
        return hookCounter_;
    hookName_ = QByteArray(table);
    hookCounter_ = counter(QString::fromUtf8(table)).get();
    return hookCounter_;
}

void Connection::onUpdate(void* self, int op, const char* dbName, const char* table, sqlite3_int64 rowid)
{
    // SQLite calls this in the middle of a step, where the connection may not be used for other
    // SQL. It therefore only counts and records; the work on the rows follows in executeUser.
    auto* c = static_cast<Connection*>(self);
    if (std::strcmp(dbName, "main") != 0)
        return;
    // The raised count makes a rowid remembered by nextRowid stale.
    ++c->hookCounter(table)->value;
    if (!c->notifyScheduled_ && !c->observers_.empty())
        c->scheduleNotify();
    // Only executeUser captures. Inserted and updated rows are kept one by one for the checks,
    // while of the deleted ones the highest rowid is enough, as noteDeleted stores nothing but a
    // maximum.
    if (!c->capture_)
        return;
    ChangeCapture::Table& t = c->capture_->tables[QString::fromUtf8(table)];
    if (op == SQLITE_INSERT)
        t.inserted.push_back(rowid);
    else if (op == SQLITE_UPDATE)
        t.updated.push_back(rowid);
    else if (op == SQLITE_DELETE)
        t.maxDeleted = std::max<qint64>(t.maxDeleted, rowid);
}

// While a caller's statement is planned (dao::InspectStatement): the
// authorizer's actions and their table. Kept here, not in the connection, so
// that the connection's layout stays as its many users know it.
std::vector<std::pair<int, QString>>* authorizedLog = nullptr;

int Connection::onAuthorize(void* self, int action, const char* a, const char* b, const char* dbName,
                            const char*)
{
    // Asked while a statement is being prepared, before any of it runs. SQLITE_DENY makes the
    // preparation fail, which fail reports as NoPermission.
    auto* c = static_cast<Connection*>(self);
    if (!c->userMode_)
        return SQLITE_OK;
    if (authorizedLog)
        authorizedLog->emplace_back(action, a ? QString::fromUtf8(a) : QString());
    if (dbName && std::strcmp(dbName, "main") != 0 && std::strcmp(dbName, "temp") != 0)
        return SQLITE_DENY;
    // The layer's two bookkeeping tables may be neither written nor dropped nor altered by a
    // caller's SQL.
    const auto layerTable = [](const char* name) {
        return name
            && (sqlite3_stricmp(name, queriesTable) == 0 || sqlite3_stricmp(name, rowidsTable) == 0);
    };
    switch (action) {
    // A BEGIN, COMMIT or SAVEPOINT from the caller would upset transDepth_ and the savepoints
    // counted here; an ATTACH would bring in tables that the hook does not count.
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: return SQLITE_DENY;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (layerTable(a))
            return SQLITE_DENY;
        // For an update SQLite asks once per column being set, with the table in a and the column
        // in b. The lower-case names collected here tell validate which fields of the updated rows
        // to check.
        if (action == SQLITE_UPDATE && c->capture_ && a && b)
            c->capture_->updatedColumns[QString::fromUtf8(a).toLower()].insert(QString::fromUtf8(b).toLower());
        // Deleting row by row keeps every deleted rowid in view (no truncation).
        if (action == SQLITE_DELETE && c->userKeyword_ == QLatin1String("DELETE") && a
            && sqlite3_strnicmp(a, "sqlite_", 7) != 0)
            return SQLITE_IGNORE;
        return SQLITE_OK;
    case SQLITE_DROP_TABLE:
    case SQLITE_ALTER_TABLE:
        // For ALTER TABLE SQLite passes the database in a and the table in b; for DROP TABLE the
        // table is in a.
        if (layerTable(action == SQLITE_ALTER_TABLE ? b : a))
            return SQLITE_DENY;
        if (c->capture_)
            c->capture_->schemaChanged = true;
        return SQLITE_OK;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
        // Not refused, only noted: executeUser drops the cached schema once the statement has run.
        if (c->capture_)
            c->capture_->schemaChanged = true;
        return SQLITE_OK;
    default: return SQLITE_OK;
    }
}

// ---------------------------------------------------------------- counters and schema

std::shared_ptr<TableCounter> Connection::counter(const QString& table)
{
    // Created on first request and shared by all spellings of the name. Holders keep seeing
    // changes even after the table's cached TableInfo has been dropped.
    const QString key = table.toLower();
    auto it = counters_.find(key);
    if (it == counters_.end())
        it = counters_.insert(key, std::make_shared<TableCounter>());
    return *it;
}

void Connection::addObserver(ChangeObserver* o)
{
    // Adding twice has no effect. The pointers are not owned, so an observer has to remove itself
    // before it is destroyed.
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void Connection::removeObserver(ChangeObserver* o)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void Connection::scheduleNotify()
{
    // At most one notification is queued at a time, so a statement changing a thousand rows tells
    // the observers once. Without an application object there is no queue, and nobody is told.
    if (notifyScheduled_ || !QCoreApplication::instance())
        return;
    notifyScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive] {
            if (alive.expired())
                return;
            // Cleared before the calls, so a change made by an observer queues a new round.
            notifyScheduled_ = false;
            // An observer may add or remove observers while it is told. The copy keeps the loop
            // valid, and the search skips one that an earlier observer has just removed.
            const std::vector<ChangeObserver*> copy = observers_;
            for (ChangeObserver* o : copy)
                if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
                    o->connectionChanged();
        },
        Qt::QueuedConnection);
}

void Connection::invalidateAll()
{
    if (!observers_.empty())
        scheduleNotify();
    // A rollback does not fire the update hook, so the counters still look current. The new epoch
    // is what makes the remembered rowids stale then.
    ++epoch_;
    invalidateSchema();
}

void Connection::invalidateTable(const QString& name)
{
    if (!observers_.empty())
        scheduleNotify();
    ++schemaVersion_;
    const QString key = name.toLower();
    tables_.remove(key);
    // With no list loaded there is nothing to correct; the next tableNames call reads all names
    // afresh.
    if (!schemaLoaded_)
        return;
    // Only this one name may have come or gone.
    Stmt s = prepare(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    s.bind(1, name);
    tableNames_.remove(key);
    if (s.step())
        tableNames_.insert(key, fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))));
}

void Connection::invalidateSchema()
{
    if (!observers_.empty())
        scheduleNotify();
    ++schemaVersion_;
    // The counters are left alone here, since others may be holding them.
    schemaLoaded_ = false;
    tableNames_.clear();
    tables_.clear();
}

QStringList Connection::tableNames()
{
    if (!schemaLoaded_) {
        tableNames_.clear();
        Stmt s = prepare(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'"));
        while (s.step()) {
            const QString name = fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
            // Found by the lower-case key, returned in the spelling of the database.
            tableNames_.insert(name.toLower(), name);
        }
        schemaLoaded_ = true;
    }
    return tableNames_.values();
}

std::shared_ptr<const TableInfo> Connection::table(const QString& name)
{
    // Null for an unknown table. A description once built is reused until the table or the whole
    // schema is invalidated.
    const QString key = name.toLower();
    if (auto it = tables_.constFind(key); it != tables_.cend())
        return *it;
    // Called only to fill tableNames_ if needed; the result is not used.
    tableNames();
    const auto found = tableNames_.constFind(key);
    if (found == tableNames_.cend())
        return nullptr;
    auto info = std::make_shared<TableInfo>();
    info->name = *found;
    info->quotedName = jetsql::quote(info->name);
    info->counter = counter(info->name);
    info->system = isSystemTableName(info->name);
    Stmt s = prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    s.bind(1, info->name);
    QStringList quoted;
    int position = 0;
    while (s.step()) {
        const QString field = fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
        const QString declared = fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
        // Fields and quoted columns are filled in step. validate relies on it: column n of a
        // SELECT over columnList is fields[n].
        info->fields.push_back(types::fromDeclared(field, declared, position++, true));
        quoted << jetsql::quote(field);
    }
    info->columnList = quoted.join(QStringLiteral(", "));
    tables_.insert(key, info);
    return info;
}

// ---------------------------------------------------------------- rowids

qint64 Connection::highWater(const QString& table)
{
    // The bookkeeping table exists only after the first noted deletion; until then, and for a
    // table without an entry, the mark is 0.
    if (!this->table(QLatin1String(rowidsTable)))
        return 0;
    Stmt s = prepare(QStringLiteral("SELECT \"Seq\" FROM \"MSysRowids\" WHERE \"Name\" = ?"));
    s.bind(1, table);
    return s.step() ? sqlite3_column_int64(s.get(), 0) : 0;
}

qint64 Connection::nextRowid(const TableInfo& t)
{
    // The remembered number holds while neither the table's counter nor the epoch has moved, which
    // spares a query per insert.
    if (t.nextCounter == t.counter->value && t.nextEpoch == epoch_ && t.nextRowid > 0)
        return t.nextRowid;
    Stmt s = prepare(QStringLiteral("SELECT max(rowid) FROM ") + t.quotedName);
    const qint64 maxRowid = s.step() ? sqlite3_column_int64(s.get(), 0) : 0;
    // One behind both the highest row present and the highest noted as deleted: with rows up to 7
    // and a mark of 12 the next is 13. In an empty table max(rowid) is NULL and reads as 0, giving
    // 1 without a mark.
    t.nextRowid = std::max(maxRowid, highWater(t.name)) + 1;
    t.nextCounter = t.counter->value;
    t.nextEpoch = epoch_;
    return t.nextRowid;
}

void Connection::noteInserted(const TableInfo& t, qint64 rowid)
{
    // Meant to run after the insert, when the hook has already raised the counter. Taking over the
    // new count keeps the remembered number valid for the next row.
    t.nextRowid = rowid + 1;
    t.nextCounter = t.counter->value;
    t.nextEpoch = epoch_;
}

void Connection::noteDeleted(const QString& table, qint64 rowid)
{
    beginWrite();
    if (!this->table(QLatin1String(rowidsTable))) {
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"MSysRowids\" (\"Name\" TEXT PRIMARY KEY COLLATE NOCASE, "
                            "\"Seq\" INTEGER NOT NULL)"));
        // Without this the cached list of names would still lack the new table, and highWater
        // would go on returning 0.
        invalidateTable(QLatin1String(rowidsTable));
    }
    // The mark can only grow: with 12 stored, noting the deletion of row 5 leaves it at 12.
    Stmt s = prepare(QStringLiteral("INSERT INTO \"MSysRowids\" (\"Name\", \"Seq\") VALUES (?, ?) "
                                    "ON CONFLICT (\"Name\") DO UPDATE SET \"Seq\" = max(\"Seq\", excluded.\"Seq\")"));
    s.bind(1, table);
    s.bind(2, rowid);
    s.step();
}

// ---------------------------------------------------------------- transactions

void Connection::beginWrite()
{
    if (!db_)
        raise(err::ObjectInvalid);
    if (readOnly_)
        raise(err::ReadOnly);
    if (!sqlite3_get_autocommit(db_))
        return;  // inside the implicit or the caller's transaction already
    // IMMEDIATE takes the write lock at once, so another program's lock shows up here and not in
    // the middle of a change.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    implicitOpen_ = true;
    if (commitScheduled_)
        return;
    if (!QCoreApplication::instance()) {
        return;  // no event loop: committed by flush() and on closing
    }
    // The commit is queued, not run: all changes made before control returns to the event loop
    // share it. The weak pointer lets the queued call notice that the connection has been
    // destroyed meanwhile.
    commitScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive] {
            if (alive.expired())
                return;
            commitScheduled_ = false;
            idleCommit(false);
        },
        Qt::QueuedConnection);
}

namespace {
// Retries wait this long for another program's lock, so the window stays usable.
constexpr int kRetryBusyMs = 200;
// Pause between two attempts to commit while the lock persists.
constexpr int kRetryIntervalMs = 1000;
// The user hears of it once this many attempts in a row have failed.
constexpr int kTellAfterFailures = 3;

std::function<void(const QString&, const vb::VbError&)>& commitFailureHandler()
{
    static std::function<void(const QString&, const vb::VbError&)> handler;
    return handler;
}
}  // namespace

void Connection::idleCommit(bool retry)
{
    std::optional<vb::VbError> failure;
    if (retry && db_)
        sqlite3_busy_timeout(db_, kRetryBusyMs);
    // Runs from the event loop, which an exception must not pass through, so the error is kept and
    // dealt with below.
    try {
        flush();
    } catch (const vb::VbError& e) {
        failure = e;
    }
    if (db_)
        sqlite3_busy_timeout(db_, 2000);
    if (!failure) {
        failedCommits_ = 0;
        return;
    }
    // Changes that SQLite gave up are told at once: waiting cannot help them.
    const bool lost = !implicitOpen_;
    // Counted only when the changes still exist. The comparison is for equality, so while a lock
    // lasts the third failure is told and the fourth and later ones are not, until a success sets
    // the count back to 0.
    const bool tell = lost || ++failedCommits_ == kTellAfterFailures;
    if (lost)
        failedCommits_ = 0;
    if (tell && commitFailureHandler()) {
        // The handler may commit itself (Retry), or the table may close meanwhile.
        const std::weak_ptr<bool> alive = alive_;
        // Copied, because the connection and its path_ may be gone while the handler is still
        // using it.
        const QString path = path_;
        commitFailureHandler()(path, *failure);
        if (alive.expired())
            return;
    }
    // Looked at again after the handler, which may have committed already. Only a transaction
    // still open needs another attempt.
    if (db_ && implicitOpen_ && !sqlite3_get_autocommit(db_))
        scheduleRetry();
}

void Connection::scheduleRetry()
{
    if (retryScheduled_ || !QCoreApplication::instance())
        return;
    retryScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(kRetryIntervalMs, QCoreApplication::instance(), [this, alive] {
        if (alive.expired())
            return;
        // Cleared first, so that idleCommit can order the next attempt itself.
        retryScheduled_ = false;
        idleCommit(true);
    });
}

void setCommitFailureHandler(std::function<void(const QString& path, const vb::VbError& failure)> handler)
{
    commitFailureHandler() = std::move(handler);
}

void Connection::flush()
{
    // With a caller's transaction open nothing is committed: a COMMIT would end the surrounding
    // transaction together with the caller's savepoints.
    if (!db_ || !implicitOpen_ || transDepth_ > 0)
        return;
    if (sqlite3_get_autocommit(db_)) {
        // SQLite ended the transaction itself after an error: what it held is gone.
        implicitOpen_ = false;
        invalidateAll();
        return;
    }
    // When a lock stops the COMMIT, the transaction and implicitOpen_ both stay, and the next
    // flush tries again with nothing lost.
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_)) {
        // SQLite gave the transaction up (a full disk, an I/O error; not a
        // lock, which keeps it): say so, a retry cannot bring the changes back.
        implicitOpen_ = false;
        invalidateAll();
        // fail picks the number and text for the error; it is caught here only to add that the
        // changes are lost.
        try {
            fail(rc);
        } catch (const vb::VbError& e) {
            throw vb::VbError(e.number(),
                              e.description()
                                  + QStringLiteral(" Die Änderungen seit dem letzten Schreiben sind verloren."),
                              e.source());
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
    implicitOpen_ = false;
}

Connection::Savepoint::Savepoint(Connection& c) : c_(c)
{
    // The implicit transaction must be open first; a savepoint outside one would start a
    // transaction itself, and its release would commit. The fixed name may be nested, as SQLite
    // takes the innermost savepoint of that name.
    c_.beginWrite();
    c_.exec(QStringLiteral("SAVEPOINT dao_change"));
}

Connection::Savepoint::~Savepoint()
{
    // Undoes the change unless release was reached, so an exception on the way needs no extra
    // handling.
    if (done_ || !c_.db_)
        return;
    // ROLLBACK TO undoes the changes but leaves the savepoint standing, so it has to be released
    // as well. The raw call is used because exec could raise inside a destructor.
    sqlite3_exec(c_.db_, "ROLLBACK TO dao_change; RELEASE dao_change", nullptr, nullptr, nullptr);
    c_.invalidateAll();
}

void Connection::Savepoint::release()
{
    c_.exec(QStringLiteral("RELEASE dao_change"));
    // Set only after the RELEASE has worked; if that raises, the destructor still rolls back.
    done_ = true;
}

void Connection::beginTrans()
{
    beginWrite();
    // Nested levels become dao_trans_1, dao_trans_2 and so on. The depth rises only after the
    // savepoint exists, so a failure leaves no level counted that is not there.
    exec(QStringLiteral("SAVEPOINT dao_trans_%1").arg(transDepth_ + 1));
    ++transDepth_;
}

// SQLite rolls a whole transaction back by itself after some failures (a
// full disk, an I/O error): the caller's savepoints are gone with it, and
// so is every level the connection counted.
bool Connection::transactionLost()
{
    // Autocommit back on means that SQLite has no transaction open any more, whatever depth is
    // still counted here.
    if (!db_ || !sqlite3_get_autocommit(db_))
        return false;
    transDepth_ = 0;
    implicitOpen_ = false;
    invalidateAll();
    return true;
}

void Connection::commitTrans()
{
    if (transDepth_ == 0)
        raise(err::NotInTransaction);
    try {
        // Releasing an inner level only merges it into the one around it. If it fails while SQLite
        // keeps the transaction, the level stays counted and can still be rolled back.
        exec(QStringLiteral("RELEASE dao_trans_%1").arg(transDepth_));
    } catch (...) {
        transactionLost();
        throw;
    }
    --transDepth_;
    // An idle commit that came while the transaction was open did nothing and has used up its
    // turn. The outermost level therefore commits here; if a commit is still queued, it is left to
    // that.
    if (transDepth_ == 0 && implicitOpen_ && !commitScheduled_)
        flush();  // no commit is waiting for the event loop
}

void Connection::rollbackTrans()
{
    if (transDepth_ == 0)
        raise(err::NotInTransaction);
    // Already rolled back by SQLite: nothing is left to undo.
    if (transactionLost())
        return;
    try {
        // Only the innermost level is undone: at depth 2 dao_trans_2 goes, and the changes made
        // under dao_trans_1 before it remain.
        exec(QStringLiteral("ROLLBACK TO dao_trans_%1").arg(transDepth_));
        exec(QStringLiteral("RELEASE dao_trans_%1").arg(transDepth_));
    } catch (...) {
        // The level is given up either way, so the next command can begin its own.
        if (!transactionLost()) {
            --transDepth_;
            invalidateAll();
        }
        throw;
    }
    --transDepth_;
    invalidateAll();
}

void Connection::use(const QString& table, int delta)
{
    const QString key = table.toLower();
    // Counts the users of a table, with delta raising or lowering the number. At 0 or below the
    // entry disappears, so it cannot turn negative.
    const int n = uses_.value(key) + delta;
    if (n <= 0)
        uses_.remove(key);
    else
        uses_.insert(key, n);
}

bool Connection::inUse(const QString& table) const
{
    return uses_.value(table.toLower()) > 0;
}

// ---------------------------------------------------------------- the caller's statements

qint64 Connection::executeUser(const QString& sqliteSql, bool refuseWrites)
{
    const QString keyword = jetsql::leadingKeyword(jetsql::tokenize(sqliteSql));
    ChangeCapture capture;
    // Must be set before prepareUser, since the authorizer reports the updated columns during
    // preparation. The guard clears the pointer on each way out, because it leads to a local
    // object.
    capture_ = &capture;
    struct ClearCapture {
        Connection* c;
        ~ClearCapture() { c->capture_ = nullptr; }
    } clear{this};
    Stmt stmt = prepareUser(sqliteSql, keyword);
    // Read-only with result columns means a query that returns rows, which is not run here.
    if (sqlite3_stmt_readonly(stmt.get()) && stmt.columnCount() > 0)
        raise(err::CannotExecuteSelect);
    if ((readOnly_ || refuseWrites) && !sqlite3_stmt_readonly(stmt.get()))
        raise(err::ReadOnly);
    // Declared after the statement and so destroyed before it: on an error the rollback happens
    // while the statement still exists, which is why it is reset in the handler below.
    Savepoint savepoint(*this);
    qint64 changed = 0;
    try {
        while (stmt.step()) {
        }
    } catch (...) {
        sqlite3_reset(stmt.get());  // no statement may be running when the savepoint rolls back
        throw;
    }
    // Taken now, because the updates of validate and renumberInserted would replace the number.
    changed = sqlite3_changes64(db_);
    sqlite3_reset(stmt.get());
    // From here on the layer's own updates must not be recorded: they would alter the lists being
    // gone through below.
    capture_ = nullptr;
    if (capture.schemaChanged)
        invalidateSchema();
    // The order counts: validate looks rows up by the rowids captured, which renumberInserted
    // changes afterwards. If a value does not fit, the raised error makes the savepoint undo the
    // whole statement.
    validate(capture);
    renumberInserted(capture);
    for (auto it = capture.tables.cbegin(); it != capture.tables.cend(); ++it)
        if (it->maxDeleted > 0 && !isSystemTableName(it.key()))
            noteDeleted(it.key(), it->maxDeleted);
    savepoint.release();
    return changed;
}

namespace {

// Checks a value that a statement stored: null if it fits, else the value to store
// instead (Jet rounds whole numbers); raises when nothing fits.
std::optional<QVariant> checkStored(const FieldDef& f, sqlite3_stmt* s, int col)
{
    const int kind = sqlite3_column_type(s, col);
    if (kind == SQLITE_NULL)
        return std::nullopt;
    if (kind == SQLITE_BLOB)
        raise(err::TypeConversion, f.name, QStringLiteral("(Binärdaten)"));
    if (types::isText(f.type)) {
        // A number in a text field is not refused but converted to the field's type.
        if (kind != SQLITE_TEXT)
            return types::toStored(f, readColumn(s, col, dbDouble));
        if (f.type == dbText) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                                                   sqlite3_column_bytes(s, col));
            // The size is compared in UTF-16 units, as QString counts them, not in bytes.
            if (text.size() > f.size)
                raise(err::FieldTooSmall, f.name, QString::number(f.size));
        }
        return std::nullopt;
    }
    if (kind == SQLITE_INTEGER && types::isWhole(f.type)) {
        const qint64 v = sqlite3_column_int64(s, col);
        // An Integer field holds 16 bits and a Long field 32: 40000 raises in the first and passes
        // in the second.
        const qint64 lo = f.type == dbInteger ? -32768 : std::numeric_limits<qint32>::min();
        const qint64 hi = f.type == dbInteger ? 32767 : std::numeric_limits<qint32>::max();
        if (v < lo || v > hi)
            raise(err::TypeConversion, f.name, QString::number(v));
        return std::nullopt;
    }
    if (kind == SQLITE_FLOAT && f.type == dbDouble)
        return std::nullopt;
    if (kind == SQLITE_INTEGER && f.type == dbDouble)
        return std::nullopt;
    // A real in a whole-number field, a text in a number field, a number of another kind.
    const QVariant value = kind == SQLITE_TEXT ? readColumn(s, col, dbMemo) : readColumn(s, col, dbDouble);
    const QVariant stored = types::toStored(f, value);
    // A real in a Single field needs rewriting only if the conversion changed it; a value that
    // comes back equal stays as stored.
    if (kind == SQLITE_FLOAT && f.type == dbSingle && stored.toDouble() == sqlite3_column_double(s, col))
        return std::nullopt;
    if (kind == SQLITE_INTEGER && f.type == dbSingle)
        return std::nullopt;
    return stored;
}

}  // namespace

namespace {

// From this many updated rows on, validate finds the rows to check in one pass.
constexpr qsizetype kScanFrom = 256;

// An SQL condition that holds for every row whose value in one of the columns
// may not pass checkStored as it stands; a value it leaves out always passes
// (null, a whole number in range, a number in a Double field, a text that
// fits even at one UTF-16 unit per UTF-8 byte).
QString needsCheck(const QVector<FieldDef>& fields, const QSet<QString>& columns)
{
    // Each part is true for a value that needs a look. A NULL always passes, so it is excepted
    // before the type test.
    QStringList parts;
    for (const FieldDef& f : fields) {
        if (!columns.contains(f.name.toLower()))
            continue;
        const QString c = jetsql::quote(f.name);
        QString fits;
        switch (f.type) {
        case dbInteger:
            fits = QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -32768 AND 32767").arg(c);
            break;
        case dbLong:
            fits = QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -2147483648 AND 2147483647").arg(c);
            break;
        case dbSingle:
            // 16777216 is 2 to the power of 24, up to which a Single represents each whole number
            // exactly.
            fits = QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -16777216 AND 16777216").arg(c);
            break;
        case dbDouble:
            fits = QStringLiteral("typeof(%1) IN ('integer', 'real')").arg(c);
            break;
        case dbText:
            // UTF-8 never needs fewer bytes than UTF-16 needs units, so this may pick too many
            // rows but misses none. "Zürich" has 7 bytes and 6 units: for a field of size 6 it is
            // picked, then passed by checkStored.
            fits = QStringLiteral("typeof(%1) = 'text' AND length(CAST(%1 AS BLOB)) <= %2").arg(c).arg(f.size);
            break;
        case dbMemo:
            fits = QStringLiteral("typeof(%1) = 'text'").arg(c);
            break;
        default:
            // Never true, so each value other than NULL in a field of another type is checked.
            fits = QStringLiteral("0");
            break;
        }
        parts << QStringLiteral("NOT (%1 IS NULL OR (%2))").arg(c, fits);
    }
    // With no matching column the condition is 0 and the scan finds no row.
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(QStringLiteral(" OR "));
}

}  // namespace

void Connection::validate(const ChangeCapture& capture)
{
    for (auto it = capture.tables.cbegin(); it != capture.tables.cend(); ++it) {
        if (it->inserted.isEmpty() && it->updated.isEmpty())
            continue;
        // The table may have no description to check against, and system tables are not held to
        // Jet's field rules.
        const auto info = table(it.key());
        if (!info || info->system || info->fields.isEmpty())
            continue;
        // Inserted rows: every field; updated rows: the fields the statement sets.
        const QSet<QString> updatedColumns = capture.updatedColumns.value(info->name.toLower());
        struct Check {
            qint64 rowid;
            bool all;
        };
        QVector<Check> rows;
        // An insert can fill any field, by defaults too, so all of them are checked.
        for (qint64 r : it->inserted)
            rows.push_back({r, true});
        if (it->updated.size() < kScanFrom) {
            for (qint64 r : it->updated)
                rows.push_back({r, false});
        } else {
            // Many rows changed: one pass finds the few whose values need the
            // check below, instead of one read per changed row.
            const QSet<qint64> updated(it->updated.cbegin(), it->updated.cend());
            Stmt scan = prepare(QStringLiteral("SELECT rowid FROM ") + jetsql::quote(info->name)
                                + QStringLiteral(" WHERE ") + needsCheck(info->fields, updatedColumns));
            while (scan.step()) {
                const qint64 r = sqlite3_column_int64(scan.get(), 0);
                // The scan also meets unfitting values in rows that the statement did not touch;
                // those are left alone.
                if (updated.contains(r))
                    rows.push_back({r, false});
            }
        }
        Stmt s = prepare(QStringLiteral("SELECT ") + info->columnList + QStringLiteral(" FROM ")
                         + jetsql::quote(info->name) + QStringLiteral(" WHERE rowid = ?"));
        struct Fix {
            qint64 rowid;
            int field;
            QVariant value;
        };
        // Collected first and written after the loop, so the table is not changed while its rows
        // are being read.
        QVector<Fix> fixes;
        for (const Check& c : rows) {
            // SQLite refuses to bind values to a statement that still stands on a row.
            sqlite3_reset(s.get());
            s.bind(1, c.rowid);
            if (!s.step())
                continue;  // removed again by the same statement
            for (int f = 0; f < info->fields.size(); ++f) {
                const FieldDef& field = info->fields[f];
                // An updated row is checked only in the columns the statement set, so an old value
                // in another column does not make it fail.
                if (!c.all && !updatedColumns.contains(field.name.toLower()))
                    continue;
                if (auto fix = checkStored(field, s.get(), f))
                    fixes.push_back({c.rowid, f, *fix});
            }
        }
        for (const Fix& fix : fixes) {
            // The text is the same for each row of a field, so the cache supplies one compiled
            // statement again and again.
            Stmt u = prepare(QStringLiteral("UPDATE ") + jetsql::quote(info->name) + QStringLiteral(" SET ")
                             + jetsql::quote(info->fields[fix.field].name) + QStringLiteral(" = ? WHERE rowid = ?"));
            u.bind(1, fix.value);
            u.bind(2, fix.rowid);
            u.step();
        }
    }
}

void Connection::renumberInserted(const ChangeCapture& capture)
{
    for (auto it = capture.tables.cbegin(); it != capture.tables.cend(); ++it) {
        if (it->inserted.isEmpty() || isSystemTableName(it.key()))
            continue;
        QVector<qint64> rows = it->inserted;
        std::sort(rows.begin(), rows.end());
        const qint64 hw = highWater(it.key());
        // The rows are sorted, so if the lowest new rowid lies above the mark, none of them was
        // used before. Without noted deletions the mark is 0.
        if (rows.front() > hw)
            continue;
        // SQLite gave out rowids that deleted rows had: move the new rows behind every one.
        const QString t = jetsql::quote(it.key());
        Stmt m = prepare(QStringLiteral("SELECT max(rowid) FROM ") + t);
        // All new rows move, not just the reused numbers, which keeps their order. With a mark of
        // 12 and new rows 8 and 9, next is 13 and they become 13 and 14. Starting behind the
        // highest row present, no target is already taken.
        qint64 next = std::max(m.step() ? sqlite3_column_int64(m.get(), 0) : 0, hw) + 1;
        for (qint64 r : rows) {
            Stmt u = prepare(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET rowid = ? WHERE rowid = ?"));
            u.bind(1, next++);
            u.bind(2, r);
            u.step();
        }
    }
}

}  // namespace dao::detail
