#include "tickets/LabelBarcode.h"

#include "tickets/LabelObject.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace {

// How a bar type of the layout is encoded.
enum class Check {
    None, ///< no optional check digit
    Option, ///< option_2 = 1 adds it
    Digits, ///< EAN and UPC: a digit count without it, one more with it
};

struct BarType
{
    const char16_t *name;
    int symbology;
    Check check = Check::None;
    int digits = 0; ///< EAN/UPC: the digits before the check digit
    int withCheck = 0; ///< EAN/UPC: the symbology that takes the check digit as given
    bool twoD = false;
};

constexpr BarType barTypes[] = {
    { u"bcCode128", BARCODE_CODE128 },
    { u"bcCode128A", BARCODE_CODE128 },
    { u"bcCode128B", BARCODE_CODE128B },
    { u"bcCode128C", BARCODE_CODE128 },
    { u"bcCodeEAN128", BARCODE_CODE128 },
    { u"bcCodeEAN128A", BARCODE_CODE128 },
    { u"bcCodeEAN128B", BARCODE_CODE128B },
    { u"bcCodeEAN128C", BARCODE_CODE128 },
    { u"bcCodeEAN8", BARCODE_EANX, Check::Digits, 7, BARCODE_EANX_CHK },
    { u"bcCodeEAN13", BARCODE_EANX, Check::Digits, 12, BARCODE_EANX_CHK },
    { u"bcCodeUPC_A", BARCODE_UPCA, Check::Digits, 11, BARCODE_UPCA_CHK },
    { u"bcCodeUPC_E0", BARCODE_UPCE, Check::Digits, 7, BARCODE_UPCE_CHK },
    { u"bcCodeUPC_E1", BARCODE_UPCE, Check::Digits, 7, BARCODE_UPCE_CHK },
    { u"bcCode39", BARCODE_CODE39, Check::Option },
    { u"bcCode39Extended", BARCODE_EXCODE39, Check::Option },
    { u"bcCode93", BARCODE_CODE93 },
    { u"bcCode93Extended", BARCODE_CODE93 },
    { u"bcCode_2_5_interleaved", BARCODE_C25INTER, Check::Option },
    { u"bcCode_2_5_industrial", BARCODE_C25IND, Check::Option },
    { u"bcCode_2_5_matrix", BARCODE_C25STANDARD, Check::Option },
    { u"bcCodeCodabar", BARCODE_CODABAR, Check::Option },
    { u"bcCodeMSI", BARCODE_MSI_PLESSEY },
    { u"bcCodePostNet", BARCODE_POSTNET },
    { u"bcCodeQR", BARCODE_QRCODE, Check::None, 0, 0, true },
    { u"bcCodeDataMatrix", BARCODE_DATAMATRIX, Check::None, 0, 0, true },
    { u"bcCodePDF417", BARCODE_PDF417, Check::None, 0, 0, true },
    { u"bcCodeAztec", BARCODE_AZTEC, Check::None, 0, 0, true },
    { u"bcCodeMaxiCode", BARCODE_MAXICODE, Check::None, 0, 0, true },
};

const BarType *barTypeOf(const LabelObject &code)
{
    QString name = code.attributes().value(u"BarType");
    if (name.isEmpty())
        name = code.kind() == LabelObject::Kind::Barcode2D ? QStringLiteral("bcCodeQR")
                                                           : QStringLiteral("bcCode39");
    for (const BarType &type : barTypes) {
        if (name.compare(QStringView(type.name), Qt::CaseInsensitive) == 0)
            return &type;
    }
    return nullptr;
}

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Encodes value as the object's code; the error text of Zint when it cannot.
Symbol encode(const LabelObject &code, const QString &value, QString *error)
{
    const BarType *type = barTypeOf(code);
    if (!type) {
        *error = QStringLiteral("unknown bar type %1").arg(code.attributes().value(u"BarType"));
        return {};
    }
    Symbol symbol(ZBarcode_Create());
    symbol->symbology = type->symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = code.attributes().boolean(u"ShowText", true) ? 1 : 0;
    const bool checkDigit = code.attributes().boolean(u"CalcCheckSum", false);
    QString data = value;
    switch (type->check) {
    case Check::None:
        break;
    case Check::Option:
        if (checkDigit)
            symbol->option_2 = 1;
        break;
    case Check::Digits:
        // With CalcCheckSum the check digit is computed from the digits before
        // it; otherwise a full number carries its own, which must be right.
        data.remove(u' ');
        if (checkDigit && data.size() > type->digits)
            data.truncate(type->digits);
        else if (!checkDigit && data.size() == type->digits + 1)
            symbol->symbology = type->withCheck;
        break;
    }
    if (type->symbology == BARCODE_CODABAR && !data.isEmpty()
        && !QStringLiteral("ABCDabcd").contains(data.at(0))) {
        data = u'A' + data + u'B'; // start and stop characters, as the layout leaves them out
    }
    if (type->symbology == BARCODE_QRCODE) {
        const QString level = code.attributes().value(u"QRCode.ErrorLevels");
        const QStringList levels { QStringLiteral("ecLevelL"), QStringLiteral("ecLevelM"),
                                   QStringLiteral("ecLevelQ"), QStringLiteral("ecLevelH") };
        if (levels.contains(level))
            symbol->option_1 = int(levels.indexOf(level)) + 1;
    }
    if (type->symbology == BARCODE_DATAMATRIX)
        symbol->option_3 = DM_SQUARE;
    // A two-dimensional code with letters beyond ASCII says that it holds UTF-8,
    // so that readers do not guess another character set.
    const bool ascii = std::all_of(data.cbegin(), data.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (type->twoD && !ascii && type->symbology != BARCODE_MAXICODE)
        symbol->eci = 26;
    const QByteArray bytes = data.toUtf8();
    if (bytes.isEmpty()) {
        *error = QStringLiteral("nothing to encode");
        return {};
    }
    const int result = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    if (result >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        *error = QString::fromLatin1(symbol->errtxt);
        return {};
    }
    return symbol;
}

void paintCrossed(QPainter &painter, const QRectF &rect)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.topRight());
}

} // namespace

