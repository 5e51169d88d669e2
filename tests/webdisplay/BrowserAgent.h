#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

/// Debian's chromium, headless, driven through browser-agent.mjs (node and
/// playwright-core): one command at a time, answered while this thread's
/// event loop runs, so that a station on this thread goes on serving the page.
class BrowserAgent
{
public:
    /// script: browser-agent.mjs beside its node_modules; STATION_BROWSER_AGENT by default.
    explicit BrowserAgent(QString script = qEnvironmentVariable("STATION_BROWSER_AGENT"))
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("node"), { script });
    }

    ~BrowserAgent()
    {
        if (m_process.state() != QProcess::NotRunning) {
            call({ { QStringLiteral("cmd"), QStringLiteral("quit") } }, 10000);
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
    }

    bool started() { return m_process.waitForStarted(10000); }

    /// The command's result; error gets the reason when it failed or timed out.
    QJsonValue call(const QJsonObject &command, int timeoutMs = 30000, QString *error = nullptr)
    {
        m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_buffer.contains('\n')) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
                if (error)
                    *error = QStringLiteral("no answer from the browser to ")
                        + command.value(QStringLiteral("cmd")).toString();
                return {};
            }
            QEventLoop loop;
            QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
            m_buffer += m_process.readAllStandardOutput();
        }
        const qsizetype end = m_buffer.indexOf('\n');
        const QJsonObject answer = QJsonDocument::fromJson(m_buffer.left(end)).object();
        m_buffer.remove(0, end + 1);
        if (!answer.value(QStringLiteral("ok")).toBool()) {
            if (error)
                *error = answer.value(QStringLiteral("error")).toString();
            return {};
        }
        if (error)
            error->clear();
        return answer.value(QStringLiteral("result"));
    }

    /// The value of a JavaScript expression in the page.
    QJsonValue eval(const QString &js, int page = 0)
    {
        return call({ { QStringLiteral("cmd"), QStringLiteral("eval") },
                      { QStringLiteral("js"), js },
                      { QStringLiteral("page"), page } });
    }

    /// Waits until the expression is true in the page; false after timeoutMs.
    bool waitFor(const QString &js, int timeoutMs = 10000, int page = 0, QString *error = nullptr)
    {
        return call({ { QStringLiteral("cmd"), QStringLiteral("waitFor") },
                      { QStringLiteral("js"), js },
                      { QStringLiteral("timeout"), timeoutMs },
                      { QStringLiteral("page"), page } },
                    timeoutMs + 10000, error)
            .toBool();
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
};
