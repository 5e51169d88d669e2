// The board's work with no window, against a real database: which lines
// become tiles and with what values, the working date, lines added or
// validated by another program between two ticks, a failed tick said in the
// board's error, and a lost connection that comes back by itself.

#include "BoardLines.h"
#include "TestDatabase.h"
#include "data/DbQuery.h"
#include "data/DbStatement.h"
#include "data/StationTexts.h"
#include "station/PendingTileModel.h"
#include "station/Station.h"

#include <QLocale>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Read once when the program starts, so the fixture's lines, `init()` and the date tests all
// measure against one and the same day.
const QDate today = QDate::currentDate();

/// The tile with that number, if the board has one.
std::optional<PendingTile> tileNumbered(const PendingTileModel &model, int number)
{
    // Tile numbers are texts, so the wanted number is turned into text first: -3 is looked for as
    // "-3". The scan stops at the first match, so with duplicate numbers only the first tile is
    // returned.
    for (const PendingTile &tile : model.tiles()) {
        if (tile.number == QString::number(number))
            return tile;
    }
    return std::nullopt;
}

// Counts instead of stopping at the first match, for numbers that identical lines put on the board
// more than once.
int tilesNumbered(const PendingTileModel &model, int number)
{
    int count = 0;
    for (const PendingTile &tile : model.tiles())
        count += tile.number == QString::number(number);
    return count;
}

} // namespace

// The database and its board lines are built once for the whole run, but each test gets a new
// `Station` in `init()`. Lines one test inserts therefore stay visible to the tests run after it,
// unless the test deletes them.
class TestStationBoard : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs `initTestCase` and `cleanupTestCase` once per run, and `init` and `cleanup`
    // around every test function and every data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Each row of `lines_data` is one fixture line, keyed by its NUM_VENTE. The row says whether
    // that line is a tile and, if so, the values the tile must carry.
    void lines_data();
    void lines();
    void identicalLinesGiveTwoTiles();
    void databaseOrder();
    void workingDate();
    void emptyDateNeedsNoDatabase();
    void otherProgramBetweenTicks();
    void failedTickIsSaidOnceAndGoes_data();
    void failedTickIsSaidOnceAndGoes();
    void lostConnectionComesBack();

private:
    // Held by pointer so it is built only after `initTestCase` has switched on test paths and the
    // French locale, and destroyed at a chosen point in `cleanupTestCase`.
    std::unique_ptr<TestDatabase> m_db;
    // Rebuilt for each test, so the working date, board error and reachability of one test never
    // carry into the next.
    std::unique_ptr<Station> m_station;
    /// The board refresh's ticks, as the main window's timer gives them.
    QTimer m_ticks;
};

void TestStationBoard::initTestCase()
{
    // Puts standard paths into test locations, so the station's files do not touch the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // The quantity's decimal separator is the system's; the station runs in French.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // `insertBoardLines` fills in the lines that `lines_data` and the other board tests rely on.
    m_db = std::make_unique<TestDatabase>();
    insertBoardLines(*m_db);
}

void TestStationBoard::cleanupTestCase()
{
    m_db.reset();
}

void TestStationBoard::init()
{
    // The station's connection is opened directly, with no login, so the board can be read without
    // a user.
    m_station = std::make_unique<Station>();
    m_station->connection().open(m_db->settings());
    // The board shows only lines of the working date; the fixture's lines are dated today unless a
    // row says otherwise.
    m_station->setWorkingDate(today);
    // Fifty milliseconds gives many ticks inside each wait of the QTRY macros, which poll for five
    // seconds by default.
    m_ticks.setInterval(50);
    // Connected here but started only by the tests that need ticks. Qt drops the connection when
    // the station it targets is destroyed in `cleanup`.
    connect(&m_ticks, &QTimer::timeout, m_station.get(), &Station::refresh);
}

void TestStationBoard::cleanup()
{
    // Stopped first, so the next test does not start with ticks already running.
    m_ticks.stop();
    m_station.reset();
}

