// The station's login with no window, against a real database: which name
// and password log in, what a successful login gives and reads, and that a
// failed one changes nothing.

#include "LoginUsers.h"
#include "TestDatabase.h"
#include "TestWorkingDirectory.h"
#include "data/DbQuery.h"
#include "data/OptionStore.h"
#include "data/QueryDataSource.h"
#include "station/PendingTileModel.h"
#include "station/Station.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace LoginUsers;

// Login tests share one database holding the extra users from `moreUsers()`. `printOption` and
// `successReadsTodaysLines` build their own databases, since they write or need rows of their own.
class TestStationLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void attempt_data();
    void attempt();
    void namesOfferOnlyWhoMayLogIn();
    void printOption_data();
    void printOption();
    void successReadsTodaysLines();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestStationLogin::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_db = std::make_unique<TestDatabase>(TestDatabase::schema() + TestDatabase::users() + moreUsers());
}

void TestStationLogin::attempt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("loggedIn"); // "CLE_USER|NAME|POSTE", empty when nobody

    // The expected text joins CLE_USER, NAME and POSTE as `attempt()` rebuilds them:
    // "2|Cuisine|Cuisine 1".
    QTest::newRow("right name and password") << u"Cuisine"_s << u"1234"_s << u"2|Cuisine|Cuisine 1"_s;
    QTest::newRow("wrong password") << u"Cuisine"_s << u"4321"_s << QString();
    QTest::newRow("Arabic name") << u"طباخ"_s << u"1111"_s << u"3|طباخ|مطبخ 2"_s;
    QTest::newRow("name not in the table") << u"Personne"_s << u"1234"_s << QString();
    QTest::newRow("blocked user") << u"Ancien"_s << u"0000"_s << QString();
    QTest::newRow("NULL BLOQUE") << u"Sans"_s << u"5555"_s << QString();
    // A lowercase BLOQUE value does not count as the value that lets a user in.
    QTest::newRow("BLOQUE false in lowercase") << u"Vrai"_s << u"7777"_s << QString();
    QTest::newRow("empty name") << QString() << QString() << QString();
    // A NULL password matches no typed text, the empty one included.
    QTest::newRow("NULL PASS: not even an empty password logs in") << u"SansMot"_s << QString() << QString();
    // A NULL POSTE gives an empty workstation text, hence the trailing bar.
    QTest::newRow("NULL POSTE logs in with no workstation") << u"Nomade"_s << u"1010"_s << u"11|Nomade|"_s;
    QTest::newRow("admin is not listed but logs in by name")
        << u"admin"_s << u"admin"_s << u"1|admin|Caisse"_s;
    // Blanks and tabs around the name are removed before lookup.
    QTest::newRow("name is trimmed") << u"  Cuisine \t"_s << u"1234"_s << u"2|Cuisine|Cuisine 1"_s;
    // The password is compared as typed, so a leading blank makes it fail.
    QTest::newRow("password is not trimmed") << u"Cuisine"_s << u" 1234"_s << QString();
    QTest::newRow("password case counts") << u"admin"_s << u"ADMIN"_s << QString();
    QTest::newRow("leading blank must be typed") << u"Blanc"_s << u"12"_s << QString();
    QTest::newRow("leading blank typed") << u"Blanc"_s << u" 12"_s << u"6|Blanc|Four"_s;
    // The server compares text with trailing blanks ignored: a stored "12 "
    // matches "12" and a stored "12" would match "12 ".
    QTest::newRow("trailing blank is not told apart by the server") << u"Fin"_s << u"12"_s << u"7|Fin|Four"_s;
    // Typed "1234 " matches the stored "1234", since the server ignores trailing blanks.
    QTest::newRow("trailing blank typed") << u"Cuisine"_s << u"1234 "_s << u"2|Cuisine|Cuisine 1"_s;
    // PASS holds 20 characters; the code page is windows-1256.
    QTest::newRow("password one longer than the PASS column")
        << u"Cuisine"_s << QString(u"1234"_s + u"x"_s.repeated(17)) << QString();
    // 4 × 8191 + 3 gives 32767 characters. Since `attempt()` catches nothing, this must end as a
    // plain failed login.
    QTest::newRow("password longer than any text column")
        << u"Cuisine"_s << QString(u"1234"_s.repeated(8191) + u"123"_s) << QString();
    QTest::newRow("password outside the code page") << u"Cuisine"_s << u"密码"_s << QString();
    // Ten times "Cuisine" gives 70 characters.
    QTest::newRow("name longer than the NAME column") << u"Cuisine"_s.repeated(10) << u"1234"_s << QString();
}

