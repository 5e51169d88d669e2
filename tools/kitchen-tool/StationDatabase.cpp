/*
 * Reads the station's connection settings from the current directory and opens a connection with
 * them, and turns the tool's arguments into a date that defaults to today.
 */
#include "StationDatabase.h"

#include "data/DbConnection.h"
#include "data/StationError.h"

#include <QDir>

namespace StationDatabase {

ConnectionSettings settings()
{
    // as the station's start-up reads them
    return ConnectionSettings::read(QDir::currentPath());
}

void open(DbConnection &connection)
{
    connection.open(settings());
}

QDate dateArgument(const QStringList &arguments)
{
    QDate date = QDate::currentDate();
    // When --date is given more than once, the last valid one wins; no arguments keep today.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Any other argument, or --date as the last argument, is an error.
        if (arguments.at(i) != QStringLiteral("--date") || i + 1 >= arguments.size())
            throw StationError(QStringLiteral("Unexpected argument \"%1\" (only --date YYYY-MM-DD is known)")
                                   .arg(arguments.at(i)));
        const QString text = arguments.at(++i);
        date = QDate::fromString(text, Qt::ISODate);
        // The length check keeps only ten-character text such as 2024-03-05.
        if (!date.isValid() || text.size() != 10)
            throw StationError(QStringLiteral("\"%1\" is not a date of the form YYYY-MM-DD").arg(text));
    }
    return date;
}

} // namespace StationDatabase
