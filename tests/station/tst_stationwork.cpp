// The station's work on the validated lines with no window, against a real
// database: validation of a tile's line, recall, reprint, the withdrawal of a
// line and of an order, and the working date.

#include "WorkFixture.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

// Each test builds its own `WorkFixture`, and so its own database, logged in as the fixture's
// cook.
class TestStationWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void validate_data();
    void validate();
    void identicalLinesGoTogether();
    void nullSizeIsValidated();
    void unusualOrderNumbers_data();
    void unusualOrderNumbers();
    void nothingToValidate_data();
    void nothingToValidate();
    void unreachableValidatesNothing();
    void recall();
    void emptyListCommandsDoNothing();
    void reprint_data();
    void reprint();
    void withdrawalOfAnArticleInTwoSizes();
    void orderWithdrawal();
    void workingDate();
    void emptyWorkingDateNeedsNoDatabase();
};

namespace {

const QDate today = QDate::currentDate();

// `clips(42)` gives { "TALABIA", "FA42" }: the clips expected for one called order number.
QStringList clips(int number)
{
    return { u"TALABIA"_s, u"FA"_s + QString::number(number) };
}

// A validated line at a given time of day; the fields not named keep the fixture's defaults.
FixtureLine validated(int number, const QString &article, TimeOfDay time)
{
    return { .NUM_VENTE = number, .VALIDE = u"True"_s, .ARTICLE = article, .TIME_ORDER = time };
}

/// Makes the validated line with that number and article key current; false when there is none.
bool makeCurrent(WorkFixture &work, int number, int key)
{
    // The current row moves as the search goes, so on failure it is left on the last row.
    QueryDataSource *lines = work.station->validatedLines();
    for (int row = 0; row < lines->model()->rowCount(); ++row) {
        lines->setCurrentRow(row);
        // Both the order number and CLE_ART must match, since one order can hold several articles.
        if (lines->query().asInteger(u"NUM_VENTE"_s) == number
            && lines->query().asInteger(u"CLE_ART"_s) == key)
            return true;
    }
    return false;
}

} // namespace

void TestStationWork::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // French, as in the board tests, so quantities on tiles and labels use the decimal comma.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestStationWork::validate_data()
{
    QTest::addColumn<bool>("printing");
    QTest::newRow("printing off: validated, shown, announced, no label") << false;
    QTest::newRow("printing on: one label") << true;
}

void TestStationWork::validate()
{
    QFETCH(bool, printing);
    WorkFixture work;
    // `insertLine` returns the line's CLE_LISTE_COMMANDE, which `valide()` and `timeOrder()` read
    // back.
    const qint64 line = work.db.insertLine(
        { .NUM_VENTE = 42, .CLE_ART = 7, .ARTICLE = u"Tacos poulet"_s, .TAILLE = u"L"_s });
    work.login();
    const std::optional<PendingTile> tile = work.tile(42);
    QVERIFY(tile);

    // The validation time must fall between these two readings.
    const TimeOfDay before = TimeOfDay::currentTime();
    QVERIFY(work.station->validate(*tile));
    const TimeOfDay after = TimeOfDay::currentTime();
    QCOMPARE(work.valide(line), u"True"_s);
    // the time of day of the validation, to the ten-thousandth of a second
    const TimeOfDay stamped = work.timeOrder(line).toTime();
    QVERIFY2(before <= stamped && stamped <= after, qPrintable(stamped.toString()));
    // shown at once, before the label and the call
    QCOMPARE(work.displayed, QStringList { u"42|Tacos poulet"_s });
    QVERIFY(work.announcements().isEmpty());
    QCOMPARE(work.validatedColumn(u"NUM_VENTE"_s), QStringList { u"42"_s });
    // The newly validated line becomes the list's current row.
    QCOMPARE(work.currentRow(), 0);

    // The call and the optional label come in a separate step after validation.
    work.station->printAndCall(*tile, printing);
    QCOMPARE(work.announcements(), QList<QStringList> { clips(42) });
    if (printing) {
        QCOMPARE(work.labels().size(), 1);
        QVERIFY2(work.labels().at(0).contains(u"42"_s), qPrintable(work.labels().at(0).join(u'|')));
        QVERIFY(work.labels().at(0).contains(u"Tacos poulet"_s));
    } else {
        QVERIFY(work.labels().isEmpty());
    }
    // the tile leaves the board at the next rebuild
    work.station->refresh();
    // Once the board is rebuilt, no tile carries number 42.
    QCOMPARE(work.tilesNumbered(42), 0);
}

