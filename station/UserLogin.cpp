#include "station/UserLogin.h"

#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/StationError.h"

const QString UserLogin::UTILISATSql
    = QStringLiteral("Select * from UTILISA where (BLOQUE='False')  and (NAME=:N)and(Pass=:p) ");
const QString UserLogin::liste_adminSql
    = QStringLiteral("Select * from UTILISA where (BLOQUE='False')and (NAME<>'admin')");

UserLogin::UserLogin(DbConnection &connection)
    : m_connection(connection)
    , UTILISAT(connection, UTILISATSql)
    , liste_admin(connection, liste_adminSql)
{
}

QStringList UserLogin::names()
{
    liste_admin.close();
    liste_admin.open();
    QStringList result;
    const int name = liste_admin.fieldIndex(QStringLiteral("NAME"));
    for (int i = 0; i < liste_admin.rowCount(); ++i)
        result.append(liste_admin.row(i).at(name).toText());
    return result;
}

bool UserLogin::passwordCanMatch(const QString &password) const
{
    // A text column of the database holds at most this many bytes.
    constexpr qsizetype longestText = 32765;
    try {
        return m_connection.encode(password).size() <= longestText;
    } catch (const StationError &) {
        // A letter the code page cannot hold: no stored password has it.
        return false;
    }
}

std::optional<LoggedUser> UserLogin::attempt(const QString &name, const QString &password)
{
    // A password that no row can hold is a wrong password, answered as one:
    // the box never quotes it, nor the database's refusal.
    if (!passwordCanMatch(password))
        return std::nullopt;
    UTILISAT.close();
    UTILISAT.setParam(0, DbValue(name.trimmed()));
    UTILISAT.setParam(1, DbValue(password));
    try {
        UTILISAT.open();
    } catch (const DbError &error) {
        if (!error.isStringTruncation())
            throw;
        // Longer than the PASS (or NAME) column: the server will not compare
        // it, and no row can equal it.
        return std::nullopt;
    }
    if (UTILISAT.isEmpty())
        return std::nullopt;
    UTILISAT.first();
    return LoggedUser { UTILISAT.asText(QStringLiteral("CLE_USER")), UTILISAT.asText(QStringLiteral("NAME")),
                        UTILISAT.asText(QStringLiteral("POSTE")) };
}
