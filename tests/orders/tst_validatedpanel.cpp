// The validated-lines panel of the main window and its commands against a
// real database: the grid and the article box, recall, reprint, the working
// date and its history menu, the validated-orders dialog behind which the
// board goes on refreshing, and quitting. What the commands store and print
// is the station's work (tests/station).

#include "StationFixture.h"
#include "app/ErrorBox.h"
#include "forms/TF_liste_commande.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

// Each test builds its own StationFixture and sends its error boxes to m_errors. cleanup requires
// that list to be empty, so any unexpected box fails the test that showed it.
class TestValidatedPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void grid();
    void recall_data();
    void recall();
    void reprint_data();
    void reprint();
    void history_data();
    void history();
    void todayAgainRereadsBothLists();
    void typedDate();
    void emptyWorkingDate();
    void dialogOverTheRefreshingBoard();
    void quit();

private:
    QStringList m_errors;
};

namespace {

// Read once at startup and used as the working day in checks that need it.
const QDate today = QDate::currentDate();

// No DATE_VENTE is given, so the fixture's default applies. The tests expect such lines to be
// listed once the station logs in.
FixtureLine validated(int number, const QString &article, TimeOfDay time)
{
    return { .NUM_VENTE = number, .VALIDE = u"True"_s, .ARTICLE = article, .TIME_ORDER = time };
}

// The clips expected when a number is called: a fixed first clip, then "FA" and the number. For
// example, 5 gives {"TALABIA", "FA5"}.
QStringList clips(int number)
{
    return { u"TALABIA"_s, u"FA"_s + QString::number(number) };
}

// Clicks the centre of the row's first cell, so selection and the current row change through the
// view as a user's click would.
void clickRow(GridView *grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

void TestValidatedPanel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // French is the default locale, so number and time texts in the checks are fixed.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestValidatedPanel::init()
{
    m_errors.clear();
}

void TestValidatedPanel::cleanup()
{
    // dialogOverTheRefreshingBoard sets right-to-left, so the direction is restored whether that
    // test passed or failed.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Any error box shown during the test fails it here.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestValidatedPanel::grid()
{
    StationFixture station;
    station.recordErrors(m_errors);
    // Attached before the rows and the login, so the model is watched through its first load.
    QAbstractItemModelTester tester(station.window->cxGrid2DBTableView1->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    station.db.insertLine(validated(1, u"Soupe"_s, TimeOfDay::fromHms(10, 0, 0)));
    station.db.insertLine({ .NUM_VENTE = 2,
                            .NUMERO_TABLE = 12.0,
                            .VALIDE = u"True"_s,
                            .ARTICLE = u"Tajine"_s,
                            .QTE = 2.0,
                            .TIME_ORDER = TimeOfDay::fromHms(12, 5, 9, 4321) });
    station.db.insertLine(validated(3, u"Salade"_s, TimeOfDay::fromHms(11, 0, 0)));
    station.db.insertLine(validated(4, u"Hier"_s, TimeOfDay::fromHms(13, 0, 0)));
    // Moves order 4 to the day before, so it must not be listed.
    station.db.run(u"update LISTE_COMMANDE set DATE_VENTE = DATE_VENTE - 1 where NUM_VENTE = 4"_s);
    GridView *grid = station.window->cxGrid2DBTableView1;
    QCOMPARE(grid->emptyText(), TVente_au_comptoir_zedivad::emptyGridText());
    // Nothing is loaded before login, even though rows exist.
    QCOMPARE(station.gridColumn(0), QStringList());

    station.login();
    // the latest validation on top, the current row with it
    QCOMPARE(station.gridColumn(TVente_au_comptoir_zedivad::cxGrid2DBTableView1NUM_VENTE),
             (QStringList { u"2"_s, u"3"_s, u"1"_s }));
    // The validation time is shown to the second: 12:05:09.
    QCOMPARE(station.gridColumn(TVente_au_comptoir_zedivad::cxGrid2DBTableView1Column3).first(),
             u"12:05:09"_s);
    // The quantity 2.0 is shown as "2". In the next check the table number 12.0 is shown as "12".
    QCOMPARE(station.gridColumn(TVente_au_comptoir_zedivad::cxGrid2DBTableView1Column2).first(), u"2"_s);
    QCOMPARE(station.gridColumn(TVente_au_comptoir_zedivad::cxGrid2DBTableView1NUMERO_TABLE).first(),
             u"12"_s);
    QCOMPARE(station.currentGridRow(), 0);
    QCOMPARE(station.window->cxDBTextEdit1->text(), u"Tajine"_s);
    QVERIFY(grid->isColumnHidden(TVente_au_comptoir_zedivad::cxGrid2DBTableView1Column1));
    QVERIFY(grid->isColumnHidden(TVente_au_comptoir_zedivad::cxGrid2DBTableView1VALIDE));
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!grid->isSortingEnabled());
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));

    // a click makes a row current; the article box follows
    clickRow(grid, 2);
    QCOMPARE(station.currentGridRow(), 2);
    QCOMPARE(station.window->Liste_Commande.asInteger(u"NUM_VENTE"_s), 1);
    QCOMPARE(station.window->cxDBTextEdit1->text(), u"Soupe"_s);
    QVERIFY(grid->selectionModel()->isRowSelected(2));
    // The article box shows text but cannot be edited.
    QVERIFY(!station.window->cxDBTextEdit1->isEnabled());
}

void TestValidatedPanel::recall_data()
{
    // Whether to call by double click or by the button, whether the display is open, and whether a
    // call is then expected.
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("displayOpen");
    QTest::addColumn<bool>("called");

    QTest::newRow("button, display open: shown and announced") << false << true << true;
    QTest::newRow("button, display closed: silent") << false << false << false;
    QTest::newRow("double click, display open") << true << true << true;
    QTest::newRow("double click, display closed: written and announced all the same")
        << true << false << true;
}

void TestValidatedPanel::recall()
{
    QFETCH(bool, doubleClick);
    QFETCH(bool, displayOpen);
    QFETCH(bool, called);
    StationFixture station;
    station.recordErrors(m_errors);
    const qint64 pizza = station.db.insertLine(validated(5, u"Pizza"_s, TimeOfDay::fromHms(10, 0, 0)));
    station.db.insertLine(validated(6, u"Tacos"_s, TimeOfDay::fromHms(11, 0, 0)));
    station.login();
    if (displayOpen)
        station.openDisplay();
    GridView *grid = station.window->cxGrid2DBTableView1;
    // Order 6 was validated at 11:00, later than order 5, so it comes first.
    QCOMPARE(station.gridColumn(0), (QStringList { u"6"_s, u"5"_s }));

    if (doubleClick) {
        // the double-clicked row is the one called, whatever was current
        QCOMPARE(station.currentGridRow(), 0);
        // as the window system delivers it: a click, then the double click
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        // Counts double clicks to prove the click pair was taken as exactly one.
        QSignalSpy spy(grid, &QAbstractItemView::doubleClicked);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(spy.count(), 1);
    } else {
        // The button calls whichever row is current, so row 1 is clicked first.
        clickRow(grid, 1);
        QTest::mouseClick(station.window->cxButton3, Qt::LeftButton);
    }

    TFAfficher_Numero *display = station.window->FAfficher_Numero();
    // Without a call the display keeps "0" and an empty article.
    QCOMPARE(display->numberText(), called ? u"5"_s : u"0"_s);
    QCOMPARE(display->articleText(), called ? u"Pizza"_s : QString());
    QCOMPARE(station.announcements(), called ? QList<QStringList> { clips(5) } : QList<QStringList>());
    // Calling neither opens nor closes the display.
    QCOMPARE(display->isVisible(), displayOpen);
    // nothing written
    QCOMPARE(station.valide(pizza), u"True"_s);
    QVERIFY(station.labels().isEmpty());
}

void TestValidatedPanel::reprint_data()
{
    QTest::addColumn<DbValue>("size");
    QTest::newRow("size L") << DbValue(u"L"_s);
}

void TestValidatedPanel::reprint()
{
    QFETCH(DbValue, size);
    StationFixture station;
    station.recordErrors(m_errors);
    // Validated at 9:00, later than the XL line, so it is the current row after login and the
    // article box shows it.
    station.db.insertLine({ .NUM_VENTE = 7,
                            .VALIDE = u"True"_s,
                            .CLE_ART = 55,
                            .ARTICLE = u"Chawarma"_s,
                            .TIME_ORDER = TimeOfDay::fromHms(9, 0, 0),
                            .TAILLE = size });
    // the same order and article in another size: not this label
    station.db.insertLine({ .NUM_VENTE = 7,
                            .VALIDE = u"True"_s,
                            .CLE_ART = 55,
                            .ARTICLE = u"Chawarma XL"_s,
                            .TIME_ORDER = TimeOfDay::fromHms(8, 0, 0),
                            .TAILLE = u"XL"_s });
    station.login();
    // printing off and the display closed make no difference
    QVERIFY(!station.window->cxCheckBox12->isChecked());
    QVERIFY(!station.window->displayOpen());
    QCOMPARE(station.window->cxDBTextEdit1->text(), u"Chawarma"_s);

    QTest::mouseClick(station.window->cxButton7, Qt::LeftButton);
    // cxButton7 prints exactly one label, carrying the order number and the article. Nothing is
    // announced.
    QCOMPARE(station.labels().size(), 1);
    QVERIFY2(station.labels().at(0).contains(u"7"_s), qPrintable(station.labels().at(0).join(u'|')));
    QVERIFY(station.labels().at(0).contains(u"Chawarma"_s));
    QVERIFY(station.announcements().isEmpty());
}

void TestValidatedPanel::history_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("yesterday");
    QTest::addColumn<QDate>("workingDate");