void TestStationWork::identicalLinesGoTogether()
{
    WorkFixture work;
    const auto line = [&](QDate date, const QString &size) {
        return work.db.insertLine({ .NUM_VENTE = 50, .DATE_VENTE = date, .CLE_ART = 100, .TAILLE = size });
    };
    const qint64 first = line(today, u"M"_s);
    const qint64 second = line(today, u"M"_s);
    const qint64 otherSize = line(today, u"L"_s);
    // order numbers start again every day: last week's 50 is another order
    const qint64 lastWeek = line(today.addDays(-7), u"M"_s);
    work.login();
    // Three tiles: the two identical M lines and the L line. Last week's line is not on today's
    // board.
    QCOMPARE(work.tilesNumbered(50), 3);

    const std::optional<PendingTile> tile = work.tile(50, u"M"_s);
    QVERIFY(tile);
    QVERIFY(work.station->validate(*tile));
    work.station->printAndCall(*tile, false);
    QCOMPARE(work.valide(first), u"True"_s);
    QCOMPARE(work.valide(second), u"True"_s);
    // Both identical lines carry the same time stamp.
    QCOMPARE(work.timeOrder(first), work.timeOrder(second));
    QCOMPARE(work.valide(otherSize), u"False"_s);
    QCOMPARE(work.valide(lastWeek), u"False"_s);
    QVERIFY(work.timeOrder(lastWeek).isNull());
    // one announcement for the validation, both lines in the list, one tile left
    QCOMPARE(work.announcements().size(), 1);
    QCOMPARE(work.validatedColumn(u"NUM_VENTE"_s), (QStringList { u"50"_s, u"50"_s }));
    work.station->refresh();
    // Only the L tile is left.
    QCOMPARE(work.tilesNumbered(50), 1);
}

void TestStationWork::nullSizeIsValidated()
{
    WorkFixture work;
    const qint64 nullSize
        = work.db.insertLine({ .NUM_VENTE = 60, .ARTICLE = u"Café"_s, .TAILLE = DbValue() });
    const qint64 emptySize = work.db.insertLine({ .NUM_VENTE = 60, .ARTICLE = u"Café"_s, .TAILLE = u""_s });
    work.login();

    // The empty text together with the null flag selects the NULL-size tile, not the empty-size
    // one.
    const std::optional<PendingTile> tile = work.tile(60, u""_s, true);
    QVERIFY(tile);
    QVERIFY(work.station->validate(*tile));
    work.station->printAndCall(*tile, true);
    QCOMPARE(work.valide(nullSize), u"True"_s);
    // A NULL size matches only NULL sizes, so the empty-size line stays pending.
    QCOMPARE(work.valide(emptySize), u"False"_s);
    // the label finds its line
    QCOMPARE(work.labels().size(), 1);
    QVERIFY(work.labels().at(0).contains(u"60"_s));
    QVERIFY(work.labels().at(0).contains(u"Café"_s));
    QCOMPARE(work.announcements(), QList<QStringList> { clips(60) });
}

void TestStationWork::unusualOrderNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("called"); // empty: no sound, one error

    // A number above 999 is called as one clip per digit after the first clip.
    QTest::newRow("above 999: digit by digit")
        << 1234 << QStringList { u"TALABIA"_s, u"FA1"_s, u"FA2"_s, u"FA3"_s, u"FA4"_s };
    QTest::newRow("negative: stored and shown, not called") << -3 << QStringList();
}

