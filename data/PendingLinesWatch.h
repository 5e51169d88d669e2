#pragma once

#include "data/DbQuery.h"

#include <QDate>
#include <optional>

class DbConnection;

/// Tells the board's refresh whether the pending lines of a day may have
/// changed since its last full read, for the price of one row instead of
/// every line: how many there are and the transactions that wrote them.
///
/// Every change the server commits writes a new version of the row, stamped
/// with its transaction's number (RDB$RECORD_VERSION). A line that comes in,
/// goes out or is edited changes the count, the highest stamp or the sum of
/// the stamps; even an edit by a transaction older than the others, committed
/// late, changes the sum. Should some coincidence ever hide a change, the
/// lines are read in full at least once a second all the same.
class PendingLinesWatch
{
public:
    /// Looks over the lines the pending-lines query (DataModule::Liste_articleSql) selects.
    explicit PendingLinesWatch(DbConnection &connection);

    /// The lines to read again, unless the pending lines of date are as the
    /// last read (readDone) found them. A database error reaches the caller.
    bool mayHaveChanged(const QDate &date);
    /// The full read after mayHaveChanged() succeeded: what that look found
    /// is the reference now.
    void readDone();
    /// The next look says the lines may have changed (a failed read, a new
    /// attachment).
    void forget();

    /// The looks between two full reads at most: one second at 20 ticks a second.
    static constexpr int maxLooksWithoutRead = 20;

    /// The aggregate over the pending lines: count, highest and sum of the
    /// record versions (the pending-lines query's own conditions).
    static QString sql();

private:
    struct Look
    {
        QDate date;
        qint64 count = 0;
        qint64 highest = 0;
        qint64 sum = 0;
        bool operator==(const Look &) const = default;
    };

    DbQuery m_query;
    std::optional<Look> m_lastRead;
    std::optional<Look> m_pending;
    int m_looksSinceRead = 0;
};
