// bench-webpages URL COUNT: holds COUNT WebSocket pages open on the station's
// web display, as so many screens of a dining room would, and says on stdout
// "connected N" once they all heard the station, then "messages N" every second.

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: bench-webpages ws://HOST:PORT/socket COUNT\n";
        return 2;
    }
    const QUrl url(arguments.at(1));
    const int count = arguments.at(2).toInt();
    QTextStream out(stdout);
    int greeted = 0;
    qint64 messages = 0;
    QList<QWebSocket *> pages;
    for (int i = 0; i < count; ++i) {
        auto *page = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, &app);
        bool first = true;
        QObject::connect(page, &QWebSocket::textMessageReceived, &app, [&, first](const QString &) mutable {
            ++messages;
            if (first) {
                first = false;
                if (++greeted == count) {
                    out << "connected " << count << Qt::endl;
                }
            }
        });
        page->open(url);
        pages << page;
    }
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, &app, [&] { out << "messages " << messages << Qt::endl; });
    report.start(1000);
    return QCoreApplication::exec();
}