void TestStationWork::unusualOrderNumbers()
{
    // The validation is stored before anything is called: a number that
    // cannot be called costs one error, never the validation.
    QFETCH(int, number);
    QFETCH(QStringList, called);
    WorkFixture work;
    const qint64 line = work.db.insertLine({ .NUM_VENTE = number });
    work.login();
    const std::optional<PendingTile> tile = work.tile(number);
    QVERIFY(tile);
    QVERIFY(work.station->validate(*tile));
    QCOMPARE(work.valide(line), u"True"_s);
    // "Pizza" is the fixture's default article.
    QCOMPARE(work.displayed, QStringList { QString::number(number) + u"|Pizza"_s });
    QString error;
    // `printAndCall` may throw a `StationError`; its message is kept so that it can be checked
    // below.
    try {
        work.station->printAndCall(*tile, false);
    } catch (const StationError &e) {
        error = e.message();
    }
    if (called.isEmpty()) {
        QVERIFY(work.announcements().isEmpty());
        QVERIFY2(error.contains(QString::number(number)), qPrintable(error));
    } else {
        QCOMPARE(work.announcements(), QList<QStringList> { called });
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

void TestStationWork::nothingToValidate_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("no working date") << u"no date"_s;
    // a tile that arrives after the board found nothing more: a stale copy
    QTest::newRow("the board found no line") << u"empty board"_s;
}

void TestStationWork::nothingToValidate()
{
    QFETCH(QString, situation);
    WorkFixture work;
    const qint64 line = work.db.insertLine({ .NUM_VENTE = 90, .DATE_VENTE = today.addDays(-1) });
    work.login();
    if (situation == u"no date")
        work.station->setWorkingDate(QDate());
    // Built by hand with a tile's values, as a copy of a tile the board no longer has would be.
    PendingTile stale;
    stale.number = u"90"_s;
    stale.key = u"100"_s;
    stale.size = u"M"_s;
    // Returns false and writes nothing when no line on the working date matches.
    QVERIFY(!work.station->validate(stale));
    QCOMPARE(work.valide(line), u"False"_s);
    QVERIFY(work.displayed.isEmpty());
    QVERIFY(work.announcements().isEmpty());
}

void TestStationWork::unreachableValidatesNothing()
{
    WorkFixture work;
    const qint64 line = work.db.insertLine({ .NUM_VENTE = 70 });
    work.login();
    const std::optional<PendingTile> tile = work.tile(70);
    QVERIFY(tile);
    QSignalSpy reachable(work.station.get(), &Station::databaseReachableChanged);
    // The refresh that follows is what makes the station see the loss; exactly one signal must
    // come from it.
    work.cutConnection();
    work.station->refresh();
    QCOMPARE(reachable.size(), 1);
    QVERIFY(!work.station->databaseReachable());

    QString error;
    try {
        // Validating while unreachable throws with the `notValidatedUnreachable` text, before
        // anything is shown or written.
        work.station->validate(*tile);
    } catch (const StationError &e) {
        error = e.message();
    }
    QCOMPARE(error, StationTexts::notValidatedUnreachable());
    QVERIFY(work.displayed.isEmpty());
    QCOMPARE(work.valide(line), u"False"_s);
}

void TestStationWork::recall()
{
    WorkFixture work;
    const qint64 pizza = work.db.insertLine(validated(5, u"Pizza"_s, TimeOfDay::fromHms(10, 0, 0)));
    work.db.insertLine(validated(6, u"Tacos"_s, TimeOfDay::fromHms(11, 0, 0)));
    work.login();
    // The later TIME_ORDER comes first: 6 at 11:00, then 5 at 10:00.
    QCOMPARE(work.validatedColumn(u"NUM_VENTE"_s), (QStringList { u"6"_s, u"5"_s }));
    QCOMPARE(work.currentRow(), 0);

    // the current line is the one called, whatever the top row
    work.station->validatedLines()->setCurrentRow(1);
    // A recall shows and calls the line again; it writes nothing and prints no label.
    QVERIFY(work.station->recall());
    QCOMPARE(work.displayed, QStringList { u"5|Pizza"_s });
    QCOMPARE(work.announcements(), QList<QStringList> { clips(5) });
    // nothing written
    QCOMPARE(work.valide(pizza), u"True"_s);
    QVERIFY(work.labels().isEmpty());
}

void TestStationWork::emptyListCommandsDoNothing()
{
    // no validated line: the commands have no line to act on. A line that the
    // values of an empty list (0, 0, an empty size) would name is left alone.
    WorkFixture work;
    const qint64 zero
        = work.db.insertLine({ .NUM_VENTE = 0, .VALIDE = DbValue(), .CLE_ART = 0, .TAILLE = u""_s });
    work.login();
    QVERIFY(work.validatedColumn(u"NUM_VENTE"_s).isEmpty());

    QVERIFY(!work.station->recall());
    QVERIFY(!work.station->reprint());
    QVERIFY(!work.station->withdrawLine());
    QVERIFY(work.announcements().isEmpty());
    QVERIFY(work.labels().isEmpty());
    QVERIFY(work.displayed.isEmpty());
    // VALIDE is still NULL, so the commands did not touch this line.
    QVERIFY(work.field(zero, u"VALIDE"_s).isNull());
}

void TestStationWork::reprint_data()
{
    QTest::addColumn<DbValue>("size");
    QTest::newRow("size L") << DbValue(u"L"_s);
    QTest::newRow("NULL size: the label finds its line") << DbValue();
}

void TestStationWork::reprint()
{
    QFETCH(DbValue, size);
    WorkFixture work;
    work.db.insertLine({ .NUM_VENTE = 7,
                         .VALIDE = u"True"_s,
                         .CLE_ART = 55,
                         .ARTICLE = u"Chawarma"_s,
                         .TIME_ORDER = TimeOfDay::fromHms(9, 0, 0),
                         .TAILLE = size });
    // the same order and article in another size: not this label
    work.db.insertLine({ .NUM_VENTE = 7,
                         .VALIDE = u"True"_s,
                         .CLE_ART = 55,
                         .ARTICLE = u"Chawarma XL"_s,
                         .TIME_ORDER = TimeOfDay::fromHms(8, 0, 0),
                         .TAILLE = u"XL"_s });
    work.login();
    // The 9:00 line comes first and is the current row.
    QCOMPARE(work.station->validatedLines()->currentText(u"ARTICLE"_s), u"Chawarma"_s);

    // Reprints only the current line's label, matched by its size too, the NULL size included;
    // nothing is announced.
    QVERIFY(work.station->reprint());
    QCOMPARE(work.labels().size(), 1);
    QVERIFY2(work.labels().at(0).contains(u"7"_s), qPrintable(work.labels().at(0).join(u'|')));
    QVERIFY(work.labels().at(0).contains(u"Chawarma"_s));
    QVERIFY(!work.labels().at(0).contains(u"Chawarma XL"_s));
    QVERIFY(work.announcements().isEmpty());
}

void TestStationWork::withdrawalOfAnArticleInTwoSizes()
{
    WorkFixture work;
    // The fourth argument is kept below the second, so a withdrawal must leave the stamp exactly
    // as it was.
    const TimeOfDay validatedAt = TimeOfDay::fromHms(10, 30, 0, 77);
    const auto line = [&](int number, int key, const QString &size, QDate date = today) {
        return work.db.insertLine({ .NUM_VENTE = number,
                                    .DATE_VENTE = date,
                                    .VALIDE = u"True"_s,
                                    .CLE_ART = key,
                                    .TIME_ORDER = validatedAt,
                                    .TAILLE = size });
    };
    const qint64 medium = line(17, 100, u"M"_s);
    const qint64 large = line(17, 100, u"L"_s);
    const qint64 otherArticle = line(17, 200, u"M"_s);
    const qint64 otherOrder = line(18, 100, u"M"_s);
    const qint64 lastWeek = line(17, 100, u"M"_s, today.addDays(-7));
    work.login();
    QCOMPARE(work.tilesNumbered(17), 0);
    // Four lines are validated today; last week's line is not in the list.
    QCOMPARE(work.validatedColumn(u"NUM_VENTE"_s).size(), 4);
    // The first row with number 17 and key 100 becomes current, whichever size it has.
    QVERIFY(makeCurrent(work, 17, 100));

    // Withdraws every line of that order and article on the working date, whatever the size, and
    // leaves TIME_ORDER unchanged.
    QVERIFY(work.station->withdrawLine());
    QCOMPARE(work.valide(medium), u"False"_s);
    QCOMPARE(work.valide(large), u"False"_s);
    QCOMPARE(work.timeOrder(medium).toTime(), validatedAt);
    QCOMPARE(work.valide(otherArticle), u"True"_s);
    QCOMPARE(work.valide(otherOrder), u"True"_s);
    QCOMPARE(work.valide(lastWeek), u"True"_s);
    // both sizes are tiles again at once; the list no longer has them
    QCOMPARE(work.tilesNumbered(17), 2);
    // Only 17/200 and 18/100 remain in the list.
    QCOMPARE(work.validatedColumn(u"NUM_VENTE"_s).size(), 2);
    QCOMPARE(work.currentRow(), 0);
}

void TestStationWork::orderWithdrawal()
{
    WorkFixture work;
    const TimeOfDay validatedAt = TimeOfDay::fromHms(11, 15, 30, 1234);
    const auto line = [&](int number, QDate date, int key, DbValue size) {
        return work.db.insertLine({ .NUM_VENTE = number,
                                    .DATE_VENTE = date,
                                    .VALIDE = u"True"_s,
                                    .CLE_ART = key,
                                    .TIME_ORDER = validatedAt,
                                    .TAILLE = std::move(size) });
    };
    const QList<qint64> order
        = { line(17, today, 100, u"M"_s), line(17, today, 200, DbValue()), line(17, today, 300, u"L"_s) };
    const qint64 lastWeek = line(17, today.addDays(-7), 100, u"M"_s);
    const qint64 otherOrder = line(18, today, 100, u"M"_s);
    work.login();
    QCOMPARE(work.tilesNumbered(17), 0);

    // The order is named by its number and date, not by the current row; every article is
    // withdrawn, the NULL-size one too.
    work.station->withdrawOrder(17, today);
    // The board is rebuilt here so its tiles can be counted.
    work.station->categor();
    for (qint64 key : order) {
        QCOMPARE(work.valide(key), u"False"_s);
        QCOMPARE(work.timeOrder(key).toTime(), validatedAt);
    }
    QCOMPARE(work.valide(lastWeek), u"True"_s);
    QCOMPARE(work.valide(otherOrder), u"True"_s);
    // the rebuilt board has the whole order again
    QCOMPARE(work.tilesNumbered(17), 3);
}

void TestStationWork::workingDate()
{
    WorkFixture work;
    const QDate yesterday = today.addDays(-1);
    work.db.insertLine({ .NUM_VENTE = 8, .DATE_VENTE = yesterday, .VALIDE = u"True"_s });
    work.db.insertLine({ .NUM_VENTE = 9, .DATE_VENTE = yesterday });
    work.db.insertLine({ .NUM_VENTE = 10 });
    work.login();
    QCOMPARE(work.station->workingDate(), today);
    QVERIFY(work.validatedColumn(u"NUM_VENTE"_s).isEmpty());
    QCOMPARE(work.tilesNumbered(10), 1);

    // Changing the date re-reads both the validated list and the board.
    work.station->setWorkingDate(yesterday);
    QCOMPARE(work.validatedColumn(u"NUM_VENTE"_s), QStringList { u"8"_s });
    QCOMPARE(work.currentRow(), 0);
    QCOMPARE(work.tilesNumbered(9), 1);
    QCOMPARE(work.tilesNumbered(10), 0);
    // the labels are those of the working date's lines
    QVERIFY(work.station->reprint());
    QCOMPARE(work.labels().size(), 1);
}

void TestStationWork::emptyWorkingDateNeedsNoDatabase()
{
    WorkFixture work;
    work.db.insertLine(validated(3, u"Pizza"_s, TimeOfDay::fromHms(9, 0, 0)));
    work.db.insertLine({ .NUM_VENTE = 4 });
    work.login();
    QCOMPARE(work.validatedColumn(u"NUM_VENTE"_s), QStringList { u"3"_s });
    QCOMPARE(work.tilesNumbered(4), 1);

    // with the server gone as well: an empty date asks the database nothing
    work.cutConnection();
    work.station->setWorkingDate(QDate());
    QVERIFY(work.validatedColumn(u"NUM_VENTE"_s).isEmpty());
    QVERIFY(work.station->board()->tiles().isEmpty());
    work.station->refresh();
    QVERIFY(work.station->boardError().isEmpty());
    // With no line in the list there is nothing current to recall.
    QVERIFY(!work.station->recall());
}

QTEST_MAIN(TestStationWork)
#include "tst_stationwork.moc"
