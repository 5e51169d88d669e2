#pragma once

#include "calling/WaveClip.h"

#include <QMap>
#include <QString>
#include <QStringList>

struct VoiceFolder;

/// Finds voice clips by name: NAME.wav in a folder, by default the clips built
/// into the program (":/voice/"), or a restaurant's own recording that replaces
/// one of them. Every look-up reads the clip afresh.
class ClipLibrary
{
public:
    explicit ClipLibrary(QString folder = QStringLiteral(":/voice/"));

    /// This library with the recordings a folder check accepted in place of
    /// its clips of the same names.
    ClipLibrary withRecordings(const VoiceFolder &voice) const;

    const QString &folder() const { return m_folder; }
    /// The file a clip is read from: its recording, or NAME.wav in folder().
    QString source(const QString &name) const;
    /// True when a recording replaces the clip.
    bool isRecorded(const QString &name) const { return m_recordings.contains(name); }

    /// The WAVE image of a clip. Throws StationError "Resource NAME not found"
    /// when there is no clip of that name.
    QByteArray image(const QString &name) const;
    /// The clip, read and checked (see WaveClip::parse).
    WaveClip clip(const QString &name) const;

    /// Every clip the station carries, in the order installers list them:
    /// TALABIA, FA0..FA100, FA200..FA900, WA, WAJBA.
    static QStringList names();

private:
    QString m_folder;
    QMap<QString, QString> m_recordings;
};
