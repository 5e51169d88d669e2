/*
 * Starts a Firebird server process of its own for the tests, run from a temporary root that links
 * the installed server files, holds a private copy of the security database and its own
 * configuration on a free loopback port. The constructor builds that root and the process
 * environment, then calls start, which waits until the port accepts connections; host gives
 * clients the "localhost/<port>" address. stop asks the process to end and kill forces it, and
 * both finish in waitForEnd. freeze and thaw pause and resume the process with SIGSTOP and
 * SIGCONT, tracked by m_frozen so stop can resume a paused server before asking it to end.
 */
#include "PrivateServer.h"

#include "data/StationError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>

namespace {

// The installed server folder; each of its entries is linked into the private root except the two
// configuration files written below.
const QString installed = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString serverBinary = QStringLiteral("/usr/sbin/firebird");
const QString securityDatabase = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

// Listening on port 0 lets the system pick a free port, which is read back; the probe closes when
// it goes out of scope, leaving the port for the server to bind.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw StationError(QStringLiteral("No free loopback port: %1").arg(probe.errorString()));
    return probe.serverPort();
}

// A short write throws as well as a failed open, so a half-written configuration file is never
// used.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        throw StationError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

PrivateServer::PrivateServer()
    : m_root(QDir::tempPath() + QStringLiteral("/station-server-XXXXXX"))
{
    if (!QFileInfo(serverBinary).isExecutable())
        throw StationError(QStringLiteral("%1 is missing (install firebird3.0-server)").arg(serverBinary));
    if (!m_root.isValid())
        throw StationError(QStringLiteral("Cannot make a temporary folder: %1").arg(m_root.errorString()));
    const QDir root(m_root.path());
    // firebird.conf and databases.conf are skipped because private versions are written below;
    // failed links are not checked.
    for (const QFileInfo &entry : QDir(installed).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String("firebird.conf")
            || entry.fileName() == QLatin1String("databases.conf"))
            continue;
        QFile::link(entry.absoluteFilePath(), root.filePath(entry.fileName()));
    }
    // The shared server holds the installed security database open: a copy of our own.
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    // The copy needs read access to the installed database, hence the hint in the message.
    if (!QFile::copy(securityDatabase, security))
        throw StationError(
            QStringLiteral("Cannot copy %1 (run as root or as firebird)").arg(securityDatabase));
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    writeFile(root.filePath(QStringLiteral("databases.conf")),
              QStringLiteral("security.db = %1\n").arg(security).toUtf8());
    // The port must be known before firebird.conf is written, since it appears there twice: port
    // 40123 gives RemoteServicePort = 40123 and IpcName = station_test_40123, so two private
    // servers never share an IPC name.
    root.mkpath(QStringLiteral("lock"));
    m_port = freePort();
    writeFile(root.filePath(QStringLiteral("firebird.conf")),
              QStringLiteral("RemoteServicePort = %1\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "ServerMode = Super\n"
                             "SecurityDatabase = %2\n"
                             "IpcName = station_test_%1\n")
                  .arg(m_port)
                  .arg(security)
                  .toUtf8());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // FIREBIRD points the server at the private root, so it reads the configuration written above
    // and not the installed one; the lock folder serves both lock and temporary files.
    environment.insert(QStringLiteral("FIREBIRD"), root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
    environment.insert(QStringLiteral("FIREBIRD_TMP"), root.filePath(QStringLiteral("lock")));
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(serverBinary);
    // Error output reaches the test's own stderr, while standard output is discarded.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    start();
}

PrivateServer::~PrivateServer()
{
    if (isRunning())
        stop();
}

QString PrivateServer::host() const
{
    // Firebird's host/port form, e.g. port 40123 gives "localhost/40123"; TestDatabase appends ":"
    // and the file path.
    return QStringLiteral("localhost/%1").arg(m_port);
}

bool PrivateServer::listening() const
{
    // One connection attempt of at most 500 ms; the socket is dropped at once.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
    return socket.waitForConnected(500);
}

// Returns at once when already running; otherwise the process gets 10 s to start, then the port is
// polled every 50 ms until it accepts, the process ends, or 60 s pass.
void PrivateServer::start()
{
    if (isRunning())
        return;
    m_process.start();
    if (!m_process.waitForStarted(10000))
        throw StationError(
            QStringLiteral("The private Firebird server did not start: %1").arg(m_process.errorString()));
    // generous: a loaded machine may take its time
    const QDeadlineTimer deadline(60000);
    while (!listening()) {
        // A process that has ended will never listen, so the wait ends here instead of running out
        // the deadline.
        if (!isRunning())
            throw StationError(QStringLiteral("The private Firebird server ended at its start"));
        if (deadline.hasExpired())
            throw StationError(
                QStringLiteral("The private Firebird server does not listen on port %1").arg(m_port));
        QThread::msleep(50);
    }
}

void PrivateServer::waitForEnd()
{
    // The asked-for exit gets 30 s, then SIGKILL and 10 s more; m_frozen is cleared because an
    // ended process is no longer paused.
    if (!m_process.waitForFinished(30000)) {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }
    m_frozen = false;
}

void PrivateServer::stop()
{
    if (!isRunning())
        return;
    // A stopped process holds SIGTERM pending until it is continued, so without thawing first
    // every stop of a frozen server would wait the full 30 s and then kill.
    thaw();
    m_process.terminate();
    waitForEnd();
}

void PrivateServer::kill()
{
    if (!isRunning())
        return;
    // SIGKILL reaches a paused process too, so no thaw is needed here.
    m_process.kill();
    waitForEnd();
}

void PrivateServer::freeze()
{
    // m_frozen turns true only when the signal was sent, so a repeated freeze does nothing and
    // thaw knows whether a SIGCONT is owed.
    if (isRunning() && !m_frozen && ::kill(pid_t(m_process.processId()), SIGSTOP) == 0)
        m_frozen = true;
}

void PrivateServer::thaw()
{
    if (m_frozen && ::kill(pid_t(m_process.processId()), SIGCONT) == 0)
        m_frozen = false;
}
