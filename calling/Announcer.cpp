/*
 * Plays an announcement as one sink stream. The first clip's format opens the sink, and each later
 * clip must match that format. close() returns once playback ends. m_unavailableReported keeps the
 * soundUnavailable and soundAvailable signals to one of each per outage.
 */
#include "calling/Announcer.h"

#include "calling/AnnouncementPlan.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

using namespace Qt::StringLiterals;

Announcer::Announcer(std::unique_ptr<AudioSink> sink, ClipLibrary clips, QObject *parent)
    : QObject(parent)
    , m_sink(std::move(sink))
    , m_clips(std::move(clips))
{
}

Announcer::~Announcer() = default;

void Announcer::appel(int number)
{
    play(AnnouncementPlan::clipsFor(number));
}

void Announcer::play(const QStringList &clipNames)
{
    bool streaming = false;
    AudioFormat format;
    try {
        for (const QString &name : clipNames) {
            // Each clip is read just before it is needed: the one before it is
            // still in the device's buffer, so reading adds no silence.
            const WaveClip clip = m_clips.clip(name);
            if (!streaming) {
                // A sink that cannot open skips the whole announcement without throwing. The
                // reason is emitted only on the first failure of an outage.
                if (!m_sink->open(clip.format)) {
                    if (!m_unavailableReported) {
                        m_unavailableReported = true;
                        Q_EMIT soundUnavailable(m_sink->errorString());
                    }
                    return;
                }
                streaming = true;
                format = clip.format;
            } else if (clip.format != format) {
                throw StationError(StationTexts::clipNotPlayable(
                    name, StationTexts::clipInOtherFormat(clip.format.description(), format.description())));
            }
            m_sink->write(name, clip.samples);
        }
    } catch (...) {
        // A missing, damaged or mismatched clip ends an already opened stream through abort()
        // rather than close(), and the error is rethrown to the caller.
        if (streaming)
            m_sink->abort();
        throw;
    }
    if (!streaming)
        return;
    m_sink->close();
    // Only an announcement that has actually played clears the outage, so the next failure is
    // reported again.
    if (m_unavailableReported) {
        m_unavailableReported = false;
        Q_EMIT soundAvailable();
    }
}