    // "Hier" must cross the end of a leap February, a plain February and a year. "Aujourd'hui"
    // keeps the injected day.
    QTest::newRow("Hier on the first of March of a leap year")
        << QDate(2024, 3, 1) << true << QDate(2024, 2, 29);
    QTest::newRow("Hier on the first of March") << QDate(2025, 3, 1) << true << QDate(2025, 2, 28);
    QTest::newRow("Hier on New Year's Day") << QDate(2025, 1, 1) << true << QDate(2024, 12, 31);
    QTest::newRow("Aujourd'hui") << QDate(2025, 1, 1) << false << QDate(2025, 1, 1);
}

void TestValidatedPanel::history()
{
    QFETCH(QDate, today);
    QFETCH(bool, yesterday);
    QFETCH(QDate, workingDate);
    StationFixture station;
    station.recordErrors(m_errors);
    // Four days around the working date, each with a validated line numbered by its day of the
    // month and a pending line numbered 100 plus that day. For 2024-02-29 the validated numbers
    // are 27, 28, 29 and 1.
    for (int offset = -2; offset <= 1; ++offset) {
        const QDate date = workingDate.addDays(offset);
        const int number = date.day();
        station.db.insertLine({ .NUM_VENTE = number,
                                .DATE_VENTE = date,
                                .VALIDE = u"True"_s,
                                .TIME_ORDER = TimeOfDay::fromHms(9, 0, 0) });
        station.db.insertLine({ .NUM_VENTE = 100 + number, .DATE_VENTE = date });
    }
    // The window's idea of today is fixed to the row's date, so the menu items work from it.
    station.window->setToday([today] { return today; });
    station.login();

    (yesterday ? station.window->MenuItem2 : station.window->MenuItem1)->trigger();
    QCOMPARE(station.window->cxDateEdit2->date(), workingDate);
    // Only the working date's validated line is listed, and the board shows just that date's
    // pending line as a single tile.
    QCOMPARE(station.gridColumn(0), QStringList { QString::number(workingDate.day()) });
    QCOMPARE(station.window->Groupe1->tiles().size(), 1);
    QCOMPARE(station.tilesNumbered(100 + workingDate.day()), 1);
}

