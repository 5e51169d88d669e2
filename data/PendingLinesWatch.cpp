/*
 * Builds a one-row aggregate query from the pending-lines query's text and compares each look it
 * takes with the look behind the last full read. mayHaveChanged() stores its look as pending.
 * readDone() makes that look the reference only after the caller's full read has succeeded.
 * forget() clears both looks, so the next comparison reports a change.
 */
#include "data/PendingLinesWatch.h"

#include "data/DataModule.h"

PendingLinesWatch::PendingLinesWatch(DbConnection &connection)
    : m_query(connection, sql())
{
}

QString PendingLinesWatch::sql()
{
    // The same conditions as the lines the board shows, so the two never drift apart.
    QString text = DataModule::Liste_articleSql;
    const QString all = QStringLiteral("Select *");
    Q_ASSERT(text.startsWith(all));
    return text.replace(0, all.size(),
                        QStringLiteral("Select count(*) as LINES, max(RDB$RECORD_VERSION) as NEWEST, "
                                       "sum(RDB$RECORD_VERSION) as STAMPS"));
}

bool PendingLinesWatch::mayHaveChanged(const QDate &date)
{
    m_query.close();
    m_query.setParam(0, DbValue(date));
    m_query.open();
    Look look;
    look.date = date;
    look.count = m_query.field(QStringLiteral("LINES")).toInteger();
    // no line: MAX and SUM are NULL
    const DbValue highest = m_query.field(QStringLiteral("NEWEST"));
    const DbValue sum = m_query.field(QStringLiteral("STAMPS"));
    look.highest = highest.isNull() ? 0 : highest.toInteger();
    look.sum = sum.isNull() ? 0 : sum.toInteger();
    m_query.close();

    m_pending = look;
    // The counter rises on every look and only readDone() resets it, so the twentieth look without
    // a read answers true whatever the values.
    if (++m_looksSinceRead >= maxLooksWithoutRead)
        return true;
    return m_lastRead != look;
}

void PendingLinesWatch::readDone()
{
    m_lastRead = m_pending;
    m_looksSinceRead = 0;
}

void PendingLinesWatch::forget()
{
    m_lastRead.reset();
    m_pending.reset();
}
