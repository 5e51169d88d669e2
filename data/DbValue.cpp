/*
 * Converts DbValue, a variant over null, integer, float, text, date, time and timestamp, into each
 * target kind. Each toX method switches on the held kind. Null gives zero, an empty text or an
 * invalid date or time; the matching kind and its close relatives pass through; texts go through
 * the parsing helpers in the anonymous namespace. Any other kind throws StationError, and its
 * message holds the value's toText() form and the wanted kind's name from typeName.
 */
#include "data/DbValue.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

QString typeName(DbValue::Type type)
{
    // NULL is a fixed word; every other kind is named through StationTexts. The final return is
    // reached only for a value outside the enumeration.
    switch (type) {
    case DbValue::Type::Null:
        return QStringLiteral("NULL");
    case DbValue::Type::Integer:
        return StationTexts::anInteger();
    case DbValue::Type::Float:
        return StationTexts::aNumber();
    case DbValue::Type::Text:
        return StationTexts::aText();
    case DbValue::Type::Date:
        return StationTexts::aDate();
    case DbValue::Type::Time:
        return StationTexts::aTime();
    case DbValue::Type::Timestamp:
        return StationTexts::aTimestamp();
    }
    return {};
}

// Marked noreturn, so a case that ends in this call does not fall through into the next case
// label. It relies on toText(), which never throws for any kind.
[[noreturn]] void cannotConvert(const DbValue &value, DbValue::Type wanted)
{
    throw StationError(StationTexts::notAValid(value.toText(), typeName(wanted)));
}

// A decimal number written with a point, or with the current locale's decimal
// separator, surrounding blanks ignored.
bool parseFloat(const QString &text, double *result)
{
    // Blank-only text is refused before parsing. The C locale is tried first, so "2.5" reads the
    // same everywhere; "2,5" then succeeds only when the default locale uses a comma separator. A
    // result such as infinity is refused by the isfinite check.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    *result = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        *result = QLocale().toDouble(trimmed, &ok);
    return ok && std::isfinite(*result);
}

// TimeOfDay from "HH:MM[:SS[.ffff]]".
bool parseTime(const QString &text, TimeOfDay *result)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,4}))?)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).toInt();
    const QString fractionText = match.captured(4);
    // The fraction is padded on the right to four digits, so ".5" gives 5000 and ".25" gives 2500.
    // A missing seconds group reads as 0, because toInt on an empty capture returns 0.
    const int fraction
        = fractionText.isEmpty() ? 0 : QString(fractionText + QStringLiteral("000")).left(4).toInt();
    // The pattern allows one or two hour digits and two minute and second digits, so values such
    // as 24 or 99 get through it and are refused here.
    if (hours > 23 || minutes > 59 || seconds > 59)
        return false;
    *result = TimeOfDay::fromHms(hours, minutes, seconds, fraction);
    return true;
}

QDate parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A plain ISO date is tried first. Text with a time part after the date fails that parse, so
    // it is read as an ISO date-time and only its date is kept.
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(trimmed, Qt::ISODate).date();
    return date;
}

} // namespace

// An int is widened so that int and qint64 arguments both hold the Integer kind.
DbValue::DbValue(int value)
    : m_value(qint64(value))
{
}

DbValue::DbValue(qint64 value)
    : m_value(value)
{
}

DbValue::DbValue(double value)
    : m_value(value)
{
}

DbValue::DbValue(const QString &value)
    : m_value(value)
{
}

DbValue::DbValue(QDate value)
{
    // An invalid date is not stored: m_value keeps its default, so no value ever holds an invalid
    // Date. The QDateTime constructor below does the same.
    if (value.isValid())
        m_value = value;
}

DbValue::DbValue(TimeOfDay value)
    : m_value(value)
{
}

DbValue::DbValue(const QDateTime &value)
{
    if (value.isValid())
        m_value = value;
}

DbValue::Type DbValue::type() const
{
    // The variant's index is cast straight to Type, so the enumerators must follow the order of
    // the variant's alternatives.
    return Type(m_value.index());
}

