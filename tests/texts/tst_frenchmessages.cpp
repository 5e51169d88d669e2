// What the error box says on the main failure paths: French words that a cook
// or an owner understands, never the English of the layers below, and never a
// text that may be a password.

#include "TestDatabase.h"
#include "TestHelpers.h"
#include "calling/WaveClip.h"
#include "data/ConnectionFile.h"
#include "data/ConnectionSettings.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DbStatement.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelRenderer.h"
#include "tickets/LabelReport.h"
#include "tickets/TicketReport.h"
#include "tickets/cups/CupsPrintTarget.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using TestHelpers::errorOf;

using Failure = std::function<void()>;
// Registers the lambda type as a metatype so that QTest data columns can hold a failing action per
// row and hand it back through QFETCH.
Q_DECLARE_METATYPE(Failure)

namespace {

/// Words that only an English sentence holds (none is a French word).
const QRegularExpression english(
    u"\\b(the|is|are|not|no|cannot|could|another|unknown|field|found|failed|invalid|was|were|has|have|of|and|"
    "with|to|from|this|it|its|row|database|connected|closed|locked|printer|printed|damaged|layout|file|clip|"
    "sound|voice|played|error|dataset|operation|perform|changed|waited|nothing|holds)\\b"_s,
    QRegularExpression::CaseInsensitiveOption);

} // namespace

// Each row of the first test is a lambda that should fail, and the test checks the message errorOf
// collects from it. The second test feeds passwords through failing paths and checks that they
// never reach the message.
class TestFrenchMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failureIsToldInFrench_data();
    void failureIsToldInFrench();
    void passwordNeverQuoted_data();
    void passwordNeverQuoted();

private:
    // Truncates and rewrites station.ini in the temporary folder on each call, so every row that
    // calls it reads only its own content. If the file cannot be opened, nothing is written.
    void writeIni(const QByteArray &content) const
    {
        QFile file(m_dir.filePath(u"station.ini"_s));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    // Kept for the whole run; the schema plus the users table is needed by the login query of
    // passwordNeverQuoted.
    std::unique_ptr<TestDatabase> m_db;
    // Opened once and shared by the rows that only need a working connection. Declared after m_db,
    // so it is destroyed before it.
    std::unique_ptr<DbConnection> m_connection;
    // Holds station.ini and gives the unreachable printing-system socket path.
    QTemporaryDir m_dir;
};

