#include "tickets/LabelColor.h"

#include "tickets/LabelAttributes.h"

#include <cmath>
#include <iterator>

namespace LabelColor {

namespace {
// The system colours a layout may name (clBtnFace, clWindow, clWindowText,
// ...: the high byte 0xFF, the colour's index in the low byte), as a
// Windows of today shows them.
QColor systemColor(int index)
{
    static constexpr QRgb colours[] = {
        0xC8C8C8, // 0 scroll bar
        0x000000, // 1 desktop
        0x99B4D1, // 2 active caption
        0xBFCDDB, // 3 inactive caption
        0xF0F0F0, // 4 menu
        0xFFFFFF, // 5 window
        0x646464, // 6 window frame
        0x000000, // 7 menu text
        0x000000, // 8 window text
        0x000000, // 9 caption text
        0xB4B4B4, // 10 active border
        0xF4F7FC, // 11 inactive border
        0xABABAB, // 12 application workspace
        0x0078D7, // 13 highlight
        0xFFFFFF, // 14 highlighted text
        0xF0F0F0, // 15 button face
        0xA0A0A0, // 16 button shadow
        0x6D6D6D, // 17 grey text
        0x000000, // 18 button text
        0x000000, // 19 inactive caption text
        0xFFFFFF, // 20 button highlight
        0x696969, // 21 3-D dark shadow
        0xE3E3E3, // 22 3-D light
        0x000000, // 23 tooltip text
        0xFFFFE1, // 24 tooltip background
        0xFFFFFF, // 25 (none)
        0x0066CC, // 26 hot light
        0xB9D1EA, // 27 gradient of the active caption
        0xD7E4F2, // 28 gradient of the inactive caption
        0x3399FF, // 29 menu highlight
        0xF0F0F0, // 30 menu bar
    };
    if (index < 0 || index >= int(std::size(colours)))
        return Qt::black;
    return QColor::fromRgb(colours[index]);
}
} // namespace

QColor toQColor(qint64 value)
{
    const quint32 bits = quint32(value);
    if (bits == quint32(None) || bits == 0x20000000u) // none, default
        return {};
    if ((bits & 0xFF000000u) == 0xFF000000u)
        return systemColor(int(bits & 0xFFu));
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

qint64 fromQColor(const QColor &color)
{
    if (!color.isValid() || color.alpha() == 0)
        return None;
    return qint64(color.red()) | qint64(color.green()) << 8 | qint64(color.blue()) << 16;
}

qint64 fillOf(const LabelAttributes &attributes)
{
    const auto value = attributes.number(u"Color");
    return qint64(std::llround(value.value_or(attributes.number(u"Fill.BackColor", double(None)))));
}

} // namespace LabelColor
