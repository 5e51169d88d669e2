/*
 * Tests the dialog that lists validated order lines for one date, using a real test database. Each
 * test builds a fresh TestDatabase and inserts fixture lines. Most tests then open the dialog
 * through OpenDialog. OpenDialog gives the dialog a Station connection, sends withdrawals to
 * Station::withdrawOrder, counts the board-rebuild callbacks and collects error messages in
 * m_errors instead of showing boxes. A QAbstractItemModelTester watches the grid's model while the
 * test runs. Checks compare sorted column texts and the footer count, and read VALIDE back from
 * the database.
 */
#include "TestDatabase.h"
#include "app/ErrorBox.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DbStatement.h"
#include "data/QueryDataSource.h"
#include "forms/DateEdit.h"
#include "forms/GridView.h"
#include "forms/StationButton.h"
#include "forms/TF_liste_commande.h"
#include "station/Station.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// The validated-orders dialog against a real database: what it lists for its
// own date, its footer count, the order withdrawal and what it leaves alone.
class TestValidatedOrdersDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void look();
    void opensOnTodayWhateverTheWorkingDate_data();
    void opensOnTodayWhateverTheWorkingDate();
    void dialogDateReloads();
    void emptyDateLeavesTheDialogUsable();
    void statementsUseTheIndexes();
    void orderWithdrawal_data();
    void orderWithdrawal();
    void withdrawalOnAnEmptyList();
    void withdrawalErrorIsShownOnce();
    void followsTheReadingOrder_data();
    void followsTheReadingOrder();
    void retourCloses();

private:
    // Messages the dialog's error presenter received in place of shown boxes. init clears it
    // before each test.
    QStringList m_errors;
};

