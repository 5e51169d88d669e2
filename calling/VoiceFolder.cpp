#include "calling/VoiceFolder.h"

#include "calling/ClipLibrary.h"
#include "calling/WaveClip.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// What a file's format chunk says, read before the full parse so that the
/// refusal can name the format (a recorder's 44.1 kHz stereo, or 32-bit float).
struct DeclaredFormat
{
    AudioFormat format;
    bool pcm = false;
};

enum class Header { NotWave, NoFormat, Found };

Header declaredFormat(const QByteArray &image, DeclaredFormat &declared)
{
    if (image.size() < 12 || !image.startsWith("RIFF") || image.sliced(8, 4) != "WAVE")
        return Header::NotWave;
    const char *bytes = image.constData();
    qint64 at = 12;
    while (at + 8 <= image.size()) {
        const qint64 size = qFromLittleEndian<quint32>(bytes + at + 4);
        if (image.sliced(at, 4) == "fmt ") {
            if (size < 16 || at + 8 + 16 > image.size())
                return Header::NoFormat;
            const char *f = bytes + at + 8;
            quint16 tag = qFromLittleEndian<quint16>(f);
            if (tag == 0xFFFE && size >= 40 && at + 8 + 40 <= image.size())
                tag = qFromLittleEndian<quint16>(f + 24);
            declared.pcm = tag == 1;
            declared.format.channels = qFromLittleEndian<quint16>(f + 2);
            declared.format.sampleRate = int(qFromLittleEndian<quint32>(f + 4));
            declared.format.bitsPerSample = qFromLittleEndian<quint16>(f + 14);
            return Header::Found;
        }
        at += 8 + size + (size & 1);
    }
    return Header::NoFormat;
}

QString describe(const AudioFormat &format, bool pcm)
{
    return StationTexts::voiceFormat(format.sampleRate, format.channels, format.bitsPerSample, pcm);
}

/// Why the file cannot replace the clip, or nothing when it can.
std::optional<QString> refusalOf(const QString &fileName, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return StationTexts::voiceUnreadable(fileName, file.errorString());
    // Far beyond what longestSeconds holds in the clips' format: not read at
    // all, so that a film dropped in the folder does not hold up the start.
    const AudioFormat required = VoiceFolder::requiredFormat();
    const qint64 bytesPerSecond = qint64(required.sampleRate) * required.bytesPerFrame();
    if (file.size() > 4 * VoiceFolder::longestSeconds * bytesPerSecond + 1024 * 1024)
        return StationTexts::voiceTooLong(fileName, double(file.size()) / bytesPerSecond,
                                          VoiceFolder::longestSeconds);
    const QByteArray image = file.readAll();

    DeclaredFormat declared;
    switch (declaredFormat(image, declared)) {
    case Header::NotWave:
        return StationTexts::voiceNotWave(fileName);
    case Header::NoFormat:
        return StationTexts::voiceDamaged(fileName);
    case Header::Found:
        break;
    }
    if (!declared.pcm || declared.format != required)
        return StationTexts::voiceWrongFormat(fileName, describe(declared.format, declared.pcm),
                                              describe(required, true));
    try {
        const WaveClip clip = WaveClip::parse(fileName, image);
        if (clip.frameCount() == 0)
            return StationTexts::voiceNoSound(fileName);
        if (clip.seconds() > VoiceFolder::longestSeconds)
            return StationTexts::voiceTooLong(fileName, clip.seconds(), VoiceFolder::longestSeconds);
    } catch (const StationError &) {
        return StationTexts::voiceDamaged(fileName);
    }
    return std::nullopt;
}

} // namespace

VoiceFolder VoiceFolder::check(const QString &folder)
{
    VoiceFolder result;
    result.path = folder;
    const QDir dir(folder);
    if (!dir.exists())
        return result;

    QMap<QString, QString> known; // upper-case file name -> clip name
    for (const QString &name : ClipLibrary::names())
        known.insert(name + u".WAV"_s, name);

    QMap<QString, QString> chosenFile; // clip name -> the file that holds it
    const QStringList files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &fileName : files) {
        const auto clip = known.constFind(fileName.toUpper());
        if (clip == known.constEnd()) {
            result.refused.append({ fileName, StationTexts::voiceUnknownName(fileName) });
            continue;
        }
        // On a file system that tells case apart, FA7.wav and fa7.WAV are two
        // files for one clip: the first by name is taken, the other said.
        if (const auto first = chosenFile.constFind(*clip); first != chosenFile.constEnd()) {
            result.refused.append({ fileName, StationTexts::voiceDuplicate(fileName, *first) });
            continue;
        }
        chosenFile.insert(*clip, fileName);
        const QString path = dir.filePath(fileName);
        if (const auto refusal = refusalOf(fileName, path))
            result.refused.append({ fileName, *refusal });
        else
            result.recordings.insert(*clip, path);
    }
    return result;
}

QString VoiceFolder::inWorkingDirectory()
{
    return QDir::current().filePath(u"Voix"_s);
}

QStringList VoiceFolder::refusedFiles() const
{
    QStringList files;
    for (const Refusal &refusal : refused)
        files << refusal.fileName;
    return files;
}
