/*
 * Tracks a lost database connection and retries it with a growing delay. Call lost() once, then
 * poll tryReconnect() until it returns true. Each due attempt probes the server on a background
 * thread through std::async. Only when the probe succeeds does reconnect() run on the caller's
 * thread.
 */
#include "data/ConnectionKeeper.h"

#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/StationTexts.h"

#include <algorithm>

ConnectionKeeper::ConnectionKeeper(DbConnection &connection)
    : m_connection(connection)
{
}

ConnectionKeeper::~ConnectionKeeper()
{
    // Blocks until a probe still running has finished, so its thread does not outlast the keeper.
    if (m_probe.valid())
        m_probe.wait();
}

void ConnectionKeeper::lost(const QString &message)
{
    // A second loss while already lost keeps the first schedule, message and attempt count.
    if (m_lost)
        return;
    m_lost = true;
    m_message = message;
    m_attempts = 0;
    m_delay = firstRetry;
    m_due = Clock::now() + m_delay;
}

void ConnectionKeeper::retryLater(const QString &message)
{
    m_message = message;
    // Each failed attempt doubles the wait, up to retryCap.
    m_delay = std::min(retryCap, m_delay * 2);
    // counted from the end of the failed attempt: an attempt that waited for a
    // frozen server does not run straight into the next one
    m_due = Clock::now() + m_delay;
}

bool ConnectionKeeper::tryReconnect()
{
    if (!m_lost)
        return true;
    if (m_probe.valid()) {
        // This is a non-blocking poll, so a slow probe never stalls the caller.
        if (m_probe.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        // get() empties the future, so the next call falls through to the m_due check.
        const QString failure = m_probe.get();
        if (!failure.isEmpty()) {
            retryLater(failure);
            return false;
        }
        // The server answers: attach again here, where the connection lives.
        try {
            m_connection.reconnect();
        } catch (const StationError &error) {
            retryLater(error.message());
            // The retry is scheduled before the error is rethrown, so the caller sees the failure
            // and the next attempt is still planned.
            throw;
        }
        m_lost = false;
        return true;
    }
    if (Clock::now() < m_due)
        return false;
    ++m_attempts;
    // The probe works on a copy of the settings, so its thread never touches m_connection.
    m_probe = std::async(std::launch::async, [settings = m_connection.settings()]() -> QString {
        try {
            DbConnection::probe(settings);
            return QString();
        } catch (const StationError &error) {
            // An empty message is replaced, because an empty string means the probe succeeded.
            return error.message().isEmpty() ? StationTexts::noAnswer() : error.message();
        } catch (const std::exception &error) {
            return QString::fromLocal8Bit(error.what());
        }
    });
    return false;
}
