/*
 * Tests how OptionStore reads and writes one user's option rows in OPTION_LOCALS_UTILISATEUR
 * against a real test database. Each case seeds the table with SQL from optionRow, and LoggedIn
 * opens the station's connection and its option query the way the login does. The store then works
 * on that loaded query. storedRows reads the table back over a connection of its own, so writes
 * are checked as the database holds them. The last cases cover rows added after loading, a closed
 * query and a rejected post.
 */
#include "TestDatabase.h"
#include "data/DataModule.h"
#include "data/DbError.h"
#include "data/OptionStore.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every case uses this option name, except where a test lowers or uppercases it to make a separate
// key.
const QString print = OptionStore::printOption();

QString optionRow(int user, const QString &option, const QString &param)
{
    // "<null>" stands for SQL NULL, and any other text is quoted: "True" becomes 'True'.
    const QString value = param == u"<null>" ? u"NULL"_s : u"'"_s + param + u"'"_s;
    // The two-argument arg fills %2 and %3 in one pass, so optionRow(2, "Nom", "x") yields "...
    // VALUES (2, 'Nom', 'x');" followed by a newline.
    return u"INSERT INTO OPTION_LOCALS_UTILISATEUR (CLE_USER, OPTI, PARAM) VALUES (%1, '%2', %3);\n"_s
        .arg(user)
        .arg(option, value);
}

/// The rows of the table as another program sees them: "user|option|param".
QStringList storedRows(const TestDatabase &db)
{
    // The rows are read on a connection separate from the station's module connection.
    auto connection = db.connect();
    DbQuery query(*connection, u"select CLE_USER, OPTI, PARAM from OPTION_LOCALS_UTILISATEUR"_s);
    query.open();
    QStringList rows;
    for (int i = 0; i < query.rowCount(); ++i) {
        const DbRow &row = query.row(i);
        // A NULL PARAM is written as "<null>", the same marker optionRow takes, so the data rows
        // can name NULL either way.
        rows.append(row.at(0).toText() + u'|' + row.at(1).toText() + u'|'
                    + (row.at(2).isNull() ? u"<null>"_s : row.at(2).toText()));
    }
    // Sorting makes the comparisons ignore table order. For example, "2|…|<null>" sorts before
    // "2|…|True" because '<' comes before 'T'.
    rows.sort();
    return rows;
}

/// A database with the demo users and fixture, the station's connection to
/// it, and the option query opened as the login opens it (unless told not to).
struct LoggedIn
{
    // Pass openOptions false to leave the option query closed, as it is before any login.
    explicit LoggedIn(const QString &fixture, bool openOptions = true)
        : db(TestDatabase::schema() + TestDatabase::users() + fixture)
    {
        module.UniConnection1.open(db.settings());
        if (openOptions)
            module.OPTION_LOCALS_UTILISATEUR.open();
    }
    // Members are built in declaration order. The database exists before the module connects to
    // it, and store binds to the module's query only after the module is built.
    TestDatabase db;
    DataModule module;
    OptionStore store{module.OPTION_LOCALS_UTILISATEUR};
};

} // namespace

class tst_OptionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void read_data();
    void read();
    void write_data();
    void write();
    void togglingLeavesOneRowWithTheLastState();
    void writeDoesNotReReadTheTable();
    void closedQueryFailsAndStoresNothing();
    void failedPostKeepsTheLoadedCopy();
};

void tst_OptionStore::read_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");

    // With an empty fixture the table has no rows, and reading gives a null QString.
    QTest::newRow("no row") << QString() << u"2"_s << print << QString();
    QTest::newRow("True") << optionRow(2, print, u"True"_s) << u"2"_s << print << u"True"_s;
    QTest::newRow("true is read as stored") << optionRow(2, print, u"true"_s) << u"2"_s << print << u"true"_s;
    QTest::newRow("NULL reads empty") << optionRow(2, print, u"<null>"_s) << u"2"_s << print << QString();
    // When two rows match, the first one the query returns wins.
    QTest::newRow("two rows: the first in query order")
        << optionRow(2, print, u"True"_s) + optionRow(2, print, u"False"_s) << u"2"_s << print << u"True"_s;
    QTest::newRow("another user's row") << optionRow(3, print, u"True"_s) << u"2"_s << print << QString();
    // Option names are matched case-sensitively, so a lowercased name is a different option.
    QTest::newRow("option name differing in case")
        << optionRow(2, print.toLower(), u"True"_s) << u"2"_s << print << QString();
    QTest::newRow("another option of the user")
        << optionRow(2, u"Couleur"_s, u"Rouge"_s) + optionRow(2, print, u"False"_s) << u"2"_s << u"Couleur"_s
        << u"Rouge"_s;
    // Key "0" matches no user row.
    QTest::newRow("key before any login") << optionRow(2, print, u"True"_s) << u"0"_s << print << QString();
    QTest::newRow("Arabic value in the code page")
        << optionRow(2, u"Nom"_s, u"مطبخ"_s) << u"2"_s << u"Nom"_s << u"مطبخ"_s;
}