void TestValidatedPanel::todayAgainRereadsBothLists()
{
    StationFixture station;
    station.recordErrors(m_errors);
    station.login();
    // With the timer stopped, only a command can re-read the board and the grid.
    station.window->Timer2->stop();
    QVERIFY(station.gridColumn(0).isEmpty());
    // another station and the counter write meanwhile; nothing re-reads on its own
    station.db.insertLine(validated(3, u"Pizza"_s, TimeOfDay::fromHms(9, 0, 0)));
    station.db.insertLine({ .NUM_VENTE = 4 });
    QVERIFY(station.gridColumn(0).isEmpty());

    // "Aujourd'hui" re-reads both lists: the grid gains order 3 and the board gains a tile for 4.
    station.window->MenuItem1->trigger();
    QCOMPARE(station.window->cxDateEdit2->date(), QDate::currentDate());
    QCOMPARE(station.gridColumn(0), QStringList { u"3"_s });
    QCOMPARE(station.tilesNumbered(4), 1);
}

void TestValidatedPanel::typedDate()
{
    StationFixture station;
    station.recordErrors(m_errors);
    station.db.insertLine({ .NUM_VENTE = 8, .DATE_VENTE = today.addDays(-1), .VALIDE = u"True"_s });
    station.db.insertLine({ .NUM_VENTE = 9, .DATE_VENTE = today.addDays(-1) });
    station.login();
    // The timer is stopped, so the tile for 9 must come from the date change itself.
    station.window->Timer2->stop();
    QVERIFY(station.gridColumn(0).isEmpty());

    DateEdit *date = station.window->cxDateEdit2;
    date->setFocus();
    date->selectAll();
    // Yesterday's date typed as eight digits. QTRY waits until the typed date is complete.
    QTest::keyClicks(date, today.addDays(-1).toString(u"ddMMyyyy"_s));
    QTRY_COMPARE(station.gridColumn(0), QStringList { u"8"_s });
    QCOMPARE(station.tilesNumbered(9), 1);
}

