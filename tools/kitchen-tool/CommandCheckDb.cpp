// kitchen-tool check-db: whether the database has what the station relies on.

#include "StationDatabase.h"
#include "ToolCommand.h"
#include "data/DbConnection.h"
#include "data/SchemaCheck.h"
#include "data/StationError.h"

#include <QTextStream>

namespace {

// Writes one tab-separated line per checked item: what it is, what was found ("-" when nothing
// was), and the verdict. The exit status is 0 when every item is ok and 3 otherwise.
int checkDb(const QStringList &arguments, QTextStream &out)
{
    if (!arguments.isEmpty())
        throw StationError(QStringLiteral("check-db takes no argument"));
    DbConnection connection;
    StationDatabase::open(connection);
    int problems = 0;
    for (const SchemaCheck::Item &item : SchemaCheck::run(connection)) {
        QString what;
        switch (item.kind) {
        case SchemaCheck::Item::Kind::Table:
            what = QStringLiteral("table ") + item.table;
            break;
        case SchemaCheck::Item::Kind::Column:
            what = QStringLiteral("column ") + item.table + QLatin1Char('.') + item.column;
            break;
        case SchemaCheck::Item::Kind::Index:
            what = QStringLiteral("index on ") + item.table + QLatin1Char('.') + item.column;
            break;
        }
        QString verdict;
        // A failed item is called missing when nothing was found and unusable when something was
        // found but did not pass. Both print the item's advice.
        if (item.ok)
            verdict = QStringLiteral("ok");
        else if (item.found.isEmpty())
            verdict = QStringLiteral("missing: ") + item.advice;
        else
            verdict = QStringLiteral("unusable: ") + item.advice;
        if (!item.ok)
            ++problems;
        out << what << '\t' << (item.found.isEmpty() ? QStringLiteral("-") : item.found) << '\t' << verdict
            << '\n';
    }
    // The count covers only failed items; for example, 2 gives "2 problems" and 1 gives "1
    // problem".
    if (problems == 0)
        out << "everything the station relies on is there\n";
    else
        out << problems << (problems == 1 ? " problem\n" : " problems\n");
    return problems == 0 ? 0 : 3;
}

// Registered at static initialisation with its help line, so ToolCommand can offer check-db by
// name.
const ToolCommand::Registration registration({
    QStringLiteral("check-db"),
    QStringLiteral("check-db                      the tables, columns and indexes the station relies on "
                   "(exit status 3 when one is missing or unusable)"),
    checkDb,
});

} // namespace
