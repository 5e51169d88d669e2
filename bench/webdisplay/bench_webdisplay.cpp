// bench-webdisplay: the customer display on the web, as the dining room sees it.
//
//   bench-webdisplay [--touches N] [--ticks N] [--pages N]
//
// 1. From a touch to the number painted in the browser: the station's main
//    window (offscreen) on an embedded database (STATION_TEST_SERVER=localhost:
//    the loopback server) with the customer display open and served on the
//    web; Debian's chromium (headless, through the tests' browser agent) shows
//    the page. Each sample runs from just before the mouse press on the first
//    tile to the moment the page stamps the new number painted (its clock and
//    the station's are the same machine's). The voice is off on the page.
// 2. The board's tick (Timer2Timer) with no page connected, then with N pages
//    (50 by default) held open by bench-webpages in a process of its own; and
//    the cost of pushing one change of the display to all of them.
//
// Before the first run: `ctest -R webdisplay_node_modules` (node modules of the agent).

#include "../../tests/orders/StationFixture.h"
#include "BenchFigures.h"
#include "BrowserAgent.h"
#include "calling/WebDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTextStream>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

double wallMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs the event loop until done() or timeoutMs.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

struct Ticks
{
    QList<double> tickMs;
    QList<double> pushMs;
};

Ticks measureTicks(StationFixture &station, int ticks)
{
    Ticks figures;
    WebDisplay *web = station.window->webDisplay();
    for (int i = 0; i < ticks; ++i) {
        QElapsedTimer clock;
        clock.start();
        station.window->Timer2Timer();
        figures.tickMs << clock.nsecsElapsed() / 1e6;
        if (i % 10 == 0) {
            clock.start();
            web->show(QString::number(900 + i % 100), u"Pizza"_s);
            figures.pushMs << clock.nsecsElapsed() / 1e6;
        }
        // the pages' traffic and the rest of the loop, as between two ticks
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < 20)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return figures;
}

void printRow(const QString &title, const QList<double> &values)
{
    out << title << ": median " << QString::number(percentile(values, 0.5), 'f', 3) << " ms, p99 "
        << QString::number(percentile(values, 0.99), 'f', 3) << " ms, max "
        << QString::number(percentile(values, 1.0), 'f', 3) << " ms (" << values.size() << ")" << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int touches = 100;
    int ticks = 400;
    int pages = 50;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == u"--touches")
            touches = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == u"--ticks")
            ticks = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == u"--pages")
            pages = arguments.at(i + 1).toInt();
    }

    StationFixture station;
    for (int i = 1; i <= touches; ++i)
        station.db.insertLine({ .NUM_VENTE = i, .CLE_ART = 100 + i, .ARTICLE = u"Article %1"_s.arg(i) });
    // the board also holds lines that nobody touches here
    for (int i = 0; i < 30; ++i)
        station.db.insertLine({ .NUM_VENTE = 500 + i, .CUISEN = u"Grill"_s });
    const quint16 port = freePort();
    QFile ini(station.directory.filePath(u"station.ini"_s));
    if (!ini.open(QIODevice::Append))
        qFatal("station.ini");
    ini.write(u"\n[display]\nweb=127.0.0.1:%1\n"_s.arg(port).toUtf8());
    ini.close();
    station.window->startWebDisplay(
        ConnectionSettings::fromWorkingDirectory(station.directory.path(), station.db.settings().database));
    station.login();
    station.openDisplay();
    WebDisplay *web = station.window->webDisplay();

    out << "Touch to number painted in chromium (headless, 1280 x 720), " << touches << " touches"
        << Qt::endl;
    QList<double> latencies;
    QList<double> stationPart;
    QList<double> browserPart;
    {
        BrowserAgent browser(qEnvironmentVariableIsEmpty("STATION_BROWSER_AGENT")
                                 ? QStringLiteral(STATION_BROWSER_AGENT_DEFAULT)
                                 : qEnvironmentVariable("STATION_BROWSER_AGENT"));
        QString error;
        browser.call({ { u"cmd"_s, u"open"_s }, { u"url"_s, u"http://127.0.0.1:%1/"_s.arg(port) } }, 60000,
                     &error);
        if (!error.isEmpty() || !browser.waitFor(u"stationDisplay.connected"_s, 30000, 0, &error))
            qFatal("the browser did not open the page: %s", qPrintable(error));

        QString paintedNumber;
        double paintedAt = 0;
        QObject::connect(web, &WebDisplay::pagePainted, web, [&](const QString &number, double at) {
            paintedNumber = number;
            paintedAt = at;
        });
        // The station's part ends where the display's texts change: the push follows in the same call.
        double pushedAt = 0;
        QObject::connect(station.window->FAfficher_Numero(), &TFAfficher_Numero::numberShown, web,
                         [&] { pushedAt = wallMs(); });
        TileBoard *board = station.window->Categories;
        for (int i = 0; i < touches; ++i) {
            // the next tile of the touched run, always the first on the board
            const QList<PendingTile> &tiles = station.window->Groupe1->tiles();
            if (tiles.isEmpty() || tiles.first().number.toInt() >= 500)
                qFatal("no tile left to touch");
            const QString number = tiles.first().number;
            board->setScrollOffset(0);
            const QPoint centre = board->tileRect(0).center();
            const double touchedAt = wallMs();
            QTest::mouseClick(board, Qt::LeftButton, {}, centre);
            if (!spinUntil([&] { return paintedNumber == number; }, 10000))
                qFatal("the page did not paint %s", qPrintable(number));
            latencies << paintedAt - touchedAt;
            stationPart << pushedAt - touchedAt;
            browserPart << paintedAt - pushedAt;
            // a few board ticks between two touches, as in the kitchen
            spinUntil([] { return false; }, 150);
        }
    }
    printRow(u"  touch to painted"_s, latencies);
    printRow(u"    of which touch to push (database, display)"_s, stationPart);
    printRow(u"    of which push to painted (network, browser)"_s, browserPart);

    station.window->Timer2->stop();
    out << "Board tick (Timer2Timer) and one push of the display, " << ticks << " ticks" << Qt::endl;
    spinUntil([&] { return web->pageCount() == 0; }, 10000);
    const Ticks none = measureTicks(station, ticks);

    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + u"/bench-webpages"_s,
                 { u"ws://127.0.0.1:%1/socket"_s.arg(port), QString::number(pages) });
    if (!spinUntil([&] { return web->pageCount() == pages; }, 30000))
        qFatal("only %d pages of %d connected", web->pageCount(), pages);
    const Ticks many = measureTicks(station, ticks);
    const int connected = web->pageCount();
    holder.kill();
    holder.waitForFinished();

    printRow(u"  tick, no page"_s, none.tickMs);
    printRow(u"  tick, %1 pages"_s.arg(connected), many.tickMs);
    printRow(u"  push, no page"_s, none.pushMs);
    printRow(u"  push, %1 pages"_s.arg(connected), many.pushMs);
    out << "  tick median difference: "
        << QString::number(percentile(many.tickMs, 0.5) - percentile(none.tickMs, 0.5), 'f', 3)
        << " ms, p99 difference: "
        << QString::number(percentile(many.tickMs, 0.99) - percentile(none.tickMs, 0.99), 'f', 3) << " ms"
        << Qt::endl;
    return 0;
}