void tst_OptionStore::read()
{
    QFETCH(QString, fixture);
    QFETCH(QString, key);
    QFETCH(QString, option);
    QFETCH(QString, expected);

    LoggedIn station(fixture);
    QCOMPARE(station.store.ReadStringc(key, option), expected);
}

void tst_OptionStore::write_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("no row: one is inserted")
        << QString() << u"True"_s << QStringList { u"2|%1|True"_s.arg(print) };
    QTest::newRow("existing row: PARAM changes")
        << optionRow(2, print, u"False"_s) << u"True"_s << QStringList { u"2|%1|True"_s.arg(print) };
    QTest::newRow("NULL row: PARAM set")
        << optionRow(2, print, u"<null>"_s) << u"False"_s << QStringList { u"2|%1|False"_s.arg(print) };
    // Only the first of two duplicate rows is updated. The untouched NULL row remains and sorts
    // first.
    QTest::newRow("two rows: only the first changes")
        << optionRow(2, print, u"<null>"_s) + optionRow(2, print, u"<null>"_s) << u"True"_s
        << QStringList { u"2|%1|<null>"_s.arg(print), u"2|%1|True"_s.arg(print) };
    QTest::newRow("other users and options left alone")
        << optionRow(3, print, u"True"_s) + optionRow(2, print.toUpper(), u"x"_s) << u"False"_s
        << QStringList { u"2|%1|x"_s.arg(print.toUpper()), u"2|%1|False"_s.arg(print),
                         u"3|%1|True"_s.arg(print) };
}

void tst_OptionStore::write()
{
    QFETCH(QString, fixture);
    QFETCH(QString, value);
    QFETCH(QStringList, stored);

    LoggedIn station(fixture);
    auto &db = station.db;
    auto &store = station.store;
    store.writeStringc(u"2"_s, print, value);
    QCOMPARE(storedRows(db), stored);
    QCOMPARE(store.ReadStringc(u"2"_s, print), value);
}

void tst_OptionStore::togglingLeavesOneRowWithTheLastState()
{
    LoggedIn station(QString{});
    auto &db = station.db;
    auto &store = station.store;
    // Seven changes in all, ending on false. One row must remain, holding "False".
    const bool states[] = { true, false, true, true, false, true, false };
    for (bool ticked : states)
        store.cxCheckBox12PropertiesChange(ticked, u"3"_s);
    QCOMPARE(storedRows(db), QStringList { u"3|%1|False"_s.arg(print) });
    store.cxCheckBox12PropertiesChange(true, u"3"_s);
    QCOMPARE(storedRows(db), QStringList { u"3|%1|True"_s.arg(print) });
    QCOMPARE(store.ReadStringc(u"3"_s, print), u"True"_s);
}

void tst_OptionStore::writeDoesNotReReadTheTable()
{
    LoggedIn station(QString{});
    auto &store = station.store;
    // another program adds a row after the login loaded the table
    station.db.run(optionRow(2, print, u"True"_s));
    QCOMPARE(store.ReadStringc(u"2"_s, print), QString());
    // The write does not find the new row, so a second row for user 2 is inserted next to it.
    store.writeStringc(u"2"_s, print, u"False"_s); // not seen: inserted beside it
    QCOMPARE(storedRows(station.db), (QStringList { u"2|%1|False"_s.arg(print), u"2|%1|True"_s.arg(print) }));
}

void tst_OptionStore::closedQueryFailsAndStoresNothing()
{
    LoggedIn station(QString{}, false); // no login yet: the option query is closed
    auto &db = station.db;
    auto &store = station.store;
    // Reading from the closed query throws DbError rather than returning empty.
    QVERIFY_THROWS_EXCEPTION(DbError, store.ReadStringc(u"0"_s, print));
    try {
        store.cxCheckBox12PropertiesChange(true, u"0"_s);
        QFAIL("a change was stored before any login");
    } catch (const DbError &error) {
        // The error message must contain "pas ouvertes"; the full message is shown if the check
        // fails.
        QVERIFY2(error.message().contains(u"pas ouvertes"_s), qPrintable(error.message()));
    }
    QCOMPARE(storedRows(db), QStringList());
}

void tst_OptionStore::failedPostKeepsTheLoadedCopy()
{
    LoggedIn station(optionRow(2, print, u"False"_s));
    auto &db = station.db;
    auto &store = station.store;
    // PARAM holds 100 characters: the server refuses a longer value
    QVERIFY_THROWS_EXCEPTION(DbError, store.writeStringc(u"2"_s, print, QString(101, u'x')));
    // After the failed post, both the loaded copy and the table still hold "False".
    QCOMPARE(store.ReadStringc(u"2"_s, print), u"False"_s);
    QCOMPARE(storedRows(db), QStringList { u"2|%1|False"_s.arg(print) });
    store.writeStringc(u"2"_s, print, u"True"_s); // and the store goes on
    QCOMPARE(storedRows(db), QStringList { u"2|%1|True"_s.arg(print) });
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_OptionStore)
#include "tst_optionstore.moc"
