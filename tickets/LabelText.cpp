/*
 * Turns the text of label objects into the values they print. evaluate scans a text for delimited
 * expressions and replaces each one with a dataset field read from the Context's current rows, a
 * date, time, page or line number, or a layout variable taken from variablesOf. displayFormats
 * reads per-expression formats from the object, and formatValue applies them. codeValue and the
 * LabelObject overload of evaluate choose between an object's expression, bound field and text
 * before running that scan. A field of a dataset that is absent, or that lacks the column, throws
 * StationError.
 */
#include "tickets/LabelText.h"

#include "data/StationError.h"
#include "data/StationTexts.h"
#include "tickets/LabelDataset.h"
#include "tickets/LabelObject.h"
#include "tickets/LabelReport.h"

#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace {
// [Ticet."FIELD"] or [Ticet.FIELD], blanks allowed around the parts.
const QRegularExpression &fieldPattern()
{
    // Capture 1 is the dataset, capture 2 a quoted field (any characters but a double quote) and
    // capture 3 a bare identifier. The whole expression must match, so Ticet . "A B" matches but
    // Ticet.A + 1 does not.
    static const QRegularExpression pattern(QStringLiteral(
        R"re(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:"([^"]*)"|([A-Za-z_][A-Za-z0-9_]*))\s*$)re"));
    return pattern;
}

// A variable's name: letters, digits, blanks and underscores, not starting with a digit.
bool isName(const QString &text)
{
    // Inner blanks are allowed, so "Order No" is a name. An empty text or "1st" is not a name, and
    // such an expression is copied verbatim.
    if (text.isEmpty() || text.at(0).isDigit())
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u' '; });
}

// The end of the expression that starts at from: the first closing delimiter
// that is outside quotes.
qsizetype expressionEnd(const QString &text, qsizetype from, const QString &close)
{
    // A null QChar means outside quotes, and a closer inside '...' or "..." is skipped. In
    // [Ticet."A]B"] the end is therefore the last bracket. An unclosed quote runs to the end of
    // the text.
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (QStringView(text).mid(i).startsWith(close)) {
            return i;
        }
    }
    // -1 makes the caller copy the rest of the text unchanged.
    return -1;
}
} // namespace

// Only unknown page-level elements are searched. From "<Variables" on, every item element is read
// until the reader reaches the end or an XML error.
QHash<QString, QString> LabelText::variablesOf(const LabelReport &report)
{
    QHash<QString, QString> variables;
    for (const LabelUnknownElement &element : report.pages().unknown()) {
        const qsizetype start = element.xml.indexOf(u"<Variables");
        if (start < 0)
            continue;
        QXmlStreamReader xml(QStringView(element.xml).mid(start).toString());
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"item")
                continue;
            // A name that starts with a blank is a category, not a variable.
            const QString name = xml.attributes().value(QStringLiteral("Name")).toString();
            if (name.isEmpty() || name.startsWith(u' '))
                continue;
            QString value = xml.attributes().value(QStringLiteral("Value")).toString().trimmed();
            // A value wrapped in matching marks loses them, so 'ABC' gives ABC while 'ABC" keeps
            // both marks. Keys are lowercased, and a later duplicate name overwrites an earlier
            // one.
            if (value.size() >= 2 && (value.startsWith(u'\'') || value.startsWith(u'"'))
                && value.endsWith(value.at(0)))
                value = value.mid(1, value.size() - 2);
            variables.insert(name.toLower(), value);
        }
    }
    return variables;
}

QString LabelText::codeValue(const LabelObject &code, const Context &context)
{
    // Expression wins over a bound field, which wins over the text. <X>, [X] and a bare X are all
    // rewrapped as [X] before evaluation.
    QString expression = code.attributes().value(u"Expression").trimmed();
    if (!expression.isEmpty()) {
        if ((expression.startsWith(u'<') && expression.endsWith(u'>'))
            || (expression.startsWith(u'[') && expression.endsWith(u']')))
            expression = expression.mid(1, expression.size() - 2);
        return evaluate(u'[' + expression + u']', context, code.name());
    }
    if (!code.dataField().isEmpty())
        return fieldValue(code.dataSetName(), code.dataField(), context, code.name());
    return evaluate(code.text(), context, code.name());
}

QString LabelText::fieldExpression(const QString &dataset, const QString &field)
{
    return u'[' + dataset + u".\"" + field + u"\"]";
}