void TestStationBoard::lines_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("onBoard");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("sizeIsNull");
    QTest::addColumn<QColor>("colour");

    // The stored integer's lowest byte gives red, the next green, the third blue: 0x00FFFF gives
    // 255, 255, 0.
    const QColor yellow(255, 255, 0); // 0x00FFFF, the fixture's colour
    QTest::newRow("pending line") << 5 << true << "2"
                                  << "Pizza Reine"
                                  << "12"
                                  << "L" << false << QColor(255, 0, 0);
    // Rows with `onBoard` false leave the other columns empty; `lines()` returns before fetching
    // them.
    QTest::newRow("VALIDE NULL: neither pending nor validated") << 6 << false << ""
                                                                << ""
                                                                << ""
                                                                << "" << false << QColor();
    QTest::newRow("VALIDE True") << 7 << false << ""
                                 << ""
                                 << ""
                                 << "" << false << QColor();
    // Only the exact text "True" counts as validated: a lowercase "true" keeps the line pending.
    QTest::newRow("VALIDE true is pending") << 8 << true << "1"
                                            << "Pizza"
                                            << "100"
                                            << "M" << false << yellow;
    QTest::newRow("empty CUISEN") << 9 << false << ""
                                  << ""
                                  << ""
                                  << "" << false << QColor();
    QTest::newRow("another date") << 10 << false << ""
                                  << ""
                                  << ""
                                  << "" << false << QColor();
    // The quantity is formatted in the default locale set in `initTestCase`, so 2.5 reads "2,5".
    QTest::newRow("QTE 2.5 with the decimal comma") << 11 << true << "2,5"
                                                    << "Pizza"
                                                    << "100"
                                                    << "M" << false << yellow;
    QTest::newRow("COLOR 0 is black") << 12 << true << "1"
                                      << "Pizza"
                                      << "100"
                                      << "M" << false << QColor(0, 0, 0);
    // A NULL size gives an empty text with `sizeIsNull` set, which is what tells it apart from a
    // stored empty size.
    QTest::newRow("NULL size") << 13 << true << "1"
                               << "Pizza"
                               << "100"
                               << "" << true << yellow;
    QTest::newRow("Arabic article through the code page") << 14 << true << "1"
                                                          << "طاجين دجاج"
                                                          << "100"
                                                          << "M" << false << yellow;
    // A NULL quantity gives an empty text, not "0".
    QTest::newRow("NULL quantity") << 15 << true << ""
                                   << "Pizza"
                                   << "100"
                                   << "M" << false << QColor(0, 255, 0);
    // Firebird ignores trailing blanks when it compares: a blank CUISEN is empty.
    QTest::newRow("blank CUISEN") << 16 << false << ""
                                  << ""
                                  << ""
                                  << "" << false << QColor();
    QTest::newRow("COLOR with a high byte") << 17 << true << "1"
                                            << "Pizza"
                                            << "100"
                                            << "M" << false << QColor(0x56, 0x34, 0x12);
    // The number is kept as text with its sign and is not filtered out.
    QTest::newRow("negative NUM_VENTE is a tile") << -3 << true << "1"
                                                  << "Pizza"
                                                  << "100"
                                                  << "M" << false << yellow;
    QTest::newRow("NUM_VENTE above 999") << 1234 << true << "1"
                                         << "Pizza"
                                         << "100"
                                         << "M" << false << yellow;
    // The article must come back whole, with no cut at any display length.
    QTest::newRow("150-letter Arabic article, whole") << 18 << true << "1" << longArabicArticle() << "100"
                                                      << "M" << false << yellow;
    // Minus one has every bit set, so all three colour bytes are 255.
    QTest::newRow("COLOR -1: every bit set, white") << 19 << true << "1"
                                                    << "Pizza"
                                                    << "100"
                                                    << "M" << false << QColor(255, 255, 255);
    // A NULL sale date equals no working date, so this line is on no date's board.
    QTest::newRow("NULL DATE_VENTE: on no date's board") << 22 << false << ""
                                                         << ""
                                                         << ""
                                                         << "" << false << QColor();
    QTest::newRow("NULL in every nullable column the board does not show") << 21 << true << "1"
                                                                           << "Pizza"
                                                                           << "100"
                                                                           << "" << true << yellow;
}

void TestStationBoard::lines()
{
    QFETCH(int, number);
    QFETCH(bool, onBoard);

    // `categor()` fills the board from the database at once, without waiting for a tick.
    m_station->categor();
    // The placeholder stays hidden because the board query returned rows.
    QVERIFY(!m_station->board()->placeholderShown());
    const std::optional<PendingTile> tile = tileNumbered(*m_station->board(), number);
    QCOMPARE(tile.has_value(), onBoard);
    if (!onBoard)
        return;
    QFETCH(QString, quantity);
    QFETCH(QString, article);
    QFETCH(QString, key);
    QFETCH(QString, size);
    QFETCH(bool, sizeIsNull);
    QFETCH(QColor, colour);
    QCOMPARE(tile->number, QString::number(number));
    QCOMPARE(tile->quantity, quantity);
    QCOMPARE(tile->article, article);
    QCOMPARE(tile->key, key);
    QCOMPARE(tile->size, size);
    QCOMPARE(tile->sizeIsNull, sizeIsNull);
    // The tile's colour is wrapped in a `QColor` so it compares with the expected value; the
    // invalid `QColor()` appears only in rows that are not on the board.
    QCOMPARE(QColor(tile->colour), colour);
}

