/*
 * Resolves a clip name to WAVE bytes: the accepted recording's path if one is set, otherwise
 * NAME.wav under the folder. clip() parses those bytes with WaveClip::parse.
 */
#include "calling/ClipLibrary.h"

#include "calling/VoiceFolder.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QFile>

using namespace Qt::StringLiterals;

ClipLibrary::ClipLibrary(QString folder)
    : m_folder(std::move(folder))
{
    // The trailing slash lets folder and name be joined by plain concatenation; without it,
    // ":/voice" and "FA7" would give ":/voiceFA7.wav".
    if (!m_folder.endsWith(u'/'))
        m_folder += u'/';
}

ClipLibrary ClipLibrary::withRecordings(const VoiceFolder &voice) const
{
    // This works on a copy, so the library it was called on keeps its own recordings.
    ClipLibrary library = *this;
    // Entries with an existing clip name replace the old path, so the folder's recordings win.
    library.m_recordings.insert(voice.recordings);
    return library;
}

QString ClipLibrary::source(const QString &name) const
{
    return m_recordings.value(name, m_folder + name + u".wav"_s);
}

QByteArray ClipLibrary::image(const QString &name) const
{
    // A recording removed after start-up leaves the built-in clip to play.
    if (const auto recording = m_recordings.constFind(name); recording != m_recordings.constEnd()) {
        QFile file(*recording);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    QFile file(m_folder + name + u".wav"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw StationError(StationTexts::resourceNotFound(name));
    return file.readAll();
}

WaveClip ClipLibrary::clip(const QString &name) const
{
    return WaveClip::parse(name, image(name));
}

QStringList ClipLibrary::names()
{
    QStringList names { u"TALABIA"_s };
    for (int n = 0; n <= 100; ++n)
        names << u"FA"_s + QString::number(n);
    for (int n = 200; n <= 900; n += 100)
        names << u"FA"_s + QString::number(n);
    names << u"WA"_s << u"WAJBA"_s;
    return names;
}
