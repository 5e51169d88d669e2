#pragma once

#include "calling/AudioSink.h"
#include "calling/ClipLibrary.h"

#include <QObject>
#include <QStringList>
#include <memory>

/// Calls order numbers out loud: looks up the clips of the number's
/// announcement one after another and plays them back to back in one stream.
class Announcer : public QObject
{
    Q_OBJECT

public:
    /// Plays the clips on sink (the station's: an AlsaSink on the device its
    /// configuration names).
    Announcer(std::unique_ptr<AudioSink> sink, ClipLibrary clips, QObject *parent = nullptr);
    ~Announcer() override;

    /// Calls number out and returns when its last sample has been played.
    /// Throws StationError, before any sound, for a negative number; throws it
    /// for a clip that is missing ("Resource NAME not found") or damaged, after
    /// the clips before it have been played. Without a sound device the
    /// announcement is skipped (see soundUnavailable()).
    void appel(int number);

    /// Plays the named clips back to back, as appel() does.
    void play(const QStringList &clipNames);

    AudioSink &sink() const { return *m_sink; }
    const ClipLibrary &clips() const { return m_clips; }

Q_SIGNALS:
    /// Emitted when no sound device could be opened, with the reason, once
    /// until the device is back; every announcement without a device is skipped.
    void soundUnavailable(const QString &reason);
    /// Emitted when an announcement has been played after soundUnavailable():
    /// the device is back. A later failure is reported again.
    void soundAvailable();

private:
    std::unique_ptr<AudioSink> m_sink;
    ClipLibrary m_clips;
    bool m_unavailableReported = false;
};
