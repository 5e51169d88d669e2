/*
 * Reads INI-style key and value text into one map whose keys join the section and the key, both
 * lower-cased, so every lookup ignores case. read() decodes a file as strict UTF-8 and hands the
 * text to fromText(), which remembers the last section header seen and stores each key=value line
 * under it. contains() and value() build their lookup key with the same keyOf() join.
 */
#include "data/IniFile.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QFile>
#include <QStringDecoder>

IniFile IniFile::read(const QString &path)
{
    QFile file(path);
    // A missing file is not an error: it gives an empty IniFile, so every lookup returns its
    // default.
    if (!file.exists())
        return IniFile();
    if (!file.open(QIODevice::ReadOnly))
        throw StationError(StationTexts::cannotReadFile(path, file.errorString()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    // A file saved in another code page would give a password with other
    // letters than the ones typed, and a login refused without a reason.
    if (decoder.hasError())
        throw StationError(StationTexts::notUtf8File(path));
    return fromText(text);
}

IniFile IniFile::fromText(const QString &text)
{
    IniFile ini;
    QString section;
    QString normalised = text;
    // CRLF and lone CR both become LF, so split() sees one kind of line end whatever system wrote
    // the file.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &rawLine : normalised.split(QLatin1Char('\n'))) {
        QString line = rawLine.trimmed();
        // A leading byte order mark would otherwise stick to the first header or key and hide it
        // from lookups.
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line with no '=' (-1) or with an empty key ("=x", 0) is skipped; a later duplicate key
        // overwrites the earlier value.
        if (equals <= 0)
            continue;
        ini.m_values.insert(keyOf(section, line.left(equals).trimmed()), line.mid(equals + 1).trimmed());
    }
    return ini;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return m_values.contains(keyOf(section, key));
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    return m_values.value(keyOf(section, key), defaultValue);
}

QString IniFile::keyOf(const QString &section, const QString &key)
{
    // Lines are split on newlines, so no stored section or key contains one and the join cannot
    // mix them up; e.g. [Main] with Pass gives "main\npass".
    return section.toLower() + QLatin1Char('\n') + key.toLower();
}
