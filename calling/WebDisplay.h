#pragma once

#include "calling/ClipLibrary.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QHttpServerRequest;
class QTcpSocket;
class QTimer;
class QWebSocket;

/// The customer display as a web page, for a screen of the dining room that no
/// cable reaches: serves the page (its own few files, the pictures, the voice
/// clips when it may speak, and the current number and article) and pushes
/// every change of the display to the open pages over a WebSocket. Answers
/// GET only; anything else gets a 4xx answer and changes nothing.
///
/// The page sends back what it did: when it painted a number and which clips
/// it played (see pagePainted() and pagePlayed()).
class WebDisplay : public QObject
{
    Q_OBJECT

public:
    /// sound: the page may say the numbers, with the clips of clips.
    explicit WebDisplay(ClipLibrary clips, bool sound, QObject *parent = nullptr);
    ~WebDisplay() override;

    /// Starts serving on address ("*" for every interface, "localhost", or an
    /// IP address) and port (0: any free port, see port()). Throws
    /// StationError naming the address when it cannot listen.
    void listen(const QString &address, quint16 port);
    quint16 port() const;
    bool soundEnabled() const { return m_sound; }

    /// The fixed caption line over the number.
    void setCaption(const QString &caption);
    /// What the display window now shows; sent to every open page at once.
    void show(const QString &number, const QString &article);
    /// The clips of an announcement, in order; the pages that may speak play them.
    void announce(const QStringList &clips);

    QString number() const { return m_number; }
    QString article() const { return m_article; }
    /// The pages connected now.
    int pageCount() const { return int(m_pages.size()); }

    /// How often the pages hear from the station when nothing happens; a page
    /// that hears nothing for three times that reconnects.
    static constexpr int heartbeatMs = 5000;

Q_SIGNALS:
    /// A page painted a number; at: its clock in milliseconds since the epoch.
    void pagePainted(const QString &number, double at);
    /// A page finished playing an announcement.
    void pagePlayed(const QStringList &clips);
    void pageCountChanged(int pages);

private:
    class Server;
    friend class Server;

    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket);
    void acceptPages();
    void pageMessage(const QString &text);
    void send(const QByteArray &message);
    QByteArray stateMessage(const char *type) const;
    QByteArray file(const QString &path, QByteArray *mimeType) const;

    ClipLibrary m_clips;
    bool m_sound;
    std::unique_ptr<Server> m_server;
    QList<QWebSocket *> m_pages;
    QTimer *m_heartbeat;
    QString m_caption;
    QString m_number = QStringLiteral("0");
    QString m_article;
    // Each change of the display has its number, which the page sends back with its paint.
    qint64 m_sequence = 0;
};