namespace {

// Read once when the test binary starts, so every fixture line and every check uses the same day.
const QDate today = QDate::currentDate();

// A validated line at 11:00:00 on the given date, or today by default. Every other field keeps the
// FixtureLine default.
FixtureLine validated(int number, QDate date = today)
{
    return { .NUM_VENTE = number,
             .DATE_VENTE = date,
             .VALIDE = u"True"_s,
             .TIME_ORDER = TimeOfDay::fromHms(11, 0, 0) };
}

// Sorts the texts so checks do not depend on the order the dialog lists rows in. The sort is by
// text: "2,5" comes before "4" (see the table-number check).
QStringList column(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    texts.sort();
    return texts;
}

// Looks up the line by key, bound as the query's only parameter, and returns VALIDE as text. A
// NULL VALIDE comes back empty, which withdrawalOnAnEmptyList relies on.
QString valideOf(DbConnection &connection, qint64 key)
{
    DbQuery query(connection, u"select VALIDE from LISTE_COMMANDE where CLE_LISTE_COMMANDE = :K"_s);
    query.setParam(0, key);
    query.open();
    return query.asText(u"VALIDE"_s);
}

/// A shown dialog on the connection of a station of its own, the errors it
/// showed, and how often it asked for the main window's board to be rebuilt
/// after a withdrawal.
struct OpenDialog
{
    OpenDialog(const TestDatabase &db, QStringList &errors)
    {
        connection.open(db.settings());
        // The lambdas capture this, so the OpenDialog must not move while the dialog lives. The
        // first callback forwards a withdrawal to the station; the second only counts rebuilds.
        dialog = std::make_unique<TF_liste_commande>(
            connection,
            [this](const DbValue &number, const QDate &date) { station.withdrawOrder(number, date); },
            [this] { ++boardRebuilds; });
        // Errors land in the test's list, so a test can count them and cleanup paths can assert
        // there were none.
        ErrorBox::setPresenter(*dialog, [&errors](const QString &message) { errors << message; });
        // Created after the dialog exists. Any model inconsistency from here on fails the running
        // test.
        tester = std::make_unique<QAbstractItemModelTester>(
            dialog->dListe_Commande->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Shown so that geometry, visibility and modality are real when checked.
        dialog->show();
    }

    QAbstractItemModel *model() const { return dialog->dListe_Commande->model(); }

    Station station;
    // Bound during member initialization, after station is constructed, because it is declared
    // after station. It must stay below station.
    DbConnection &connection = station.connection();
    std::unique_ptr<TF_liste_commande> dialog;
    // Members are destroyed in reverse order: the tester goes before the dialog whose model it
    // watches, and the dialog goes before the station whose connection it uses.
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Incremented only by the dialog's rebuild callback. Only a successful withdrawal is expected
    // to raise it, to exactly 1.
    int boardRebuilds = 0;
};

} // namespace

void TestValidatedOrdersDialog::initTestCase()
{
    // Keeps standard-path files in test locations for the whole run.
    QStandardPaths::setTestModeEnabled(true);
}

void TestValidatedOrdersDialog::init()
{
    m_errors.clear();
    // followsTheReadingOrder changes the application's direction, so each test starts left to
    // right and cleanup restores it.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestValidatedOrdersDialog::cleanup()
{
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestValidatedOrdersDialog::look()
{
    TestDatabase db;
    OpenDialog open(db, m_errors);
    TF_liste_commande &dialog = *open.dialog;
    QCOMPARE(dialog.windowTitle(), u"Liste Commande  "_s);
    QCOMPARE(dialog.size(), QSize(698, 580));
    QVERIFY(dialog.isModal());
    // The dialog can be closed but neither minimized nor maximized.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    QCOMPARE(dialog.Panel1->geometry(), QRect(1, 1, 696, 49));
    QCOMPARE(dialog.cxButton1->text(), u"Retour"_s);
    QCOMPARE(dialog.cxButton1->size(), QSize(105, 49));
    QCOMPARE(dialog.cxButton1->x(), 0);
    QCOMPARE(dialog.Label1->text(), u"Date de Travail"_s);
    QCOMPARE(dialog.cxDateEdit2->width(), 132);
    QCOMPARE(dialog.cxButton2->text(), u"dévalider la Commande"_s);
    QCOMPARE(dialog.cxButton2->size(), QSize(233, 44));
    // left to right: Retour, the label, the date, the withdrawal
    QVERIFY(dialog.cxButton1->geometry().right() < dialog.Label1->x());
    QVERIFY(dialog.Label1->geometry().right() < dialog.cxDateEdit2->x());
    QVERIFY(dialog.cxDateEdit2->geometry().right() < dialog.cxButton2->x());

    GridView *grid = dialog.cxGrid2DBTableView1;
    QStringList headers;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        headers << grid->model()->headerData(i, Qt::Horizontal).toString();
    // Header texts must match exactly, including the trailing space after "N° Vente".
    QCOMPARE(headers, (QStringList { u"N° Vente "_s, u"Date Vente"_s, u"Heure"_s, u"N° table"_s }));
    QCOMPARE(grid->horizontalHeader()->height(), 30);
    QCOMPARE(grid->verticalHeader()->width(), 10);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!grid->isSortingEnabled());
    QVERIFY(!grid->horizontalHeader()->sectionsMovable());
    QCOMPARE(grid->emptyText(), TF_liste_commande::emptyGridText());
    // the four columns share the grid's width
    int widths = 0;
    for (int i = 0; i < 4; ++i)
        widths += grid->columnWidth(i);
    // The columns fill the viewport exactly, leaving no gap and no horizontal scrolling.
    QCOMPARE(widths, grid->viewport()->width());
}

void TestValidatedOrdersDialog::opensOnTodayWhateverTheWorkingDate_data()
{
    // Runs once with DATE_VENTE stored as a DATE and once as a TIMESTAMP.
    QTest::addColumn<bool>("timestamp");
    QTest::newRow("DATE column") << false;
    QTest::newRow("TIMESTAMP column") << true;
}

void TestValidatedOrdersDialog::opensOnTodayWhateverTheWorkingDate()
{
    QFETCH(bool, timestamp);
    TestDatabase db(timestamp ? TestDatabase::timestampSchema() : TestDatabase::schema());
    // With a TIMESTAMP column the time is kept, so 23:59:59 today must still count as today. With
    // a DATE column only the day is stored.
    const auto at = [timestamp](QDate date, QTime time) {
        return timestamp ? DbValue(QDateTime(date, time)) : DbValue(date);
    };
    // one order of three lines (one of them without a kitchen), one of one line
    const auto order17 = [&](QTime time, int key, const QString &kitchen) {
        db.insertLine({ .NUM_VENTE = 17,
                        .DATE_VENTE = at(today, time),
                        .TIME_VENTE = TimeOfDay::fromHms(12, 30, 5),
                        .NUMERO_TABLE = 4.0,
                        .VALIDE = u"True"_s,
                        .CUISEN = kitchen,
                        .CLE_ART = key });
    };
    order17(QTime(12, 30), 100, u"Grill"_s);
    order17(QTime(12, 30), 101, u"Grill"_s);
    // The last second of today, on a line with an empty kitchen. It is still listed.
    order17(QTime(23, 59, 59), 102, u""_s);
    // Midnight, the first instant of today. Table 2.5 exercises the locale's decimal point.
    db.insertLine({ .NUM_VENTE = 18,
                    .DATE_VENTE = at(today, QTime(0, 0)),
                    .TIME_VENTE = TimeOfDay::fromHms(13, 1, 2),
                    .NUMERO_TABLE = 2.5,
                    .VALIDE = u"True"_s });
    // No VALIDE, so the line is not listed.
    db.insertLine({ .NUM_VENTE = 19, .DATE_VENTE = at(today, QTime(12, 0)) }); // pending
    // One minute before today starts and exactly when tomorrow starts: both fall just outside the
    // day and must not be listed.
    db.insertLine(
        { .NUM_VENTE = 20, .DATE_VENTE = at(today.addDays(-1), QTime(23, 59)), .VALIDE = u"True"_s });
    db.insertLine({ .NUM_VENTE = 21, .DATE_VENTE = at(today.addDays(1), QTime(0, 0)), .VALIDE = u"True"_s });

    OpenDialog open(db, m_errors);
    // The dialog opens on the system date whatever the schema.
    QCOMPARE(open.dialog->cxDateEdit2->date(), today);
    QCOMPARE(column(open.model(), TF_liste_commande::cxGrid2DBTableView1NUM_VENTE),
             (QStringList { u"17"_s, u"17"_s, u"17"_s, u"18"_s }));
    // the sale time, not the validation time
    QCOMPARE(column(open.model(), TF_liste_commande::cxGrid2DBTableView1TIME_VENTE),
             (QStringList { u"12:30:05"_s, u"12:30:05"_s, u"12:30:05"_s, u"13:01:02"_s }));
    // Sorted as text, the 2.5 table comes first under either decimal point.
    QCOMPARE(column(open.model(), TF_liste_commande::cxGrid2DBTableView1NUMERO_TABLE),
             (QStringList { u"2,5"_s.replace(u',', QLocale().decimalPoint()), u"4"_s, u"4"_s, u"4"_s }));
    // the footer counts lines, not orders
    QCOMPARE(open.dialog->footerCount()->text(), u"4"_s);
    // Opening and loading must not ask for a board rebuild.
    QCOMPARE(open.boardRebuilds, 0);
}

void TestValidatedOrdersDialog::dialogDateReloads()
{
    TestDatabase db;
    db.insertLine(validated(5));
    db.insertLine(validated(6, today.addDays(-3)));
    db.insertLine(validated(7, today.addDays(-3)));
    OpenDialog open(db, m_errors);
    DateEdit *date = open.dialog->cxDateEdit2;

    // setDate reloads at once, so a plain QCOMPARE suffices here.
    date->setDate(today.addDays(-3));
    QCOMPARE(column(open.model(), 0), (QStringList { u"6"_s, u"7"_s }));
    QCOMPARE(open.dialog->footerCount()->text(), u"2"_s);

    // typed through the mask: the list follows once the date is complete
    date->setFocus();
    date->selectAll();
    // Eight digits typed over the selected text. QTRY allows the reload to come a little after the
    // last key.
    QTest::keyClicks(date, today.toString(u"ddMMyyyy"_s));
    QTRY_COMPARE(column(open.model(), 0), QStringList { u"5"_s });

    // today from the calendar
    date->setDate(today.addDays(-3));
    date->showPopup();
    // The calendar's today button both sets the date and closes the popup.
    date->todayButton()->click();
    QTRY_COMPARE(column(open.model(), 0), QStringList { u"5"_s });
    QVERIFY(!date->isPopupVisible());
    QCOMPARE(open.boardRebuilds, 0);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestValidatedOrdersDialog::emptyDateLeavesTheDialogUsable()
{
    TestDatabase db;
    const qint64 line = db.insertLine(validated(5));
    OpenDialog open(db, m_errors);
    QCOMPARE(open.model()->rowCount(), 1);

    open.dialog->cxDateEdit2->showPopup();
    // Clearing through the popup leaves an invalid date. The list is then empty and nothing is
    // queried for it.
    open.dialog->cxDateEdit2->clearButton()->click();
    QVERIFY(!open.dialog->cxDateEdit2->date().isValid());
    QCOMPARE(open.model()->rowCount(), 0);
    QCOMPARE(open.dialog->footerCount()->text(), u"0"_s);

    // nothing listed, nothing withdrawn; the dialog goes on working
    open.dialog->cxButton2->click();
    QCOMPARE(valideOf(open.connection, line), u"True"_s);
    // A valid date after the empty one lists the line again.
    open.dialog->cxDateEdit2->setDate(today);
    QCOMPARE(open.model()->rowCount(), 1);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestValidatedOrdersDialog::statementsUseTheIndexes()
{
    TestDatabase db;
    DbConnection connection;
    connection.open(db.settings());
    DbQuery list(connection, TF_liste_commande::Liste_CommandeSql);
    // The listing's plan must go through the DATE_VENTE index.
    QVERIFY2(list.plan().contains(u"IDX_LISTE_COMMANDE_DATE_VENTE"_s), qPrintable(list.plan()));
    DbStatement withdrawal(connection, Station::orderWithdrawalSql);
    // A NATURAL entry in the plan would mean a table read in full. The withdrawal must avoid it on
    // every table.
    QVERIFY2(!withdrawal.plan().contains(u"NATURAL"_s), qPrintable(withdrawal.plan()));
    // The parameters are named in the order the withdrawal callback passes them: number, then
    // date.
    QCOMPARE(withdrawal.paramNames(), (QStringList { u"NUM_VENTE"_s, u"DATE_VENTE"_s }));
}

void TestValidatedOrdersDialog::orderWithdrawal_data()
{
    QTest::addColumn<QDate>("dialogDate");
    QTest::newRow("today's order") << today;
    QTest::newRow("an order of an earlier day") << today.addDays(-7);
}

void TestValidatedOrdersDialog::orderWithdrawal()
{
    QFETCH(QDate, dialogDate);
    // The other of today and a week earlier, so the same order number exists on two days.
    const QDate otherDate = dialogDate == today ? today.addDays(-7) : today;
    TestDatabase db;
    // Given to every line. The check after the withdrawal proves the time was left as it was.
    const TimeOfDay validatedAt = TimeOfDay::fromHms(11, 15, 30, 1234);
    const auto line = [&](int number, QDate date, int key, DbValue size, QString kitchen = u"Grill"_s) {
        return db.insertLine({ .NUM_VENTE = number,
                               .DATE_VENTE = date,
                               .VALIDE = u"True"_s,
                               .CUISEN = std::move(kitchen),
                               .CLE_ART = key,
                               .TIME_ORDER = validatedAt,
                               .TAILLE = std::move(size) });
    };
    // Order 17 has four lines: sizes M and L of one article, a NULL size, and a line with an empty
    // kitchen. The withdrawal must reach all four.
    const QList<qint64> order
        = { line(17, dialogDate, 100, u"M"_s), line(17, dialogDate, 100, u"L"_s),
            line(17, dialogDate, 200, DbValue()), line(17, dialogDate, 300, u"M"_s, u""_s) };
    const qint64 sameNumberOtherDay = line(17, otherDate, 100, u"M"_s);
    const qint64 otherOrder = line(18, dialogDate, 100, u"M"_s);

    OpenDialog open(db, m_errors);
    open.dialog->cxDateEdit2->setDate(dialogDate);
    // Five rows: four of order 17 and one of order 18.
    QCOMPARE(open.model()->rowCount(), 5);
    // any row of the order will do
    open.dialog->dListe_Commande->setCurrentRow(open.model()->index(0, 0).data().toString() == u"17"_s ? 0
                                                                                                       : 1);
    // Only one row is order 18, so row 0 or row 1 is always a line of 17. The current record then
    // reads 17.
    QCOMPARE(open.dialog->Liste_Commande.asInteger(u"NUM_VENTE"_s), 17);

    open.dialog->cxButton2->click();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // Every line of order 17 on the dialog's date is now "False".
    for (qint64 key : order)
        QCOMPARE(valideOf(open.connection, key), u"False"_s);
    // Same number, other day: untouched. Different number, same day: untouched.
    QCOMPARE(valideOf(open.connection, sameNumberOtherDay), u"True"_s);
    QCOMPARE(valideOf(open.connection, otherOrder), u"True"_s);
    // the validation time stays as it was
    DbQuery times(open.connection, u"select distinct TIME_ORDER from LISTE_COMMANDE"_s);
    times.open();
    QCOMPARE(times.rowCount(), 1);
    QCOMPARE(times.asTime(u"TIME_ORDER"_s), validatedAt);

    // After the withdrawal the list reloads, leaving only order 18. One rebuild is requested.
    QCOMPARE(column(open.model(), 0), QStringList { u"18"_s });
    QCOMPARE(open.dialog->footerCount()->text(), u"1"_s);
    QCOMPARE(open.boardRebuilds, 1);
}

void TestValidatedOrdersDialog::withdrawalOnAnEmptyList()
{
    TestDatabase db;
    // A line numbered 0 with NULL VALIDE. It is not listed, and the click on an empty list must
    // leave it NULL.
    const qint64 numberZero = db.insertLine({ .NUM_VENTE = 0, .DATE_VENTE = today, .VALIDE = DbValue() });
    OpenDialog open(db, m_errors);
    QCOMPARE(open.model()->rowCount(), 0);
    open.dialog->cxButton2->click();
    QVERIFY(valideOf(open.connection, numberZero).isEmpty()); // NULL, untouched
    QCOMPARE(open.boardRebuilds, 0);
    QVERIFY(m_errors.isEmpty());
}

void TestValidatedOrdersDialog::withdrawalErrorIsShownOnce()
{
    TestDatabase db;
    const qint64 line = db.insertLine(validated(9));
    OpenDialog open(db, m_errors);
    QCOMPARE(open.model()->rowCount(), 1);

    // an administrator ends the station's attachment
    DbQuery me(open.connection, u"select CURRENT_CONNECTION from RDB$DATABASE"_s);
    me.open();
    // A second, separate connection plays the administrator.
    auto admin = db.connect();
    DbStatement kill(*admin, u"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"_s);
    kill.setParam(0, me.asInteger(u"CURRENT_CONNECTION"_s));
    // Deleting the attachment's monitoring row ends that connection; exactly one row must go.
    QCOMPARE(kill.execute(), 1);

    open.dialog->cxButton2->click();
    // The failed withdrawal shows exactly one error, requests no rebuild, and the line is still
    // "True" as seen through the other connection.
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(open.boardRebuilds, 0);
    QCOMPARE(valideOf(*admin, line), u"True"_s);

    // a date change fails as well: one box for the change, an empty grid
    m_errors.clear();
    // The reload for the new date fails too: one error, an empty grid and a footer of 0.
    open.dialog->cxDateEdit2->setDate(today.addDays(-1));
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(open.model()->rowCount(), 0);
    QCOMPARE(open.dialog->footerCount()->text(), u"0"_s);

    // once attached again the dialog works
    open.connection.reconnect();
    // Lets pending events run so the failed change is over before the next date is set.
    QTest::qWait(0); // the failed change is over
    open.dialog->cxDateEdit2->setDate(today);
    // After reconnecting, setting today's date lists the line again.
    QCOMPARE(open.model()->rowCount(), 1);
}

void TestValidatedOrdersDialog::followsTheReadingOrder_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("French, left to right") << Qt::LeftToRight;
    QTest::newRow("Arabic, right to left") << Qt::RightToLeft;
}

void TestValidatedOrdersDialog::followsTheReadingOrder()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Set before the dialog is built, which the check below expects the dialog to take up.
    QGuiApplication::setLayoutDirection(direction);
    TestDatabase db;
    db.insertLine(validated(3));
    OpenDialog open(db, m_errors);
    TF_liste_commande &dialog = *open.dialog;
    QCOMPARE(dialog.layoutDirection(), direction);
    const bool rtl = direction == Qt::RightToLeft;

    // "Retour" at the leading edge of the bar
    const QRect retour = dialog.cxButton1->geometry();
    // In right-to-left, Retour's right edge touches the panel's right edge. For example, a panel
    // 696 wide with Retour's right at 695 gives 696 - 695 - 1 = 0.
    QCOMPARE(rtl ? dialog.Panel1->width() - retour.right() - 1 : retour.left(), 0);
    // The withdrawal button sits after the date in reading order: to its right left to right, to
    // its left right to left.
    QCOMPARE(rtl ? dialog.cxButton2->x() < dialog.cxDateEdit2->x()
                 : dialog.cxButton2->x() > dialog.cxDateEdit2->x(),
             true);

    // the count stands under the order-number column, wherever that is
    GridView *grid = dialog.cxGrid2DBTableView1;
    // The left edge of the order-number column, in dialog coordinates.
    const int numberLeft = grid->viewport()->mapTo(&dialog, QPoint(grid->columnViewportPosition(0), 0)).x();
    const QRect count(dialog.footerCount()->mapTo(&dialog, QPoint(0, 0)), dialog.footerCount()->size());
    // The footer count lines up exactly with the order-number column, in position and width.
    QCOMPARE(count.left(), numberLeft);
    QCOMPARE(count.width(), grid->columnWidth(0));
    // That column sits in the dialog's left half in left-to-right and in its right half in
    // right-to-left.
    QCOMPARE(rtl ? numberLeft > dialog.width() / 2 : numberLeft < dialog.width() / 2, true);
    QCOMPARE(dialog.footerCount()->text(), u"1"_s);
}

void TestValidatedOrdersDialog::retourCloses()
{
    TestDatabase db;
    OpenDialog open(db, m_errors);
    QVERIFY(open.dialog->isVisible());
    // A real mouse click on Retour hides the dialog.
    QTest::mouseClick(open.dialog->cxButton1, Qt::LeftButton);
    QVERIFY(!open.dialog->isVisible());
}

// Builds the application object the widgets need and runs every slot as a test.
QTEST_MAIN(TestValidatedOrdersDialog)
#include "tst_validatedordersdialog.moc"