qint64 DbValue::toInteger() const
{
    switch (type()) {
    case Type::Null:
        return 0;
    case Type::Integer:
        return std::get<qint64>(m_value);
    case Type::Float: {
        // std::round sends halves away from zero: 2.5 gives 3 and -2.5 gives -3. The 9.2e18 bound
        // stays just under the qint64 limit of about 9.22e18, so the cast cannot overflow.
        const double value = std::round(std::get<double>(m_value));
        if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
            cannotConvert(*this, Type::Integer);
        return qint64(value);
    }
    case Type::Text: {
        const QString trimmed = std::get<QString>(m_value).trimmed();
        bool ok = false;
        // Whole-number text converts exactly. Text such as "2.0" fails here, is parsed as a float
        // and goes through the Float case, so "2.0" gives 2.
        const qint64 value = trimmed.toLongLong(&ok);
        if (ok)
            return value;
        // "2.0" and "2,5" are numbers too; a whole value converts exactly, others round.
        double number = 0;
        if (parseFloat(trimmed, &number))
            return DbValue(number).toInteger();
        cannotConvert(*this, Type::Integer);
    }
    default:
        cannotConvert(*this, Type::Integer);
    }
}

double DbValue::toFloat() const
{
    switch (type()) {
    case Type::Null:
        return 0;
    case Type::Integer:
        return double(std::get<qint64>(m_value));
    case Type::Float:
        return std::get<double>(m_value);
    case Type::Text: {
        double number = 0;
        if (parseFloat(std::get<QString>(m_value), &number))
            return number;
        cannotConvert(*this, Type::Float);
    }
    default:
        cannotConvert(*this, Type::Float);
    }
}

QString DbValue::toText() const
{
    switch (type()) {
    case Type::Null:
        return QString();
    case Type::Integer:
        return QString::number(std::get<qint64>(m_value));
    case Type::Float:
        // The shortest form that reads back as the same double, so 0.1 gives "0.1" and not a long
        // expansion.
        return QString::number(std::get<double>(m_value), 'g', QLocale::FloatingPointShortest);
    case Type::Text:
        return std::get<QString>(m_value);
    case Type::Date:
        return std::get<QDate>(m_value).toString(Qt::ISODate);
    case Type::Time:
        return std::get<TimeOfDay>(m_value).toString();
    case Type::Timestamp:
        // Seconds are the finest unit written, so any milliseconds are left out of the text.
        return std::get<QDateTime>(m_value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return QString();
}

QDate DbValue::toDate() const
{
    switch (type()) {
    case Type::Null:
        return QDate();
    case Type::Date:
        return std::get<QDate>(m_value);
    case Type::Timestamp:
        return std::get<QDateTime>(m_value).date();
    case Type::Text: {
        const QDate date = parseDate(std::get<QString>(m_value));
        if (date.isValid())
            return date;
        cannotConvert(*this, Type::Date);
    }
    default:
        cannotConvert(*this, Type::Date);
    }
}

TimeOfDay DbValue::toTime() const
{
    switch (type()) {
    case Type::Null:
        return TimeOfDay();
    case Type::Time:
        return std::get<TimeOfDay>(m_value);
    case Type::Timestamp:
        return TimeOfDay::fromQTime(std::get<QDateTime>(m_value).time());
    case Type::Text: {
        TimeOfDay time;
        if (parseTime(std::get<QString>(m_value), &time))
            return time;
        cannotConvert(*this, Type::Time);
    }
    default:
        cannotConvert(*this, Type::Time);
    }
}

QDateTime DbValue::toDateTime() const
{
    switch (type()) {
    case Type::Null:
        return QDateTime();
    case Type::Timestamp:
        return std::get<QDateTime>(m_value);
    case Type::Date:
        // A date becomes a timestamp at midnight, the same as date-only text below.
        return QDateTime(std::get<QDate>(m_value), QTime(0, 0));
    case Type::Text: {
        const QString trimmed = std::get<QString>(m_value).trimmed();
        // ISO with a "T" is tried first, then the same layout with a space, then a bare date at
        // midnight; the first valid result wins.
        QDateTime value = QDateTime::fromString(trimmed, Qt::ISODate);
        if (!value.isValid())
            value = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!value.isValid()) {
            const QDate date = QDate::fromString(trimmed, Qt::ISODate);
            if (date.isValid())
                value = QDateTime(date, QTime(0, 0));
        }
        if (value.isValid())
            return value;
        cannotConvert(*this, Type::Timestamp);
    }
    default:
        cannotConvert(*this, Type::Timestamp);
    }
}
