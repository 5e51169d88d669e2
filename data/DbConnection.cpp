/*
 * Opens, creates, drops and closes one Firebird attachment through the loaded client library, and
 * runs the transactions of the data layer on it. The connection parameter block and the
 * transaction parameter blocks are built here from the settings, with the length of every item in
 * one byte. TransactionScope either borrows the explicit transaction of startTransaction() or
 * begins and rolls back one of its own. Each call that may hang is timed by the shared watchdog,
 * which aborts it through cancelHandle, an atomic copy of the attachment handle that is zero
 * whenever there is no attachment to abort. Text crosses the wire as raw bytes and is converted
 * through the configured code page.
 */
#include "data/DbConnection.h"

#include "data/DbPrivate.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// An item is a tag byte, one length byte and the bytes themselves, so value must be at most 255
// bytes long; limited() checks that for the texts from the settings.
void appendItem(QByteArray &block, char item, const QByteArray &value)
{
    block.append(item);
    block.append(char(value.size()));
    block.append(value);
}

// Always a length of 4 followed by the value low byte first: 30 goes in as item, 4, 0x1E, 0, 0, 0.
void appendInteger(QByteArray &block, char item, quint32 value)
{
    block.append(item);
    block.append(char(4));
    for (int i = 0; i < 4; ++i)
        block.append(char((value >> (8 * i)) & 0xFF));
}

// The limit is on UTF-8 bytes, not letters, because the block stores the byte count in one byte: a
// password of 200 letters that each take two bytes (400 bytes) throws tooLong.
QByteArray limited(const QString &tooLong, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > 255)
        throw StationError(tooLong);
    return bytes;
}

} // namespace

// --- DbConnectionPrivate ---------------------------------------------------------

void DbConnectionPrivate::requireOpen() const
{
    // The error is marked as a lost connection, so callers treat "never attached" the way they
    // treat a broken attachment and reconnect.
    if (db == 0)
        throw DbError(StationTexts::notConnected(), 0, 0, true);
}

isc_tr_handle DbConnectionPrivate::begin(TransactionKind kind)
{
    requireOpen();
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    if (kind == TransactionKind::Read) {
        // Read committed, record version: each read sees what others
        // committed before it ran, and never waits for a lock.
        tpb.append(char(isc_tpb_read));
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
        tpb.append(char(isc_tpb_nowait));
    } else {
        // Writes wait for a locked row up to lockTimeoutSeconds; with 0 they fail at once on a
        // lock conflict, just as reads do.
        tpb.append(char(isc_tpb_write));
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
        if (settings.lockTimeoutSeconds > 0) {
            tpb.append(char(isc_tpb_wait));
            appendInteger(tpb, char(isc_tpb_lock_timeout), quint32(settings.lockTimeoutSeconds));
        } else {
            tpb.append(char(isc_tpb_nowait));
        }
    }
    // Laid out as the transaction element that startMultiple expects: the handle of the database,
    // then the length and address of its parameter block; tpb must outlive the call, which it does
    // here.
    struct
    {
        isc_db_handle *database;
        ISC_LONG length;
        const char *block;
    } vector { &db, ISC_LONG(tpb.size()), tpb.constData() };
    FbStatus status;
    isc_tr_handle transaction = 0;
    fb->startMultiple(status, &transaction, 1, &vector);
    fb->check(status);
    return transaction;
}

void DbConnectionPrivate::commit(isc_tr_handle &transaction)
{
    FbStatus status;
    fb->commitTransaction(status, &transaction);
    fb->check(status);
}

void DbConnectionPrivate::rollback(isc_tr_handle &transaction) noexcept
{
    if (transaction == 0)
        return;
    FbStatus status;
    // The status of a failed rollback is dropped on purpose, since this runs on the way out of
    // another failure and must not throw.
    fb->rollbackTransaction(status, &transaction);
    // On a broken attachment the rollback fails too; the handle is gone with it.
    transaction = 0;
}

