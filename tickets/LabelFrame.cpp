/*
 * Reads and writes the frame of an object or a band in the report's attributes. A table maps the
 * report's style names to Qt pen styles, with fsDouble read as a solid line flagged doubleLine.
 * readFrom fills the frame-wide line first and gives a side a Line of its own only where the
 * layout names one; line() falls back to the frame-wide line for every other side. writeTo writes
 * only the frame-wide fields that differ from what the attributes hold, so other frame attributes
 * keep their stored values.
 */
#include "tickets/LabelFrame.h"

#include "tickets/LabelAttributes.h"

#include <cmath>

namespace {
struct StyleName
{
    const char16_t *name;
    Qt::PenStyle style;
};
// fsSolid comes before fsDouble and both map to SolidLine, so a search by pen style finds fsSolid
// first.
constexpr StyleName styleNames[] = {
    { u"fsSolid", Qt::SolidLine },
    { u"fsDash", Qt::DashLine },
    { u"fsDot", Qt::DotLine },
    { u"fsDashDot", Qt::DashDotLine },
    { u"fsDashDotDot", Qt::DashDotDotLine },
    { u"fsDouble", Qt::SolidLine },
};
} // namespace

namespace {
void readLine(const LabelAttributes &attributes, const QString &prefix, const LabelFrame::Line &common,
              std::optional<LabelFrame::Line> &side)
{
    // A side with none of its three attributes gets no line of its own.
    if (!attributes.contains(QString(prefix + u"Width")) && !attributes.contains(QString(prefix + u"Color"))
        && !attributes.contains(QString(prefix + u"Style")))
        return;
    LabelFrame::Line line = common;
    if (const auto value = attributes.number(QString(prefix + u"Width")))
        line.width = *value;
    if (const auto value = attributes.number(QString(prefix + u"Color")))
        line.color = qint64(std::llround(*value));
    // A missing or unknown style name leaves the inherited style and doubleLine unchanged.
    const QString styleName = attributes.value(QString(prefix + u"Style"));
    for (const StyleName &entry : styleNames) {
        if (styleName == QStringView(entry.name)) {
            line.style = entry.style;
            line.doubleLine = styleName == u"fsDouble";
        }
    }
    side = line;
}
} // namespace

LabelFrame::Line LabelFrame::line(Side side) const
{
    const Line common { width, color, style, doubleLine };
    switch (side) {
    case Left:
        return left.value_or(common);
    case Right:
        return right.value_or(common);
    case Top:
        return top.value_or(common);
    // Bottom, and any other value passed in, reads the bottom side.
    default:
        return bottom.value_or(common);
    }
}

void LabelFrame::readFrom(const LabelAttributes &attributes)
{
    // Only the low four bits are kept, so Frame.Typ="17" gives sides 1, the left side only.
    if (const auto value = attributes.number(u"Frame.Typ"))
        sides = int(std::lround(*value)) & All;
    if (const auto value = attributes.number(u"Frame.Width"))
        width = *value;
    if (const auto value = attributes.number(u"Frame.Color"))
        color = qint64(std::llround(*value));
    const QString styleName = attributes.value(u"Frame.Style");
    for (const StyleName &entry : styleNames) {
        if (styleName == QStringView(entry.name))
            style = entry.style;
    }
    // Set from the name directly, so doubleLine is false for any other name and for a missing one.
    doubleLine = styleName == u"fsDouble";
    // Built after the frame-wide fields, so each side inherits what was just read.
    const Line common { width, color, style, doubleLine };
    readLine(attributes, QStringLiteral("Frame.LeftLine."), common, left);
    readLine(attributes, QStringLiteral("Frame.RightLine."), common, right);
    readLine(attributes, QStringLiteral("Frame.TopLine."), common, top);
    readLine(attributes, QStringLiteral("Frame.BottomLine."), common, bottom);
    shadow = attributes.boolean(u"Frame.DropShadow", false);
    shadowWidth = attributes.number(u"Frame.ShadowWidth", 4);
    if (const auto value = attributes.number(u"Frame.ShadowColor"))
        shadowColor = qint64(std::llround(*value));
}

void LabelFrame::writeTo(LabelAttributes &attributes) const
{
    // Only what differs is written, so a style this class reads only roughly
    // (a double line) stays as the file had it.
    LabelFrame stored;
    stored.readFrom(attributes);
    // Frame.Typ is also written when it is absent, so an edit always leaves an explicit sides
    // value. A frame read from fsDouble that is still SolidLine leaves Frame.Style="fsDouble" in
    // place, while DashLine writes "fsDash".
    if (stored.sides != sides || !attributes.contains(u"Frame.Typ"))
        attributes.setValue(QStringLiteral("Frame.Typ"), QString::number(sides));
    if (stored.width != width)
        attributes.setNumber(QStringLiteral("Frame.Width"), width);
    if (stored.color != color)
        attributes.setValue(QStringLiteral("Frame.Color"), QString::number(color));
    if (stored.style != style) {
        // The first entry with the pen style wins, so SolidLine is written as fsSolid.
        for (const StyleName &entry : styleNames) {
            if (entry.style == style) {
                attributes.setValue(QStringLiteral("Frame.Style"), QString::fromUtf16(entry.name));
                break;
            }
        }
    }
}
