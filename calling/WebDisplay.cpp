#include "calling/WebDisplay.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace {

struct Answer
{
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
    QByteArray mimeType;
    QByteArray body;
};

Answer textAnswer(QHttpServerResponder::StatusCode status, const QString &text)
{
    return { status, "text/plain; charset=utf-8", text.toUtf8() + '\n' };
}

QJsonObject clockFields()
{
    // The page shows the station's time, whatever the clock and time zone of the screen.
    const QDateTime now = QDateTime::currentDateTime();
    return { { u"now"_s, double(now.toMSecsSinceEpoch()) }, { u"utcOffset"_s, now.offsetFromUtc() } };
}

QByteArray statusLine(int status, const char *reason)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
}

/// Hands a connection to the HTTP server only once its request head reads as
/// HTTP: a request line "METHOD /path HTTP/1.x" and "Name: value" header
/// lines, at most 8 KiB, within 10 s. Anything else is answered 400 (431 for
/// a head too large, 408 for one too slow) and closed; the HTTP server would
/// otherwise leave such a connection open without a word. Each connection
/// carries one request (the answers close it), so the first head is the only one.
class ScreeningServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

    static constexpr qsizetype maximumHead = 8192;
    static constexpr int headTimeoutMs = 10000;
    static constexpr int answerTimeoutMs = 30000;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        auto *timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] { refuse(socket, 408, "Request Timeout"); });
        timeout->start(headTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, timeout] { screen(socket, timeout); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void screen(QTcpSocket *socket, QTimer *timeout)
    {
        // peek: the bytes stay for the HTTP server to read
        const QByteArray bytes = socket->peek(maximumHead + 4);
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end < 0) {
            if (bytes.size() > maximumHead)
                refuse(socket, 431, "Request Header Fields Too Large");
            return;
        }
        timeout->stop();
        socket->disconnect(this);
        disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!wellFormed(bytes.left(end))) {
            refuse(socket, 400, "Bad Request");
            return;
        }
        delete timeout;
        // One request a connection: a client that sends a body that never
        // comes, or stops reading its answer, is cut off instead of holding a
        // socket for good. A page's WebSocket lives on.
        if (!bytes.left(end).toLower().contains("\r\nupgrade:"))
            QTimer::singleShot(answerTimeoutMs, socket, [socket] { socket->abort(); });
        addPendingConnection(socket);
        Q_EMIT newConnection();
        // The head came before the HTTP server listened to the socket.
        Q_EMIT socket->readyRead();
    }

    static bool wellFormed(const QByteArray &head)
    {
        const QStringList lines = QString::fromLatin1(head).split(u"\r\n"_s);
        static const QRegularExpression requestLine(u"^[A-Z]{1,16} /[\\x21-\\x7e]* HTTP/1\\.[01]$"_s);
        static const QRegularExpression headerLine(
            u"^[!#$%&'*+.^_`|~0-9A-Za-z-]+:[\\t\\x20-\\x7e\\x80-\\xff]*$"_s);
        if (!requestLine.match(lines.first()).hasMatch())
            return false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (!headerLine.match(line).hasMatch())
                return false;
            // a body the station would not read, or a length that is no length
            if (line.startsWith(u"content-length:"_s, Qt::CaseInsensitive)) {
                bool ok = false;
                const qlonglong length = line.mid(15).trimmed().toLongLong(&ok);
                if (!ok || length < 0 || length > 4096)
                    return false;
            }
            if (line.startsWith(u"transfer-encoding:"_s, Qt::CaseInsensitive))
                return false;
        }
        return true;
    }

    static void refuse(QTcpSocket *socket, int status, const char *reason)
    {
        const QByteArray body = StationTexts::webDisplayBadRequest().toUtf8() + '\n';
        socket->write(statusLine(status, reason)
                      + "Content-Type: text/plain; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
    }
};

} // namespace

/// The HTTP side: every request that parsed goes to the display; a WebSocket
/// handshake becomes a page.
class WebDisplay::Server : public QAbstractHttpServer
{
public:
    explicit Server(WebDisplay *display)
        : m_display(display)
    {
    }