QByteArray DbConnectionPrivate::parameterBlock(bool creating, int pageSize, bool forcedWrites) const
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    appendItem(dpb, char(isc_dpb_user_name), limited(StationTexts::userNameTooLong(), settings.user));
    appendItem(dpb, char(isc_dpb_password), limited(StationTexts::passwordTooLong(), settings.password));
    // NONE: the server hands text bytes over unchanged; the code page is ours.
    appendItem(dpb, char(isc_dpb_lc_ctype), QByteArrayLiteral("NONE"));
    // Sent with an empty value, so only the presence of the tag counts; the path handed to attach
    // or create is UTF-8 from toUtf8().
    appendItem(dpb, char(isc_dpb_utf8_filename), QByteArray());
    if (settings.callTimeoutSeconds > 0)
        appendInteger(dpb, char(isc_dpb_connect_timeout), quint32(settings.callTimeoutSeconds));
    // Page size, dialect, forced writes and the database character set are items for creating a
    // file only; a plain attach never sends them.
    if (creating) {
        appendInteger(dpb, char(isc_dpb_page_size), quint32(pageSize));
        appendItem(dpb, char(isc_dpb_sql_dialect), QByteArray(1, char(SQL_DIALECT_V6)));
        appendItem(dpb, char(isc_dpb_force_write), QByteArray(1, char(forcedWrites ? 1 : 0)));
        appendItem(dpb, char(isc_dpb_set_db_charset), QByteArrayLiteral("NONE"));
    }
    return dpb;
}

void DbConnectionPrivate::setCodepage(const QString &codepage)
{
    // Checked before the converters are built, so an unknown name throws and leaves the old
    // decoder and encoder in place.
    ConnectionSettings::checkCodepage(codepage);
    const QByteArray name = codepage.toLatin1();
    decoder.emplace(name.constData());
    encoder.emplace(name.constData());
}

void DbConnectionPrivate::attached()
{
    cancelHandle.store(db);
    // Each attachment gets a new number, and a prepared statement holding an older one prepares
    // again before it is used.
    ++generation;
}

void DbConnectionPrivate::watch()
{
    // A zero or negative timeout removes the watchdog, so TransactionScope and WatchedCall skip
    // arming it.
    if (settings.callTimeoutSeconds <= 0) {
        watchdog.reset();
        return;
    }
    if (!watchdog)
        watchdog = std::make_unique<CallWatchdog>([this] {
            // Runs on the watchdog's thread, so it reads the atomic copy rather than db; a zero
            // copy means a drop or detach is under way or done and there is nothing to abort.
            isc_db_handle handle = cancelHandle.load();
            if (handle == 0)
                return;
            FbStatus status;
            fb->cancelOperation(status, &handle, fb_cancel_abort);
        });
}

std::chrono::milliseconds DbConnectionPrivate::callLimit(TransactionKind kind) const
{
    // a write may wait for a locked row first, by design
    const int seconds
        = settings.callTimeoutSeconds + (kind == TransactionKind::Write ? settings.lockTimeoutSeconds : 0);
    // With callTimeoutSeconds 10 and lockTimeoutSeconds 5, a write gets 15000 ms and a read or a
    // watched call 10000 ms.
    return std::chrono::milliseconds(1000 * qint64(seconds));
}

// --- TransactionScope ------------------------------------------------------------

TransactionScope::TransactionScope(DbConnectionPrivate &connection, DbConnectionPrivate::TransactionKind kind)
    : m_connection(connection)
    , m_own(connection.explicitTransaction == 0)
{
    // Nothing is armed without an attachment, since begin() or requireOpen() below throws at once
    // in that case.
    if (connection.watchdog && connection.db != 0) {
        connection.watchdog->arm(connection.callLimit(kind));
        m_watched = true;
    }
    // a failed begin leaves no transaction: the destructor does not run
    auto unwatch = qScopeGuard([this] {
        if (m_watched)
            m_connection.watchdog->disarm();
    });
    // With an explicit transaction open the scope only checks the attachment; commit() and the
    // destructor then leave that transaction alone.
    if (m_own)
        m_transaction = connection.begin(kind);
    else
        connection.requireOpen();
    // Past this point the destructor owns the disarm; dismissing keeps it from running twice.
    unwatch.dismiss();
}

TransactionScope::~TransactionScope()
{
    // rollback() returns at once for a zero handle, so this undoes only work that was never
    // committed through this scope.
    if (m_own)
        m_connection.rollback(m_transaction);
    if (m_watched)
        m_connection.watchdog->disarm();
}

