// A touch on a tile, from the board to the customer display, the label and the
// voice, against a real database with a recording sound sink and a recording
// printer. What a validation stores, prints and calls for lines of every kind
// is the station's work (tests/station).

#include "StationFixture.h"
#include "app/ErrorBox.h"
#include "forms/StatusBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

// Each test builds its own StationFixture and has it record every reported error into m_errors, so
// a test can assert how many errors a touch produced.
class TestValidation : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests: standard paths go to QtTest's test locations, and the default
    // locale is French, so formatted text does not depend on the machine running the tests.
    void initTestCase();
    // Runs before each test and each data row, so every error count starts at zero.
    void init();

    void touch_data();
    void touch();
    void updateErrorShowsOneErrorAndTheRefreshGoesOn();
    void newLineIsTheTopAndCurrentRow();
    void noPendingLineDoesNothing();
    void noSoundDeviceValidatesAndSaysSo();
    void touchOutlivesRebuilds_data();
    void touchOutlivesRebuilds();

private:
    // Filled through recordErrors by the fixture of the running test and emptied by init.
    QStringList m_errors;
};

namespace {

// Taken once when the program starts; noPendingLineDoesNothing dates its line the day before this.
const QDate today = QDate::currentDate();

// The clip list expected for one announcement of a number, in order: clips(42) is TALABIA followed
// by FA42.
QStringList clips(int number)
{
    return { u"TALABIA"_s, u"FA"_s + QString::number(number) };
}

} // namespace

void TestValidation::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestValidation::init()
{
    m_errors.clear();
}

// Only the last two rows end with the display open, and those are the only rows that expect a
// validation.
void TestValidation::touch_data()
{
    QTest::addColumn<bool>("displayOpen");
    QTest::addColumn<bool>("closedAgain");
    QTest::addColumn<bool>("printing");

    QTest::newRow("display never opened: nothing at all") << false << false << false;
    QTest::newRow("display closed, printing on: nothing printed either") << false << false << true;
    QTest::newRow("display opened, then closed: nothing at all") << true << true << true;
    QTest::newRow("display open, printing off: validated, shown, announced, no label")
        << true << false << false;
    QTest::newRow("display open, printing on: one label") << true << false << true;
}

void TestValidation::touch()
{
    QFETCH(bool, displayOpen);
    QFETCH(bool, closedAgain);
    QFETCH(bool, printing);
    StationFixture station;
    station.recordErrors(m_errors);
    // A pending line for sale 42; the returned key is used to read its VALIDE and TIME_ORDER back.
    const qint64 line = station.db.insertLine(
        { .NUM_VENTE = 42, .CLE_ART = 7, .ARTICLE = u"Tacos poulet"_s, .TAILLE = u"L"_s });
    station.login();
    if (displayOpen)
        station.openDisplay();
    if (closedAgain) {
        // The display window is closed directly, and displayOpen is reset so the row expects the
        // same outcome as a display never opened.
        station.window->FAfficher_Numero()->close();
        displayOpen = false;
    }
    station.window->cxCheckBox12->setChecked(printing);
    // Confirms the window's own view of the display matches the row's setup before touching.
    QCOMPARE(station.window->displayOpen(), displayOpen);

    // The clock is read on both sides of the touch, so the stored time can be checked to fall
    // between the two readings.
    const TimeOfDay before = TimeOfDay::currentTime();
    QVERIFY(station.touch(42));
    const TimeOfDay after = TimeOfDay::currentTime();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // In every row the refresh timer is still running after the touch.
    QVERIFY(station.window->Timer2->isActive());
    TFAfficher_Numero *display = station.window->FAfficher_Numero();

    // A touch without an open display is ignored: the line stays False with no time, the display
    // keeps 0 and no article, and the tile stays on the board.
    if (!displayOpen) {
        QCOMPARE(station.valide(line), u"False"_s);
        QVERIFY(station.timeOrder(line).isNull());
        QCOMPARE(display->numberText(), u"0"_s);
        QCOMPARE(display->articleText(), QString());
        QVERIFY(station.announcements().isEmpty());
        QVERIFY(station.labels().isEmpty());
        QVERIFY(station.gridColumn(0).isEmpty());
        QCOMPARE(station.tilesNumbered(42), 1);
        return;
    }

    QCOMPARE(station.valide(line), u"True"_s);
    // the time of day of the touch, to the ten-thousandth of a second
    const TimeOfDay stamped = station.timeOrder(line).toTime();
    QVERIFY2(before <= stamped && stamped <= after, qPrintable(stamped.toString()));
    QCOMPARE(display->numberText(), u"42"_s);
    QCOMPARE(display->articleText(), u"Tacos poulet"_s);
    // Exactly one announcement, with the clips for 42.
    QCOMPARE(station.announcements(), QList<QStringList> { clips(42) });
    if (printing) {
        QCOMPARE(station.labels().size(), 1);
        QVERIFY2(station.labels().at(0).contains(u"42"_s), qPrintable(station.labels().at(0).join(u'|')));
        QVERIFY(station.labels().at(0).contains(u"Tacos poulet"_s));
    } else {
        QVERIFY(station.labels().isEmpty());
    }
    // The validated-orders grid holds only the line just validated.
    QCOMPARE(station.gridColumn(TVente_au_comptoir_zedivad::cxGrid2DBTableView1NUM_VENTE),
             QStringList { u"42"_s });
    QCOMPARE(station.window->cxDBTextEdit1->text(), u"Tacos poulet"_s);
    // the tile leaves the board at the next refresh
    QTRY_COMPARE(station.tilesNumbered(42), 0);
}

