// A service as a cook goes through it, on the real station: the program
// kitchen-station runs in a working directory of its own on a virtual X server
// that this test starts, and is driven with real input events (xdotool: the
// pointer moved and clicked, keys typed). Each step is checked where a person
// sees it or where it is stored: a window that opens or closes, a part of the
// screen that changes, a row of the database, the call written by the sound
// device, a label in the PDF printer's folder, the layout file on disk.
//
// The controls are found by the main window's fixed layout (the window has no
// layout manager: every control sits at a known place) and, for the windows
// with layouts, by their own fixed sizes or by the screenshot. The database is
// on the loopback server, so that the test reads it while the station runs.
// Screenshots of every step are kept in <build>/tests/service/service-run/.

#include "FixtureLine.h"
#include "TestDatabase.h"
#include "TestWorkingDirectory.h"
#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/StationError.h"
#include "forms/TileLayout.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Generous: the machine may be slow and loaded. Conditions are polled, never slept on.
constexpr int windowTimeout = 60000;
constexpr int stepTimeout = 30000;
constexpr int printTimeout = 60000;

// The virtual screen: the station on the left, the customers' screen (1920 x 1080) to its right.
constexpr int screenWidth = 2944;
constexpr int screenHeight = 1080;
constexpr QPoint customerScreen(1010, 0);

/// A step that did not happen; its text says what was awaited.
struct Failure
{
    QString what;
};

/// Places in the main window, from its top-left corner: a 5-pixel border, the
/// top bar (35 high), the board (716 wide) under it, the validated-line column
/// (172 wide) and the command column (99 wide) at the right.
namespace Main {
constexpr int border = 5;
constexpr QPoint board(border, border + 35);
constexpr int boardWidth = 716;
constexpr QPoint designButton(border + 24, border + 17); // cxButton8, left end of the top bar
constexpr QPoint displayButton(border + 490, border + 13); // cxButton4 "2eme Ecran"
constexpr QPoint firstValidatedRow(border + 716 + 86, border + 35 + 40 + 22); // rows of 45
constexpr QPoint secondValidatedRow = firstValidatedRow + QPoint(0, 45);
constexpr int commandX = border + 888 + 49;
constexpr QPoint recallButton(commandX, border + 35 + 111); // cxButton3
constexpr QPoint reprintButton(commandX, border + 35 + 205); // cxButton7
constexpr QPoint listButton(commandX, border + 35 + 300); // cxButton5
constexpr QPoint withdrawButton(commandX, border + 35 + 392); // cxButton2
constexpr QRect languageButton(border + 888, border + 35 + 512, 99, 45); // cxButton87
constexpr QPoint quitButton(commandX, border + 35 + 592); // cxButton1
constexpr QRect userPanel(border + 60, border + 682 - 19, 80, 19); // the status bar's user name
} // namespace Main

/// The login dialog (504 x 346): the user box and the password box.
namespace Login {
constexpr QPoint userBox(2 + 159 + 111, 59 + 59 + 16);
constexpr QPoint passwordBox(2 + 159 + 111, 59 + 121 + 16);
} // namespace Login

/// The validated-orders dialog (698 x 580): "Retour" at the left of its top
/// bar, "dévalider la Commande" (233 x 44) at the right, the grid under it
/// (a header of 30, rows of 35).
namespace DayList {
constexpr QPoint backButton(1 + 52, 1 + 24);
constexpr QPoint withdrawButton(698 - 1 - 3 - 116, 1 + 24);
constexpr QPoint firstRow(150, 1 + 49 + 30 + 17);
} // namespace DayList

// Tile colours that read the same in either byte order (the database keeps BGR).
constexpr int magenta = 0xFF00FF;
constexpr int lime = 0x00FF00;
constexpr int grey = 0xA0A0A0;

QString cupsPdfFolder()
{
    QString folder = u"${HOME}/PDF"_s;
    QFile config(u"/etc/cups/cups-pdf.conf"_s);
    if (config.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(config.readAll()).split(u'\n')) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(u"Out ") || trimmed.startsWith(u"Out\t"))
                folder = trimmed.mid(4).trimmed();
        }
    }
    const passwd *user = getpwuid(getuid());
    const QString home = user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString();
    return folder.replace(u"${HOME}"_s, home).replace(u"${USER}"_s, name);
}