bool LabelBarcode::isKnownType(const LabelObject &code)
{
    return barTypeOf(code) != nullptr;
}

QString LabelBarcode::encodingError(const LabelObject &code, const QString &value)
{
    QString error;
    encode(code, value, &error);
    return error;
}

void LabelBarcode::paint(QPainter &painter, const LabelObject &code, const LabelFont &font,
                         const QString &value)
{
    const QRectF rect = code.geometry();
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    QString error;
    const Symbol symbol = encode(code, value, &error);
    if (!symbol) {
        paintCrossed(painter, rect);
        painter.restore();
        return;
    }
    const zint_vector &vector = *symbol->vector;
    const BarType *type = barTypeOf(code);

    // Turned about the box's centre; the code then fills a box of its own turned size.
    const int rotation = ((int(std::lround(code.attributes().number(u"Rotation", 0))) % 360) + 360) % 360;
    const bool sideways = rotation == 90 || rotation == 270;
    const QSizeF box = sideways ? rect.size().transposed() : rect.size();
    painter.translate(rect.center());
    painter.rotate(-rotation); // counter-clockwise, as the layout's angles go
    painter.translate(-box.width() / 2, -box.height() / 2);

    // The human-readable text in the object's font, in a strip under the bars.
    const QFont qfont = font.toQFont();
    const QFontMetricsF metrics(qfont);
    const double textStrip = vector.strings ? metrics.ascent() + metrics.descent() : 0;
    double barsBottom = 0;
    for (const zint_vector_rect *bar = vector.rectangles; bar; bar = bar->next)
        barsBottom = qMax(barsBottom, double(bar->y + bar->height));
    double sx = 0;
    double sy = 0;
    if (type->twoD) {
        // Square modules, as large as the box allows.
        sx = sy = qMin(box.width() / vector.width, box.height() / vector.height);
    } else {
        // Zint's vector has two units to the narrowest bar; the bars take
        // the box's height above the text.
        const double zoom = code.attributes().number(u"Zoom", 1);
        sx = qMin(zoom / 2, box.width() / vector.width);
        sy = qMax(1.0, box.height() - textStrip) / qMax(1.0, barsBottom);
    }
    // Whole device pixels to a module, from a corner on a pixel: a printer
    // prints every bar as wide as the code says, and a reader tells them apart.
    const QTransform device = painter.combinedTransform();
    const double devicePerUnit = std::hypot(device.m11(), device.m12());
    const double moduleDevice = 2 * sx * devicePerUnit;
    if (moduleDevice >= 1) {
        const double whole = std::floor(moduleDevice);
        sx = whole / (2 * devicePerUnit);
        if (type->twoD)
            sy = sx;
    }
    const QPointF corner = device.map(QPointF(0, 0));
    painter.translate(device.inverted().map(QPointF(std::round(corner.x()), std::round(corner.y()))));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = Qt::black;
    for (const zint_vector_rect *bar = vector.rectangles; bar; bar = bar->next) {
        const QRectF r(bar->x * sx, bar->y * sy, bar->width * sx, bar->height * sy);
        painter.fillRect(r, bar->colour == 8 ? QColor(Qt::white) : ink);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (const zint_vector_hexagon *hexagon = vector.hexagons; hexagon; hexagon = hexagon->next) {
        const double r = hexagon->diameter * sx / 2;
        QPolygonF polygon;
        for (int i = 0; i < 6; ++i) {
            const double angle = (60.0 * i + 30 + hexagon->rotation) * M_PI / 180;
            polygon << QPointF(hexagon->x * sx + r * std::cos(angle), hexagon->y * sy + r * std::sin(angle));
        }
        painter.setBrush(ink);
        painter.drawPolygon(polygon);
    }
    for (const zint_vector_circle *circle = vector.circles; circle; circle = circle->next) {
        const QPointF centre(circle->x * sx, circle->y * sy);
        const double r = circle->diameter * sx / 2;
        painter.setBrush(circle->colour ? QColor(Qt::white) : ink);
        painter.drawEllipse(centre, r, r);
    }
    painter.setFont(qfont);
    painter.setPen(LabelColor::toQColor(font.color).isValid() ? LabelColor::toQColor(font.color) : ink);
    for (const zint_vector_string *text = vector.strings; text; text = text->next) {
        const QString shown = QString::fromUtf8(reinterpret_cast<const char *>(text->text), text->length);
        const double width = metrics.horizontalAdvance(shown);
        double x = text->x * sx;
        if (text->halign == 0)
            x -= width / 2;
        else if (text->halign == 2)
            x -= width;
        painter.drawText(QPointF(x, box.height() - metrics.descent()), shown);
    }
    painter.restore();
}