QString LabelText::evaluate(const LabelObject &memo, const Context &context)
{
    if (!memo.dataField().isEmpty())
        return fieldValue(memo.dataSetName(), memo.dataField(), context, memo.name());
    // An object that disallows expressions prints its text literally, brackets included; otherwise
    // its own delimiters and display formats apply.
    if (!memo.allowsExpressions())
        return memo.text();
    return evaluate(memo.text(), memo.expressionOpen(), memo.expressionClose(), context, memo.name(),
                    displayFormats(memo));
}

QString LabelText::evaluate(const QString &text, const Context &context, const QString &objectName)
{
    return evaluate(text, QStringLiteral("["), QStringLiteral("]"), context, objectName);
}

QString LabelText::evaluate(const QString &text, const QString &open, const QString &close,
                            const Context &context, const QString &objectName,
                            const QList<DisplayFormat> &formats)
{
    // index counts only the expressions that go through shown; variables and verbatim expressions
    // do not advance it. With formats {A, B}, the first value uses A and every later value uses B,
    // because the index is clamped to the last item.
    int index = 0;
    // The value of the index-th expression, in its display format when it has one.
    const auto shown = [&](const DbValue &value, const QString &plain) {
        const int at = index++;
        if (formats.isEmpty())
            return plain;
        const DisplayFormat &format = formats.at(qMin(at, int(formats.size()) - 1));
        // An empty kind or fkText keeps the plain text, so one item of a Formats list can leave
        // its expression unformatted.
        return format.kind.isEmpty() || format.kind == u"fkText" ? plain : formatValue(value, format);
    };
    QString result;
    qsizetype at = 0;
    // Each pass copies the text before the next opener, then the replacement, then resumes after
    // the closer. An opener with no closer outside quotes is left in the text as written.
    while (at < text.size()) {
        const qsizetype start = text.indexOf(open, at);
        const qsizetype end = start < 0 ? -1 : expressionEnd(text, start + open.size(), close);
        if (end < 0) {
            result += QStringView(text).mid(at);
            break;
        }
        result += QStringView(text).mid(at, start - at);
        const QString expression = text.mid(start + open.size(), end - start - open.size());
        const QString name = expression.trimmed();
        const QRegularExpressionMatch field = fieldPattern().match(expression);
        if (field.hasMatch()) {
            // capturedStart(2) is -1 when the quoted alternative did not match, so the bare name
            // in capture 3 is used.
            const QString fieldName = field.capturedStart(2) >= 0 ? field.captured(2) : field.captured(3);
            const DbValue value = fieldRaw(field.captured(1), fieldName, context, objectName);
            result += shown(value, LabelDataset::displayText(value));
        } else if (name.compare(u"Date", Qt::CaseInsensitive) == 0) {
            // Date and Time also pass a DbValue so that an fkDateTime format can apply to them;
            // Time joins the context's date and time.
            result += shown(DbValue(context.date), QLocale().toString(context.date, QLocale::ShortFormat));
        } else if (name.compare(u"Time", Qt::CaseInsensitive) == 0) {
            result
                += shown(DbValue(QDateTime(context.date, context.time)), context.time.toString(u"HH:mm:ss"));
        } else if (name.compare(u"Page#", Qt::CaseInsensitive) == 0
                   || name.compare(u"Page", Qt::CaseInsensitive) == 0) {
            result += shown(DbValue(qint64(context.page)), QString::number(context.page));
        } else if (name.compare(u"TotalPages#", Qt::CaseInsensitive) == 0
                   || name.compare(u"TotalPages", Qt::CaseInsensitive) == 0) {
            result += shown(DbValue(qint64(context.totalPages)), QString::number(context.totalPages));
        } else if (name.compare(u"Line#", Qt::CaseInsensitive) == 0
                   || name.compare(u"Line", Qt::CaseInsensitive) == 0) {
            result += shown(DbValue(qint64(context.line)), QString::number(context.line));
        } else if (isName(name)) {
            // Matching ignores case through the lowercased keys, and an unknown variable adds an
            // empty string.
            result += context.variables.value(name.toLower());
        } else {
            // Anything else, such as [1+2], is copied with its delimiters.
            result += QStringView(text).mid(start, end + close.size() - start);
        }
        at = end + close.size();
    }
    return result;
}

QString LabelText::fieldValue(const QString &dataset, const QString &field, const Context &context,
                              const QString &objectName)
{
    return LabelDataset::displayText(fieldRaw(dataset, field, context, objectName));
}