// Runs before any row, so the "no printer" row finds no printing system. CUPS_SERVER points at a
// socket path in the fresh temporary folder, and PRINTER and LPDEST are cleared so that no default
// destination comes from the environment.
void TestFrenchMessages::initTestCase()
{
    // A printing system that cannot be reached: no printer at all.
    qputenv("CUPS_SERVER", m_dir.filePath(u"cups.sock"_s).toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    m_db = std::make_unique<TestDatabase>(TestDatabase::schema() + TestDatabase::users());
    m_connection = m_db->connect();
}

void TestFrenchMessages::failureIsToldInFrench_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QStringList>("words"); // what the box must say

    // A connection that is default-constructed and never opened, so the query must fail before it
    // reaches any server.
    QTest::newRow("not connected") << Failure([] {
        DbConnection never;
        DbQuery query(never, u"select * from LISTE_COMMANDE"_s);
        query.open();
    }) << QStringList { u"La base de données n'est pas connectée."_s };

    // Names port 3059 on localhost; the expected message names only the host.
    QTest::newRow("no server on that port") << Failure([this] {
        ConnectionSettings settings = m_db->settings();
        settings.database = u"localhost/3059:/tmp/station.fdb"_s;
        DbConnection connection;
        connection.open(settings);
    }) << QStringList { u"Le serveur de la base de données « localhost » ne répond pas."_s };

    // A second connection holds an uncommitted update on the row until the lambda ends. The
    // station, with a 1-second lock timeout, then tries to update that row and must give up, so
    // the message has to state the wait, "1 s".
    QTest::newRow("row locked by another program") << Failure([this] {
        const qint64 key = m_db->insertLine({});
        auto counter = m_db->connect();
        counter->startTransaction();
        DbStatement hold(*counter, u"update LISTE_COMMANDE set QTE = 3 where CLE_LISTE_COMMANDE = :K"_s);
        hold.setParam(0, key);
        hold.execute();
        ConnectionSettings settings = m_db->settings();
        settings.lockTimeoutSeconds = 1;
        DbConnection station;
        station.open(settings);
        DbStatement validate(station,
                             u"update LISTE_COMMANDE set VALIDE = 'True' where CLE_LISTE_COMMANDE = :K"_s);
        validate.setParam(0, key);
        validate.execute();
    }) << QStringList { u"Un autre programme bloque cette ligne"_s, u"rien n'a été modifié"_s, u"1 s"_s };

    // The query is never opened, so reading a field must fail on the closed dataset.
    QTest::newRow("closed dataset") << Failure([this] {
        DbQuery query(*m_connection, u"select * from LISTE_COMMANDE"_s);
        query.field(u"NUM_VENTE"_s);
    }) << QStringList { u"Opération impossible : les données ne sont pas ouvertes."_s };

    // The query is opened, but REMISE is not among the columns the row expects, so the field
    // lookup fails.
    QTest::newRow("missing field") << Failure([this] {
        DbQuery query(*m_connection, u"select * from LISTE_COMMANDE"_s);
        query.open();
        query.field(u"REMISE"_s);
    }) << QStringList { u"Champ « REMISE » introuvable"_s };

    QTest::newRow("unknown code page in station.ini") << Failure([this] {
        writeIni("[database]\ncodepage=klingon\n");
        ConnectionSettings::fromWorkingDirectory(m_dir.path(), u"x.fdb"_s);
    }) << QStringList { u"Page de code inconnue « klingon »"_s };

    QTest::newRow("unknown code page for Ch.txt")
        << Failure([] { ConnectionFile::fromBytes("base.fdb\r\nServeur\r\n", u"klingon"_s, u"Ch.txt"_s); })
        << QStringList { u"Page de code inconnue"_s, u"klingon"_s };

    QTest::newRow("station.ini not UTF-8") << Failure([this] {
        // A lone 0xE9 byte is not valid UTF-8, so reading the file must reject it before using the
        // value.
        writeIni("[database]\npassword=caf\xE9\n");
        ConnectionSettings::fromWorkingDirectory(m_dir.path(), u"x.fdb"_s);
    }) << QStringList { u"n'est pas un texte UTF-8 : enregistrez-le en UTF-8."_s };

    QTest::newRow("text the code page cannot hold") << Failure([this] {
        // "where 1 = 0" matches no row, so the failure can only come from binding the two CJK
        // characters as parameter A.
        DbStatement write(*m_connection, u"update LISTE_COMMANDE set ARTICLE = :A where 1 = 0"_s);
        write.setParam(0, DbValue(u"\u4E2D\u6587"_s));
        write.execute();
    }) << QStringList { u"Paramètre A"_s, u"un caractère que la base de données ne peut pas enregistrer"_s };

    QTest::newRow("damaged layout") << Failure([] {
        LabelLayoutFile::fromXml("<?xml version=\"1.0\"?><html><body/></html>", u"modele.fr3"_s);
    }) << QStringList { u"Le modèle d'étiquette « modele.fr3 » est endommagé"_s, u"<html>"_s };

    // Reads the sample layout from the folder named by STATION_SOURCE_DIR. The left margin is
    // raised from 1 to 39.5, which the row expects to leave no printable width.
    QTest::newRow("label margins leave no paper") << Failure([] {
        QFile sample(qEnvironmentVariable("STATION_SOURCE_DIR") + u"/resources/tickets/Etiquette_2X4.fr3"_s);
        QByteArray content = sample.open(QIODevice::ReadOnly) ? sample.readAll() : QByteArray();
        content.replace("LeftMargin=\"1\"", "LeftMargin=\"39.5\"");
        LabelLayoutFile::fromXml(content, u"modele.fr3"_s);
    }) << QStringList { u"est endommagé"_s, u"les marges de la page"_s };

    QTest::newRow("no printer") << Failure([] {
        CupsPrintTarget printer;
        printer.print(LabelRenderer::prepare(LabelReport::builtIn(), { TicketReport::sampleDataset() }),
                      { u"Ticket 57"_s, QString(), 1 });
    }) << QStringList { u"L'étiquette « Ticket 57 » n'a pas été imprimée"_s, u"aucune imprimante"_s };

    // "hello" is five bytes with no RIFF header.
    QTest::newRow("clip that is no sound")
        << Failure([] { WaveClip::parse(u"FA5"_s, "hello"_ba); })
        << QStringList { u"Le son FA5 ne peut pas être joué"_s, u"pas un fichier RIFF/WAVE"_s };
}

