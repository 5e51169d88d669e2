#include "tickets/LabelAttributes.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
template<typename List> auto findAttribute(List &attributes, QStringView name)
{
    return std::find_if(attributes.begin(), attributes.end(),
                        [&](const LabelAttributes::Attribute &a) { return a.name == name; });
}

// The decimal separator of a number as written: the one character between
// its digits that is neither a digit, a sign nor the exponent's letter ("79,37013"
// on a Windows set to French); a dot when there is none.
QChar decimalSeparator(QStringView text)
{
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() || c == u'+' || c == u'-' || c == u'e' || c == u'E')
            continue;
        return c;
    }
    if (text.size() >= 2 && !text.at(0).isDigit() && text.at(0) != u'-' && text.at(0) != u'+'
        && text.at(1).isDigit())
        return text.at(0); // ",5"
    return u'.';
}
} // namespace

bool LabelAttributes::contains(QStringView name) const
{
    return findAttribute(m_attributes, name) != m_attributes.end();
}

QString LabelAttributes::value(QStringView name) const
{
    return value(name, QString());
}

QString LabelAttributes::value(QStringView name, const QString &fallback) const
{
    const auto it = findAttribute(m_attributes, name);
    return it == m_attributes.end() ? fallback : it->value;
}

std::optional<double> LabelAttributes::number(QStringView name) const
{
    const auto it = findAttribute(m_attributes, name);
    if (it == m_attributes.end())
        return std::nullopt;
    const QStringView text = QStringView(it->value).trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(text, &ok);
    if (!ok) {
        // Written with another decimal separator, as the older engine writes
        // numbers on a system whose language uses one.
        const QChar separator = decimalSeparator(text);
        if (separator == u'.' || separator.isSpace() || text.count(separator) != 1)
            return std::nullopt;
        QString dotted = text.toString();
        dotted.replace(separator, u'.');
        value = QLocale::c().toDouble(dotted, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double LabelAttributes::number(QStringView name, double fallback) const
{
    return number(name).value_or(fallback);
}

bool LabelAttributes::boolean(QStringView name, bool fallback) const
{
    const QString text = value(name);
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

void LabelAttributes::setValue(const QString &name, const QString &value)
{
    const auto it = findAttribute(m_attributes, name);
    if (it == m_attributes.end())
        m_attributes.append({ name, value });
    else
        it->value = value;
}

void LabelAttributes::setNumber(const QString &name, double value)
{
    // With the decimal separator the value had, so that a layout written
    // with decimal commas keeps them.
    QString text = formatNumber(value);
    const auto it = findAttribute(m_attributes, name);
    if (it != m_attributes.end()) {
        const QChar separator = decimalSeparator(QStringView(it->value).trimmed());
        if (separator != u'.' && !separator.isSpace())
            text.replace(u'.', separator);
    }
    setValue(name, text);
}

void LabelAttributes::updateNumber(const QString &name, double value)
{
    if (number(name) != value)
        setNumber(name, value);
}

void LabelAttributes::setBoolean(const QString &name, bool value)
{
    setValue(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void LabelAttributes::remove(QStringView name)
{
    m_attributes.removeIf([&](const Attribute &a) { return a.name == name; });
}

QString LabelAttributes::formatNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}