void TestStationBoard::identicalLinesGiveTwoTiles()
{
    m_station->categor();
    // Two lines numbered 20 with identical values are not merged: each stays a tile of its own.
    QCOMPARE(tilesNumbered(*m_station->board(), 20), 2);
    // NUM_VENTE 0 and NULL are in the query but give no tile.
    QCOMPARE(m_station->dataModule().Liste_article.rowCount(), m_station->board()->rowCount() + 2);
}

void TestStationBoard::databaseOrder()
{
    // No ordering clause: the tiles follow the rows as the query returned them.
    m_station->categor();
    QStringList fromQuery;
    // NUM_VENTE is looked up by field index on each row of the raw query.
    for (int row = 0; row < m_station->dataModule().Liste_article.rowCount(); ++row) {
        const qint64 number = m_station->dataModule()
                                  .Liste_article.row(row)
                                  .at(m_station->dataModule().Liste_article.fieldIndex(u"NUM_VENTE"_s))
                                  .toInteger();
        // The board leaves out number 0, so the list built from the query drops it too.
        if (number != 0)
            fromQuery.append(QString::number(number));
    }
    QStringList onBoard;
    for (const PendingTile &tile : m_station->board()->tiles())
        onBoard.append(tile.number);
    // The lists are compared as sequences, so the order must match as well as the contents.
    QCOMPARE(onBoard, fromQuery);
}

void TestStationBoard::workingDate()
{
    // Yesterday only the "another date" line, number 10, is on the board; thirty days back there
    // is none.
    m_station->setWorkingDate(today.addDays(-1));
    m_station->categor();
    QCOMPARE(m_station->board()->rowCount(), 1);
    QCOMPARE(m_station->board()->tile(0).number, u"10"_s);

    m_station->setWorkingDate(today.addDays(-30));
    m_station->categor();
    QCOMPARE(m_station->board()->rowCount(), 0);
}

void TestStationBoard::emptyDateNeedsNoDatabase()
{
    m_station->categor();
    QVERIFY(m_station->board()->rowCount() > 0);
    // The connection is closed before the date is emptied, so any database query in what follows
    // would fail.
    m_station->connection().close();
    m_station->setWorkingDate(QDate());
    m_station->categor(); // no error: an empty board
    QCOMPARE(m_station->board()->rowCount(), 0);
    m_station->refresh();
    QVERIFY(m_station->boardError().isEmpty());
}

void TestStationBoard::otherProgramBetweenTicks()
{
    // Only the ticks refresh the board from here on; each QTRY keeps polling until a tick has
    // picked up the change.
    m_ticks.start();
    QTRY_VERIFY(tileNumbered(*m_station->board(), 5).has_value());

    // The counter-sale system adds a line; another station validates one.
    std::unique_ptr<DbConnection> other = m_db->connect();
    // `insertLine` returns the new line's CLE_LISTE_COMMANDE, which the update below uses.
    const qint64 added = m_db->insertLine({ .NUM_VENTE = 31, .ARTICLE = u"Couscous"_s });
    QTRY_VERIFY(tileNumbered(*m_station->board(), 31).has_value());
    QCOMPARE(tileNumbered(*m_station->board(), 31)->article, u"Couscous"_s);

    DbStatement validate(*other,
                         u"update LISTE_COMMANDE set VALIDE = 'True' where CLE_LISTE_COMMANDE = :K"_s);
    validate.setParam(0, DbValue(added));
    // One changed row proves the inserted line was the one validated.
    QCOMPARE(validate.execute(), 1);
    // The tile goes at a later tick, once the station re-reads the line as validated.
    QTRY_VERIFY(!tileNumbered(*m_station->board(), 31).has_value());
    QVERIFY(m_station->boardError().isEmpty());
}

