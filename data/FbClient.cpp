/*
 * Loads a Firebird client library at run time with dlopen, fills an FbClient with its entry
 * points, and turns a status vector from those calls into a DbError. load keeps one FbClient per
 * library string in a process-wide table guarded by a mutex, so callers that name the same string
 * share one resolved set, and a missing entry point throws DbError naming it. error scans the
 * vector once for connection-loss and truncation codes and for the first text argument. It then
 * builds the message from fb_interpret lines, and uses station texts instead for refused logins
 * and lost servers.
 */
#include "data/FbClient.h"

#include "data/StationTexts.h"

#include <QHash>
#include <QMutex>
#include <dlfcn.h>
#include <memory>

namespace {

template<typename Function>
void resolve(void *library, const char *name, Function &function, const QString &libraryName)
{
    // dlsym returns a void pointer; it is cast to the exact function-pointer type of the member
    // being filled.
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        throw DbError(StationTexts::clientLibraryLacks(libraryName, QString::fromLatin1(name)));
}

} // namespace

const FbClient &FbClient::load(const QString &library)
{
    static QMutex mutex;
    // Entries are never removed, so the reference returned from the shared_ptr stays valid for the
    // rest of the process. The key is the string as given, so two spellings of one path each get
    // their own FbClient.
    static QHash<QString, std::shared_ptr<FbClient>> loaded;
    QMutexLocker locker(&mutex);
    if (const auto found = loaded.constFind(library); found != loaded.cend())
        return **found;

    // RTLD_NOW resolves all of the library's own symbols here, so a broken library fails at this
    // call. RTLD_GLOBAL makes its symbols visible to libraries loaded after it.
    void *handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        throw DbError(StationTexts::clientLibraryNotLoaded(library, QString::fromLocal8Bit(dlerror())));

    // Every entry point is resolved before the client is stored, so a library that lacks any one
    // of them is never put in the table.
    auto client = std::make_shared<FbClient>();
    resolve(handle, "isc_attach_database", client->attachDatabase, library);
    resolve(handle, "isc_create_database", client->createDatabase, library);
    resolve(handle, "isc_detach_database", client->detachDatabase, library);
    resolve(handle, "isc_drop_database", client->dropDatabase, library);
    resolve(handle, "isc_start_multiple", client->startMultiple, library);
    resolve(handle, "isc_commit_transaction", client->commitTransaction, library);
    resolve(handle, "isc_rollback_transaction", client->rollbackTransaction, library);
    resolve(handle, "isc_dsql_allocate_statement", client->allocateStatement, library);
    resolve(handle, "isc_dsql_prepare", client->prepare, library);
    resolve(handle, "isc_dsql_describe", client->describe, library);
    resolve(handle, "isc_dsql_describe_bind", client->describeBind, library);
    resolve(handle, "isc_dsql_execute", client->execute, library);
    resolve(handle, "isc_dsql_execute2", client->execute2, library);
    resolve(handle, "isc_dsql_execute_immediate", client->executeImmediate, library);
    resolve(handle, "isc_dsql_fetch", client->fetch, library);
    resolve(handle, "isc_dsql_free_statement", client->freeStatement, library);
    resolve(handle, "isc_dsql_sql_info", client->sqlInfo, library);
    resolve(handle, "isc_open_blob2", client->openBlob, library);
    resolve(handle, "isc_get_segment", client->getSegment, library);
    resolve(handle, "isc_close_blob", client->closeBlob, library);
    resolve(handle, "isc_sqlcode", client->sqlcode, library);
    resolve(handle, "fb_interpret", client->interpret, library);
    resolve(handle, "isc_vax_integer", client->vaxInteger, library);
    resolve(handle, "fb_cancel_operation", client->cancelOperation, library);
    resolve(handle, "fb_ping", client->ping, library);
    // The library stays loaded for the life of the process: its engine and
    // its threads cannot be unloaded safely.
    loaded.insert(library, client);
    return *client;
}

DbError FbClient::error(const ISC_STATUS *status, const QString &context) const
{
    // The first code names the error; a network error can also come second,
    // after a generic one, so the whole vector decides whether the attachment is gone.
    // Its first text, for a network error, is the server's host as the database text gave it.
    bool lost = false;
    bool truncation = false;
    QString firstText;
    // Stopping one entry short of the end keeps item[1] inside the vector when a kind is read at
    // the last position.
    const ISC_STATUS *end = status + ISC_STATUS_LENGTH - 1;
    // Each entry is a kind followed by one value, except isc_arg_cstring, which carries a length
    // and then a pointer. The walk therefore steps by 3 or 2, and it ends at isc_arg_end.
    for (const ISC_STATUS *item = status; item < end && *item != isc_arg_end;) {
        const ISC_STATUS kind = item[0];
        if (kind == isc_arg_gds && DbError::isConnectionLostCode(item[1]))
            lost = true;
        if (kind == isc_arg_gds && item[1] == isc_string_truncation)
            truncation = true;
        if (firstText.isNull() && (kind == isc_arg_string || kind == isc_arg_interpreted))
            firstText = QString::fromLocal8Bit(reinterpret_cast<const char *>(item[1]));
        if (kind == isc_arg_cstring) {
            if (firstText.isNull() && item + 2 < end)
                firstText
                    = QString::fromLocal8Bit(reinterpret_cast<const char *>(item[2]), qsizetype(item[1]));
            item += 3;
        } else {
            item += 2;
        }
    }

    QStringList lines;
    const ISC_STATUS *cursor = status;
    char buffer[1024];
    // Each call writes one line into buffer and moves cursor past the entries it used; a result of
    // 0 means no lines are left.
    while (interpret(buffer, sizeof buffer, &cursor) > 0)
        lines.append(QString::fromLocal8Bit(buffer));
    QString message = lines.join(QLatin1Char('\n'));
    // The server speaks English: the errors a person meets at the station
    // (refused login, server gone) are told in French; their code stays.
    if (status[1] == isc_login)
        message = StationTexts::loginRefused();
    else if (DbError::isConnectionLostCode(status[1]))
        message = StationTexts::serverUnreachable(firstText);
    else if (message.isEmpty())
        message = StationTexts::databaseError(long(status[1]));
    // The caller's context goes on its own line after the message, whichever message was chosen.
    if (!context.isEmpty())
        message += QLatin1Char('\n') + context;

    // The error keeps the SQL code derived by isc_sqlcode and the first status code, so callers
    // can test the code even when the message is a station text.
    return DbError(message, long(sqlcode(status)), qint64(status[1]), lost, truncation);
}
