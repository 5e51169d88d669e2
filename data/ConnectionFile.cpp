/*
 * Reads the connection file and hands out its lines by number. read() opens the file and passes
 * its bytes to fromBytes(). fromBytes() decodes them by byte-order mark or by code page, then
 * splits the text into lines that keep their blanks. database() and serverLabel() then ask line()
 * for a fixed index, which throws a message naming the file and the line's role when the file is
 * too short.
 */
#include "data/ConnectionFile.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

ConnectionFile ConnectionFile::read(const QString &path, const QString &codepage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StationError(StationTexts::connectionFileCannotOpen(
            QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StationError(StationTexts::connectionFileCannotRead(
            QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), file.errorString()));
    return fromBytes(bytes, codepage, path);
}

ConnectionFile ConnectionFile::fromBytes(const QByteArray &bytes, const QString &codepage,
                                         const QString &path)
{
    ConnectionFile result;
    result.m_path = path;
    result.m_lines = splitLines(decode(bytes, codepage));
    return result;
}

QString ConnectionFile::decode(const QByteArray &bytes, const QString &codepage)
{
    // The byte-order mark wins over the configured code page, and is not part of the text.
    struct Mark
    {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
    };
    static const Mark marks[] = {
        { QByteArrayView("\xEF\xBB\xBF", 3), QStringConverter::Utf8 },
        { QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE },
        { QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE },
    };
    for (const Mark &mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
            // The mark's bytes are sliced off, so the first line never starts with it. An unknown
            // code page is not detected on this path, because the name is never looked at.
            return decoder(QByteArrayView(bytes).sliced(mark.bytes.size()));
        }
    }

    // The code page is looked up by its Latin-1 name, for example "windows-1256". A name the
    // system lacks gives an invalid decoder, which throws.
    QStringDecoder decoder(codepage.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throw StationError(StationTexts::unknownCodepage(codepage));
    return decoder(bytes);
}

QStringList ConnectionFile::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // Empty text yields no lines. "a\r\nb\n" yields ["a", "b"], because the final break opens
    // nothing. "a\n\nb" yields ["a", "", "b"].
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        lines.append(text.sliced(start, end - start));
        // CR then LF is consumed as one break. "\n\r" is two breaks, because the LF check comes
        // after the CR check.
        if (end < size && text.at(end) == u'\r')
            ++end;
        if (end < size && text.at(end) == u'\n')
            ++end;
        start = end;
    }
    return lines;
}

QString ConnectionFile::database() const
{
    return line(0, StationTexts::connectionLineDatabase());
}

QString ConnectionFile::serverLabel() const
{
    return line(1, StationTexts::connectionLineServer());
}

QString ConnectionFile::line(int index, const QString &role) const
{
    // index + 1 turns the index into the 1-based line number used in the message. An empty file
    // and a short file get different texts.
    if (index >= m_lines.size()) {
        const QString where = QDir::toNativeSeparators(m_path);
        if (m_lines.isEmpty())
            throw StationError(StationTexts::connectionFileEmpty(where, index + 1, role));
        throw StationError(StationTexts::connectionFileShort(where, m_lines.size(), index + 1, role));
    }
    return m_lines.at(index);
}
