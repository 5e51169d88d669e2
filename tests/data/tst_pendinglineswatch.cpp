#include "TestDatabase.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/PendingLinesWatch.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Whether the board must read its pending lines again: every change another
// program commits to the lines the board shows is seen, and nothing else.
class TestPendingLinesWatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void changes_data();
    void changes();
    void editByAnOlderTransactionCommittedLate();
    void anotherDayIsAChange();
    void anEmptyDayStaysQuiet();
    void readInFullOnceASecondAnyway();
    void aReadThatFailedIsReadAgain();

private:
    /// A look that finds the lines as the last read left them.
    void settle(PendingLinesWatch &watch, const QDate &date);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DbConnection> m_station;
    std::unique_ptr<DbConnection> m_counter; // the other programs' writes
};

void TestPendingLinesWatch::init()
{
    const QDate today = QDate::currentDate();
    m_db = std::make_unique<TestDatabase>();
    m_db->insertLine({ .CLE_LISTE_COMMANDE = 1, .NUM_VENTE = 10 });
    m_db->insertLine({ .CLE_LISTE_COMMANDE = 2, .NUM_VENTE = 11 });
    m_db->insertLine({ .CLE_LISTE_COMMANDE = 3, .NUM_VENTE = 12, .VALIDE = u"True"_s });
    m_db->insertLine({ .CLE_LISTE_COMMANDE = 4, .NUM_VENTE = 13, .DATE_VENTE = today.addDays(-1) });
    m_db->insertLine(
        { .CLE_LISTE_COMMANDE = 5, .NUM_VENTE = 14, .CUISEN = u""_s }); // no kitchen: never shown
    m_station = m_db->connect();
    m_counter = m_db->connect();
}

void TestPendingLinesWatch::cleanup()
{
    m_counter.reset();
    m_station.reset();
    m_db.reset();
}

void TestPendingLinesWatch::settle(PendingLinesWatch &watch, const QDate &date)
{
    QVERIFY(watch.mayHaveChanged(date)); // the first look has nothing to compare with
    watch.readDone();
    QVERIFY(!watch.mayHaveChanged(date));
}

void TestPendingLinesWatch::changes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("changed");

    QTest::newRow("nothing") << QString() << false;
    QTest::newRow("a new line")
        << u"insert into LISTE_COMMANDE (CLE_LISTE_COMMANDE, NUM_VENTE, DATE_VENTE, "
           "VALIDE, COLOR, CUISEN, CLE_ART, ARTICLE, QTE) values (6, 15, current_date, "
           "'False', 0, 'Grill', 100, 'Pizza', 1)"_s
        << true;
    QTest::newRow("a line validated")
        << u"update LISTE_COMMANDE set VALIDE='True' where CLE_LISTE_COMMANDE=1"_s << true;
    QTest::newRow("a validation withdrawn")
        << u"update LISTE_COMMANDE set VALIDE='False' where CLE_LISTE_COMMANDE=3"_s << true;
    QTest::newRow("a quantity edited")
        << u"update LISTE_COMMANDE set QTE=3 where CLE_LISTE_COMMANDE=2"_s << true;
    QTest::newRow("a line written again unchanged")
        << u"update LISTE_COMMANDE set QTE=QTE where CLE_LISTE_COMMANDE=2"_s << true;
    QTest::newRow("a line deleted") << u"delete from LISTE_COMMANDE where CLE_LISTE_COMMANDE=1"_s << true;
    QTest::newRow("a validated line edited")
        << u"update LISTE_COMMANDE set QTE=5 where CLE_LISTE_COMMANDE=3"_s << false;
    QTest::newRow("a line of yesterday edited")
        << u"update LISTE_COMMANDE set QTE=5 where CLE_LISTE_COMMANDE=4"_s << false;
    QTest::newRow("a line for no kitchen edited")
        << u"update LISTE_COMMANDE set QTE=5 where CLE_LISTE_COMMANDE=5"_s << false;
}