    void answer(const QHttpServerRequest &request, QTcpSocket *socket, const Answer &answer)
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.writeStatusLine(answer.status);
        responder.writeHeaders({
            { "Content-Type", answer.mimeType },
            { "Content-Length", QByteArray::number(answer.body.size()) },
            // Always the station's current files: a page is never older than the station it talks to.
            { "Cache-Control", "no-store" },
            { "X-Content-Type-Options", "nosniff" },
            { "Content-Security-Policy", "default-src 'self'; connect-src 'self' ws: wss:" },
            { "Connection", "close" },
        });
        if (answer.status == QHttpServerResponder::StatusCode::MethodNotAllowed)
            responder.writeHeader("Allow", "GET");
        responder.writeBody(answer.body);
        // One request a connection: a new one is screened afresh (see ScreeningServer).
        socket->disconnectFromHost();
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        return m_display->handleRequest(request, socket);
    }

    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        answer(request, socket,
               textAnswer(QHttpServerResponder::StatusCode::NotFound, StationTexts::webDisplayNotFound()));
    }

private:
    WebDisplay *m_display;
};

WebDisplay::WebDisplay(ClipLibrary clips, bool sound, QObject *parent)
    : QObject(parent)
    , m_clips(std::move(clips))
    , m_sound(sound)
    , m_server(std::make_unique<Server>(this))
    , m_heartbeat(new QTimer(this))
{
    connect(m_server.get(), &QAbstractHttpServer::newWebSocketConnection, this, &WebDisplay::acceptPages);
    // A page behind a cable pulled out hears nothing: the beat tells it the station is still there.
    m_heartbeat->setInterval(heartbeatMs);
    connect(m_heartbeat, &QTimer::timeout, this, [this] {
        QJsonObject beat = clockFields();
        beat.insert(u"type"_s, u"beat"_s);
        send(QJsonDocument(beat).toJson(QJsonDocument::Compact));
    });
}

WebDisplay::~WebDisplay()
{
    // The pages hear the station going and start knocking again.
    for (QWebSocket *page : std::as_const(m_pages)) {
        page->disconnect(this);
        page->close(QWebSocketProtocol::CloseCodeGoingAway);
        delete page;
    }
}

void WebDisplay::listen(const QString &address, quint16 port)
{
    QHostAddress host;
    if (address == u"*" || address.isEmpty())
        host = QHostAddress::Any;
    else if (address.compare(u"localhost", Qt::CaseInsensitive) == 0)
        host = QHostAddress::LocalHost;
    else
        host = QHostAddress(address);

    auto *tcp = new ScreeningServer(m_server.get());
    if (host.isNull() || !tcp->listen(host, port)) {
        const QString reason = tcp->errorString();
        delete tcp;
        throw StationError(StationTexts::webDisplayCannotListen(u"%1:%2"_s.arg(address).arg(port), reason));
    }
    m_server->bind(tcp);
    m_heartbeat->start();
}

quint16 WebDisplay::port() const
{
    const QList<QTcpServer *> servers = m_server->servers();
    return servers.isEmpty() ? 0 : servers.first()->serverPort();
}

void WebDisplay::setCaption(const QString &caption)
{
    m_caption = caption;
}

void WebDisplay::show(const QString &number, const QString &article)
{
    m_number = number;
    m_article = article;
    ++m_sequence;
    send(stateMessage("show"));
}