DbValue LabelText::fieldRaw(const QString &dataset, const QString &field, const Context &context,
                            const QString &objectName)
{
    // where names the object in the error message, or a label text in general when no object name
    // is given.
    const QString where
        = objectName.isEmpty() ? StationTexts::aLabelText() : StationTexts::theLabelObject(objectName);
    const QList<LabelDataset> none;
    // A null datasets pointer acts as an empty list, so any field reference then throws the
    // unknown-dataset error.
    const QList<LabelDataset> &datasets = context.datasets ? *context.datasets : none;
    // The first dataset whose name matches decides. rows runs parallel to datasets, and a missing
    // entry means row 0.
    for (qsizetype i = 0; i < datasets.size(); ++i) {
        const LabelDataset &candidate = datasets.at(i);
        if (!candidate.isNamed(dataset))
            continue;
        const int column = candidate.fieldIndex(field);
        if (column < 0) {
            throw StationError(StationTexts::fieldNotInDataset(
                where, field, dataset, candidate.fieldNames().join(QStringLiteral(", "))));
        }
        const int row = i < context.rows.size() ? context.rows.at(i) : 0;
        // An out-of-range row (-1, or any row of an empty dataset) yields a null DbValue instead
        // of an error, as does a row shorter than the column.
        if (row < 0 || row >= candidate.rowCount())
            return {};
        const DbRow &values = candidate.row(row);
        return column < values.size() ? values.at(column) : DbValue();
    }
    throw StationError(StationTexts::fieldOfUnknownDataset(where, field, dataset));
}

QList<LabelText::DisplayFormat> LabelText::displayFormats(const LabelObject &memo)
{
    const LabelAttributes &a = memo.attributes();
    // Object-wide DisplayFormat attributes win and give one format for every expression. Kind
    // defaults to fkNumeric when only FormatStr is present.
    if (a.contains(u"DisplayFormat.Kind") || a.contains(u"DisplayFormat.FormatStr"))
        return { { a.value(u"DisplayFormat.Kind", QStringLiteral("fkNumeric")),
                   a.value(u"DisplayFormat.FormatStr"), a.value(u"DisplayFormat.DecimalSeparator") } };
    QList<DisplayFormat> formats;
    // Otherwise the Formats list is searched for in the raw text kept after the object's start
    // tag. An object without a Formats element gets an empty list, and its values print plain.
    const QString &children = memo.source().closing;
    const qsizetype start = children.indexOf(u"<Formats");
    if (start < 0)
        return formats;
    QXmlStreamReader xml(QStringView(children).mid(start).toString());
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Reading stops at the end of Formats, so item elements that follow it are not taken as
        // formats.
        if (token == QXmlStreamReader::EndElement && xml.name() == u"Formats")
            break;
        if (token != QXmlStreamReader::StartElement || xml.name() != u"item")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        formats.append({ attributes.value(QStringLiteral("Kind")).toString(),
                         attributes.value(QStringLiteral("FormatStr")).toString(),
                         attributes.value(QStringLiteral("DecimalSeparator")).toString() });
    }
    return formats;
}

namespace {

// A date and time format of the old engine ("dd/mm/yyyy hh:nn") in Qt's words.
QString qtDateFormat(const QString &format)
{
    // Runs of one letter, in any case, are translated as a unit, so "dd/mm/yyyy hh:nn" becomes
    // "dd/MM/yyyy HH:mm". Non-letters such as / and : are copied as they are.
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        const QString quoted = u'\'' + format.mid(i, run) + u'\'';
        // A quoted literal passes through in single quotes, and an unclosed quote takes the rest
        // of the format.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(format.at(i), i + 1);
            out += u'\'' + format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1) + u'\'';
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        // A year run of one or two letters gives yy; three or more give yyyy.
        if (c == u'y')
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (c == u'm')
            out += afterHour && run <= 2 ? QString(run, u'm') : QString(qMin<qsizetype>(run, 4), u'M');
        else if (c == u'd')
            out += QString(qMin<qsizetype>(run, 4), u'd');
        else if (c == u'h')
            out += QString(qMin<qsizetype>(run, 2), u'H');
        else if (c == u'n')
            out += QString(qMin<qsizetype>(run, 2), u'm');
        else if (c == u's')
            out += QString(qMin<qsizetype>(run, 2), u's');
        else if (c == u'z')
            out += QStringLiteral("zzz");
        else if (c.isLetter())
            out += quoted;
        else
            out += format.mid(i, run);
        // h sets the flag, and letters other than m and n clear it. In "hh:mm" the m run is
        // therefore minutes, while in "yyyy-mm" it is the month.
        if (c == u'h')
            afterHour = true;
        else if (c.isLetter() && c != u'm' && c != u'n')
            afterHour = false;
        i += run;
    }
    return out;
}

} // namespace

