/*
 * Creates a throwaway Firebird database for one test, as an embedded file or through a server,
 * inside its own temporary folder, and drops it again when the object goes. The constructor picks
 * the location, creates the database with forced writes off and runs an optional fixture script.
 * attached opens the shared connection on demand and run and insertLine go through it; detach
 * closes it so another process can open an embedded file, and connect hands out an independent
 * second connection. Static helpers supply schema and user scripts, the server name from
 * STATION_TEST_SERVER and the SYSDBA password from the server's password file.
 */
#include "TestDatabase.h"

#include "CounterSaleSchema.h"
#include "data/DbQuery.h"
#include "data/StationError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
// An empty result means embedded: Embedded is always empty, Server falls back to "localhost" when
// the variable is unset, and FromEnvironment takes the variable as it is, so an unset variable
// gives an embedded database.
QString serverFor(TestDatabase::Where where)
{
    const QString environment = TestDatabase::serverFromEnvironment();
    switch (where) {
    case TestDatabase::Where::Embedded:
        return QString();
    case TestDatabase::Where::Server:
        return environment.isEmpty() ? QStringLiteral("localhost") : environment;
    case TestDatabase::Where::FromEnvironment:
        break;
    }
    return environment;
}
} // namespace

TestDatabase::TestDatabase(const QString &fixture, Where where)
    : TestDatabase(fixture, serverFor(where))
{
}

TestDatabase::TestDatabase(const QString &fixture, const QString &server)
    : m_directory(QDir::tempPath() + QStringLiteral("/station-test-XXXXXX"))
{
    if (!m_directory.isValid())
        throw StationError(
            QStringLiteral("Cannot make a temporary folder: %1").arg(m_directory.errorString()));

    m_server = !server.isEmpty();
    const QString file = m_directory.filePath(QStringLiteral("test.fdb"));
    if (m_server) {
        // the server runs as its own user and creates the file itself
        QFile::setPermissions(m_directory.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                  | QFile::ExeOther);
        // E.g. server "localhost/40123" and a file /tmp/station-test-abc/test.fdb give
        // "localhost/40123:/tmp/station-test-abc/test.fdb"; only server mode sets the SYSDBA
        // password.
        m_settings.database = server + QLatin1Char(':') + file;
        m_settings.password = serverPassword();
    } else {
        m_settings.database = file;
    }

    m_connection = std::make_unique<DbConnection>();
    DbConnection::CreateOptions options;
    options.forcedWrites = false; // a test database need not survive a power cut
    m_connection->create(m_settings, options);
    // A failing fixture drops the new database before rethrowing; the m_directory member is
    // already built, so its destructor still removes the folder.
    try {
        if (!fixture.isEmpty())
            run(fixture);
    } catch (...) {
        // the destructor does not run for a half-made object
        m_connection->drop();
        throw;
    }
}

TestDatabase::~TestDatabase()
{
    // Reattaches when a test detached, since dropping needs an attachment; a StationError becomes
    // a warning so the destructor never throws.
    try {
        if (m_connection)
            attached().drop();
    } catch (const StationError &error) {
        // another attachment still open (a test that failed half-way): the
        // folder goes anyway, the server lets go of the file when it closes
        qWarning("dropping the test database: %s", error.what());
    }
}

DbConnection &TestDatabase::attached()
{
    // Opens on first use and again after detach; the same connection object is returned each time.
    if (!m_connection->isOpen())
        m_connection->open(m_settings);
    return *m_connection;
}

void TestDatabase::detach()
{
    m_connection->close();
}

void TestDatabase::run(const QString &script)
{
    attached().executeScript(script);
}

qint64 TestDatabase::insertLine(const FixtureLine &line)
{
    // The fifteen FixtureLine fields are bound by position in the order of the column list, so the
    // statement and the values list must stay in step; the returning clause yields the key read
    // back from the inserted row.
    DbQuery insert(
        attached(),
        QStringLiteral("insert into LISTE_COMMANDE (CLE_LISTE_COMMANDE, NUM_VENTE, DATE_VENTE, TIME_VENTE, "
                       "NUMERO_TABLE, VALIDE, COLOR, CUISEN, PRIX, CLE_ART, ARTICLE, QTE, TIME_ORDER, "
                       "WAJBA_ORDER, TAILLE) values (:CLE_LISTE_COMMANDE, :NUM_VENTE, :DATE_VENTE, "
                       ":TIME_VENTE, :NUMERO_TABLE, :VALIDE, :COLOR, :CUISEN, :PRIX, :CLE_ART, :ARTICLE, "
                       ":QTE, :TIME_ORDER, :WAJBA_ORDER, :TAILLE) returning CLE_LISTE_COMMANDE"));
    const QList<DbValue> values = { line.CLE_LISTE_COMMANDE,
                                    line.NUM_VENTE,
                                    line.DATE_VENTE,
                                    line.TIME_VENTE,
                                    line.NUMERO_TABLE,
                                    line.VALIDE,
                                    line.COLOR,
                                    line.CUISEN,
                                    line.PRIX,
                                    line.CLE_ART,
                                    line.ARTICLE,
                                    line.QTE,
                                    line.TIME_ORDER,
                                    line.WAJBA_ORDER,
                                    line.TAILLE };
    for (int i = 0; i < values.size(); ++i)
        insert.setParam(i, values.at(i));
    insert.open();
    return insert.asInteger(QStringLiteral("CLE_LISTE_COMMANDE"));
}

std::unique_ptr<DbConnection> TestDatabase::connect() const
{
    // Owned by the caller and separate from the attached connection; while it stays open, the drop
    // in the destructor can fail as its comment describes.
    auto connection = std::make_unique<DbConnection>();
    connection->open(m_settings);
    return connection;
}

QString TestDatabase::schema()
{
    return CounterSaleSchema::tablesScript() + CounterSaleSchema::indexesScript();
}

QString TestDatabase::timestampSchema()
{
    // Same tables with DATE_VENTE stored as a timestamp, and the same indexes.
    CounterSaleSchema::Options options;
    options.dateVenteAsTimestamp = true;
    return CounterSaleSchema::tablesScript(options) + CounterSaleSchema::indexesScript();
}

QString TestDatabase::users()
{
    return CounterSaleSchema::usersScript();
}

QString TestDatabase::serverFromEnvironment()
{
    return qEnvironmentVariable("STATION_TEST_SERVER");
}

QString TestDatabase::serverPassword()
{
    const QString path = QStringLiteral("/etc/firebird/3.0/SYSDBA.password");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StationError(
            QStringLiteral("Cannot read the server's password in %1: %2").arg(path, file.errorString()));
    // The multiline pattern accepts the value with or without quotes, e.g. ISC_PASSWORD="xyz" and
    // ISC_PASSWORD = xyz both give xyz; an unreadable file or no such line throws.
    static const QRegularExpression line(QStringLiteral("^\\s*ISC_PASSWORD\\s*=\\s*\"?([^\"\\n]*)\"?\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(file.readAll()));
    if (!match.hasMatch())
        throw StationError(QStringLiteral("%1 holds no ISC_PASSWORD line").arg(path));
    return match.captured(1);
}