// A touch that fails on a cut connection gives exactly one error and stores nothing; once the
// refresh has attached again, the same tile validates without adding an error.
void TestValidation::updateErrorShowsOneErrorAndTheRefreshGoesOn()
{
    StationFixture station;
    station.recordErrors(m_errors);
    const qint64 line = station.db.insertLine({ .NUM_VENTE = 70 });
    station.login();
    station.openDisplay();
    station.window->cxCheckBox12->setChecked(true);

    station.window->Timer2->stop(); // no tick between the cut and the touch
    station.cutConnection();
    // The connection's generation is read before the touch; a larger value later shows that the
    // refresh opened a new attachment.
    const quint64 attachment = station.window->UniConnection1.generation();
    QVERIFY(station.touch(70));
    QVERIFY2(m_errors.size() == 1, qPrintable(m_errors.join(u'\n')));
    QCOMPARE(station.window->FAfficher_Numero()->numberText(), u"0"_s);
    QVERIFY(station.announcements().isEmpty());
    QVERIFY(station.labels().isEmpty());
    // Timer2 was stopped above, so its being active here shows that the touch path starts it again
    // even after failing.
    QVERIFY(station.window->Timer2->isActive());
    QCOMPARE(station.valide(line), u"False"_s);

    // the refresh attaches again and the tile is still there to be touched
    QTRY_VERIFY(station.window->UniConnection1.generation() > attachment
                && !station.window->boardErrorBanner()->isVisible());
    // The failed touch left the tile on the board, once.
    QCOMPARE(station.tilesNumbered(70), 1);
    QVERIFY(station.touch(70));
    // Still one error: the successful touch added none.
    QVERIFY2(m_errors.size() == 1, qPrintable(m_errors.join(u'\n')));
    QCOMPARE(station.valide(line), u"True"_s);
    QCOMPARE(station.announcements(), QList<QStringList> { clips(70) });
}

