#pragma once

#include "calling/AudioFormat.h"

#include <QList>
#include <QMap>
#include <QString>

/// A restaurant's own recordings: the WAVE files of a folder (Voix/ in the
/// station's working directory) that replace the built-in clips of the same
/// name, without rebuilding the program. check() looks at every file once, at
/// start-up; what it accepts is played instead of the built-in clip, the rest
/// is refused with a reason and the built-in clip stays.
struct VoiceFolder
{
    /// A file that is not used, and why: a French sentence naming the file.
    struct Refusal
    {
        QString fileName;
        QString reason;
    };

    QString path;
    /// Clip name (TALABIA, FA7, ...) -> the accepted file's path.
    QMap<QString, QString> recordings;
    /// In the order of the file names.
    QList<Refusal> refused;

    /// The folder's files, checked: the name is a clip's name with .wav (any
    /// case), the file a WAVE file in requiredFormat() with sound, at most
    /// longestSeconds long. A folder that does not exist holds no recordings.
    static VoiceFolder check(const QString &folder);

    /// Voix/ in the working directory.
    static QString inWorkingDirectory();

    /// The built-in clips' format. A call is one stream opened in its first
    /// clip's format, so a recording that replaces one clip must be in it too.
    static AudioFormat requiredFormat() { return { 24000, 1, 16 }; }
    /// A clip longer than this is a mistake (a whole session left unedited):
    /// the station would stay deaf to the cook while it plays.
    static constexpr double longestSeconds = 5.0;

    /// The refused files' names, for a notice.
    QStringList refusedFiles() const;
};
