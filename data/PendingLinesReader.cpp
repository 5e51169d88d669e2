/*
 * Reads a day's pending lines through the shared pending-lines query, either in full or only when
 * the watch on the same connection reports they may have changed; after such a read the watch's
 * last look becomes its new reference.
 */
#include "data/PendingLinesReader.h"

#include "data/DbQuery.h"

PendingLinesReader::PendingLinesReader(DbQuery &listeArticle)
    : m_query(listeArticle)
    , m_watch(listeArticle.connection())
{
}

QList<PendingTile> PendingLinesReader::read(const QDate &date)
{
    m_query.close();
    m_query.setParam(0, DbValue(date));
    m_query.open();
    return PendingTile::fromQuery(m_query);
}

std::optional<QList<PendingTile>> PendingLinesReader::readIfChanged(const QDate &date)
{
    // A closed query (a failed read, a lost connection) holds nothing to keep.
    if (!m_query.isOpen())
        m_watch.forget();
    if (!m_watch.mayHaveChanged(date))
        return std::nullopt;
    QList<PendingTile> tiles = read(date);
    m_watch.readDone();
    return tiles;
}