/// The label PDFs of one order in the printer's folder, with their times.
QMap<QString, QDateTime> labelsOf(int number)
{
    QMap<QString, QDateTime> found;
    const QDir folder(cupsPdfFolder());
    const QString stem = u"Ticket_%1"_s.arg(number);
    for (const QFileInfo &file : folder.entryInfoList({ u"*.pdf"_s }, QDir::Files)) {
        if (file.fileName().startsWith(stem + u'_') || file.fileName().startsWith(stem + u'.'))
            found.insert(file.filePath(), file.lastModified());
    }
    return found;
}

/// Pixels that differ between two pictures of the screen within rect.
int changedPixels(const QImage &before, const QImage &after, const QRect &rect)
{
    int changed = 0;
    const QRect area = rect.intersected(before.rect()).intersected(after.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                ++changed;
        }
    }
    return changed;
}

QRgb rgb(int colour)
{
    return qRgb(int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF));
}

/// The memos' Left attributes of a layout file, by name.
QMap<QString, double> memoLefts(const QString &path)
{
    QFile file(path);
    QMap<QString, double> lefts;
    if (!file.open(QIODevice::ReadOnly))
        return lefts;
    static const QRegularExpression memo(uR"re(<TfrxMemoView\s+Name="([^"]+)"[^>]*?\sLeft="([^"]+)")re"_s);
    const QString text = QString::fromUtf8(file.readAll());
    for (auto match = memo.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        lefts.insert(found.captured(1), found.captured(2).toDouble());
    }
    return lefts;
}

} // namespace

class ServiceRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aService();

private:
    // X and the tools on it
    QString tool(const QString &program, const QStringList &arguments, int timeout = stepTimeout);
    QString xdotool(const QStringList &arguments) { return tool(u"xdotool"_s, arguments); }
    void click(QPoint at);
    void type(const QString &text);
    void key(const QString &keys);
    QStringList windows(const QString &namePattern);
    QRect geometry(const QString &window);
    QString waitForWindow(const QString &namePattern, const QString &what);
    void waitGone(const QString &window, const QString &what);
    QImage screenshot(const QString &name);

    // the station
    void waitFor(const std::function<bool()> &condition, const QString &what, int timeout = stepTimeout);
    QString valide(int number, int key);
    bool validatedNow(int number, int key);
    QRect tileRect(int index) const;
    QRgb tileCorner(const QImage &screen, int index) const;
    void touchTile(int index, int colour, int number, int key);
    /// Does action and waits for the label of that order in the printer's folder.
    QString printedLabel(int number, const std::function<void()> &action);
    /// Where the order number stands across a label PDF, in points from its left edge.
    double numberLeft(const QString &label);
    QString stationOutput();

    /// Runs one step of the service; the text of its failure, empty when it went through.
    QString step(const QString &name, const std::function<void()> &body);

    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_display;
    QString m_shots;
    int m_shot = 0;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DbConnection> m_reader;
    std::unique_ptr<QProcess> m_station;
    QPoint m_main; // the main window's top-left corner on the screen
    QStringList m_printed; // the labels this run printed, removed at the end
    QStringList m_ownWindows; // the station's windows that stay open: the main window, the display
};

void ServiceRun::initTestCase()
{
    for (const QString &program : { u"Xvfb"_s, u"xdotool"_s }) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP(qPrintable(u"The service run needs %1, which is not installed "
                             "(scripts/install-deps.sh installs it)"_s.arg(program)));
    }
    QVERIFY2(!QStandardPaths::findExecutable(u"import"_s).isEmpty(), "import (imagemagick) is missing");

    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // An X server of the test's own, on the first free display number, which it writes to fd 3.
    const QString displayFile = m_runtime->filePath(u"display"_s);
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_xvfb->start(u"sh"_s,
                  { u"-c"_s,
                    u"exec Xvfb -displayfd 3 -screen 0 %1x%2x24 -nolisten tcp 3>\"$1\""_s.arg(screenWidth)
                        .arg(screenHeight),
                    u"sh"_s, displayFile });
    QVERIFY(m_xvfb->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile file(displayFile);
            return file.open(QIODevice::ReadOnly) && file.readAll().endsWith('\n');
        }(),
        windowTimeout);
    QFile file(displayFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_display = u":"_s + QString::fromLatin1(file.readAll().trimmed());

    m_shots = QStringLiteral(SERVICE_RUN_SHOTS);
    QDir(m_shots).removeRecursively();
    QVERIFY(QDir().mkpath(m_shots));
}

