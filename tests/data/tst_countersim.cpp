/*
 * Runs the built counter-sim program as a child process and checks what it leaves behind. It
 * covers four cases: a new database filled with history, an existing schema that is kept and
 * extended, the database picked up from the station folder it runs in, and a clean exit on
 * SIGTERM. Each test starts the program with QProcess, waits with a bounded timeout, and checks
 * the exit code. It then opens its own connection and counts rows with scalar(). The tests share
 * nothing but the program path, so they can run in any order.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "TestWorkingDirectory.h"
#include "data/DbQuery.h"
#include "data/SchemaCheck.h"
#include "data/StationTexts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using TestHelpers::errorOf;
using TestHelpers::scalar;

// counter-sim as the demo and the benchmarks use it.
class TestCounterSim : public QObject
{
    Q_OBJECT
private slots:
    void makesADatabase();
    void keepsAnExistingSchema();
    void readsTheStationsFolder();
    void stopsCleanlyOnTerm();
};

namespace {

// The path comes from the STATION_BINARY_DIR environment variable. If the variable is unset, the
// path is just "/bin/counter-sim" and the start fails.
QString program()
{
    return qEnvironmentVariable("STATION_BINARY_DIR") + u"/bin/counter-sim"_s;
}

} // namespace

// Three history days of 1200 lines give the 3600 lines counted before today. The two orders made
// today give the two distinct numbers checked for today's date, and number 1 appears on 4 days: 3
// past days plus today.
void TestCounterSim::makesADatabase()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"demo.fdb"_s);
    QProcess sim;
    sim.start(program(), {file, u"--history-days"_s, u"3"_s, u"--lines-per-day"_s, u"1200"_s, u"--orders"_s, u"2"_s,
                          u"--rate"_s, u"600"_s});
    // The wait is long because the run writes thousands of lines. A timeout fails the test instead
    // of hanging it.
    QVERIFY(sim.waitForFinished(120000));
    QCOMPARE(sim.exitCode(), 0);

    ConnectionSettings settings;
    settings.database = file;
    DbConnection connection;
    connection.open(settings);
    // Every schema item must pass. A failing item prints its table, column and advice.
    for (const SchemaCheck::Item &item : SchemaCheck::run(connection))
        QVERIFY2(item.ok, qPrintable(item.table + u'.' + item.column + u' ' + item.advice));

    const QDate today = QDate::currentDate();
    // Comparing with today's ISO date, strictly before, separates the history from the orders made
    // during this run.
    const QString pastDays = u"DATE_VENTE < '%1'"_s.arg(today.toString(Qt::ISODate));
    QCOMPARE(scalar(connection, u"select count(*) from LISTE_COMMANDE where "_s + pastDays), 3600);
    QCOMPARE(scalar(connection, u"select count(*) from LISTE_COMMANDE where VALIDE <> 'True' and "_s + pastDays), 0);
    // numbers start at 1 every day and never pass 999
    QCOMPARE(scalar(connection, u"select count(distinct DATE_VENTE) from LISTE_COMMANDE where NUM_VENTE = 1"_s), 4);
    QCOMPARE(scalar(connection, u"select max(NUM_VENTE) from LISTE_COMMANDE"_s) <= 999, true);
    QCOMPARE(scalar(connection, u"select count(distinct NUM_VENTE) from LISTE_COMMANDE where DATE_VENTE = '%1'"_s.arg(
                                   today.toString(Qt::ISODate))),
             2);
    // Some lines have no size and some have an empty kitchen, so later readers of the demo data
    // meet both cases.
    QVERIFY(scalar(connection, u"select count(*) from LISTE_COMMANDE where TAILLE is null"_s) > 0);
    QVERIFY(scalar(connection, u"select count(*) from LISTE_COMMANDE where CUISEN = ''"_s) > 0);
    // French and Arabic article names, stored in windows-1256
    QVERIFY(scalar(connection, u"select count(*) from LISTE_COMMANDE where ARTICLE = 'Crêpe au chocolat'"_s) > 0);
    QVERIFY(scalar(connection, u"select count(*) from LISTE_COMMANDE where ARTICLE = 'شاورما دجاج'"_s) > 0);
    // The users table must hold exactly three unblocked users and a single admin.
    QCOMPARE(scalar(connection, u"select count(*) from UTILISA where BLOQUE = 'False'"_s), 3);
    QCOMPARE(scalar(connection, u"select count(*) from UTILISA where NAME = 'admin'"_s), 1);
}

// The database already holds order 41 in a TIMESTAMP schema, so the new order must be numbered 42
// and be stamped with a time.
void TestCounterSim::keepsAnExistingSchema()
{
    TestDatabase db(TestDatabase::timestampSchema());
    db.insertLine({.NUM_VENTE = 41});
    // detach() is called before the child starts, and connect() opens a fresh connection once it
    // has ended.
    db.detach();
    QProcess sim;
    sim.start(program(), {db.databaseText(), u"--orders"_s, u"1"_s, u"--no-index"_s});
    QVERIFY(sim.waitForFinished(60000));
    QCOMPARE(sim.exitCode(), 0);
    // Any "created table" line on standard output would mean the program ignored the existing
    // tables.
    QVERIFY2(!sim.readAllStandardOutput().contains("created table"), "no table is made twice");

    auto connection = db.connect();
    // a TIMESTAMP column gets the time of the sale; the order number carries on from the stored ones
    QCOMPARE(scalar(*connection, u"select count(*) from LISTE_COMMANDE where NUM_VENTE = 42 and "
                                "cast(DATE_VENTE as time) <> '00:00'"_s) > 0,
             true);
}

// The database comes from TestWorkingDirectory, and no database argument is passed. Order 41 is
// stored beforehand, so the number 42 shows the program wrote into that same database.
void TestCounterSim::readsTheStationsFolder()
{
    // Without a database argument: the database of the station whose folder it
    // runs in, read as the station reads it.
    TestDatabase db(TestDatabase::schema() + TestDatabase::users());
    db.insertLine({ .NUM_VENTE = 41 });
    TestWorkingDirectory work(db);
    db.detach();
    QProcess sim;
    sim.start(program(), { u"--orders"_s, u"1"_s, u"--no-index"_s });
    QVERIFY(sim.waitForFinished(60000));
    // On failure the message is the child's standard error.
    QVERIFY2(sim.exitCode() == 0, sim.readAllStandardError().constData());
    auto connection = db.connect();
    QCOMPARE(scalar(*connection, u"select count(*) from LISTE_COMMANDE where NUM_VENTE = 42"_s) > 0, true);

    // A folder whose Ch.txt gives no database is refused, as by the station.
    work.writeFile(u"Ch.txt"_s, "\r\nServeur\r\n");
    sim.start(program(), { u"--orders"_s, u"1"_s });
    QVERIFY(sim.waitForFinished(60000));
    QCOMPARE(sim.exitCode(), 1);
    QVERIFY(QString::fromUtf8(sim.readAllStandardError())
                .contains(StationTexts::connectionFileNoDatabase(u"Ch.txt"_s)));
}

// The program runs with no order limit, so it only ends when signalled.
void TestCounterSim::stopsCleanlyOnTerm()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"live.fdb"_s);
    QProcess sim;
    sim.start(program(), {file, u"--rate"_s, u"120"_s});
    QVERIFY(sim.waitForStarted());
    QByteArray output;
    // Each read of standard output consumes it, so the text builds up across polls until "order
    // 1:" appears. This proves at least one order was made before the signal. On a timeout, both
    // output streams are printed.
    QTRY_VERIFY2_WITH_TIMEOUT((output += sim.readAllStandardOutput()).contains("order 1:"),
                              QByteArray(output + sim.readAllStandardError()).constData(), 30000);
    // terminate() sends SIGTERM on Unix.
    sim.terminate();
    // it detaches and ends; left to the client library, the signal hangs the detach
    QVERIFY2(sim.waitForFinished(15000), "counter-sim did not end after SIGTERM");
    // A normal exit with code 0 means the program handled the signal itself rather than being
    // killed by it.
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestCounterSim)
#include "tst_countersim.moc"