// Checks that the message is not empty and contains every expected fragment, then searches it for
// English words.
void TestFrenchMessages::failureIsToldInFrench()
{
    QFETCH(Failure, failure);
    QFETCH(QStringList, words);

    const QString message = errorOf(failure);
    QVERIFY2(!message.isEmpty(), "the failure was not reported");
    for (const QString &word : words)
        QVERIFY2(message.contains(word), qPrintable(message));
    // a settings key such as "[database]" is quoted as the file holds it
    QString prose = message;
    // Removes quoted keys such as "[database]" first; without this, "database" would match the
    // English list. Only lowercase letters inside brackets are removed, so "<html>" and "« REMISE
    // »" stay.
    prose.remove(QRegularExpression(u"\\[[a-z]+\\]"_s));
    // The pattern is case-insensitive with word boundaries, so "Base" in "La base de données" does
    // not match, but a stray "Error" or "file" does.
    const QRegularExpressionMatch match = english.match(prose);
    QVERIFY2(!match.hasMatch(), qPrintable(u"English \"%1\" in: %2"_s.arg(match.captured(), message)));
}

void TestFrenchMessages::passwordNeverQuoted_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("inIni"); // else bound as a value, as the login does

    // 300 CJK characters as the station.ini password; opening the connection must fail with a
    // message about the "mot de passe".
    QTest::newRow("station.ini password too long") << QString(300, u'\u4E2D') << true;
    QTest::newRow("Chinese password bound") << u"\u5BC6\u7801"_s << false;
    // One Cyrillic letter among Latin ones, so only one character is outside the code page.
    QTest::newRow("Latin password with one letter outside the code page") << u"secret\u0416x"_s << false;
}

void TestFrenchMessages::passwordNeverQuoted()
{
    QFETCH(QString, password);
    QFETCH(bool, inIni);

    // Runs one of two paths: a connection open with the password in the settings, or a login query
    // that binds it as parameter P.
    QString message;
    if (inIni) {
        ConnectionSettings settings = m_db->settings();
        settings.password = password;
        message = errorOf([&] {
            DbConnection connection;
            connection.open(settings);
        });
        QVERIFY2(message.contains(u"mot de passe"_s), qPrintable(message));
    } else {
        message = errorOf([&] {
            DbQuery login(*m_connection, u"select * from UTILISA where NAME = :N and PASS = :P"_s);
            login.setParam(0, DbValue(u"Cuisine"_s));
            login.setParam(1, DbValue(password));
            login.open();
        });
        QVERIFY2(message.contains(u"un caractère que la base de données ne peut pas enregistrer"_s),
                 qPrintable(message));
    }
    QVERIFY2(!message.contains(password), qPrintable(message));
    for (const QChar c : password) {
        if (c.unicode() > 0x7F)
            QVERIFY2(!message.contains(c), qPrintable(message));
    }
}

// Creates the application and runs the private slots, starting with initTestCase.
QTEST_MAIN(TestFrenchMessages)
#include "tst_frenchmessages.moc"
