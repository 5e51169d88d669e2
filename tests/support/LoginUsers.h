#pragma once

#include "data/OptionStore.h"

#include <QString>

/// Fixture SQL for the login's tests: rows of UTILISA and of the option store.
namespace LoginUsers {

/// One user; "<null>" stands for a NULL column.
inline QString user(int key, const QString &name, const QString &password, const QString &bloque,
                    const QString &poste)
{
    const auto text = [](const QString &value) {
        return value == QLatin1String("<null>") ? QStringLiteral("NULL") : u'\'' + value + u'\'';
    };
    return QStringLiteral(
               "INSERT INTO UTILISA (CLE_USER, NAME, PASS, BLOQUE, POSTE) VALUES (%1, %2, %3, %4, %5);\n")
        .arg(key)
        .arg(text(name), text(password), text(bloque), text(poste));
}

/// Users beside the demo ones (admin/admin, Cuisine/1234, طباخ/1111, blocked Ancien/0000).
inline QString moreUsers()
{
    return user(5, QStringLiteral("Sans"), QStringLiteral("5555"), QStringLiteral("<null>"),
                QStringLiteral("Cuisine 1"))
        + user(6, QStringLiteral("Blanc"), QStringLiteral(" 12"), QStringLiteral("False"),
               QStringLiteral("Four"))
        + user(7, QStringLiteral("Fin"), QStringLiteral("12 "), QStringLiteral("False"),
               QStringLiteral("Four"))
        + user(8, QStringLiteral("Vrai"), QStringLiteral("7777"), QStringLiteral("false"),
               QStringLiteral("Four"))
        + user(10, QStringLiteral("SansMot"), QStringLiteral("<null>"), QStringLiteral("False"),
               QStringLiteral("Four"))
        + user(11, QStringLiteral("Nomade"), QStringLiteral("1010"), QStringLiteral("False"),
               QStringLiteral("<null>"));
}

/// The print option stored for a user key.
inline QString printRow(int userKey, const QString &param)
{
    return QStringLiteral(
               "INSERT INTO OPTION_LOCALS_UTILISATEUR (CLE_USER, OPTI, PARAM) VALUES (%1, '%2', '%3');\n")
        .arg(userKey)
        .arg(OptionStore::printOption(), param);
}

} // namespace LoginUsers