void ServiceRun::cleanupTestCase()
{
    if (m_station && m_station->state() != QProcess::NotRunning) {
        m_station->kill();
        m_station->waitForFinished();
    }
    m_station.reset();
    for (const QString &label : std::as_const(m_printed))
        QFile::remove(label);
    m_reader.reset();
    m_db.reset();
    if (m_xvfb) {
        m_xvfb->terminate();
        if (!m_xvfb->waitForFinished(10000)) {
            m_xvfb->kill();
            m_xvfb->waitForFinished();
        }
    }
}

QString ServiceRun::tool(const QString &program, const QStringList &arguments, int timeout)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        throw Failure {
            u"%1 %2 did not end within %3 s"_s.arg(program, arguments.join(u' ')).arg(timeout / 1000)
        };
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

void ServiceRun::click(QPoint at)
{
    // A finger: down and up at one place. (No --sync: it waits for a motion
    // that never comes when the pointer is already there.)
    xdotool({ u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s });
}

void ServiceRun::type(const QString &text)
{
    xdotool({ u"type"_s, u"--delay"_s, u"60"_s, text });
}

void ServiceRun::key(const QString &keys)
{
    xdotool({ u"key"_s, u"--delay"_s, u"60"_s, keys });
}

QStringList ServiceRun::windows(const QString &namePattern)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    process.setProcessEnvironment(environment);
    process.start(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--name"_s, namePattern });
    process.waitForFinished(stepTimeout);
    // xdotool ends with status 1 when no window matches
    return QString::fromLatin1(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QRect ServiceRun::geometry(const QString &window)
{
    const QString shell = xdotool({ u"getwindowgeometry"_s, u"--shell"_s, window });
    QMap<QString, int> values;
    for (const QString &line : shell.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).toInt());
    }
    return QRect(values.value(u"X"_s), values.value(u"Y"_s), values.value(u"WIDTH"_s),
                 values.value(u"HEIGHT"_s));
}

QString ServiceRun::waitForWindow(const QString &namePattern, const QString &what)
{
    QString found;
    waitFor(
        [&] {
            const QStringList ids = windows(namePattern);
            found = ids.isEmpty() ? QString() : ids.last();
            return !found.isEmpty();
        },
        what, windowTimeout);
    return found;
}

void ServiceRun::waitGone(const QString &window, const QString &what)
{
    waitFor(
        [&] {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"DISPLAY"_s, m_display);
            process.setProcessEnvironment(environment);
            process.start(u"xwininfo"_s, { u"-id"_s, window });
            process.waitForFinished(stepTimeout);
            const QString info = QString::fromUtf8(process.readAllStandardOutput());
            return process.exitCode() != 0 || !info.contains(u"IsViewable"_s);
        },
        what, windowTimeout);
}

QImage ServiceRun::screenshot(const QString &name)
{
    const QString path = QDir(m_shots).filePath(u"%1-%2.png"_s.arg(++m_shot, 2, 10, QChar(u'0')).arg(name));
    tool(u"import"_s, { u"-window"_s, u"root"_s, path });
    QImage image(path);
    if (image.isNull())
        throw Failure { u"no screenshot in %1"_s.arg(path) };
    return image.convertToFormat(QImage::Format_RGB32);
}