QString LabelText::formatValue(const DbValue &value, const DisplayFormat &format)
{
    // A null value prints as empty under any format.
    if (value.isNull())
        return {};
    QLocale locale;
    if (format.kind == u"fkDateTime") {
        QDateTime stamp;
        // Only dates and timestamps are formatted as dates, with midnight added to a date. Other
        // types fall back to their plain text.
        switch (value.type()) {
        case DbValue::Type::Date:
            stamp = QDateTime(value.toDate(), QTime(0, 0));
            break;
        case DbValue::Type::Timestamp:
            stamp = value.toDateTime();
            break;
        default:
            return LabelDataset::displayText(value);
        }
        return locale.toString(stamp, qtDateFormat(format.format));
    }
    if (format.kind == u"fkBoolean") {
        // The false word comes first, so with "no,yes" a 1 or the text True prints yes. Any other
        // text counts as false, and a format without exactly two words prints the plain value.
        const QStringList words = format.format.split(u',');
        const bool truth = value.type() == DbValue::Type::Text
            ? value.toText().compare(u"True", Qt::CaseInsensitive) == 0 || value.toText() == u"1"
            : value.toFloat() != 0;
        return words.size() == 2 ? words.at(truth ? 1 : 0) : LabelDataset::displayText(value);
    }
    // Numbers, as Delphi's Format writes them: %d, %f, %n, %g, %e, %m with
    // width and precision, text around them kept.
    bool ok = true;
    double number = 0;
    // Integers and floats are taken as they are. Other values are parsed with the system locale,
    // and the plain text is kept when parsing fails.
    if (value.type() == DbValue::Type::Integer || value.type() == DbValue::Type::Float)
        number = value.toFloat();
    else
        number = locale.toDouble(LabelDataset::displayText(value), &ok);
    if (!ok)
        return LabelDataset::displayText(value);
    // Only the first specifier counts. In "Total %8.2f kg" the flag is empty, the width 8, the
    // precision 2 and the kind f.
    static const QRegularExpression spec(QStringLiteral(R"re(%(-?)(\d*)(?:\.(\d+))?([dfngem]))re"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = spec.match(format.format);
    if (!match.hasMatch())
        return LabelDataset::displayText(value);
    const QChar kind = match.captured(4).at(0).toLower();
    const int width = match.captured(2).toInt();
    const bool hasPrecision = match.capturedLength(3) > 0;
    const int precision = match.captured(3).toInt();
    QString text;
    switch (kind.unicode()) {
    case u'd':
        // %d rounds to the nearest integer, and a precision pads with zeros, so 7 with %.3d gives
        // 007.
        text = QString::number(qint64(std::llround(number)));
        if (hasPrecision)
            text = text.rightJustified(precision, u'0');
        break;
    case u'f':
        text = QString::number(number, 'f', hasPrecision ? precision : 2);
        break;
    case u'n': {
        // The C locale with grouping on writes 1234.5 as 1,234.50. The commas are held as \x1F so
        // that the decimal replacement below leaves them alone; they then become the locale's
        // group separator.
        QLocale grouped = QLocale::c();
        grouped.setNumberOptions({});
        text = grouped.toString(number, 'f', hasPrecision ? precision : 2);
        text.replace(u',', u'\x1F'); // the group separator of the machine below
        break;
    }
    case u'g':
        // Without a precision, %g keeps 15 significant digits and %e keeps 15 digits after the
        // point.
        text = QString::number(number, 'g', hasPrecision ? precision : 15);
        break;
    case u'e':
        text = QString::number(number, 'e', hasPrecision ? precision : 15);
        break;
    case u'm':
        text = QString::number(number, 'f', hasPrecision ? precision : 2) + u' ' + locale.currencySymbol();
        break;
    }
    // The dot that QString::number writes becomes the format's DecimalSeparator, or else the
    // locale's decimal point.
    const QString separator
        = format.decimalSeparator.isEmpty() ? locale.decimalPoint() : format.decimalSeparator;
    text.replace(u'.', separator).replace(u'\x1F', locale.groupSeparator());
    // A width pads with blanks on the left, or on the right with the - flag, so 3.5 with %6.1f
    // gives "   3.5". Text longer than the width stays whole.
    if (text.size() < width)
        text = match.captured(1).isEmpty() ? text.rightJustified(width) : text.leftJustified(width);
    // Only the matched specifier is replaced, so "Total %8.2f kg" keeps its surrounding words.
    QString result = format.format;
    result.replace(match.capturedStart(), match.capturedLength(), text);
    return result;
}