void TestValidation::newLineIsTheTopAndCurrentRow()
{
    StationFixture station;
    station.recordErrors(m_errors);
    // Two lines already validated, at one and two seconds past midnight; the grid lists the later
    // one (81) first.
    station.db.insertLine({ .NUM_VENTE = 80,
                            .VALIDE = u"True"_s,
                            .ARTICLE = u"Soupe"_s,
                            .TIME_ORDER = TimeOfDay::fromHms(0, 0, 1) });
    station.db.insertLine({ .NUM_VENTE = 81,
                            .VALIDE = u"True"_s,
                            .ARTICLE = u"Salade"_s,
                            .TIME_ORDER = TimeOfDay::fromHms(0, 0, 2) });
    // The only pending line; touching it must put it at the top of the grid.
    station.db.insertLine({ .NUM_VENTE = 82, .ARTICLE = u"Brochettes"_s });
    station.login();
    station.openDisplay();
    QCOMPARE(station.gridColumn(0), (QStringList { u"81"_s, u"80"_s }));

    // another row current before the touch
    station.window->dListe_Commande->setCurrentRow(1);
    QCOMPARE(station.window->cxDBTextEdit1->text(), u"Soupe"_s);

    QVERIFY(station.touch(82));
    QCOMPARE(station.gridColumn(0), (QStringList { u"82"_s, u"81"_s, u"80"_s }));
    QCOMPARE(station.currentGridRow(), 0);
    QVERIFY(station.window->cxGrid2DBTableView1->selectionModel()->isRowSelected(0));
    // The Liste_Commande dataset is positioned on 82 as well, not only the grid selection.
    QCOMPARE(station.window->Liste_Commande.asInteger(u"NUM_VENTE"_s), 82);
    QCOMPARE(station.window->cxDBTextEdit1->text(), u"Brochettes"_s);
}

void TestValidation::noPendingLineDoesNothing()
{
    // a touch that arrives after the board found nothing more (its tile a
    // stale copy): nothing is written, shown or said, and the refresh stays on
    StationFixture station;
    station.recordErrors(m_errors);
    // The line is dated the day before today.
    const qint64 line = station.db.insertLine({ .NUM_VENTE = 90, .DATE_VENTE = today.addDays(-1) });
    station.login();
    station.openDisplay();
    // A hand-built tile is passed straight to ArticlesClick instead of a tile taken from the board
    // through station.touch.
    PendingTile stale;
    stale.number = u"90"_s;
    stale.key = u"100"_s;
    stale.size = u"M"_s;
    station.window->ArticlesClick(stale);
    QCOMPARE(station.valide(line), u"False"_s);
    QVERIFY(station.announcements().isEmpty());
    QVERIFY(station.window->Timer2->isActive());
}

// Each row changes the database from a second connection while the finger is down, then checks
// which row is drawn pressed and whether releasing validated 12.
void TestValidation::touchOutlivesRebuilds_data()
{
    // Lines 11, 12 and 13 stand on the board in that order; the finger
    // presses 12 and lifts where it pressed, after several refreshes.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("pressedRow"); // where 12 stands then, drawn pressed; -1 gone
    QTest::addColumn<bool>("validated"); // whether the touch validated 12

    QTest::newRow("a new order arrives") << u"insert"_s << 1 << true;
    QTest::newRow("the line ahead validated at another station: the tiles move up")
        << u"validate 11"_s << 0 << true;
    QTest::newRow("the touched line validated at another station") << u"validate 12"_s << -1 << false;
}