void ServiceRun::waitFor(const std::function<bool()> &condition, const QString &what, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (m_station && m_station->state() == QProcess::NotRunning)
            throw Failure { u"the station ended while waiting for %1"_s.arg(what) };
        if (clock.elapsed() > timeout)
            throw Failure { u"waited %1 s for %2"_s.arg(timeout / 1000).arg(what) };
        QTest::qWait(100);
    }
}

QString ServiceRun::valide(int number, int key)
{
    DbQuery query(*m_reader, u"select VALIDE from LISTE_COMMANDE where NUM_VENTE = :N and CLE_ART = :K"_s);
    query.setParam(0, number);
    query.setParam(1, key);
    query.open();
    return query.isEmpty() ? QString() : query.asText(u"VALIDE"_s).trimmed();
}

bool ServiceRun::validatedNow(int number, int key)
{
    // Validated, with the time of the touch (the station's clock is this machine's).
    DbQuery query(*m_reader,
                  u"select VALIDE, TIME_ORDER from LISTE_COMMANDE where NUM_VENTE = :N and CLE_ART = :K"_s);
    query.setParam(0, number);
    query.setParam(1, key);
    query.open();
    if (query.isEmpty() || query.asText(u"VALIDE"_s).trimmed() != u"True"_s || query.isNull(u"TIME_ORDER"_s))
        return false;
    int seconds = query.asTime(u"TIME_ORDER"_s).toQTime().secsTo(QTime::currentTime());
    if (seconds < -5)
        seconds += 24 * 3600; // touched before midnight
    return seconds >= -5 && seconds <= 300;
}

QRect ServiceRun::tileRect(int index) const
{
    return TileLayout().tileRect(index, Main::boardWidth).translated(m_main + Main::board);
}

QRgb ServiceRun::tileCorner(const QImage &screen, int index) const
{
    const QPoint corner = tileRect(index).topLeft() + QPoint(3, 3);
    return screen.pixel(corner) & RGB_MASK;
}

void ServiceRun::touchTile(int index, int colour, int number, int key)
{
    // The tile the cook means is the one on screen, in its colour.
    waitFor([&] { return tileCorner(screenshot(u"board"_s), index) == (rgb(colour) & RGB_MASK); },
            u"the tile of order %1 on the board"_s.arg(number));
    const QString call = QDir(m_runtime->path()).filePath(u"work-calls.wav"_s);
    QFile::remove(call);
    click(tileRect(index).center());
    waitFor([&] { return validatedNow(number, key); },
            u"the line %1/%2 stored as validated with the time of the touch"_s.arg(number).arg(key));
}

QString ServiceRun::printedLabel(int number, const std::function<void()> &action)
{
    const QMap<QString, QDateTime> earlier = labelsOf(number);
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    action();
    QString label;
    waitFor(
        [&] {
            const QMap<QString, QDateTime> now = labelsOf(number);
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                if (!earlier.contains(it.key())
                    || (it.value() > earlier.value(it.key()) && it.value() >= started))
                    label = it.key();
            }
            return !label.isEmpty();
        },
        u"the label of order %1 in %2"_s.arg(number).arg(cupsPdfFolder()), printTimeout);
    m_printed << label;
    // One label, of one page, whose title names the order.
    QString info;
    waitFor([&] { return (info = tool(u"pdfinfo"_s, { label })).contains(u"Pages:"_s); },
            u"%1 to be written whole"_s.arg(label));
    if (!info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)) || !info.contains(u"Ticket %1"_s.arg(number)))
        throw Failure { u"%1 is not the one label of order %2:\n%3"_s.arg(label).arg(number).arg(info) };
    return label;
}

double ServiceRun::numberLeft(const QString &label)
{
    // The label as the printer lays it down, at 300 dpi; the number is the text in its upper part.
    const QString stem = QDir(m_runtime->path()).filePath(QFileInfo(label).completeBaseName());
    tool(u"pdftoppm"_s, { u"-r"_s, u"300"_s, u"-gray"_s, u"-png"_s, u"-singlefile"_s, label, stem });
    const QImage page(stem + u".png"_s);
    if (page.isNull())
        throw Failure { u"%1 cannot be rasterised"_s.arg(label) };
    for (int x = 0; x < page.width(); ++x) {
        for (int y = 0; y < page.height() * 45 / 100; ++y) {
            if (qGray(page.pixel(x, y)) < 128)
                return x * 72.0 / 300.0;
        }
    }
    throw Failure { u"nothing printed in the upper part of %1"_s.arg(label) };
}

