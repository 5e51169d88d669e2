/*
 * Parses a RIFF/WAVE image into a WaveClip, accepting only 16-bit PCM, mono or stereo, from 1000
 * to 192000 Hz. Anything else throws a StationError that names the clip. The walk stops at the
 * first data chunk, which must come after a fmt chunk.
 */
#include "calling/WaveClip.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 formatPcm = 1;
constexpr quint16 formatExtensible = 0xFFFE;

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

[[noreturn]] void damaged(const QString &name, const QString &why)
{
    throw StationError(StationTexts::clipNotPlayable(name, why));
}

} // namespace

qint64 WaveClip::frameCount() const
{
    const int frameBytes = format.bytesPerFrame();
    // A format with zero bytes per frame counts as no frames instead of dividing by zero.
    return frameBytes > 0 ? samples.size() / frameBytes : 0;
}

double WaveClip::seconds() const
{
    // For example, 24000 frames at 24000 Hz give 1.0 second.
    return format.sampleRate > 0 ? double(frameCount()) / format.sampleRate : 0.0;
}

WaveClip WaveClip::parse(const QString &name, const QByteArray &image)
{
    const char *bytes = image.constData();
    const qint64 size = image.size();
    if (size < 12 || image.first(4) != "RIFF" || image.sliced(8, 4) != "WAVE")
        damaged(name, StationTexts::clipNotWave());
    // A RIFF size beyond the end of the file is how a cut-off copy shows itself;
    // bytes after the RIFF chunk are not part of the sound and are left alone.
    const qint64 riffEnd = 8 + qint64(u32(bytes + 4));
    // A RIFF size field of 1000 gives riffEnd 1008, so a 900-byte image is reported as truncated.
    if (riffEnd > size)
        damaged(name, StationTexts::clipTruncated(size, riffEnd));

    WaveClip clip;
    clip.name = name;
    bool haveFormat = false;
    qint64 at = 12;
    while (at + 8 <= riffEnd) {
        const QByteArray id = image.sliced(at, 4);
        const qint64 chunkSize = u32(bytes + at + 4);
        const qint64 body = at + 8;
        // A chunk whose declared body runs past riffEnd is treated as damage; unknown chunks are
        // skipped whole.
        if (body + chunkSize > riffEnd)
            damaged(name, StationTexts::clipTruncatedInChunk(QString::fromLatin1(id)));

        if (id == "fmt ") {
            if (chunkSize < 16)
                damaged(name, StationTexts::clipFormatChunkShort(chunkSize));
            const char *f = bytes + body;
            quint16 tag = u16(f);
            // WAVE_FORMAT_EXTENSIBLE carries the real tag in the first two bytes of its sub-format.
            if (tag == formatExtensible && chunkSize >= 40)
                tag = u16(f + 24);
            if (tag != formatPcm)
                damaged(name, StationTexts::clipNotPcm(tag));
            clip.format.channels = u16(f + 2);
            clip.format.sampleRate = int(u32(f + 4));
            const quint32 byteRate = u32(f + 8);
            const quint16 blockAlign = u16(f + 12);
            clip.format.bitsPerSample = u16(f + 14);
            if (clip.format.bitsPerSample != 16)
                damaged(name, StationTexts::clipBitsPerSample(clip.format.bitsPerSample));
            if (clip.format.channels < 1 || clip.format.channels > 2 || clip.format.sampleRate < 1000
                || clip.format.sampleRate > 192000)
                damaged(name, StationTexts::clipFormatUnplayable(clip.format.description()));
            // These fields must agree with what was already read: mono 16-bit at 24000 Hz needs
            // blockAlign 2 and byteRate 48000.
            if (blockAlign != clip.format.bytesPerFrame()
                || byteRate != quint32(clip.format.sampleRate) * blockAlign)
                damaged(name, StationTexts::clipFormatContradicts(blockAlign, byteRate));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                damaged(name, StationTexts::clipDataBeforeFormat());
            // A size that is not a whole number of frames is refused; for example, 6 bytes of
            // 16-bit stereo data.
            if (chunkSize % clip.format.bytesPerFrame() != 0)
                damaged(name, StationTexts::clipDataCutInSample());
            clip.samples = image.sliced(body, chunkSize);
            return clip;
        }
        // Chunks are padded to an even size; the pad byte is not counted in chunkSize.
        at = body + chunkSize + (chunkSize & 1);
    }
    // Reached when no data chunk exists inside riffEnd; the message says whether a fmt chunk was
    // found.
    damaged(name, haveFormat ? StationTexts::clipNoData() : StationTexts::clipNoFormat());
}
