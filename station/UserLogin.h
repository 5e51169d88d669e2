#pragma once

#include "data/DbQuery.h"

#include <QString>
#include <QStringList>
#include <optional>

class DbConnection;

/// The user a login found: UTILISA's key, name and workstation as text
/// (an empty workstation when POSTE is NULL).
struct LoggedUser
{
    QString key;
    QString name;
    QString workstation;
};

/// The login's questions to the database: who may log in, and whether a name
/// and a password name one of them.
class UserLogin
{
public:
    explicit UserLogin(DbConnection &connection);

    /// The users offered in the login's list, in the table's order: every
    /// user not blocked, but "admin".
    QStringList names();

    /// The user of that name (trimmed) and password (as typed), not blocked;
    /// nothing when there is none. A password that no row can hold (longer
    /// than any text column, a letter outside the code page, longer than the
    /// PASS column) is a wrong password, never an error. Throws DbError for
    /// any other failure of the database.
    std::optional<LoggedUser> attempt(const QString &name, const QString &password);

    static const QString UTILISATSql;
    static const QString liste_adminSql;

private:
    /// Whether a stored password could equal this one at all.
    bool passwordCanMatch(const QString &password) const;

    DbConnection &m_connection;
    DbQuery UTILISAT;
    DbQuery liste_admin;
};