QString ServiceRun::stationOutput()
{
    return m_station ? QString::fromLocal8Bit(m_station->readAll()) : QString();
}

QString ServiceRun::step(const QString &name, const std::function<void()> &body)
{
    QElapsedTimer clock;
    clock.start();
    QString failure;
    try {
        body();
        // A step leaves no window open that the cook would have to close
        // (an error box): only the main window and the customer display stay.
        if (!m_ownWindows.isEmpty() && m_station->state() == QProcess::Running) {
            for (const QString &id : windows(u""_s)) {
                const QRect place = geometry(id);
                // neither the desktop (the root window) nor a tool tip
                if (!m_ownWindows.contains(id) && place != QRect(0, 0, screenWidth, screenHeight)
                    && place.height() >= 40)
                    throw Failure { u"the window \"%1\" stays open"_s.arg(
                        xdotool({ u"getwindowname"_s, id }).trimmed()) };
            }
        }
    } catch (const Failure &failed) {
        failure = failed.what;
    } catch (const DbError &error) {
        failure = error.message();
    } catch (const StationError &error) {
        failure = error.message();
    }
    if (failure.isEmpty()) {
        qInfo("%s: %.1f s", qPrintable(name), clock.elapsed() / 1000.0);
        return {};
    }
    try {
        screenshot(u"failed"_s);
    } catch (const Failure &) {
    }
    return u"%1: %2\nstation output:\n%3"_s.arg(name, failure, stationOutput());
}

