#pragma once

#include "data/PendingLinesWatch.h"
#include "data/PendingTile.h"

#include <QDate>
#include <QList>
#include <optional>

class DbQuery;

/// The board's reads of its pending lines over the pending-lines query
/// (Liste_article): in full when the board is rebuilt, and at each tick of
/// the refresh only when the lines may have changed (PendingLinesWatch).
class PendingLinesReader
{
public:
    /// listeArticle: the pending-lines query, on the connection the looks use too.
    explicit PendingLinesReader(DbQuery &listeArticle);

    /// The pending lines of date, read in full; the query stays open on them.
    /// A database error leaves the query closed and reaches the caller.
    QList<PendingTile> read(const QDate &date);
    /// The tick's read: the pending lines of date when they may have changed
    /// since the last read, nothing when they have not (the query then still
    /// holds the last lines read).
    /// A closed query (a failed read, a lost connection) is read in full.
    std::optional<QList<PendingTile>> readIfChanged(const QDate &date);

private:
    DbQuery &m_query;
    PendingLinesWatch m_watch;
};
