/*
 * Runs DbQuery and DbStatement against a fresh TestDatabase in each test. Each test builds a table
 * and its rows from an SQL script, opens a DbConnection with that database's settings, then reads
 * values, checks error texts, or counts what reached the server. Data-driven tests pair a _data
 * slot that fills QTest columns with a slot that fetches them, so one body runs once per row.
 * errorOf runs a call and yields its error text, empty when the call succeeds, and scalar reads
 * one value back through the same connection.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/DbStatement.h"

#include <QTest>

using namespace Qt::StringLiterals;
using TestHelpers::errorOf;
using TestHelpers::scalar;

// Queries: field types and NULLs, parameters, a closed or failed query,
// moving between rows, and the changes of an updatable query.
class TestDbQuery : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for
    // the slot of the same name without that suffix.
    void fieldTypes_data();
    void fieldTypes();
    void nulls_data();
    void nulls();
    void timesKeepTheirFraction();
    void parameterConversion_data();
    void parameterConversion();
    void parameterErrors_data();
    void parameterErrors();
    void closedQuery_data();
    void closedQuery();
    void failedOpenLeavesQueryClosed();
    void navigation();
    void refreshKeepsParameters();
    void insertReturning();
    void locate_data();
    void locate();
    void postChangesOnlyTheLocatedRow();
    void insertAppendsTheStoredRow();
    void postOfARemovedRowFails();
    void failedPostKeepsTheChange();
    void editingNeedsAnUpdatableQuery();
};

namespace {

// The table has no primary key, so two identical rows can exist, as postChangesOnlyTheLocatedRow
// needs. The script ends with a semicolon so that insert statements can be appended to it.
const QString optionTable = u"create table OPT (CLE_USER INTEGER NOT NULL, OPTI VARCHAR(100) NOT NULL, "
                            "PARAM VARCHAR(100));"_s;

} // namespace

void TestDbQuery::fieldTypes_data()
{
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    // The type is stored as an int to match the int column, and fieldTypes casts the type it reads
    // the same way before comparing.
    const auto add = [](const char *name, const QString &columnType, const QString &literal, DbValue::Type type,
                        const QString &text) { QTest::newRow(name) << columnType << literal << int(type) << text; };
    add("integer", u"INTEGER"_s, u"42"_s, DbValue::Type::Integer, u"42"_s);
    add("smallint", u"SMALLINT"_s, u"-7"_s, DbValue::Type::Integer, u"-7"_s);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the expected text only
    // matches if the value never passes through a double.
    add("bigint beyond a double", u"BIGINT"_s, u"9007199254740993"_s, DbValue::Type::Integer, u"9007199254740993"_s);
    add("double", u"DOUBLE PRECISION"_s, u"2.5"_s, DbValue::Type::Float, u"2.5"_s);
    // A scaled NUMERIC is expected to read as Float, not Integer, and its text is "12.34" with no
    // extra digits.
    add("scaled numeric reads as a float", u"NUMERIC(15,2)"_s, u"12.34"_s, DbValue::Type::Float, u"12.34"_s);
    add("varchar", u"VARCHAR(20)"_s, u"'Tajine'"_s, DbValue::Type::Text, u"Tajine"_s);
    // CHAR(10) pads 'M' with blanks on the server. The expected text has none, while the next row
    // shows that blanks inside a VARCHAR value, leading or trailing, are kept.
    add("char without its padding", u"CHAR(10)"_s, u"'M'"_s, DbValue::Type::Text, u"M"_s);
    add("leading blanks are kept", u"VARCHAR(10)"_s, u"'  L '"_s, DbValue::Type::Text, u"  L "_s);
    add("date", u"DATE"_s, u"'2024-02-29'"_s, DbValue::Type::Date, u"2024-02-29"_s);
    // The literal has a four-digit fraction, but the expected text stops at whole seconds.
    // timesKeepTheirFraction checks that the fraction itself survives.
    add("time", u"TIME"_s, u"'13:45:07.1234'"_s, DbValue::Type::Time, u"13:45:07"_s);
    add("timestamp", u"TIMESTAMP"_s, u"'2024-03-31 02:30:15.5'"_s, DbValue::Type::Timestamp, u"2024-03-31 02:30:15"_s);
    // This row and the next two cover the ends of the DATE and TIMESTAMP range, including the last
    // fraction of the last day.
    add("earliest date Firebird holds", u"DATE"_s, u"'0001-01-01'"_s, DbValue::Type::Date, u"0001-01-01"_s);
    add("latest date Firebird holds", u"DATE"_s, u"'9999-12-31'"_s, DbValue::Type::Date, u"9999-12-31"_s);
    add("last tick of the latest day", u"TIMESTAMP"_s, u"'9999-12-31 23:59:59.9999'"_s, DbValue::Type::Timestamp,
        u"9999-12-31 23:59:59"_s);
    add("text blob", u"BLOB SUB_TYPE TEXT"_s, u"'long text'"_s, DbValue::Type::Text, u"long text"_s);
    // A BOOLEAN is expected to read as an Integer whose text is "1".
    add("boolean", u"BOOLEAN"_s, u"true"_s, DbValue::Type::Integer, u"1"_s);
}

void TestDbQuery::fieldTypes()
{
    QFETCH(QString, columnType);
    QFETCH(QString, literal);
    QFETCH(int, type);
    QFETCH(QString, text);

    // Each row gets its own table T with one column of the given type, holding one value.
    TestDatabase db(u"create table T (V %1); insert into T values (%2);"_s.arg(columnType, literal));
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select V from T"_s);
    query.open();
    QCOMPARE(int(query.field(u"V"_s).type()), type);
    // Asks for lower-case "v" while the column is V, so the lookup by name is expected to ignore
    // letter case.
    QCOMPARE(query.asText(u"v"_s), text);
    QVERIFY(!query.isNull(u"V"_s));
}

void TestDbQuery::nulls_data()
{
    QTest::addColumn<QString>("columnType");
    // One row per column type, so that NULL handling is checked for each kind of value.
    for (const char *type : {"INTEGER", "DOUBLE PRECISION", "VARCHAR(10)", "CHAR(5)", "DATE", "TIME", "TIMESTAMP",
                             "BLOB SUB_TYPE TEXT"})
        QTest::newRow(type) << QString::fromLatin1(type);
}

// For every type, a NULL is expected to give a null QString, 0, 0.0, an invalid date and a default
// TimeOfDay, rather than an error.
void TestDbQuery::nulls()
{
    QFETCH(QString, columnType);
    TestDatabase db(u"create table T (V %1); insert into T values (NULL);"_s.arg(columnType));
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select V from T"_s);
    query.open();
    QVERIFY(query.isNull(u"V"_s));
    QCOMPARE(query.asText(u"V"_s), QString());
    QCOMPARE(query.asInteger(u"V"_s), 0);
    QCOMPARE(query.asFloat(u"V"_s), 0.0);
    QVERIFY(!query.asDate(u"V"_s).isValid());
    QCOMPARE(query.asTime(u"V"_s), TimeOfDay());
}

void TestDbQuery::timesKeepTheirFraction()
{
    TestDatabase db(u"create table T (T1 TIME, TS TIMESTAMP);"_s);
    DbConnection connection;
    connection.open(db.settings());
    // A fraction near the end of the day is compared by ticks after the round trip, so any lost
    // fraction would show.
    const TimeOfDay time = TimeOfDay::fromHms(23, 59, 59, 9999);
    // 250 ms is expected to come back as ".2500" in the server's four-digit text form.
    const QDateTime stamp(QDate(2024, 1, 15), QTime(8, 5, 3, 250));
    DbStatement insert(connection, u"insert into T values (:T1, :TS)"_s);
    insert.setParam(0, time);
    insert.setParam(1, stamp);
    insert.execute();

    // The cast makes the server format TS itself, so the text check does not depend on how the
    // client reads a timestamp.
    DbQuery query(connection, u"select T1, TS, cast(TS as varchar(30)) as TEXT from T"_s);
    query.open();
    QCOMPARE(query.asTime(u"T1"_s).ticks(), time.ticks());
    // the server holds the wall-clock value given, no time zone applied
    QCOMPARE(query.asText(u"TEXT"_s), u"2024-01-15 08:05:03.2500"_s);
    QCOMPARE(query.field(u"TS"_s).toDateTime(), stamp);
}

void TestDbQuery::parameterConversion_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<DbValue>("value");
    QTest::addColumn<int>("expected");

    // Every statement has the single parameter :V, which parameterConversion sets by the
    // lower-case name "v". The table holds one row: I=12, S='7', D='2024-05-01', N NULL.
    QTest::newRow("decimal text for an integer") << u"select count(*) from T where I = :V"_s
                                                 << DbValue(u"12"_s) << 1;
    QTest::newRow("blanks around the number") << u"select count(*) from T where I = :V"_s << DbValue(u" 12 "_s) << 1;
    QTest::newRow("integer for a text") << u"select count(*) from T where S = :V"_s << DbValue(7) << 1;
    QTest::newRow("date text for a date") << u"select count(*) from T where D = :V"_s
                                          << DbValue(u"2024-05-01"_s) << 1;
    // :V appears twice but counts as one parameter. With V=12, the row I=12 matches the first
    // branch, so the count is 1.
    QTest::newRow("one name, two places") << u"select count(*) from T where I = :V or I + 1 = :V"_s << DbValue(12)
                                          << 1;
    // Comparing with NULL using = is never true, so even the row whose N is NULL is not counted.
    QTest::newRow("NULL matches nothing with =") << u"select count(*) from T where I = :V"_s << DbValue() << 0;
    QTest::newRow("NULL matches NULL with IS NOT DISTINCT FROM")
        << u"select count(*) from T where N IS NOT DISTINCT FROM :V"_s << DbValue() << 1;
}

void TestDbQuery::parameterConversion()
{
    QFETCH(QString, sql);
    QFETCH(DbValue, value);
    QFETCH(int, expected);
    TestDatabase db(u"create table T (I INTEGER, S VARCHAR(5), D DATE, N INTEGER);"
                    "insert into T values (12, '7', '2024-05-01', NULL);"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, sql);
    // paramCount counts distinct names, which is why "one name, two places" still expects 1.
    QCOMPARE(query.paramCount(), 1);
    query.setParam(u"v"_s, value);
    query.open();
    // count(*) is read straight from the first row and first column, with no navigation needed.
    QCOMPARE(query.row(0).at(0).toInteger(), expected);
}

void TestDbQuery::parameterErrors_data()
{
    QTest::addColumn<DbValue>("value");
    QTest::addColumn<QString>("expected");

    // The bad integer text is rejected with the client's own message naming the parameter. The
    // too-long text fails on the server with "string truncation".
    QTest::newRow("text that is no number") << DbValue(u"12a"_s) << u"Paramètre I : « 12a » n'est pas un entier valide"_s;
    QTest::newRow("text too long for the column") << DbValue(u"much too long"_s) << u"string truncation"_s;
}

void TestDbQuery::parameterErrors()
{
    QFETCH(DbValue, value);
    QFETCH(QString, expected);
    TestDatabase db(u"create table T (I INTEGER, S VARCHAR(5));"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbStatement insert(connection, u"insert into T (I, S) values (:I, :S)"_s);
    // The expected text decides which parameter gets the bad value, and the other parameter gets a
    // valid one.
    const bool textColumn = expected.contains(u"truncation"_s);
    insert.setParam(0, textColumn ? DbValue(1) : value);
    insert.setParam(1, textColumn ? value : DbValue(u"x"_s));
    const QString message = errorOf([&] { insert.execute(); });
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The failed insert must leave the table empty.
    QCOMPARE(scalar(connection, u"select count(*) from T"_s), 0);
    // An unknown name must be named in its error, and index 2 is out of range because the
    // statement has only two parameters.
    QVERIFY(errorOf([&] { insert.setParam(u"NOPE"_s, 1); }).contains(u"NOPE"_s));
    QVERIFY(!errorOf([&] { insert.setParam(2, 1); }).isEmpty());
}

void TestDbQuery::closedQuery_data()
{
    QTest::addColumn<int>("operation");
    // Each index selects the lambda at the same position in closedQuery's operations array, so the
    // two lists must stay in the same order.
    const char *names[] = {"row count", "field", "first", "next", "last", "locate", "edit", "insert", "eof"};
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

void TestDbQuery::closedQuery()
{
    QFETCH(int, operation);
    TestDatabase db(optionTable);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select * from OPT"_s);
    // The updating table is set so that the only error expected from edit and insert is the
    // closed-query one.
    query.setUpdatingTable(u"OPT"_s);
    const std::function<void()> operations[] = {
        [&] { query.rowCount(); },
        [&] { query.field(u"PARAM"_s); },
        [&] { query.first(); },
        [&] { query.next(); },
        [&] { query.last(); },
        [&] { query.locate(u"CLE_USER"_s, 1, u"OPTI"_s, u"x"_s); },
        [&] { query.edit(); },
        [&] { query.insert(); },
        [&] { query.eof(); },
    };
    // Every operation, even eof, must fail with the same message while the query is not open.
    QCOMPARE(errorOf(operations[operation]), u"Opération impossible : les données ne sont pas ouvertes."_s);
}

void TestDbQuery::failedOpenLeavesQueryClosed()
{
    TestDatabase db(u"create table T (I INTEGER); insert into T values (1);"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select I from T where I = :I"_s);
    // The first open with a valid integer succeeds and returns one row.
    query.setParam(0, 1);
    query.open();
    QCOMPARE(query.rowCount(), 1);
    // "one" cannot be converted for I, so the second open fails. The query must then be closed,
    // with none of its earlier rows still readable.
    query.setParam(0, u"one"_s);
    QVERIFY(!errorOf([&] { query.open(); }).isEmpty());
    QVERIFY(!query.isOpen());
    QVERIFY(!errorOf([&] { query.rowCount(); }).isEmpty());
}

void TestDbQuery::navigation()
{
    TestDatabase db(u"create table T (I INTEGER); insert into T values (1); insert into T values (2);"
                    "insert into T values (3);"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select I from T where I >= :LOW order by I"_s);
    query.setParam(0, 1);
    query.open();
    // After open, the first row is current, numbered from 0.
    QCOMPARE(query.currentRow(), 0);
    QVERIFY(!query.eof());
    QVERIFY(query.next());
    QVERIFY(query.next());
    QCOMPARE(query.asInteger(u"I"_s), 3);
    // next past the last row returns false and sets eof, but does not move off row 3.
    QVERIFY(!query.next());
    QVERIFY(query.eof());
    QCOMPARE(query.asInteger(u"I"_s), 3); // stays on the last row
    QVERIFY(query.first());
    QCOMPARE(query.asInteger(u"I"_s), 1);
    QVERIFY(query.last());
    QCOMPARE(query.asInteger(u"I"_s), 3);
    QCOMPARE(errorOf([&] { query.field(u"NOPE"_s); }), u"Champ « NOPE » introuvable"_s);

    // Reopening with LOW=10 matches no rows: first and last return false and currentRow is -1.
    // isNull still answers for the known column instead of failing.
    query.setParam(0, 10);
    query.open();
    QVERIFY(query.isEmpty());
    QVERIFY(query.eof());
    QVERIFY(!query.first());
    QVERIFY(!query.last());
    QCOMPARE(query.currentRow(), -1);
    QVERIFY(query.isNull(u"I"_s));
}

void TestDbQuery::refreshKeepsParameters()
{
    TestDatabase db(u"create table T (I INTEGER); insert into T values (5);"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select I from T where I = :I"_s);
    query.setParam(0, 5);
    query.open();
    // The row is added outside this query. refresh must run the query again with the bound
    // parameter 5 still set and see both rows.
    db.run(u"insert into T values (5);"_s);
    query.refresh();
    QCOMPARE(query.rowCount(), 2);
    QCOMPARE(query.param(0), DbValue(5));
}

void TestDbQuery::insertReturning()
{
    TestDatabase db(u"create table T (I INTEGER, S VARCHAR(10));"_s);
    DbConnection connection;
    connection.open(db.settings());
    // A DbQuery can run an insert with returning: open executes it and exposes the returned row,
    // where TWICE is 21 * 2.
    DbQuery insert(connection, u"insert into T values (:I, :S) returning I * 2 as TWICE"_s);
    insert.setParam(0, 21);
    insert.setParam(1, u"x"_s);
    insert.open();
    QCOMPARE(insert.asInteger(u"TWICE"_s), 42);
    QCOMPARE(scalar(connection, u"select count(*) from T"_s), 1); // committed
}

void TestDbQuery::locate_data()
{
    QTest::addColumn<DbValue>("key");
    QTest::addColumn<DbValue>("name");
    QTest::addColumn<int>("row"); // -1: not found

    // With the order by clause, the rows are (1,Imprimer), (2,Imprimer), (2,Langue), (3,Double,a)
    // and (3,Double,b), at indexes 0 to 4.
    QTest::newRow("exact") << DbValue(2) << DbValue(u"Imprimer"_s) << 1;
    QTest::newRow("key as decimal text") << DbValue(u"2"_s) << DbValue(u"Imprimer"_s) << 1;
    // Two rows match (3, Double), and locate must stop at the first one, index 3.
    QTest::newRow("first of two equal rows") << DbValue(3) << DbValue(u"Double"_s) << 3;
    // locate compares names exactly, so a different letter case or a trailing blank is a miss.
    QTest::newRow("letter case differs") << DbValue(2) << DbValue(u"imprimer"_s) << -1;
    QTest::newRow("trailing blank differs") << DbValue(2) << DbValue(u"Imprimer "_s) << -1;
    QTest::newRow("other user") << DbValue(9) << DbValue(u"Imprimer"_s) << -1;
    // A key that cannot be read as a number is expected to give no match, not an error.
    QTest::newRow("key that is no number") << DbValue(u"abc"_s) << DbValue(u"Imprimer"_s) << -1;
}

void TestDbQuery::locate()
{
    QFETCH(DbValue, key);
    QFETCH(DbValue, name);
    QFETCH(int, row);
    TestDatabase db(optionTable + u"insert into OPT values (1, 'Imprimer', 'True');"
                                  "insert into OPT values (2, 'Imprimer', 'False');"
                                  "insert into OPT values (2, 'Langue', 'ar');"
                                  "insert into OPT values (3, 'Double', 'a');"
                                  "insert into OPT values (3, 'Double', 'b');"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select * from OPT order by CLE_USER, OPTI, PARAM"_s);
    query.open();
    // Starting from row 2 shows whether a failed locate leaves the position unchanged.
    query.setCurrentRow(2);
    QCOMPARE(query.locate(u"CLE_USER"_s, key, u"OPTI"_s, name), row >= 0);
    QCOMPARE(query.currentRow(), row >= 0 ? row : 2); // not found: the current row stays
}

void TestDbQuery::postChangesOnlyTheLocatedRow()
{
    // The two rows are identical, so the update must touch only one of them even though no key
    // tells them apart.
    TestDatabase db(optionTable + u"insert into OPT values (1, 'Imprimer', 'False');"
                                  "insert into OPT values (1, 'Imprimer', 'False');"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"Select *\nfrom OPT"_s);
    query.setUpdatingTable(u"OPT"_s);
    query.open();
    QCOMPARE(query.fieldNames(), (QStringList {u"CLE_USER"_s, u"OPTI"_s, u"PARAM"_s}));
    // The key is given as text "1" against the INTEGER column.
    QVERIFY(query.locate(u"CLE_USER"_s, u"1"_s, u"OPTI"_s, u"Imprimer"_s));
    query.edit();
    query.setField(u"PARAM"_s, u"True"_s);
    QCOMPARE(query.asText(u"PARAM"_s), u"True"_s);
    // After post, the server has one 'True' and one 'False' row, and the cached rows are expected
    // to show the same change.
    query.post();

    QCOMPARE(scalar(connection, u"select count(*) from OPT where PARAM = 'True'"_s), 1);
    QCOMPARE(scalar(connection, u"select count(*) from OPT where PARAM = 'False'"_s), 1);
    QCOMPARE(query.row(0).at(2).toText(), u"True"_s);
    QCOMPARE(query.row(1).at(2).toText(), u"False"_s);

    // and again on the same row, as each change of the print box does
    query.first();
    query.locate(u"CLE_USER"_s, 1, u"OPTI"_s, u"Imprimer"_s);
    query.edit();
    query.setField(u"PARAM"_s, u"False"_s);
    query.post();
    QCOMPARE(scalar(connection, u"select count(*) from OPT where PARAM = 'False'"_s), 2);
}

void TestDbQuery::insertAppendsTheStoredRow()
{
    TestDatabase db(optionTable + u"insert into OPT values (1, 'Imprimer', 'False');"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"Select *\nfrom OPT"_s);
    query.setUpdatingTable(u"OPT"_s);
    query.open();
    query.insert();
    // CLE_USER is set from text "3" and, after post, must read back as the integer 3.
    query.setField(u"CLE_USER"_s, u"3"_s);
    query.setField(u"OPTI"_s, u"Langue"_s);
    query.setField(u"PARAM"_s, u"عربي"_s);
    query.post();

    // The posted row is appended to the cached rows and becomes current, at index 1.
    QCOMPARE(query.rowCount(), 2);
    QCOMPARE(query.currentRow(), 1);
    QCOMPARE(query.field(u"CLE_USER"_s), DbValue(3)); // as stored: an integer
    QCOMPARE(query.asText(u"PARAM"_s), u"عربي"_s);
    // Checks on the server that the stored PARAM bytes equal the given byte literal.
    QCOMPARE(scalar(connection, u"select count(*) from OPT where CLE_USER = 3 and PARAM = x'DAD1C8ED'"_s), 1);
    QVERIFY(query.locate(u"CLE_USER"_s, 3, u"OPTI"_s, u"Langue"_s));
}

void TestDbQuery::postOfARemovedRowFails()
{
    TestDatabase db(optionTable + u"insert into OPT values (1, 'Imprimer', 'False');"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select * from OPT"_s);
    query.setUpdatingTable(u"OPT"_s);
    query.open();
    // The row is deleted behind the query's back. edit still works on the cached copy, but post
    // must report that the row is gone and must not insert it again.
    db.run(u"delete from OPT;"_s);
    query.edit();
    query.setField(u"PARAM"_s, u"True"_s);
    const QString message = errorOf([&] { query.post(); });
    QVERIFY2(message.contains(u"n'est plus dans OPT"_s), qPrintable(message));
    QCOMPARE(scalar(connection, u"select count(*) from OPT"_s), 0);
}

void TestDbQuery::failedPostKeepsTheChange()
{
    TestDatabase db(optionTable + u"insert into OPT values (1, 'Imprimer', 'False');"_s);
    DbConnection connection;
    connection.open(db.settings());
    DbQuery query(connection, u"select * from OPT"_s);
    query.setUpdatingTable(u"OPT"_s);
    query.open();
    query.edit();
    // 150 characters exceed VARCHAR(100), so post fails. The query stays in edit mode with the
    // change kept, and a corrected value then posts.
    query.setField(u"PARAM"_s, QString(150, QLatin1Char('x')));
    QVERIFY(errorOf([&] { query.post(); }).contains(u"string truncation"_s));
    QCOMPARE(query.asText(u"PARAM"_s).size(), 150); // still being edited
    query.setField(u"PARAM"_s, u"True"_s);
    query.post();
    QCOMPARE(scalar(connection, u"select count(*) from OPT where PARAM = 'True'"_s), 1);

    query.edit();
    query.setField(u"PARAM"_s, u"dropped"_s);
    // cancel drops the pending change, so the last posted value is read again.
    query.cancel();
    QCOMPARE(query.asText(u"PARAM"_s), u"True"_s);
}

void TestDbQuery::editingNeedsAnUpdatableQuery()
{
    TestDatabase db(optionTable + u"insert into OPT values (1, 'Imprimer', 'False');"_s);
    DbConnection connection;
    connection.open(db.settings());
    // No updating table is set, so edit is refused. setField and post then fail because no edit is
    // in progress.
    DbQuery query(connection, u"select * from OPT"_s);
    query.open();
    QVERIFY(errorOf([&] { query.edit(); }).contains(u"pas de table à mettre à jour"_s));
    QVERIFY(errorOf([&] { query.setField(u"PARAM"_s, 1); }).contains(u"pas en cours de modification"_s));
    QVERIFY(errorOf([&] { query.post(); }).contains(u"pas en cours de modification"_s));
}

// QTEST_GUILESS_MAIN supplies a main with no GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDbQuery)
#include "tst_dbquery.moc"
