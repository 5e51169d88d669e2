/*
 * Parses a UTF-8, INI-like catalog of translated texts into one hash per culture section and
 * answers lookups. load reads the file and hands its bytes to parse. parse splits the lines, skips
 * blanks and comments, opens a section at each [culture] line and reads key = value pairs through
 * readKey, readValue and readQuoted. Those helpers throw LineError, which parse turns into a
 * StationError carrying the source name and the 1-based line number. caption and literal build
 * keys the same way the parser stores them and look them up in the named culture.
 */
#include "app/TranslationCatalog.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Thrown only by the helpers here and caught per line in parse, so the message gains its line
// number there.
class LineError
{
public:
    QString text;
};

/// Reads a quoted text starting at the opening quote at pos; pos ends after
/// the closing quote.
QString readQuoted(const QString &line, qsizetype &pos)
{
    QString out;
    ++pos;
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c == u'"')
            return out;
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash ending the line leaves the loop and reports a missing quote.
        if (pos >= line.size())
            break;
        const QChar e = line.at(pos++);
        if (e == u'n')
            out += u'\n';
        else if (e == u't')
            out += u'\t';
        else if (e == u'"' || e == u'\\')
            out += e;
        else
            throw LineError { StationTexts::catalogUnknownEscape(e) };
    }
    throw LineError { StationTexts::catalogMissingQuote() };
}

/// The key left of '=' (pos ends on the '='). A literal key, Window."text",
/// comes back as literalKey(Window, text).
QString readKey(const QString &line, qsizetype &pos)
{
    QString window;
    while (pos < line.size() && line.at(pos) != u'=') {
        const QChar c = line.at(pos);
        if (c == u'"') {
            // A quote in the key is accepted only after a window name and a dot: Main."OK" = Oui
            // is stored under literalKey(Main, OK), while a bare "OK" or a lone ". is rejected.
            const QString owner = window.trimmed();
            if (!owner.endsWith(u'.') || owner.size() < 2)
                throw LineError { StationTexts::catalogQuotedTextExpected() };
            const QString text = readQuoted(line, pos);
            while (pos < line.size() && line.at(pos).isSpace())
                ++pos;
            if (pos >= line.size() || line.at(pos) != u'=')
                throw LineError { StationTexts::catalogEqualsAfterQuote() };
            return TranslationCatalog::literalKey(owner.chopped(1), text);
        }
        window += c;
        ++pos;
    }
    if (pos >= line.size())
        throw LineError { StationTexts::catalogMissingEquals() };
    const QString key = window.trimmed();
    if (key.isEmpty() || key.contains(u' '))
        throw LineError { StationTexts::catalogInvalidKey(key) };
    return key;
}

QString readValue(const QString &line, qsizetype pos)
{
    // Unquoted values are trimmed, so edge spaces need quotes: key = " x " stores space, x, space.
    const QString raw = line.mid(pos).trimmed();
    if (!raw.startsWith(u'"'))
        return raw;
    qsizetype at = 0;
    const QString value = readQuoted(raw, at);
    // Only whitespace may follow the closing quote.
    if (!raw.mid(at).trimmed().isEmpty())
        throw LineError { StationTexts::catalogTextAfterQuote() };
    return value;
}

} // namespace

TranslationCatalog TranslationCatalog::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StationError(StationTexts::catalogCannotRead(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StationError(StationTexts::catalogCannotRead(path, file.errorString()));
    return parse(bytes, path);
}

TranslationCatalog TranslationCatalog::parse(const QByteArray &utf8, const QString &sourceName)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        throw StationError(StationTexts::catalogNotUtf8(sourceName));

    TranslationCatalog catalog;
    QHash<QString, QString> *section = nullptr;
    QString culture;
    // The alternation tries CR LF before a lone CR or LF, so each CR LF counts as one break and
    // line numbers match an editor's.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // A byte-order mark can only lead the first line; it is removed before trimming, since
        // trimmed() does not treat U+FEFF as space.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        const QString trimmed = line.trimmed();
        try {
            if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';'))
                continue;
            if (trimmed.startsWith(u'[')) {
                if (!trimmed.endsWith(u']') || trimmed.size() < 3)
                    throw LineError { StationTexts::catalogBadSection() };
                culture = trimmed.mid(1, trimmed.size() - 2).trimmed();
                if (catalog.m_sections.contains(culture))
                    throw LineError { StationTexts::catalogSectionTwice(culture) };
                catalog.m_order.append(culture);
                // The pointer is taken after the insertion and replaced at the next header, before
                // any other insertion into m_sections, so it never points into a rehashed table.
                section = &catalog.m_sections[culture];
                continue;
            }
            if (!section)
                throw LineError { StationTexts::catalogTextBeforeSection() };
            qsizetype pos = 0;
            // Leading spaces are skipped on the untrimmed line so that pos indexes line itself,
            // which readKey and readValue both read.
            while (pos < line.size() && line.at(pos).isSpace())
                ++pos;
            const QString key = readKey(line, pos);
            const QString value = readValue(line, pos + 1);
            // A key repeated within one section is an error; the same key in another section is
            // allowed.
            if (section->contains(key))
                throw LineError { StationTexts::catalogKeyTwice(culture) };
            section->insert(key, value);
        } catch (const LineError &error) {
            // i counts from 0, so i + 1 is the line number an editor shows.
            throw StationError(StationTexts::catalogLineError(sourceName, i + 1, error.text));
        }
    }
    return catalog;
}

QStringList TranslationCatalog::cultures() const
{
    return m_order;
}

QString TranslationCatalog::captionKey(const QString &window, const QString &component)
{
    if (component.isEmpty())
        return window + QStringLiteral(".Caption");
    return window + u'.' + component + QStringLiteral(".Caption");
}

QString TranslationCatalog::literalKey(const QString &window, const QString &text)
{
    return window + QChar(0x0001) + text;
}

std::optional<QString> TranslationCatalog::caption(const QString &culture, const QString &window,
                                                   const QString &component) const
{
    return lookup(culture, captionKey(window, component));
}

std::optional<QString> TranslationCatalog::literal(const QString &culture, const QString &window,
                                                   const QString &text) const
{
    return lookup(culture, literalKey(window, text));
}

std::optional<QString> TranslationCatalog::lookup(const QString &culture, const QString &key) const
{
    const auto section = m_sections.constFind(culture);
    if (section == m_sections.cend())
        return std::nullopt;
    const auto found = section->constFind(key);
    if (found == section->cend())
        return std::nullopt;
    return *found;
}
