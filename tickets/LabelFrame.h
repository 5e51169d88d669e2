#pragma once

#include "tickets/LabelColor.h"

#include <Qt>
#include <optional>

class LabelAttributes;

/// The frame of an object or a band (Frame.Typ, Frame.Width, Frame.Color,
/// Frame.Style): which sides have a line, and how it looks.
struct LabelFrame
{
    enum Side { Left = 1, Right = 2, Top = 4, Bottom = 8, All = 15 };

    int sides = 0;
    double width = 1; ///< pixels of 1/96 inch
    qint64 color = LabelColor::Black;
    Qt::PenStyle style = Qt::SolidLine;
    bool doubleLine = false; ///< fsDouble: two thin lines

    /// How one side is drawn: the frame's line, or the side's own
    /// (Frame.LeftLine.Width, .Color, .Style, ... as newer layouts write them).
    struct Line
    {
        double width = 1;
        qint64 color = LabelColor::Black;
        Qt::PenStyle style = Qt::SolidLine;
        bool doubleLine = false;
        bool operator==(const Line &) const = default;
    };
    /// Set only for a side the layout gives a line of its own.
    std::optional<Line> left, right, top, bottom;
    Line line(Side side) const;

    /// A shadow to the right and under the object (Frame.DropShadow).
    bool shadow = false;
    double shadowWidth = 4;
    qint64 shadowColor = LabelColor::Black;

    void readFrom(const LabelAttributes &attributes);
    /// Writes the properties that differ from what attributes hold (and Frame.Typ always).
    void writeTo(LabelAttributes &attributes) const;

    bool operator==(const LabelFrame &) const = default;
};
