/*
 * Stands in for a device by recording what would be played. Each successful open() adds a stream
 * that collects clip names and samples until close() marks it closed. Attempts are counted even
 * while unavailable.
 */
#include "calling/RecordingSink.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

using namespace Qt::StringLiterals;

bool RecordingSink::open(const AudioFormat &format)
{
    ++m_openAttempts;
    if (m_open)
        throw StationError(StationTexts::recordingSinkOpenedTwice());
    if (!m_available)
        return false;
    m_streams.append({ format, {}, {}, false });
    m_open = true;
    return true;
}

void RecordingSink::write(const QString &clipName, QByteArrayView samples)
{
    if (!m_open)
        throw StationError(StationTexts::recordingSinkWriteOutside(clipName));
    m_streams.last().clips.append(clipName);
    m_streams.last().samples.append(samples.data(), samples.size());
}

void RecordingSink::close()
{
    if (m_open)
        m_streams.last().closed = true;
    m_open = false;
}

QString RecordingSink::errorString() const
{
    return m_available ? QString() : StationTexts::recordingSinkUnavailable();
}