void TransactionScope::commit()
{
    if (m_own)
        m_connection.commit(m_transaction);
}

// --- DbConnection ----------------------------------------------------------------

namespace {

// The watchdog's deadline, when the connection has a watchdog, over one call
// made outside any transaction (a detach, a ping).
class WatchedCall
{
public:
    // Always timed with the read limit, as no lock wait is involved in a detach or a ping.
    explicit WatchedCall(DbConnectionPrivate &connection)
        : m_watchdog(connection.watchdog.get())
    {
        if (m_watchdog)
            m_watchdog->arm(connection.callLimit(DbConnectionPrivate::TransactionKind::Read));
    }
    ~WatchedCall()
    {
        if (m_watchdog)
            m_watchdog->disarm();
    }
    WatchedCall(const WatchedCall &) = delete;
    WatchedCall &operator=(const WatchedCall &) = delete;

private:
    CallWatchdog *m_watchdog;
};

} // namespace

DbConnection::DbConnection()
    : d(std::make_unique<DbConnectionPrivate>())
{
}

DbConnection::~DbConnection()
{
    // Rolled back before close() so the explicit transaction is ended even when close() finds no
    // attachment; the watchdog is reset last because close() still arms it.
    if (d->explicitTransaction)
        d->rollback(d->explicitTransaction);
    close();
    d->watchdog.reset();
}

void DbConnection::open(const ConnectionSettings &settings)
{
    // Any earlier attachment is let go first, including its explicit transaction.
    close();
    // The code page is checked before the library is loaded or anything is changed, so a bad name
    // throws while the connection is still closed.
    d->setCodepage(settings.codepage);
    d->fb = &FbClient::load(settings.clientLibrary);
    // Stored before the attach because parameterBlock() reads user, password and timeouts from
    // d->settings; after a failed attach these settings stay, with db still 0.
    d->settings = settings;

    const QByteArray path = settings.database.toUtf8();
    const QByteArray dpb = d->parameterBlock(false, 0, false);
    FbStatus status;
    isc_db_handle db = 0;
    d->fb->attachDatabase(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData());
    d->fb->check(status);
    d->db = db;
    // db is set only after check() passed, so a failed attach leaves the connection closed.
    d->attached();
    d->watch();
}

void DbConnection::create(const ConnectionSettings &settings, const CreateOptions &options)
{
    close();
    d->setCodepage(settings.codepage);
    d->fb = &FbClient::load(settings.clientLibrary);
    d->settings = settings;

    const QByteArray path = settings.database.toUtf8();
    const QByteArray dpb = d->parameterBlock(true, options.pageSize, options.forcedWrites);
    FbStatus status;
    isc_db_handle db = 0;
    // Same path as open(), but with the parameter block for creating (page size, dialect 3, forced
    // writes, character set NONE).
    d->fb->createDatabase(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData(), 0);
    d->fb->check(status);
    d->db = db;
    d->attached();
    d->watch();
}

void DbConnection::drop()
{
    d->requireOpen();
    if (d->explicitTransaction)
        d->rollback(d->explicitTransaction);
    // Cleared before the drop, so neither the watchdog nor cancelOperation() can abort a call on a
    // handle that is being dropped.
    d->cancelHandle.store(0);
    FbStatus status;
    d->fb->dropDatabase(status, &d->db);
    if (status.failed()) {
        // The error is taken from the status before close() runs, because close() issues calls of
        // its own.
        const DbError error = d->fb->error(status);
        close();
        throw error;
    }
    d->db = 0;
}

void DbConnection::close()
{
    if (d->db == 0)
        return;
    // Every close ends the explicit transaction without committing it.
    if (d->explicitTransaction)
        d->rollback(d->explicitTransaction);
    {
        // a frozen server would hold the detach as long as any other call
        const WatchedCall watched(*d);
        FbStatus status;
        d->fb->detachDatabase(status, &d->db);
    }
    // Cleared only after the detach, so a hung detach can still be aborted through this handle.
    d->cancelHandle.store(0);
    // A detach from a lost attachment fails; the client has let go of it anyway.
    d->db = 0;
}

void DbConnection::probe(const ConnectionSettings &settings)
{
    // A connection of its own that its destructor closes, also when open() throws halfway.
    DbConnection connection;
    connection.open(settings);
    connection.close();
}