void TestStationBoard::lostConnectionComesBack()
{
    m_ticks.start();
    QTRY_VERIFY(m_station->board()->rowCount() > 0);

    // The spy is created before the cut, so it records both the loss and the return.
    QSignalSpy reachable(m_station.get(), &Station::databaseReachableChanged);
    // Another program ends the station's attachment on the server's side.
    DbQuery self(m_station->connection(), u"select CURRENT_CONNECTION as ID from RDB$DATABASE"_s);
    self.open();
    const qint64 station = self.asInteger(u"ID"_s);
    self.close();
    std::unique_ptr<DbConnection> other = m_db->connect();
    // Deleting a row of Firebird's MON$ATTACHMENTS ends that attachment on the server.
    DbStatement cut(*other, u"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"_s);
    cut.setParam(0, DbValue(station));
    QCOMPARE(cut.execute(), 1);
    // Inserted after the cut, so its tile can only appear once the station has attached again.
    m_db->insertLine({ .NUM_VENTE = 33 });

    // The station attaches again by itself and the new line shows.
    QTRY_VERIFY_WITH_TIMEOUT(tileNumbered(*m_station->board(), 33).has_value(), 20000);
    QTRY_VERIFY(m_station->boardError().isEmpty());
    QVERIFY(m_station->databaseReachable());
    // Exactly two changes, false then true: the ticks between them do not repeat the signal.
    QCOMPARE(reachable.size(), 2);
    QCOMPARE(reachable.at(0).at(0).toBool(), false);
    QCOMPARE(reachable.at(1).at(0).toBool(), true);
}

void TestStationBoard::failedTickIsSaidOnceAndGoes_data()
{
    QTest::addColumn<bool>("lost");
    QTest::newRow("connection closed under the board") << false;
    QTest::newRow("attachment ended by another program") << true;
}

void TestStationBoard::failedTickIsSaidOnceAndGoes()
{
    QFETCH(bool, lost);
    // One good refresh first, so the board has tiles that the failed ticks must keep.
    m_station->refresh();
    const QList<PendingTile> before = m_station->board()->tiles();
    QVERIFY(!before.isEmpty());
    // The spies start after that refresh, so they see only the failure and the recovery.
    QSignalSpy errors(m_station.get(), &Station::boardErrorChanged);
    QSignalSpy reachable(m_station.get(), &Station::databaseReachableChanged);

    if (lost) {
        DbQuery self(m_station->connection(), u"select CURRENT_CONNECTION as ID from RDB$DATABASE"_s);
        self.open();
        const DbValue id = self.field(u"ID"_s);
        self.close();
        std::unique_ptr<DbConnection> other = m_db->connect();
        DbStatement cut(*other, u"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"_s);
        cut.setParam(0, id);
        QCOMPARE(cut.execute(), 1);
    } else {
        // Closed on the station's side, with no server involved.
        m_station->connection().close();
    }
    // Five failing ticks must still give only one error signal, because the error is signalled
    // only when it changes.
    for (int tick = 0; tick < 5; ++tick)
        m_station->refresh();
    // said once, whatever the ticks; the last tiles stay
    QCOMPARE(errors.size(), 1);
    const QString said = errors.at(0).at(0).toString();
    QCOMPARE(m_station->boardError(), said);
    QCOMPARE(m_station->board()->tiles(), before);
    // either way the connection is gone: unreachable, and the ticks bring it back
    QVERIFY(!m_station->databaseReachable());
    QCOMPARE(reachable.size(), 1);
    // The unreachable text built with an empty detail, trimmed, gives the fixed words the message
    // must start with.
    QVERIFY2(said.startsWith(StationTexts::boardUnreachable(QString()).trimmed()), qPrintable(said));

    // back: the board is fresh again and the error goes
    if (!lost)
        m_station->connection().open(m_db->settings());
    // A new line proves that the board was read afresh, not merely kept.
    m_db->insertLine({ .NUM_VENTE = 34 });
    m_ticks.start();
    QTRY_VERIFY_WITH_TIMEOUT(tileNumbered(*m_station->board(), 34).has_value(), 20000);
    QVERIFY(m_station->boardError().isEmpty());
    // The second error signal carries empty text: the error is cleared once the board is read
    // again.
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors.at(1).at(0).toString(), QString());
    QVERIFY(m_station->databaseReachable());
    QCOMPARE(reachable.size(), 2);
    m_ticks.stop();
    // Deleted because the database is shared with the tests run after this one.
    m_db->run(u"delete from LISTE_COMMANDE where NUM_VENTE = 34"_s);
}

QTEST_MAIN(TestStationBoard)
#include "tst_stationboard.moc"
