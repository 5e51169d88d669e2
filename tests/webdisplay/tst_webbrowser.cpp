// The customer display on the web in a real browser (Debian's chromium,
// headless): what a screen in the dining room shows when it opens the page,
// the number of a tile the cook touches, the announcement it plays once
// touched, its coming back by itself after the station restarts, and the
// station going on after a request that is not HTTP.

#include "../orders/StationFixture.h"
#include "BrowserAgent.h"
#include "calling/WebDisplay.h"
#include "data/StationTexts.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/// The station's windows built again on the same database and working
/// directory, as after a restart of the program.
void restart(StationFixture &station)
{
    station.window.reset();
    station.window = std::make_unique<TVente_au_comptoir_zedivad>();
    station.window->UniConnection1.open(station.db.settings());
    auto recording = std::make_unique<RecordingSink>();
    station.sink = recording.get();
    station.window->setAnnouncer(std::make_unique<Announcer>(std::move(recording), ClipLibrary()));
    station.window->ticketPrinting().setPrintTarget(&station.printer);
    station.window->createCustomerDisplay();
    station.window->show();
}

void serveWeb(StationFixture &station)
{
    station.window->startWebDisplay(
        ConnectionSettings::fromWorkingDirectory(station.directory.path(), station.db.settings().database));
    station.login();
    station.openDisplay();
}

QString js(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

} // namespace

class TestWebBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aScreenOfTheDiningRoom()
    {
        StationFixture station;
        station.db.insertLine({ .NUM_VENTE = 305, .ARTICLE = u"شاورما دجاج"_s });
        station.db.insertLine({ .NUM_VENTE = 7, .CLE_ART = 101, .ARTICLE = u"Pizza"_s });
        const quint16 port = freePort();
        QFile ini(station.directory.filePath(u"station.ini"_s));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(u"\n[display]\nweb=127.0.0.1:%1\nwebsound=yes\n"_s.arg(port).toUtf8());
        ini.close();
        serveWeb(station);
        QVERIFY(station.window->webDisplay());
        QCOMPARE(station.window->webDisplay()->port(), port);

        BrowserAgent browser;
        QVERIFY(browser.started());
        QString error;
        browser.call({ { u"cmd"_s, u"open"_s },
                       { u"url"_s, u"http://127.0.0.1:%1/"_s.arg(port) },
                       { u"width"_s, 1280 },
                       { u"height"_s, 720 } },
                     30000, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // First state: what the window shows, in its colours, scaled to 720 lines.
        QVERIFY(browser.waitFor(u"stationDisplay.connected && stationDisplay.number === '0'"_s));
        QCOMPARE(browser.eval(u"document.getElementById('numberText').textContent"_s).toString(), u"0"_s);
        QCOMPARE(browser.eval(u"document.getElementById('articleText').textContent"_s).toString(), QString());
        QCOMPARE(browser.eval(u"document.getElementById('caption').textContent"_s).toString(),
                 u"التذكرة رقم"_s);
        QCOMPARE(browser.eval(u"document.title"_s).toString(), StationTexts::webDisplayPageTitle());
        QVERIFY(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d$"_s)
                    .match(browser.eval(u"document.getElementById('clock').textContent"_s).toString())
                    .hasMatch());
        const auto style = [&](const QString &id, const QString &property) {
            return browser
                .eval(u"getComputedStyle(document.getElementById(%1))[%2]"_s.arg(js(id), js(property)))
                .toString();
        };
        QCOMPARE(browser.eval(u"getComputedStyle(document.body).backgroundColor"_s).toString(),
                 u"rgb(34, 50, 86)"_s);
        QCOMPARE(style(u"number"_s, u"color"_s), u"rgb(255, 242, 6)"_s);
        QCOMPARE(style(u"article"_s, u"backgroundColor"_s), u"rgb(236, 0, 0)"_s);
        QCOMPARE(style(u"article"_s, u"color"_s), u"rgb(255, 255, 255)"_s);
        QCOMPARE(style(u"clock"_s, u"backgroundColor"_s), u"rgb(255, 0, 0)"_s);
        QCOMPARE(style(u"caption"_s, u"color"_s), u"rgb(255, 255, 255)"_s);
        QCOMPARE(qRound(style(u"number"_s, u"fontSize"_s).chopped(2).toDouble()), qRound(280.0 * 720 / 1080));
        QCOMPARE(qRound(style(u"article"_s, u"height"_s).chopped(2).toDouble()), qRound(75.0 * 720 / 1080));
        QVERIFY(browser.waitFor(u"document.querySelector('#banner img').naturalWidth === 770"_s));
        QVERIFY(browser.waitFor(u"document.querySelector('#logo img').naturalWidth === 50"_s));
        // the voice needs a touch first; the notice says so and leaves the number in view
        QCOMPARE(browser.eval(u"document.getElementById('notice').hidden"_s).toBool(), false);
        QCOMPARE(browser.eval(u"document.getElementById('notice').textContent"_s).toString(),
                 StationTexts::webDisplayTouchForSound());
        QVERIFY(
            browser
                .eval(
                    u"(() => { const n = document.getElementById('notice').getBoundingClientRect();"
                    " const d = document.getElementById('numberText').getBoundingClientRect();"
                    " return n.bottom <= d.top || n.top >= d.bottom || n.right <= d.left || n.left >= d.right; })()"_s)
                .toBool());
        screenshot(browser, u"first-state"_s);

        browser.call({ { u"cmd"_s, u"touch"_s }, { u"x"_s, 600 }, { u"y"_s, 400 } });
        QVERIFY(browser.waitFor(u"stationDisplay.unlocked && document.getElementById('notice').hidden"_s));
        // the page holds the voice before the first call: the station serves nothing while it speaks
        QVERIFY(browser.waitFor(
            u"performance.getEntriesByType('resource').filter(e => e.name.includes('/voice/')).length === 111"_s));
        QCOMPARE(browser.eval(u"stationDisplay.errors.length"_s).toInt(), 0);

        // The cook touches a tile: the page shows it, paints it, says it as the station does.
        QSignalSpy painted(station.window->webDisplay(), &WebDisplay::pagePainted);
        QVERIFY(station.touch(305));
        QCOMPARE(station.window->FAfficher_Numero()->numberText(), u"305"_s);
        QVERIFY(browser.waitFor(u"stationDisplay.number === '305'"_s));
        QCOMPARE(browser.eval(u"document.getElementById('articleText').textContent"_s).toString(),
                 u"شاورما دجاج"_s);
        QVERIFY2(
            browser.waitFor(u"stationDisplay.played.length === 1"_s, 20000, 0, &error),
            qPrintable(
                error
                + QString::fromUtf8(
                    QJsonDocument(
                        browser
                            .eval(
                                u"[stationDisplay.errors, stationDisplay.unlocked, stationDisplay.played]"_s)
                            .toArray())
                        .toJson())));
        QCOMPARE(browser.eval(u"stationDisplay.played[0]"_s).toVariant().toStringList(),
                 QStringList({ u"TALABIA"_s, u"FA300"_s, u"WA"_s, u"FA5"_s }));
        QCOMPARE(station.announcements().constLast(),
                 QStringList({ u"TALABIA"_s, u"FA300"_s, u"WA"_s, u"FA5"_s }));
        QTRY_VERIFY(!painted.isEmpty());
        QCOMPARE(painted.constLast().at(0).toString(), u"305"_s);
        screenshot(browser, u"after-touch"_s);

        // A request that is not HTTP gets 400; the station and the page go on.
        {
            QTcpSocket raw;
            raw.connectToHost(u"127.0.0.1"_s, port);
            QVERIFY(raw.waitForConnected(5000));
            raw.write("\x16\x03\x01 not http at all\r\n\r\n");
            QTRY_VERIFY(raw.bytesAvailable() > 0 || raw.state() != QAbstractSocket::ConnectedState);
            QVERIFY(raw.readAll().startsWith("HTTP/1.1 400 "));
        }
        QCOMPARE(browser.eval(u"fetch('/state').then(r => r.status)"_s).toInt(), 200);
        QCOMPARE(
            browser.eval(u"fetch('/state', { method: 'POST', body: 'x' }).then(r => r.status)"_s).toInt(),
            405);
        QCOMPARE(browser.eval(u"fetch('/../station.ini').then(r => r.status)"_s).toInt(), 404);
        QCOMPARE(browser.eval(u"stationDisplay.connected"_s).toBool(), true);

        // The station restarts: the page says it lost it, comes back by itself,
        // shows the new station's number and says its calls.
        station.window.reset();
        QVERIFY(browser.waitFor(u"!stationDisplay.connected"_s));
        QCOMPARE(browser.eval(u"document.getElementById('notice').textContent"_s).toString(),
                 StationTexts::webDisplayReconnecting());
        QCOMPARE(browser.eval(u"stationDisplay.number"_s).toString(), u"305"_s); // the last number stays
        QTest::qWait(1500);
        restart(station);
        serveWeb(station);
        QVERIFY(browser.waitFor(u"stationDisplay.connected && stationDisplay.number === '0'"_s, 15000));
        QVERIFY(browser.waitFor(u"document.getElementById('notice').hidden"_s));
        QVERIFY(station.touch(7));
        QVERIFY(browser.waitFor(u"stationDisplay.number === '7'"_s));
        QCOMPARE(browser.eval(u"document.getElementById('articleText').textContent"_s).toString(),
                 u"Pizza"_s);
        QVERIFY(browser.waitFor(u"stationDisplay.played.length === 2"_s, 20000));
        QCOMPARE(browser.eval(u"stationDisplay.played[1]"_s).toVariant().toStringList(),
                 QStringList({ u"TALABIA"_s, u"FA7"_s }));
    }

private:
    static void screenshot(BrowserAgent &browser, const QString &name)
    {
        const QString folder = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            browser.call(
                { { u"cmd"_s, u"screenshot"_s }, { u"path"_s, QDir(folder).filePath(name + u".png"_s) } });
    }
};

QTEST_MAIN(TestWebBrowser)
#include "tst_webbrowser.moc"