void TestPendingLinesWatch::changes()
{
    QFETCH(QString, sql);
    QFETCH(bool, changed);
    const QDate today = QDate::currentDate();
    PendingLinesWatch watch(*m_station);
    settle(watch, today);
    if (!sql.isEmpty())
        m_counter->executeScript(sql);
    QCOMPARE(watch.mayHaveChanged(today), changed);
}

void TestPendingLinesWatch::editByAnOlderTransactionCommittedLate()
{
    // The counter's transaction began before another program's insert and
    // commits its edit after it: the edited line carries an older stamp than
    // the newest one, and the count is the same.
    const QDate today = QDate::currentDate();
    PendingLinesWatch watch(*m_station);
    m_counter->startTransaction();
    m_counter->executeScript(
        u"update LISTE_COMMANDE set QTE=4 where CLE_LISTE_COMMANDE=5"_s); // its number taken
    auto other = m_db->connect();
    other->executeScript(
        u"insert into LISTE_COMMANDE (CLE_LISTE_COMMANDE, NUM_VENTE, DATE_VENTE, VALIDE, "
        "COLOR, CUISEN, CLE_ART, ARTICLE, QTE) values (7, 16, current_date, 'False', 0, 'Grill', "
        "100, 'Pizza', 1)"_s);
    settle(watch, today);
    m_counter->executeScript(u"update LISTE_COMMANDE set QTE=2 where CLE_LISTE_COMMANDE=1"_s);
    QVERIFY(!watch.mayHaveChanged(today)); // not committed yet: nothing to see
    m_counter->commit();
    QVERIFY(watch.mayHaveChanged(today));
}

void TestPendingLinesWatch::anotherDayIsAChange()
{
    // Yesterday has one line as today has two: whatever the figures, a new
    // date is read in full.
    const QDate today = QDate::currentDate();
    PendingLinesWatch watch(*m_station);
    settle(watch, today);
    QVERIFY(watch.mayHaveChanged(today.addDays(-1)));
    watch.readDone();
    QVERIFY(!watch.mayHaveChanged(today.addDays(-1)));
    QVERIFY(watch.mayHaveChanged(today));
}

void TestPendingLinesWatch::anEmptyDayStaysQuiet()
{
    // No line at all: the aggregates are NULL, and NULL is no change.
    const QDate empty = QDate::currentDate().addDays(-30);
    PendingLinesWatch watch(*m_station);
    settle(watch, empty);
    QVERIFY(!watch.mayHaveChanged(empty));
}

void TestPendingLinesWatch::readInFullOnceASecondAnyway()
{
    const QDate today = QDate::currentDate();
    PendingLinesWatch watch(*m_station);
    settle(watch, today); // one look since the read
    for (int look = 2; look < PendingLinesWatch::maxLooksWithoutRead; ++look)
        QVERIFY2(!watch.mayHaveChanged(today), qPrintable(QString::number(look)));
    QVERIFY(watch.mayHaveChanged(today));
    watch.readDone();
    QVERIFY(!watch.mayHaveChanged(today));
}

void TestPendingLinesWatch::aReadThatFailedIsReadAgain()
{
    // A look that said "changed" is the reference only once the read has
    // succeeded; after a failed read, or forget(), the next look says so again.
    const QDate today = QDate::currentDate();
    PendingLinesWatch watch(*m_station);
    settle(watch, today);
    m_counter->executeScript(u"update LISTE_COMMANDE set QTE=9 where CLE_LISTE_COMMANDE=1"_s);
    QVERIFY(watch.mayHaveChanged(today));
    QVERIFY(watch.mayHaveChanged(today)); // the read failed: no readDone()
    watch.readDone();
    QVERIFY(!watch.mayHaveChanged(today));
    watch.forget();
    QVERIFY(watch.mayHaveChanged(today));
}

QTEST_GUILESS_MAIN(TestPendingLinesWatch)
#include "tst_pendinglineswatch.moc"
