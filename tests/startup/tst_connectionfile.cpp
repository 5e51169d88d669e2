// Reading the connection file: byte-order marks, code page, line breaks, and
// the errors of a file that is missing or too short.

#include "data/ConnectionFile.h"
#include "data/StationError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Encodes each UTF-16 code unit of text as two bytes in the given order and adds no byte-order
// mark, so each row prepends its own mark; for example 'a' (0x0061) gives 0x61 0x00 little endian
// and 0x00 0x61 big endian.
QByteArray utf16(const QString &text, QSysInfo::Endian endian)
{
    QByteArray bytes;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        // QByteArray { 1, low } is one byte holding low, to which high is appended, so the ternary
        // only picks which half of the unit goes first.
        bytes
            += endian == QSysInfo::LittleEndian ? QByteArray { 1, low } + high : QByteArray { 1, high } + low;
    }
    return bytes;
}
} // namespace

// QTest runs each slot; each _data slot fills rows that the slot of the same name fetches by
// column name.
class ConnectionFileTest : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void shortFiles_data();
    void shortFiles();
    void missingFile();
    void unknownCodepage();
    void readsFromDisk();
};

// The rows pin down how breaks split lines: CR LF is one break and a lone CR or LF is one break,
// so "a\r\r\nb" gives a, an empty line, b. A break at the very end closes the last line without
// opening an empty one. An empty file gives no lines and a lone "\r\n" gives one empty line.
void ConnectionFileTest::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codepage");
    QTest::addColumn<QStringList>("lines");

    // Every row passes a code page, but the marked rows show it is used only when no byte-order
    // mark is found.
    const QString cp1256 = QStringLiteral("windows-1256");
    QTest::newRow("CR LF") << QByteArray("/data/station.fdb\r\nServeur\r\n") << cp1256
                           << QStringList { u"/data/station.fdb"_s, u"Serveur"_s };
    QTest::newRow("LF, no break at the end")
        << QByteArray("a\nb") << cp1256 << QStringList { u"a"_s, u"b"_s };
    QTest::newRow("CR alone") << QByteArray("a\rb\r") << cp1256 << QStringList { u"a"_s, u"b"_s };
    QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\rd") << cp1256
                                  << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
    QTest::newRow("CR then CR LF is two breaks")
        << QByteArray("a\r\r\nb") << cp1256 << QStringList { u"a"_s, u""_s, u"b"_s };
    QTest::newRow("LF CR is two breaks")
        << QByteArray("a\n\rb") << cp1256 << QStringList { u"a"_s, u""_s, u"b"_s };
    QTest::newRow("empty line kept") << QByteArray("a\n\nb\n") << cp1256
                                     << QStringList { u"a"_s, u""_s, u"b"_s };
    QTest::newRow("blanks and tabs not trimmed") << QByteArray(" host:/db.fdb \t\r\n  Cuisine  ") << cp1256
                                                 << QStringList { u" host:/db.fdb \t"_s, u"  Cuisine  "_s };
    QTest::newRow("third line and later kept as read")
        << QByteArray("a\r\nb\r\nc\r\nd") << cp1256 << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
    QTest::newRow("empty file") << QByteArray() << cp1256 << QStringList {};
    QTest::newRow("a single break") << QByteArray("\r\n") << cp1256 << QStringList { u""_s };

    const QString arabic = QStringLiteral("مطبخ");
    // With the UTF-8 mark, both the accented path and the Arabic line are read as UTF-8 even
    // though the code page given is windows-1256.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF")
            + QStringLiteral("C:\\Base\\é.fdb\r\n%1").arg(arabic).toUtf8()
                                << cp1256 << QStringList { QStringLiteral("C:\\Base\\é.fdb"), arabic };
    // The mark is prepended by hand because utf16 writes none, and its order must match the order
    // passed to utf16.
    QTest::newRow("UTF-16 little endian mark")
        << QByteArray("\xFF\xFE")
            + utf16(QStringLiteral("serveur:/b.fdb\r\n%1").arg(arabic), QSysInfo::LittleEndian)
        << cp1256 << QStringList { QStringLiteral("serveur:/b.fdb"), arabic };
    QTest::newRow("UTF-16 big endian mark")
        << QByteArray("\xFE\xFF") + utf16(QStringLiteral("a\rété"), QSysInfo::BigEndian) << cp1256
        << QStringList { QStringLiteral("a"), QStringLiteral("été") };
    QTest::newRow("code page without mark") << QByteArray("\xE3\xD8\xC8\xCE\r\n\xE9t\xE9") << cp1256
                                            << QStringList { arabic, QStringLiteral("été") };
    // Unmarked UTF-8 is not detected: its two bytes come out as two code-page characters rather
    // than one.
    QTest::newRow("UTF-8 without mark is read in the code page")
        << QByteArray("\xC3\xA9") << cp1256 << QStringList { QStringLiteral("أ©") };
    // Only the code page changes here, so the argument really selects the decoding rather than a
    // fixed one being used.
    QTest::newRow("another code page")
        << QByteArray("\xE9t\xE9") << QStringLiteral("windows-1252") << QStringList { QStringLiteral("été") };
}