// Each row gets a new station, so nothing from an earlier attempt is read.
void TestStationLogin::attempt()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, loggedIn);
    Station station;
    station.connection().open(m_db->settings());

    const LoginOutcome outcome = station.logIn(name, password);
    QCOMPARE(outcome.succeeded(), !loggedIn.isEmpty());
    if (outcome.succeeded()) {
        QCOMPARE(outcome.user->key + u'|' + outcome.user->name + u'|' + outcome.user->workstation, loggedIn);
        QCOMPARE(outcome.workingDate, QDate::currentDate());
    } else {
        // nothing read, nothing opened
        QVERIFY(!outcome.workingDate.isValid());
        // A failed login must leave the user's options and the validated lines unopened.
        QVERIFY(!station.dataModule().OPTION_LOCALS_UTILISATEUR.isOpen());
        QVERIFY(!station.dataModule().Liste_Commande.isOpen());
    }
}

void TestStationLogin::namesOfferOnlyWhoMayLogIn()
{
    Station station;
    station.connection().open(m_db->settings());
    // Sorted because only the set of names is checked, not the query's order. The blocked user,
    // the NULL BLOQUE user, the lowercase BLOQUE user and admin are absent.
    QStringList names = station.loginNames();
    names.sort();
    QCOMPARE(names,
             (QStringList { u"Blanc"_s, u"Cuisine"_s, u"Fin"_s, u"Nomade"_s, u"SansMot"_s, u"طباخ"_s }));
}

void TestStationLogin::printOption_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("no stored option") << QString() << false;
    // `printRow` stores the print option for a user key; 2 is the key of the user "Cuisine".
    QTest::newRow("True") << printRow(2, u"True"_s) << true;
    QTest::newRow("False") << printRow(2, u"False"_s) << false;
    QTest::newRow("true in lowercase") << printRow(2, u"true"_s) << false;
    // A row stored under key 3 must not affect user 2.
    QTest::newRow("another user's True") << printRow(3, u"True"_s) << false;
}

void TestStationLogin::printOption()
{
    QFETCH(QString, options);
    QFETCH(bool, ticked);
    // A database of its own per row, so each row's stored options do not reach the others.
    TestDatabase db(TestDatabase::schema() + TestDatabase::users() + options);
    Station station;
    station.connection().open(db.settings());
    const LoginOutcome outcome = station.logIn(u"Cuisine"_s, u"1234"_s);
    QVERIFY(outcome.succeeded());
    QCOMPARE(outcome.printOption, ticked);

    // stored for the user in one row, whatever it held
    station.storePrintOption(!ticked, outcome.user->key);
    station.storePrintOption(ticked, outcome.user->key);
    station.storePrintOption(!ticked, outcome.user->key);
    auto other = db.connect();
    DbQuery stored(*other, u"select PARAM from OPTION_LOCALS_UTILISATEUR where CLE_USER = 2"_s);
    stored.open();
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.asText(u"PARAM"_s), ticked ? u"False"_s : u"True"_s);
}

void TestStationLogin::successReadsTodaysLines()
{
    TestDatabase db(TestDatabase::schema() + TestDatabase::users());
    const QDate today = QDate::currentDate();
    db.insertLine({ .NUM_VENTE = 12, .VALIDE = u"True"_s, .TIME_ORDER = TimeOfDay::fromHms(11, 0, 0) });
    db.insertLine({ .NUM_VENTE = 13, .DATE_VENTE = today.addDays(-1), .VALIDE = u"True"_s });
    db.insertLine({ .NUM_VENTE = 14 }); // pending
    Station station;
    station.connection().open(db.settings());

    const LoginOutcome outcome = station.logIn(u"Cuisine"_s, u"1234"_s);
    QVERIFY(outcome.succeeded());
    DbQuery &lines = station.dataModule().Liste_Commande;
    QVERIFY(lines.isOpen());
    // The validated lines query is filtered by its first parameter, the date.
    QCOMPARE(lines.param(0).toDate(), today);
    QCOMPARE(lines.rowCount(), 1); // today's validated line only
    // no working date taken yet: the board is empty until the caller takes the outcome's
    QVERIFY(station.board()->tiles().isEmpty());
    station.setWorkingDate(outcome.workingDate);
    QCOMPARE(station.board()->rowCount(), 1);
    QCOMPARE(station.board()->tile(0).number, u"14"_s);
    QCOMPARE(station.validatedLines()->model()->rowCount(), 1);
}

QTEST_MAIN(TestStationLogin)
#include "tst_stationlogin.moc"