void ServiceRun::aService()
{
    QElapsedTimer whole;
    whole.start();

    // Today's orders: order A with two lines, order B with one, numbered as a
    // day's orders are (the printer's folder may keep labels of the same
    // numbers from other runs: a label counts when it is newer than the click).
    const int a = 100 + int(QRandomGenerator::global()->bounded(800));
    const int b = a + 1;
    m_db = std::make_unique<TestDatabase>(TestDatabase::schema() + TestDatabase::users(),
                                          TestDatabase::Where::Server);
    m_db->insertLine({ .NUM_VENTE = a, .COLOR = magenta, .CLE_ART = 100, .ARTICLE = u"Pizza"_s });
    m_db->insertLine({ .NUM_VENTE = a, .COLOR = lime, .CLE_ART = 200, .ARTICLE = u"Salade"_s });
    m_db->insertLine({ .NUM_VENTE = b, .COLOR = grey, .CLE_ART = 300, .ARTICLE = u"Crêpe"_s });
    m_reader = m_db->connect();

    // The station's folder: Ch.txt, station.ini (the sound goes to a WAV file
    // through ALSA's file plugin), French, the label layout.
    TestWorkingDirectory work(*m_db);
    const QString call = QDir(m_runtime->path()).filePath(u"work-calls.wav"_s);
    QFile ini(work.filePath(u"station.ini"_s));
    QVERIFY(ini.open(QIODevice::Append));
    ini.write(u"[audio]\ndevice=file:FILE=%1,FORMAT=wav\n"_s.arg(call).toUtf8());
    ini.close();
    work.writeFile(u"langue.txt"_s, "F\r\n");
    const QString layout = work.filePath(u"Etat/Etiquette_2X4.fr3"_s);
    QDir(work.path()).mkpath(u"Etat"_s);
    QVERIFY(QFile::copy(QStringLiteral(STATION_LAYOUT_TEMPLATE), layout));
    QFile::setPermissions(layout, QFile::ReadOwner | QFile::WriteOwner);

    m_station = std::make_unique<QProcess>();
    // A step that fails ends the run: the station goes before its folder does.
    const auto stop = qScopeGuard([this] {
        if (m_station->state() != QProcess::NotRunning) {
            m_station->kill();
            m_station->waitForFinished();
        }
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime->path());
    m_station->setProcessEnvironment(environment);
    m_station->setWorkingDirectory(work.path());
    m_station->setProcessChannelMode(QProcess::MergedChannels);

    QString mainWindow;
    QString failed = step(u"start and log in"_s, [&] {
        m_station->start(QStringLiteral(STATION_PROGRAM), {});
        if (!m_station->waitForStarted())
            throw Failure { u"the station did not start"_s };
        const QString login = waitForWindow(u"^Passw"_s, u"the login dialog"_s);
        const QPoint dialog = geometry(login).topLeft();
        const QString startWindow = waitForWindow(u"^Cuisine - Appel des commandes"_s, u"the main window"_s);
        const QRect userBefore = Main::userPanel.translated(geometry(startWindow).topLeft());
        const QImage before = screenshot(u"login"_s).copy(userBefore);
        click(dialog + Login::userBox);
        type(u"Cuisine"_s);
        key(u"Return"_s);
        click(dialog + Login::passwordBox);
        type(u"1234"_s);
        key(u"Return"_s);
        waitGone(login, u"the login dialog to close after the password"_s);
        mainWindow = waitForWindow(u"^Cuisine - Appel des commandes"_s, u"the main window"_s);
        // The kitchen's two screens: the station on the left, the customers' to its right.
        xdotool({ u"windowmove"_s, mainWindow, u"0"_s, u"0"_s });
        waitFor([&] { return geometry(mainWindow).topLeft() == QPoint(0, 0); },
                u"the main window at the left"_s);
        m_main = geometry(mainWindow).topLeft();
        m_ownWindows = { mainWindow };
        // The status bar names the cook instead of "Admin".
        waitFor([&] { return screenshot(u"logged-in"_s).copy(Main::userPanel.translated(m_main)) != before; },
                u"the cook's name in the status bar"_s);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    QString display;
    QRect numberArea;
    failed = step(u"open the customer display"_s, [&] {
        click(m_main + Main::displayButton);
        waitFor(
            [&] {
                for (const QString &id : windows(u""_s)) {
                    if (geometry(id).size() == QSize(1920, 1080))
                        display = id;
                }
                return !display.isEmpty();
            },
            u"the customer display"_s, windowTimeout);
        xdotool({ u"windowmove"_s, display, QString::number(customerScreen.x()),
                  QString::number(customerScreen.y()) });
        waitFor([&] { return geometry(display).topLeft() == customerScreen; },
                u"the customer display on the customers' screen"_s);
        const QRect shown = geometry(display);
        m_ownWindows << display;
        // Where the number stands (the clock below it changes every second).
        numberArea = QRect(shown.left(), shown.top() + shown.height() * 20 / 100, shown.width(),
                           shown.height() * 45 / 100);
        QImage shot;
        waitFor(
            [&] {
                const QImage previous = shot;
                shot = screenshot(u"display-open"_s);
                return (shot.pixel(numberArea.topLeft() + QPoint(5, 5)) & RGB_MASK) != 0 && !previous.isNull()
                    && changedPixels(previous, shot, numberArea) == 0;
            },
            u"the customer display painted"_s);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    failed = step(u"touch three tiles"_s, [&] {
        // Each touch takes the first tile; the next line moves up into its place.
        QImage before = screenshot(u"before-touch"_s);
        touchTile(0, magenta, a, 100);
        waitFor([&] { return QFileInfo(call).size() > 1000; }, u"the number called on the sound device"_s);
        QImage after = screenshot(u"touched-a"_s);
        if (changedPixels(before, after, numberArea) < 500)
            throw Failure { u"the customer display did not change at the touch"_s };
        touchTile(0, lime, a, 200);
        touchTile(0, grey, b, 300);
        waitFor([&] { return tileCorner(screenshot(u"board-empty"_s), 0) != (rgb(grey) & RGB_MASK); },
                u"the last tile to leave the board"_s);
        if (valide(a, 100) != u"True"_s || valide(a, 200) != u"True"_s)
            throw Failure { u"a touch changed another line"_s };
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    failed = step(u"recall an order"_s, [&] {
        // The validated column shows the latest line on top: order B, which
        // the display shows. The cook calls order A again, from its row.
        const QImage before = screenshot(u"before-recall"_s);
        click(m_main + Main::secondValidatedRow);
        QFile::remove(call);
        click(m_main + Main::recallButton);
        waitFor([&] { return QFileInfo(call).size() > 1000; }, u"the recall on the sound device"_s);
        if (changedPixels(before, screenshot(u"recalled"_s), numberArea) < 500)
            throw Failure { u"the customer display did not show the recalled order"_s };
        // Back to the latest line, order B, for what follows.
        click(m_main + Main::firstValidatedRow);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    double numberBefore = 0; // where the label printed the number before the designer
    failed = step(u"reprint its label"_s, [&] {
        const QString label = printedLabel(b, [&] { click(m_main + Main::reprintButton); });
        numberBefore = numberLeft(label);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    failed = step(u"withdraw the line"_s, [&] {
        click(m_main + Main::withdrawButton);
        waitFor([&] { return valide(b, 300) == u"False"_s; }, u"order %1 pending again"_s.arg(b));
        waitFor([&] { return tileCorner(screenshot(u"withdrawn-line"_s), 0) == (rgb(grey) & RGB_MASK); },
                u"the withdrawn line back on the board"_s);
        if (valide(a, 100) != u"True"_s || valide(a, 200) != u"True"_s)
            throw Failure { u"the withdrawal touched another order"_s };
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    failed = step(u"withdraw an order in the day's list"_s, [&] {
        click(m_main + Main::listButton);
        const QString list = waitForWindow(u"^Liste Commande"_s, u"the validated-orders dialog"_s);
        const QRect listRect = geometry(list);
        const QPoint dialog = listRect.topLeft();
        const QRect firstRows(dialog + QPoint(12, DayList::firstRow.y() - 17),
                              QSize(listRect.width() - 24, 70));
        // Order A's two lines: two rows of text on the white grid.
        QImage listed;
        waitFor(
            [&] {
                listed = screenshot(u"day-list"_s);
                int dark = 0;
                for (int y = firstRows.top(); y <= firstRows.bottom(); ++y) {
                    for (int x = firstRows.left(); x <= firstRows.right(); ++x)
                        dark += qGray(listed.pixel(x, y)) < 100 ? 1 : 0;
                }
                return dark > 200;
            },
            u"the validated lines in the day's list"_s);
        click(dialog + DayList::firstRow);
        click(dialog + DayList::withdrawButton);
        waitFor([&] { return valide(a, 100) == u"False"_s && valide(a, 200) == u"False"_s; },
                u"both lines of order %1 pending again"_s.arg(a));
        waitFor([&] { return changedPixels(listed, screenshot(u"day-list-withdrawn"_s), firstRows) > 200; },
                u"the withdrawn order to leave the list"_s);
        click(dialog + DayList::backButton);
        waitGone(list, u"the dialog to close at \"Retour\""_s);
        waitFor([&] { return tileCorner(screenshot(u"order-withdrawn"_s), 0) == (rgb(magenta) & RGB_MASK); },
                u"order %1 back on the board"_s.arg(a));
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    QString movedMemo; // the object the designer moved, by name
    failed = step(u"move an object in the label designer and save"_s, [&] {
        const QMap<QString, double> before = memoLefts(layout);
        if (before.isEmpty())
            throw Failure { u"no text object in %1"_s.arg(layout) };
        const QImage station = screenshot(u"before-designer"_s);
        click(m_main + Main::designButton);
        const QString designer = waitForWindow(u"^Modifier le Ticket"_s, u"the label designer"_s);
        const QRect window = geometry(designer);
        // Mapped is not yet painted: the designer is on screen once its place
        // shows something else than the station did, and the same twice running.
        QImage shot = station;
        waitFor(
            [&] {
                const QImage previous = shot;
                shot = screenshot(u"designer"_s);
                // (a text caret may blink meanwhile)
                return changedPixels(station, shot, window) > window.width() * window.height() / 4
                    && changedPixels(previous, shot, window) < 100;
            },
            u"the label designer painted"_s);
        // The page is the white area of the canvas (top left of the window);
        // an object is a dark pixel on it.
        QPoint object;
        const QRect canvas
            = QRect(window.left() + 10, window.top() + 40, window.width() - 420, window.height() - 260)
                  .intersected(shot.rect().adjusted(6, 6, 0, 0));
        for (int y = canvas.top(); y < canvas.bottom() && object.isNull(); ++y) {
            for (int x = canvas.left(); x < canvas.right(); ++x) {
                const QRgb pixel = shot.pixel(x, y);
                if (qGray(pixel) < 60 && qGray(shot.pixel(x - 6, y)) > 240
                    && qGray(shot.pixel(x, y - 6)) > 200) {
                    object = QPoint(x, y);
                    break;
                }
            }
        }
        if (object.isNull())
            throw Failure { u"no object on the designer's page"_s };
        click(object);
        for (int i = 0; i < 10; ++i)
            key(u"Right"_s);
        screenshot(u"designer-moved"_s);
        key(u"ctrl+s"_s);
        waitFor(
            [&] {
                const QMap<QString, double> after = memoLefts(layout);
                QStringList moved;
                for (auto it = before.cbegin(); it != before.cend(); ++it) {
                    if (qAbs(after.value(it.key()) - it.value() - 10) < 0.01)
                        moved << it.key();
                    else if (after.value(it.key()) != it.value())
                        return false;
                }
                movedMemo = moved.size() == 1 ? moved.first() : QString();
                return moved.size() == 1;
            },
            u"one object of %1 saved 10 pixels to the right"_s.arg(layout));
        key(u"Escape"_s);
        waitGone(designer, u"the designer to close"_s);
    });
    const QString designerFailed = failed;
    // The steps after it do not need the designer.
    if (!designerFailed.isEmpty() && m_station->state() == QProcess::Running) {
        for (const QString &id : windows(u"^Modifier le Ticket"_s))
            xdotool({ u"key"_s, u"--window"_s, id, u"Escape"_s });
    }

    failed = step(u"touch and print with the new layout"_s, [&] {
        // Print on: the reprint of the line just validated.
        touchTile(0, magenta, a, 100);
        click(m_main + Main::firstValidatedRow);
        const QString label = printedLabel(a, [&] { click(m_main + Main::reprintButton); });
        // The number moved 10 pixels of the layout (96 a inch) to the right: 7.5 points.
        if (movedMemo == u"frxDBDataset1R_Art"_s) {
            const double shift = numberLeft(label) - numberBefore;
            qInfo("the number printed %.1f points further right", shift);
            if (qAbs(shift - 7.5) > 1.5)
                throw Failure { u"the number printed %1 points from where it was, not 7.5"_s.arg(shift) };
        }
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    failed = step(u"switch the language"_s, [&] {
        const QRect button = Main::languageButton.translated(m_main);
        const QImage before = screenshot(u"french"_s);
        click(button.center());
        waitFor(
            [&] {
                QFile file(work.filePath(u"langue.txt"_s));
                return file.open(QIODevice::ReadOnly) && file.readAll() == "A\r\n";
            },
            u"langue.txt to say A"_s);
        waitFor([&] { return changedPixels(before, screenshot(u"arabic"_s), button) > 50; },
                u"the language button to change"_s);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    failed = step(u"quit"_s, [&] {
        click(m_main + Main::quitButton);
        if (!m_station->waitForFinished(windowTimeout))
            throw Failure { u"the station still runs after \"Quitter\""_s };
        if (m_station->exitStatus() != QProcess::NormalExit || m_station->exitCode() != 0)
            throw Failure { u"the station ended with status %1"_s.arg(m_station->exitCode()) };
        if (!windows(u"^Cuisine"_s).isEmpty())
            throw Failure { u"a window of the station is still on screen"_s };
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    qInfo("the whole service: %.1f s", whole.elapsed() / 1000.0);
    QVERIFY2(designerFailed.isEmpty(), qPrintable(designerFailed));
}

QTEST_GUILESS_MAIN(ServiceRun)
#include "tst_servicerun.moc"