void TestValidatedPanel::emptyWorkingDate()
{
    StationFixture station;
    station.recordErrors(m_errors);
    station.db.insertLine(validated(3, u"Pizza"_s, TimeOfDay::fromHms(9, 0, 0)));
    station.db.insertLine({ .NUM_VENTE = 4 });
    station.login();
    station.openDisplay();
    QCOMPARE(station.gridColumn(0), QStringList { u"3"_s });

    // with the server gone as well: an empty date asks the database nothing
    station.cutConnection();
    DateEdit *date = station.window->cxDateEdit2;
    date->showPopup();
    date->clearButton()->click();
    QVERIFY(!date->date().isValid());
    QVERIFY(station.gridColumn(0).isEmpty());
    QVERIFY(station.window->Groupe1->tiles().isEmpty());
    QCOMPARE(station.window->cxDBTextEdit1->text(), QString());
    // the refresh goes on over the empty date, the commands find no line
    QTest::qWait(120);
    QVERIFY(station.window->Groupe1->tiles().isEmpty());
    // Recall, reprint and cxButton2 with no line: nothing is announced or printed.
    for (StationButton *button :
         { station.window->cxButton3, station.window->cxButton7, station.window->cxButton2 })
        QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(station.announcements().isEmpty());
    QVERIFY(station.labels().isEmpty());

    station.window->UniConnection1.reconnect();
    date->showPopup();
    date->todayButton()->click();
    // Once reconnected, today's date fills the grid again. The board tile may come with a later
    // refresh, hence QTRY.
    QCOMPARE(station.gridColumn(0), QStringList { u"3"_s });
    QTRY_COMPARE(station.tilesNumbered(4), 1);
}

void TestValidatedPanel::dialogOverTheRefreshingBoard()
{
    // the dialog follows the application's reading order, the main window keeps its own
    // (set after the window: its localizers leave the order left to right)
    StationFixture station;
    station.recordErrors(m_errors);
    // Changed after the window was built, so only widgets created later, such as the dialog, take
    // right-to-left.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(station.window->layoutDirection(), Qt::LeftToRight);
    // Validated lines whose TIME_ORDER seconds equal the article key, so their order on the grid
    // is fixed.
    const auto line = [&](int number, int key, const QString &kitchen) {
        return station.db.insertLine({ .NUM_VENTE = number,
                                       .VALIDE = u"True"_s,
                                       .CUISEN = kitchen,
                                       .CLE_ART = key,
                                       .TIME_ORDER = TimeOfDay::fromHms(9, 0, key) });
    };
    line(30, 1, u"Grill"_s);
    line(30, 2, u"Grill"_s);
    // The line of order 30 with an empty kitchen.
    const qint64 noKitchen = line(30, 3, u""_s);
    line(31, 1, u"Grill"_s);
    station.login();
    QCOMPARE(station.gridColumn(0).size(), 4);

    bool ran = false;
    // Runs inside the modal dialog's own event loop, which the cxButton5 click below starts and
    // only leaves when the dialog closes.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<TF_liste_commande *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Closes the dialog even when a check returns early. Otherwise the modal loop would never
        // end and the test would hang.
        const auto closeIt = qScopeGuard([dialog] { dialog->cxButton1->click(); });
        QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(dialog->footerCount()->text(), u"4"_s);

        // the board goes on refreshing behind the dialog
        QVERIFY(station.window->Timer2->isActive());
        // A pending line added while the dialog is open must reach the board through the running
        // timer.
        station.db.insertLine({ .NUM_VENTE = 32 });
        QTRY_COMPARE(station.tilesNumbered(32), 1);

        // The dialog's row order is not assumed, so rows are tried until one belongs to order 30.
        for (int row = 0; row < 4; ++row) {
            dialog->dListe_Commande->setCurrentRow(row);
            if (dialog->Liste_Commande.asInteger(u"NUM_VENTE"_s) == 30)
                break;
        }
        dialog->cxButton2->click();
        // Only order 31 is left. Of order 30's three lines, the two with a kitchen become tiles,
        // while the kitchenless line is withdrawn but never becomes a tile.
        QCOMPARE(dialog->footerCount()->text(), u"1"_s);
        // the order's kitchen lines are tiles again at once; the line without a kitchen never is
        QCOMPARE(station.tilesNumbered(30), 2);
        QCOMPARE(station.valide(noKitchen), u"False"_s);
        ran = true;
    });
    QTest::mouseClick(station.window->cxButton5, Qt::LeftButton);
    // The lambda ran, and closing the dialog ended the modal loop.
    QVERIFY(ran);
    QVERIFY(!QApplication::activeModalWidget());
    // the main window's list is re-read only by its own commands
    QCOMPARE(station.gridColumn(0).size(), 4);
    QCOMPARE(station.tilesNumbered(30), 2);
}

void TestValidatedPanel::quit()
{
    StationFixture station;
    station.recordErrors(m_errors);
    station.login();
    QVERIFY(station.window->isVisible());
    // cxButton1 hides the main window.
    QTest::mouseClick(station.window->cxButton1, Qt::LeftButton);
    QVERIFY(!station.window->isVisible());
}

QTEST_MAIN(TestValidatedPanel)
#include "tst_validatedpanel.moc"
