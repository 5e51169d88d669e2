// The customer display on the web, from the network's side: what station.ini
// may say, what the station serves and refuses, and what a page hears over
// the WebSocket when the display changes. The page itself in a real browser
// is tst_webbrowser.

#include "calling/ClipLibrary.h"
#include "calling/WebDisplay.h"
#include "data/ConnectionSettings.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace {

// What one exchange got back: the status from the status line, the head up to the blank line, and
// every byte after it. A default Reply, with status 0, means the connection failed or the answer
// was not an HTTP/1.1 response with a finished head.
struct Reply
{
    int status = 0; ///< 0: the connection closed with no answer
    QByteArray headers;
    QByteArray body;
};

/// Sends bytes as they stand to the station and reads one answer, running the
/// event loop meanwhile (the station answers on this thread).
Reply exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(u"127.0.0.1"_s, port);
    // A connection not made within five seconds returns status 0, which no test accepts as a 4xx
    // or a 200.
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray bytes;
    // The five seconds cover the whole wait. qWait keeps the event loop running so the WebDisplay
    // on this thread can accept the connection and write its answer.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QTest::qWait(5);
        bytes += socket.readAll();
        // The body length can only be known once the head is complete, so nothing is decided
        // before the blank line arrives.
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end >= 0) {
            const QByteArray headers = bytes.left(end);
            // The header is matched with exactly this capitalisation and one space, and 16 is the
            // length of "Content-Length: ". For example, "Content-Length: 33\r" gives a wanted
            // length of 33, and the loop stops once 33 bytes follow the four separator bytes.
            // Without the header the answer counts as complete at the blank line.
            const qsizetype length = headers.indexOf("Content-Length: ");
            const qsizetype wanted = length < 0
                ? 0
                : headers.mid(length + 16, headers.indexOf('\r', length) - length - 16).toLongLong();
            if (bytes.size() - end - 4 >= wanted)
                break;
        }
        // A station that closes the connection after answering ends the wait early, with whatever
        // has been read.
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    Reply reply;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    // A head that never finished, or a first line that is not an HTTP/1.1 status line, leaves the
    // status at 0.
    if (!bytes.startsWith("HTTP/1.1 ") || end < 0)
        return reply;
    // Offset 9 skips "HTTP/1.1 ", so the next three characters are the code: "HTTP/1.1 404 Not
    // Found" gives 404.
    reply.status = bytes.mid(9, 3).toInt();
    reply.headers = bytes.left(end);
    reply.body = bytes.mid(end + 4);
    return reply;
}

// The path is pasted in as given, neither encoded nor checked, so rows can send ".." and percent
// escapes. Connection: close lets the station end the connection after answering.
QByteArray get(const QByteArray &path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: station\r\nConnection: close\r\n\r\n";
}

// Removes and parses the oldest message. An empty list, or text that is not a JSON object, gives
// an empty object, whose values then read as empty strings, false or 0.
QJsonObject next(QList<QString> &messages)
{
    if (messages.isEmpty())
        return {};
    return QJsonDocument::fromJson(messages.takeFirst().toUtf8()).object();
}

} // namespace

class TestWebDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Standard locations then resolve to test directories, not to those of the user running the
    // tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives the lines written under [display] and what ConnectionSettings must make of
    // them. An address of "error" means reading the file must throw.
    void settingsFromStationIni_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("address"); ///< "error" when station.ini is refused
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("sound");

        // Without a web= line the address stays empty and the port 0.
        QTest::newRow("no [display]: not served") << u""_s << u""_s << 0 << false;
        QTest::newRow("every interface") << u"web=0.0.0.0:8080"_s << u"0.0.0.0"_s << 8080 << false;
        QTest::newRow("with the voice")
            << u"web=0.0.0.0:8080\nwebsound=yes"_s << u"0.0.0.0"_s << 8080 << true;
        // The brackets keep the colons of an IPv6 address apart from the port separator, and they
        // are not kept in the address read.
        QTest::newRow("IPv6 in brackets") << u"web=[::]:8081"_s << u"::"_s << 8081 << false;
        QTest::newRow("localhost") << u"web=localhost:9000\nwebsound=no"_s << u"localhost"_s << 9000 << false;
        // websound is read even when there is no web= line.
        QTest::newRow("voice without page") << u"websound=yes"_s << u""_s << 0 << true;
        // From here on every row must be refused: a port with no address, an empty port, a port
        // above 65535, a host name other than localhost, and a websound that is neither yes nor
        // no.
        QTest::newRow("port alone") << u"web=8080"_s << u"error"_s << 0 << false;
        QTest::newRow("no port") << u"web=0.0.0.0:"_s << u"error"_s << 0 << false;
        QTest::newRow("port out of range") << u"web=0.0.0.0:70000"_s << u"error"_s << 0 << false;
        QTest::newRow("host name") << u"web=kitchen:8080"_s << u"error"_s << 0 << false;
        QTest::newRow("voice neither yes nor no")
            << u"web=0.0.0.0:8080\nwebsound=oui"_s << u"error"_s << 0 << false;
    }

    void settingsFromStationIni()
    {
        QFETCH(QString, display);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(bool, sound);

        QTemporaryDir folder;
        QFile ini(folder.filePath(u"station.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A [database] password is always written, so the last comparison shows that the [display]
        // lines do not disturb the rest of the file.
        ini.write("[database]\npassword=secret\n\n[display]\n" + display.toUtf8() + "\n");
        ini.close();

        // A refusal is a StationError whose message names the file, the section and the key. If
        // nothing is thrown, the message stays empty and the check fails.
        if (address == u"error") {
            QString message;
            try {
                ConnectionSettings::fromWorkingDirectory(folder.path(), u"db"_s);
            } catch (const StationError &error) {
                message = error.message();
            }
            QVERIFY2(message.startsWith(u"station.ini : [display] web"_s), qPrintable(message));
            return;
        }
        const ConnectionSettings settings = ConnectionSettings::fromWorkingDirectory(folder.path(), u"db"_s);
        QCOMPARE(settings.displayWebAddress, address);
        QCOMPARE(int(settings.displayWebPort), port);
        QCOMPARE(settings.displayWebSound, sound);
        QCOMPARE(settings.password, u"secret"_s);
    }

    // This is the route table: the status and Content-Type expected for each request, with the
    // voice on or off.
    void servesOnlyItsOwnFiles_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");

        QTest::newRow("the page") << get("/") << false << 200 << QByteArray("text/html");
        QTest::newRow("its script") << get("/display.js") << false << 200 << QByteArray("text/javascript");
        QTest::newRow("its style") << get("/display.css") << false << 200 << QByteArray("text/css");
        QTest::newRow("the banner") << get("/banner.jpg") << false << 200 << QByteArray("image/jpeg");
        QTest::newRow("the logo") << get("/logo.png") << false << 200 << QByteArray("image/png");
        // The query string does not stop the path from matching.
        QTest::newRow("number and article")
            << get("/state?x=1") << false << 200 << QByteArray("application/json");
        // A clip is served under /voice/ only when the WebDisplay was built with sound. Otherwise
        // the same path answers 404.
        QTest::newRow("a clip, voice on") << get("/voice/FA7.wav") << true << 200 << QByteArray("audio/wav");
        QTest::newRow("a clip, voice off")
            << get("/voice/FA7.wav") << false << 404 << QByteArray("text/plain");
        QTest::newRow("no such clip") << get("/voice/FA1000.wav") << true << 404 << QByteArray("text/plain");
        // Paths that leave /voice/, whether plain or percent-encoded, and any path outside the
        // fixed list get the same 404 as a missing clip.
        QTest::newRow("out of the clips")
            << get("/voice/../station.ini") << true << 404 << QByteArray("text/plain");
        QTest::newRow("encoded way out")
            << get("/voice/%2e%2e/%2e%2e/etc/passwd") << true << 404 << QByteArray("text/plain");
        QTest::newRow("a file of the disk") << get("/etc/passwd") << true << 404 << QByteArray("text/plain");
        QTest::newRow("the connection file") << get("/Ch.txt") << true << 404 << QByteArray("text/plain");
        // Methods other than GET get 405, even on a route that exists.
        QTest::newRow("POST") << QByteArray(
            "POST /state HTTP/1.1\r\nHost: s\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}")
                              << false << 405 << QByteArray("text/plain");
        QTest::newRow("DELETE") << QByteArray("DELETE / HTTP/1.1\r\nHost: s\r\nConnection: close\r\n\r\n")
                                << false << 405 << QByteArray("text/plain");
        // named but not asked for: answered, not left hanging as a handshake
        QTest::newRow("an upgrade header alone")
            << QByteArray("GET /socket HTTP/1.1\r\nHost: s\r\nUpgrade: websocket\r\n\r\n") << false << 404
            << QByteArray("text/plain");
    }

    void servesOnlyItsOwnFiles()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, sound);
        QFETCH(int, status);
        QFETCH(QByteArray, type);

        // The state is set before the request so that /state has a number and an article to
        // return.
        WebDisplay web(ClipLibrary(), sound);
        web.listen(u"127.0.0.1"_s, 0);
        web.show(u"42"_s, u"Pizza"_s);
        const Reply reply = exchange(web.port(), request);
        QCOMPARE(reply.status, status);
        // The Content-Type is matched as a substring of the head, so a parameter after the type
        // still passes.
        QVERIFY2(reply.headers.contains(QByteArray(QByteArray("Content-Type: ") + type)),
                 reply.headers.constData());
        // Every answer has a body, error answers included.
        QVERIFY(!reply.body.isEmpty());
        if (request.startsWith("GET /state"))
            QCOMPARE(reply.body, QByteArray(R"({"article":"Pizza","number":"42"})"));
        if (status == 404)
            QCOMPARE(QString::fromUtf8(reply.body).trimmed(), StationTexts::webDisplayNotFound());
    }

    // Each row is malformed in its own way. The last one has a 9000-byte header that must be
    // refused rather than read as an ordinary GET.
    void badRequestsLeaveTheStationServing_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("no request line") << QByteArray("\x01\x02garbage\r\n\r\n");
        QTest::newRow("no version") << QByteArray("GET /\r\n\r\n");
        QTest::newRow("broken header") << QByteArray("GET / HTTP/1.1\r\nHost station\r\n\r\n");
        QTest::newRow("negative length") << QByteArray("GET / HTTP/1.1\r\nContent-Length: -5\r\n\r\n");
        QTest::newRow("chunked body") << QByteArray("GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
        QTest::newRow("head too large")
            << "GET / HTTP/1.1\r\nX-Filler: " + QByteArray(9000, 'a') + "\r\n\r\n";
    }

    void badRequestsLeaveTheStationServing()
    {
        QFETCH(QByteArray, request);
        WebDisplay web(ClipLibrary(), false);
        web.listen(u"127.0.0.1"_s, 0);
        const Reply reply = exchange(web.port(), request);
        // Any 4xx passes, but status 0 fails: the station has to answer, not just drop the
        // connection.
        QVERIFY2(reply.status >= 400 && reply.status < 500, qPrintable(QString::number(reply.status)));
        // An ordinary request on a fresh connection afterwards shows that the listener still
        // serves.
        QCOMPARE(exchange(web.port(), get("/")).status, 200);
    }

    void pagesHearEveryChange()
    {
        WebDisplay web(ClipLibrary(), true);
        // The caption and the first state are set before any page connects, so both must reach the
        // page in its first message.
        web.setCaption(u"التذكرة رقم"_s);
        web.listen(u"127.0.0.1"_s, 0);
        web.show(u"12"_s, u"Tacos"_s);

        QWebSocket page;
        QList<QString> messages;
        connect(&page, &QWebSocket::textMessageReceived, this, [&](const QString &m) { messages << m; });
        page.open(QUrl(u"ws://127.0.0.1:%1/socket"_s.arg(web.port())));
        // Connecting yields exactly one message, and the page is counted as well.
        QTRY_COMPARE(messages.size(), 1);
        QTRY_COMPARE(web.pageCount(), 1);

        // the current number at once, with what the page needs to show it
        QJsonObject hello = next(messages);
        QCOMPARE(hello.value(u"type"_s).toString(), u"hello"_s);
        QCOMPARE(hello.value(u"number"_s).toString(), u"12"_s);
        QCOMPARE(hello.value(u"article"_s).toString(), u"Tacos"_s);
        QCOMPARE(hello.value(u"caption"_s).toString(), u"التذكرة رقم"_s);
        QCOMPARE(hello.value(u"sound"_s).toBool(), true);
        QCOMPARE(hello.value(u"texts"_s).toObject().value(u"touchForSound"_s).toString(),
                 StationTexts::webDisplayTouchForSound());

        web.show(u"305"_s, u"شاورما"_s);
        web.announce({ u"TALABIA"_s, u"FA300"_s, u"WA"_s, u"FA5"_s });
        QTRY_COMPARE(messages.size(), 2);
        const QJsonObject shown = next(messages);
        QCOMPARE(shown.value(u"type"_s).toString(), u"show"_s);
        QCOMPARE(shown.value(u"number"_s).toString(), u"305"_s);
        QCOMPARE(shown.value(u"article"_s).toString(), u"شاورما"_s);
        // seq has to grow from one message to the next.
        QVERIFY(shown.value(u"seq"_s).toDouble() > hello.value(u"seq"_s).toDouble());
        // show and say arrive as two separate messages, in the order the calls were made.
        const QJsonObject said = next(messages);
        QCOMPARE(said.value(u"type"_s).toString(), u"say"_s);
        QCOMPARE(said.value(u"clips"_s).toVariant().toStringList(),
                 QStringList({ u"TALABIA"_s, u"FA300"_s, u"WA"_s, u"FA5"_s }));

        // what the page reports comes back as signals; nonsense is ignored
        QSignalSpy painted(&web, &WebDisplay::pagePainted);
        QSignalSpy played(&web, &WebDisplay::pagePlayed);
        // The message that is not JSON must raise no signal. The valid reports that follow it on
        // the same socket show it did not close the connection.
        page.sendTextMessage(u"not json"_s);
        page.sendTextMessage(uR"({"type":"painted","number":"305","at":1700000000123.5})"_s);
        page.sendTextMessage(uR"({"type":"played","clips":["TALABIA","FA300","WA","FA5"]})"_s);
        // played is the last report sent, so once it has arrived the earlier painted report has
        // been handled, and painted can be checked without waiting.
        QTRY_COMPARE(played.size(), 1);
        QCOMPARE(painted.size(), 1);
        QCOMPARE(painted.at(0).at(0).toString(), u"305"_s);
        // The timestamp comes through as a double with its fraction kept.
        QCOMPARE(painted.at(0).at(1).toDouble(), 1700000000123.5);
        QCOMPARE(played.at(0).at(0).toStringList().size(), 4);

        page.close();
        // Closing the socket brings the page count back to zero.
        QTRY_COMPARE(web.pageCount(), 0);
    }

    void withoutVoiceNothingIsSaid()
    {
        WebDisplay web(ClipLibrary(), false);
        web.listen(u"127.0.0.1"_s, 0);
        QWebSocket page;
        QList<QString> messages;
        connect(&page, &QWebSocket::textMessageReceived, this, [&](const QString &m) { messages << m; });
        page.open(QUrl(u"ws://127.0.0.1:%1/socket"_s.arg(web.port())));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(next(messages).value(u"sound"_s).toBool(), false);
        // announce is called before show, so a say message, had one been sent, would come first
        // and fail the type check below.
        web.announce({ u"TALABIA"_s, u"FA7"_s });
        web.show(u"7"_s, u"Pizza"_s);
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(next(messages).value(u"type"_s).toString(), u"show"_s);
    }

    // A WebSocket handshake on any path other than /socket is closed, and no page is counted.
    void onlyTheDisplaysSocket()
    {
        WebDisplay web(ClipLibrary(), false);
        web.listen(u"127.0.0.1"_s, 0);
        QWebSocket page;
        QSignalSpy closed(&page, &QWebSocket::disconnected);
        page.open(QUrl(u"ws://127.0.0.1:%1/elsewhere"_s.arg(web.port())));
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(web.pageCount(), 0);
    }

    void aTakenPortIsSaid()
    {
        WebDisplay first(ClipLibrary(), false);
        first.listen(u"127.0.0.1"_s, 0);
        WebDisplay second(ClipLibrary(), false);
        QString message;
        try {
            // The expected text is built with an empty reason, so only the part of the message
            // before the reason is compared.
            second.listen(u"127.0.0.1"_s, first.port());
        } catch (const StationError &error) {
            message = error.message();
        }
        QVERIFY2(message.startsWith(
                     StationTexts::webDisplayCannotListen(u"127.0.0.1:%1"_s.arg(first.port()), QString())),
                 qPrintable(message));
    }
};

QTEST_MAIN(TestWebDisplay)
#include "tst_webdisplay.moc"
