#pragma once

#include "tickets/LabelFont.h"

#include <QRectF>
#include <QString>

class LabelObject;
class QPainter;

/// Bar codes (TfrxBarCodeView) and two-dimensional codes (TfrxBarcode2DView)
/// of a label, encoded by the Zint library and painted as their bars.
///
/// The object's BarType names the symbology (bcCode128, bcCodeEAN13,
/// bcCodeQR, ...); CalcCheckSum adds the check digit where the symbology has
/// an optional one; ShowText prints the human-readable text under the bars;
/// Zoom is the width of the narrowest bar in pixels of 1/96 inch (the code is
/// narrowed to its box when it would not fit); Rotation turns the code by 90,
/// 180 or 270 degrees inside its box.
class LabelBarcode
{
public:
    /// Paints the code of value in the object's box. A value the symbology
    /// cannot encode (letters in an EAN-13, ...) paints the object's box
    /// crossed out, so a wrong label shows it is wrong rather than blank.
    static void paint(QPainter &painter, const LabelObject &code, const LabelFont &font,
                      const QString &value);

    /// Why value cannot be encoded as the object's code; empty when it can.
    static QString encodingError(const LabelObject &code, const QString &value);

    /// Whether the object's BarType is one this engine draws.
    static bool isKnownType(const LabelObject &code);
};
