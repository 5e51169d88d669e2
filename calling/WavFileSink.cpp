/*
 * Collects an announcement's samples in memory between open() and close(), then writes them as one
 * WAVE file through QSaveFile. The file changes only on a successful commit, and abort() discards
 * the samples without writing.
 */
#include "calling/WavFileSink.h"

#include "calling/WaveWriter.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

WavFileSink::WavFileSink(QString fileName)
    : m_fileName(std::move(fileName))
{
}

bool WavFileSink::open(const AudioFormat &format)
{
    m_format = format;
    m_samples.clear();
    m_open = true;
    return true;
}

void WavFileSink::write(const QString &, QByteArrayView samples)
{
    if (m_open)
        m_samples.append(samples.data(), samples.size());
}

void WavFileSink::abort()
{
    m_open = false;
    m_samples.clear();
}

void WavFileSink::close()
{
    if (!m_open)
        return;
    // m_open is cleared before writing, so after a throw the sink is closed and a second close()
    // does nothing.
    m_open = false;
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw StationError(StationTexts::cannotWriteFile(m_fileName, file.errorString()));
    file.write(WaveWriter::image(m_format, m_samples, { { "ISFT", "kitchen-tool announce" } }));
    if (!file.commit())
        throw StationError(StationTexts::cannotWriteFile(m_fileName, file.errorString()));
    m_samples.clear();
}