void WebDisplay::announce(const QStringList &clips)
{
    if (!m_sound)
        return;
    const QJsonObject message { { u"type"_s, u"say"_s }, { u"clips"_s, QJsonArray::fromStringList(clips) } };
    send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

QByteArray WebDisplay::stateMessage(const char *type) const
{
    QJsonObject message = clockFields();
    message.insert(u"type"_s, QString::fromLatin1(type));
    message.insert(u"number"_s, m_number);
    message.insert(u"article"_s, m_article);
    message.insert(u"seq"_s, double(m_sequence));
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

void WebDisplay::send(const QByteArray &message)
{
    const QString text = QString::fromUtf8(message);
    // A copy: a page whose connection fails in flush() leaves m_pages at once.
    const QList<QWebSocket *> pages = m_pages;
    for (QWebSocket *page : pages) {
        page->sendTextMessage(text);
        // Out now: an announcement may hold the station's thread for seconds next.
        page->flush();
    }
}

void WebDisplay::acceptPages()
{
    while (m_server->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_server->nextPendingWebSocketConnection();
        if (socket->requestUrl().path() != u"/socket") {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket.release()->deleteLater();
            continue;
        }
        QWebSocket *page = socket.release();
        page->setParent(this);
        // A page only reports; it cannot send anything large.
        page->setMaxAllowedIncomingMessageSize(4096);
        page->setMaxAllowedIncomingFrameSize(4096);
        connect(page, &QWebSocket::textMessageReceived, this, &WebDisplay::pageMessage);
        connect(page, &QWebSocket::disconnected, this, [this, page] {
            m_pages.removeOne(page);
            page->deleteLater();
            Q_EMIT pageCountChanged(pageCount());
        });
        m_pages.append(page);

        QJsonObject hello = QJsonDocument::fromJson(stateMessage("hello")).object();
        hello.insert(u"caption"_s, m_caption);
        hello.insert(u"sound"_s, m_sound);
        hello.insert(u"heartbeat"_s, heartbeatMs);
        if (m_sound) {
            // Fetched once the page may speak: while the station says a number it
            // serves nothing, so the page must hold the clips before the first call.
            QStringList voice = ClipLibrary::names();
            voice.removeAll(u"WAJBA"_s);
            hello.insert(u"voice"_s, QJsonArray::fromStringList(voice));
        }
        hello.insert(u"texts"_s,
                     QJsonObject {
                         { u"title"_s, StationTexts::webDisplayPageTitle() },
                         { u"touchForSound"_s, StationTexts::webDisplayTouchForSound() },
                         { u"reconnecting"_s, StationTexts::webDisplayReconnecting() },
                     });
        page->sendTextMessage(QString::fromUtf8(QJsonDocument(hello).toJson(QJsonDocument::Compact)));
        page->flush();
        Q_EMIT pageCountChanged(pageCount());
    }
}

void WebDisplay::pageMessage(const QString &text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = message.value(u"type"_s).toString();
    if (type == u"painted") {
        Q_EMIT pagePainted(message.value(u"number"_s).toString(), message.value(u"at"_s).toDouble());
    } else if (type == u"played") {
        QStringList clips;
        for (const QJsonValue &clip : message.value(u"clips"_s).toArray())
            clips << clip.toString();
        Q_EMIT pagePlayed(clips);
    }
    // anything else from a page is ignored
}

bool WebDisplay::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The WebSocket handshake: the HTTP server hands it over to the pages (see acceptPages).
    // A request that names the upgrade without asking for it is answered as any other.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0
        && request.value("connection").toLower().contains("upgrade"))
        return true;
    Answer answer;
    const QString path = request.url().path();
    if (request.method() != QHttpServerRequest::Method::Get) {
        answer = textAnswer(QHttpServerResponder::StatusCode::MethodNotAllowed,
                            StationTexts::webDisplayOnlyGet());
    } else if (path == u"/state") {
        const QJsonObject state { { u"number"_s, m_number }, { u"article"_s, m_article } };
        answer = { QHttpServerResponder::StatusCode::Ok, "application/json",
                   QJsonDocument(state).toJson(QJsonDocument::Compact) };
    } else {
        answer.body = file(path, &answer.mimeType);
        if (answer.mimeType.isEmpty())
            answer
                = textAnswer(QHttpServerResponder::StatusCode::NotFound, StationTexts::webDisplayNotFound());
    }
    m_server->answer(request, socket, answer);
    return true;
}

QByteArray WebDisplay::file(const QString &path, QByteArray *mimeType) const
{
    // Only these names, looked up exactly: no path of the request reaches the disk.
    static const QList<std::tuple<QString, QString, QByteArray>> files {
        { u"/"_s, u":/webdisplay/index.html"_s, "text/html; charset=utf-8" },
        { u"/display.js"_s, u":/webdisplay/display.js"_s, "text/javascript; charset=utf-8" },
        { u"/display.css"_s, u":/webdisplay/display.css"_s, "text/css; charset=utf-8" },
        { u"/banner.jpg"_s, u":/display/banner.jpg"_s, "image/jpeg" },
        { u"/logo.png"_s, u":/display/logo.png"_s, "image/png" },
    };
    for (const auto &[name, resource, type] : files) {
        if (name == path) {
            QFile f(resource);
            if (!f.open(QIODevice::ReadOnly))
                return {};
            *mimeType = type;
            return f.readAll();
        }
    }
    // The voice, when the page may speak: a clip of the set by its name.
    static const QString voice = u"/voice/"_s;
    if (m_sound && path.startsWith(voice) && path.endsWith(u".wav")) {
        const QString name = path.mid(voice.size(), path.size() - voice.size() - 4);
        if (!ClipLibrary::names().contains(name))
            return {};
        try {
            QByteArray image = m_clips.image(name);
            *mimeType = "audio/wav";
            return image;
        } catch (const StationError &) {
            return {};
        }
    }
    return {};
}