void ConnectionFileTest::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codepage);
    QFETCH(QStringList, lines);
    // fromBytes decodes in memory, so these rows need no file on disk.
    QCOMPARE(ConnectionFile::fromBytes(bytes, codepage).lines(), lines);
}

void ConnectionFileTest::shortFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("database"); // empty: the read fails
    QTest::addColumn<QString>("serverLabel"); // empty: the read fails
    QTest::addColumn<QString>("message"); // part of the error's text

    // An empty file and a file holding only the mark give the same error, so the mark is removed
    // before the lines are counted.
    QTest::newRow("empty file") << QByteArray() << QString() << QString() << "est vide";
    QTest::newRow("UTF-8 mark only") << QByteArray("\xEF\xBB\xBF") << QString() << QString() << "est vide";
    QTest::newRow("one line") << QByteArray("/db.fdb") << "/db.fdb" << QString() << "ligne 2";
    QTest::newRow("one line and a break") << QByteArray("/db.fdb\r\n") << "/db.fdb" << QString() << "ligne 2";
    QTest::newRow("two lines") << QByteArray("/db.fdb\r\nCuisine") << "/db.fdb"
                               << "Cuisine" << QString();
    // A third line is no error for either accessor.
    QTest::newRow("three lines") << QByteArray("/db.fdb\nCuisine\nautre") << "/db.fdb"
                                 << "Cuisine" << QString();
}

void ConnectionFileTest::shortFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, database);
    QFETCH(QString, serverLabel);
    QFETCH(QString, message);

    const ConnectionFile file = ConnectionFile::fromBytes(bytes, QStringLiteral("windows-1256"));
    QString error;
    // database() is compared before serverLabel(), so a one-line file still has its database text
    // checked before the label's throw ends the try block.
    try {
        QCOMPARE(file.database(), database);
        QCOMPARE(file.serverLabel(), serverLabel);
    } catch (const StationError &e) {
        error = e.message();
    }
    // With no expected message neither accessor may have thrown; otherwise the caught text must
    // hold the expected part.
    QVERIFY2(message.isEmpty() ? error.isEmpty() : error.contains(message), qPrintable(error));
    // The message names Ch.txt even though fromBytes was given no file name.
    if (!error.isEmpty())
        QVERIFY2(error.contains(QStringLiteral("Ch.txt")), qPrintable(error));
}

void ConnectionFileTest::missingFile()
{
    QTemporaryDir dir;
    // The path lies in a fresh temporary folder and is never created, so read meets a missing
    // file.
    const QString path = dir.filePath(QStringLiteral("Ch.txt"));
    try {
        ConnectionFile::read(path, QStringLiteral("windows-1256"));
        QFAIL("a missing file was read");
    } catch (const StationError &e) {
        // The error names the full path that was tried.
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
    // A folder where the file should be cannot be read either.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Ch.txt")));
    QVERIFY_THROWS_EXCEPTION(StationError, ConnectionFile::read(path, QStringLiteral("windows-1256")));
}

void ConnectionFileTest::unknownCodepage()
{
    // Without a mark, an unknown code page fails at fromBytes itself, not later when the lines are
    // asked for.
    QVERIFY_THROWS_EXCEPTION(StationError,
                             ConnectionFile::fromBytes("a", QStringLiteral("no-such-codepage")));
    // A marked file does not need the code page.
    QCOMPARE(ConnectionFile::fromBytes("\xEF\xBB\xBF"
                                       "a",
                                       QStringLiteral("no-such-codepage"))
                 .lines(),
             QStringList { QStringLiteral("a") });
}

void ConnectionFileTest::readsFromDisk()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Ch.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The mark covers the whole file: the second line is decoded as UTF-8, not in windows-1256,
    // and the blank before the first break stays in the database text.
    file.write("\xEF\xBB\xBFlocalhost:/srv/base.fdb \r\n\xD8\xA7 Cuisine\r\n");
    file.close();
    const ConnectionFile read = ConnectionFile::read(file.fileName(), QStringLiteral("windows-1256"));
    QCOMPARE(read.database(), QStringLiteral("localhost:/srv/base.fdb "));
    QCOMPARE(read.serverLabel(), QStringLiteral("ا Cuisine"));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ConnectionFileTest)
#include "tst_connectionfile.moc"