bool DbConnection::isOpen() const
{
    return d->db != 0;
}

bool DbConnection::isAlive()
{
    if (d->db == 0)
        return false;
    // The ping is timed like a detach, so a frozen server makes this return false once the
    // watchdog aborts it, instead of blocking.
    const WatchedCall watched(*d);
    FbStatus status;
    d->fb->ping(status, &d->db);
    return !status.failed();
}

void DbConnection::reconnect()
{
    // A copy, because open() assigns its argument to d->settings and must not read from the member
    // it overwrites.
    const ConnectionSettings settings = d->settings;
    close();
    open(settings);
}

const ConnectionSettings &DbConnection::settings() const
{
    return d->settings;
}

QString DbConnection::decode(const QByteArray &bytes) const
{
    // Built on first use when open() has not run, from whatever code page the settings hold.
    if (!d->decoder)
        d->setCodepage(d->settings.codepage);
    // Clears any half sequence a previous call left behind, so each call converts its bytes on
    // their own.
    d->decoder->resetState();
    return d->decoder->decode(bytes);
}

QByteArray DbConnection::encode(const QString &text) const
{
    if (!d->encoder)
        d->setCodepage(d->settings.codepage);
    d->encoder->resetState();
    QByteArray bytes = d->encoder->encode(text);
    if (d->encoder->hasError()) {
        // resetState() does not clear the error of every converter: start afresh
        d->encoder.emplace(d->settings.codepage.toLatin1().constData());
        // the text is never quoted: it may be a password
        throw StationError(StationTexts::textNotStorable(d->settings.codepage));
    }
    return bytes;
}

// Also false when the code page itself is unknown, since setCodepage() throws a StationError then
// as well.
bool DbConnection::canEncode(const QString &text) const
{
    try {
        encode(text);
        return true;
    } catch (const StationError &) {
        return false;
    }
}

quint64 DbConnection::generation() const
{
    return d->generation;
}

void DbConnection::cancelOperation()
{
    // Reads the atomic copy, not db, because this may run on another thread while db is in use.
    isc_db_handle handle = d->cancelHandle.load();
    if (handle == 0 || !d->fb)
        return;
    FbStatus status;
    d->fb->cancelOperation(status, &handle, fb_cancel_abort);
}

void DbConnection::startTransaction()
{
    if (d->explicitTransaction)
        throw DbError(StationTexts::transactionAlreadyOpen());
    // begin() checks the attachment, so without one this throws the not-connected error and
    // nothing is stored.
    d->explicitTransaction = d->begin(DbConnectionPrivate::TransactionKind::Write);
}

void DbConnection::commit()
{
    if (!d->explicitTransaction)
        throw DbError(StationTexts::noTransaction());
    try {
        d->commit(d->explicitTransaction);
    } catch (...) {
        // A failed commit leaves the transaction rolled back and inTransaction() false before the
        // error goes on.
        d->rollback(d->explicitTransaction);
        throw;
    }
}

void DbConnection::rollback()
{
    // Does nothing when no transaction is open.
    d->rollback(d->explicitTransaction);
}

bool DbConnection::inTransaction() const
{
    return d->explicitTransaction != 0;
}

void DbConnection::executeScript(const QString &script)
{
    // isql commands that have no meaning here: every statement commits.
    static const QRegularExpression ignored(
        QStringLiteral("^(COMMIT|SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|ECHO|LIST|BAIL|HEADING|WARNINGS))\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Each statement gets a scope of its own: with no explicit transaction it is committed before
    // the next one runs, so a failure keeps every earlier statement; with one open, nothing is
    // committed here.
    for (const QString &statement : SqlText::splitScript(script)) {
        if (ignored.match(statement).hasMatch())
            continue;
        TransactionScope transaction(*d, DbConnectionPrivate::TransactionKind::Write);
        const QByteArray text = encode(statement);
        FbStatus status;
        d->fb->executeImmediate(status, &d->db, transaction.handle(), 0, text.constData(), SQL_DIALECT_V6,
                                nullptr);
        // Only the first 300 letters of the statement go into the message.
        d->fb->check(status, StationTexts::inStatement(statement.left(300)));
        transaction.commit();
    }
}