void TestValidation::touchOutlivesRebuilds()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, pressedRow);
    QFETCH(bool, validated);
    StationFixture station;
    station.recordErrors(m_errors);
    QMap<int, qint64> lines;
    const QRgb colours[] = { 0x0000C8, 0x009600, 0xC80000 }; // Windows colours: red, green, blue
    for (int number : { 11, 12, 13 })
        lines[number] = station.db.insertLine({ .NUM_VENTE = number,
                                                .COLOR = qint64(colours[number - 11]),
                                                .CLE_ART = 100 + number,
                                                .ARTICLE = u"Plat %1"_s.arg(number) });
    station.login();
    station.openDisplay();
    TileBoard *board = station.window->Categories;
    QCOMPARE(station.window->Groupe1->rowCount(), 3);
    QCOMPARE(station.window->Groupe1->tile(1).number, u"12"_s);

    // Samples one pixel, one logical pixel inside the tile's left edge at its vertical centre,
    // scaled by the device pixel ratio: left 10, centre y 40, ratio 2 gives pixel (22, 80). The
    // pixel must match the pressed frame colour.
    const auto drawnPressed = [board](int row) {
        const QImage image = board->grab().toImage();
        const QRect rect = board->tileRect(row);
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(QPointF(QPoint(rect.left() + 1, rect.center().y()) * ratio).toPoint())
            == TileBoard::pressedFrame();
    };
    // Both press and release happen at this point, the centre of the tile in row 1 before any
    // refresh.
    const QPoint finger = board->tileRect(1).center();
    QTest::mousePress(board, Qt::LeftButton, {}, finger);
    QVERIFY(drawnPressed(1));

    // Another program writes; the board refreshes on its own, several times.
    auto other = station.db.connect();
    qint64 newLine = 0;
    if (meanwhile == u"insert") {
        newLine = station.db.insertLine({ .NUM_VENTE = 14, .CLE_ART = 114 });
        QTRY_COMPARE(station.tilesNumbered(14), 1);
    } else {
        // The text after the first space is the line number: "validate 11" gives 11.
        const int number = meanwhile.section(u' ', 1).toInt();
        DbStatement validate(*other,
                             u"update LISTE_COMMANDE set VALIDE = 'True', TIME_ORDER = CURRENT_TIME "
                             u"where CLE_LISTE_COMMANDE = :K"_s);
        validate.setParam(0, lines[number]);
        // Exactly one row must be updated.
        QCOMPARE(validate.execute(), 1);
        QTRY_COMPARE(station.tilesNumbered(number), 0);
    }
    QTest::qWait(300); // more refreshes while the finger stays down
    QVERIFY(station.window->Timer2->isActive());
    QCOMPARE(board->pressedRow(), pressedRow);
    // Exactly one tile, the one in pressedRow, is drawn pressed, and none at all when pressedRow
    // is -1.
    for (int row = 0; row < station.window->Groupe1->rowCount(); ++row)
        QVERIFY2(drawnPressed(row) == (row == pressedRow), qPrintable(QString::number(row)));

    QTest::mouseRelease(board, Qt::LeftButton, {}, finger);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    TFAfficher_Numero *display = station.window->FAfficher_Numero();
    if (validated) {
        QCOMPARE(station.valide(lines[12]), u"True"_s);
        QVERIFY(!station.timeOrder(lines[12]).isNull());
        QCOMPARE(display->numberText(), u"12"_s);
        QCOMPARE(display->articleText(), u"Plat 12"_s);
        QCOMPARE(station.announcements(), QList<QStringList> { clips(12) });
        QTRY_COMPARE(station.tilesNumbered(12), 0);
    } else {
        QCOMPARE(display->numberText(), u"0"_s);
        QVERIFY(station.announcements().isEmpty());
    }
    // no other line in its place: not the one under the finger now, nor any other
    for (int number : { 11, 13 })
        if (meanwhile != u"validate %1"_s.arg(number))
            QCOMPARE(station.valide(lines[number]), u"False"_s);
    if (newLine)
        QCOMPARE(station.valide(newLine), u"False"_s);
}

// QTEST_MAIN generates main, which runs every private slot of TestValidation, including the one
// defined below it.
QTEST_MAIN(TestValidation)

void TestValidation::noSoundDeviceValidatesAndSaysSo()
{
    StationFixture station;
    station.recordErrors(m_errors);
    // The sound sink reports no device before login, so the window starts without sound.
    station.sink->setAvailable(false);
    const qint64 line
        = station.db.insertLine({ .NUM_VENTE = 42, .CLE_ART = 7, .ARTICLE = u"Tacos poulet"_s });
    station.login();
    station.openDisplay();
    // The sound panel stays empty until a touch needs to announce something.
    QCOMPARE(station.window->dxStatusBar1->panelText(TVente_au_comptoir_zedivad::soundPanel), QString());

    QVERIFY(station.touch(42));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    QCOMPARE(station.valide(line), u"True"_s);
    QCOMPARE(station.window->FAfficher_Numero()->numberText(), u"42"_s);
    // Without a sound device nothing is announced, yet the line is validated and shown as usual.
    QVERIFY(station.announcements().isEmpty());
    QCOMPARE(station.window->dxStatusBar1->panelText(TVente_au_comptoir_zedivad::soundPanel),
             u"Sans son : les numéros ne sont pas annoncés"_s);
    // Besides its text, the sound panel carries a non-empty tooltip.
    QVERIFY(
        !station.window->dxStatusBar1->panel(TVente_au_comptoir_zedivad::soundPanel)->toolTip().isEmpty());
}

#include "tst_validation.moc"
