/*
 * Reads and writes a label object's properties through its attribute map, keyed by the attribute
 * names of the layout file, with most getters falling back to a default when an attribute is
 * absent. Element names map to kinds through a shared tag table. Enumerations are matched by their
 * position in name arrays. The text and picture accessors try several attribute names in turn, so
 * that layouts of different ages read, and keep their own style when written. Setters only change
 * attributes, and newMemo builds a fresh text object by calling them.
 */
#include "tickets/LabelObject.h"

#include "tickets/LabelTagTable.h"

#include <cmath>

namespace {
// Both TfrxMemoView and TfrxSysMemoView are listed with Memo, so either element reads as a text
// object.
constexpr LabelTag<LabelObject::Kind> kindTags[] = {
    { LabelObject::Kind::Memo, u"TfrxMemoView" },
    { LabelObject::Kind::Line, u"TfrxLineView" },
    { LabelObject::Kind::Shape, u"TfrxShapeView" },
    { LabelObject::Kind::Picture, u"TfrxPictureView" },
    { LabelObject::Kind::Barcode, u"TfrxBarCodeView" },
    { LabelObject::Kind::Barcode2D, u"TfrxBarcode2DView" },
    { LabelObject::Kind::Memo, u"TfrxSysMemoView" },
};

// The attributes that hold a picture, the newest first.
constexpr const char16_t *pictureAttributes[] = { u"Picture.PropData", u"Picture.Data", u"PictureData" };

// Turns an attribute's text into the enumerator at the same position in names, by exact,
// case-sensitive comparison; for example "haRight" is at index 2 and gives HAlign::Right. A
// missing or unknown value gives fallback, so the enumerators' order must match the array's.
template<typename Enum, qsizetype N>
Enum enumValue(const LabelAttributes &attributes, QStringView name, const char16_t *const (&names)[N],
               Enum fallback)
{
    const QString text = attributes.value(name);
    for (qsizetype i = 0; i < N; ++i) {
        if (text == QStringView(names[i]))
            return Enum(i);
    }
    return fallback;
}

// The setters index these arrays by int(value), so each array must list its names in the order of
// the enum's enumerators.
constexpr const char16_t *hAlignNames[] = { u"haLeft", u"haCenter", u"haRight", u"haBlock" };
constexpr const char16_t *vAlignNames[] = { u"vaTop", u"vaCenter", u"vaBottom" };
constexpr const char16_t *shapeNames[] = { u"skRectangle", u"skRoundRectangle", u"skEllipse",  u"skTriangle",
                                           u"skDiamond",   u"skDiagonal1",      u"skDiagonal2" };
} // namespace

LabelObject::LabelObject(Kind kind, const QString &tag)
    : m_kind(kind)
    , m_tag(tag)
{
}

QString LabelObject::tagName(Kind kind)
{
    return labelTagName(kindTags, kind);
}

std::optional<LabelObject::Kind> LabelObject::kindOfTag(QStringView tag)
{
    return labelKindOfTag(kindTags, tag);
}

QString LabelObject::name() const
{
    return m_attributes.value(u"Name");
}

void LabelObject::setName(const QString &name)
{
    m_attributes.setValue(QStringLiteral("Name"), name);
}

bool LabelObject::isVisible() const
{
    return m_attributes.boolean(u"Visible", true);
}

QRectF LabelObject::geometry() const
{
    // A missing coordinate or size reads as 0.
    return QRectF(m_attributes.number(u"Left", 0), m_attributes.number(u"Top", 0),
                  m_attributes.number(u"Width", 0), m_attributes.number(u"Height", 0));
}

void LabelObject::setGeometry(const QRectF &geometry)
{
    m_attributes.updateNumber(QStringLiteral("Left"), geometry.left());
    m_attributes.updateNumber(QStringLiteral("Top"), geometry.top());
    m_attributes.updateNumber(QStringLiteral("Width"), geometry.width());
    m_attributes.updateNumber(QStringLiteral("Height"), geometry.height());
}

// The first name present wins, even when its value is empty, so a file's Text hides any older Memo
// attribute.
QString LabelObject::text() const
{
    if (m_attributes.contains(u"Text"))
        return m_attributes.value(u"Text");
    if (m_attributes.contains(u"Memo.Text"))
        return m_attributes.value(u"Memo.Text");
    if (m_attributes.contains(u"Memo.UTF8W"))
        return m_attributes.value(u"Memo.UTF8W");
    // The oldest layouts: the UTF-8 bytes of the text, one character each.
    return QString::fromUtf8(m_attributes.value(u"Memo.UTF8").toLatin1());
}

void LabelObject::setText(const QString &text)
{
    // Written where the file keeps it, so that an older layout stays in its style.
    if (!m_attributes.contains(u"Text")) {
        if (m_attributes.contains(u"Memo.Text"))
            return m_attributes.setValue(QStringLiteral("Memo.Text"), text);
        if (m_attributes.contains(u"Memo.UTF8W"))
            return m_attributes.setValue(QStringLiteral("Memo.UTF8W"), text);
        // This is the inverse of text(): each UTF-8 byte is stored as one character.
        if (m_attributes.contains(u"Memo.UTF8"))
            return m_attributes.setValue(QStringLiteral("Memo.UTF8"), QString::fromLatin1(text.toUtf8()));
    }
    // This is reached when Text exists or no text attribute exists at all, as on a new object.
    m_attributes.setValue(QStringLiteral("Text"), text);
}

QString LabelObject::dataField() const
{
    return m_attributes.value(u"DataField");
}

QString LabelObject::dataSetName() const
{
    const QString name = m_attributes.value(u"DataSetName");
    // A missing or empty DataSetName falls back to DataSet.
    return name.isEmpty() ? m_attributes.value(u"DataSet") : name;
}

bool LabelObject::allowsExpressions() const
{
    return m_attributes.boolean(u"AllowExpressions", true);
}

QString LabelObject::expressionOpen() const
{
    const QString delimiters = m_attributes.value(u"ExpressionDelimiters");
    const qsizetype comma = delimiters.indexOf(u',');
    // comma > 0 requires a non-empty opening part; for example "<%,%>" gives "<%". No delimiters,
    // or a leading comma, gives "[".
    return comma > 0 ? delimiters.left(comma) : QStringLiteral("[");
}

QString LabelObject::expressionClose() const
{
    const QString delimiters = m_attributes.value(u"ExpressionDelimiters");
    const qsizetype comma = delimiters.indexOf(u',');
    // The closing part needs at least one character after the comma, so "<%," gives "]".
    return comma > 0 && comma + 1 < delimiters.size() ? delimiters.mid(comma + 1) : QStringLiteral("]");
}

LabelFont LabelObject::font(const LabelAttributes &parent) const
{
    LabelFont font;
    // The parent is read first and the object's own attributes override it. ParentFont defaults to
    // true, and font() with an empty parent then yields the object's own values over LabelFont's
    // defaults.
    if (m_attributes.boolean(u"ParentFont", true))
        font.readFrom(parent);
    font.readFrom(m_attributes);
    return font;
}

void LabelObject::setFont(const LabelFont &font)
{
    font.writeTo(m_attributes);
    // Once ParentFont is false, font(parent) no longer reads the band, so any property that
    // writeTo leaves out stops coming from it.
    m_attributes.setBoolean(QStringLiteral("ParentFont"), false);
}

LabelObject::HAlign LabelObject::hAlign() const
{
    return enumValue(m_attributes, u"HAlign", hAlignNames, HAlign::Left);
}

void LabelObject::setHAlign(HAlign align)
{
    m_attributes.setValue(QStringLiteral("HAlign"), QString::fromUtf16(hAlignNames[int(align)]));
}

LabelObject::VAlign LabelObject::vAlign() const
{
    return enumValue(m_attributes, u"VAlign", vAlignNames, VAlign::Top);
}

void LabelObject::setVAlign(VAlign align)
{
    m_attributes.setValue(QStringLiteral("VAlign"), QString::fromUtf16(vAlignNames[int(align)]));
}

bool LabelObject::wordWrap() const
{
    return m_attributes.boolean(u"WordWrap", true);
}

void LabelObject::setWordWrap(bool wrap)
{
    m_attributes.setBoolean(QStringLiteral("WordWrap"), wrap);
}

bool LabelObject::isClipped() const
{
    return m_attributes.boolean(u"Clipped", true);
}

bool LabelObject::isRightToLeft() const
{
    return m_attributes.boolean(u"RTLReading", false);
}

double LabelObject::gapX() const
{
    // Missing gaps default to 2 pixels horizontally and 1 vertically.
    return m_attributes.number(u"GapX", 2);
}

double LabelObject::gapY() const
{
    return m_attributes.number(u"GapY", 1);
}

double LabelObject::lineSpacing() const
{
    return m_attributes.number(u"LineSpacing", 2);
}

LabelFrame LabelObject::frame() const
{
    LabelFrame frame;
    frame.readFrom(m_attributes);
    return frame;
}

void LabelObject::setFrame(const LabelFrame &frame)
{
    frame.writeTo(m_attributes);
}

qint64 LabelObject::fillColor() const
{
    return LabelColor::fillOf(m_attributes);
}

void LabelObject::setFillColor(qint64 color)
{
    m_attributes.setValue(QStringLiteral("Color"), QString::number(color));
    // Fill.BackColor is only updated when it already exists, so no fill attribute is added to
    // objects that had none, while Color is always written.
    if (m_attributes.contains(u"Fill.BackColor"))
        m_attributes.setValue(QStringLiteral("Fill.BackColor"), QString::number(color));
}

LabelObject::Shape LabelObject::shape() const
{
    return enumValue(m_attributes, u"Shape", shapeNames, Shape::Rectangle);
}

QByteArray LabelObject::pictureData() const
{
    QString hex;
    // The names are tried newest first, and the first non-empty value is used.
    for (const char16_t *name : pictureAttributes) {
        hex = m_attributes.value(name);
        if (!hex.isEmpty())
            break;
    }
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.isEmpty())
        return {};
    // The older form: a length-prefixed class name (TPngImage, TJPEGImage,
    // TBitmap, TGIFImage, ...), then the image; the newer one has the image alone.
    const int nameLength = quint8(bytes.at(0));
    // A prefix is taken to be present when the first byte is a length shorter than the data and
    // the next byte is 'T'. For example 09 "TPngImage" followed by a PNG returns the bytes from
    // index 10.
    if (nameLength > 0 && nameLength < bytes.size() && bytes.at(1) == 'T')
        return bytes.mid(1 + nameLength);
    return bytes;
}

void LabelObject::setPictureData(const QByteArray &fileContent)
{
    // Stored as the older engine stores each format, its class name first;
    // bitmaps and JPEG pictures carry their length before the image.
    QByteArray className = "TPngImage";
    // Any content that is not recognised as JPEG, bitmap or GIF by its leading bytes is labelled
    // TPngImage.
    bool withLength = false;
    if (fileContent.startsWith("\xFF\xD8")) {
        className = "TJPEGImage";
        withLength = true;
    } else if (fileContent.startsWith("BM")) {
        className = "TBitmap";
        withLength = true;
    } else if (fileContent.startsWith("GIF8")) {
        className = "TGIFImage";
    }
    QByteArray bytes;
    // The class name is prefixed with its length in one byte.
    bytes.append(char(className.size())).append(className);
    if (withLength) {
        const quint32 size = quint32(fileContent.size());
        // The size is written little-endian in four bytes; for example 1000 (0x3E8) becomes E8 03
        // 00 00.
        for (int i = 0; i < 4; ++i)
            bytes.append(char((size >> (8 * i)) & 0xFF));
    }
    bytes.append(fileContent);
    // It is written as upper-case hex under the newest name, which pictureData tries first.
    m_attributes.setValue(QStringLiteral("Picture.PropData"), QString::fromLatin1(bytes.toHex().toUpper()));
}

QString LabelObject::pictureFile() const
{
    return m_attributes.value(u"FileLink");
}

LabelObject LabelObject::newMemo(const QString &name, const QRectF &geometry)
{
    // setFont also sets ParentFont to false, so the memo ignores its band's font, and setText
    // writes an empty Text attribute because the new object has no older text attribute.
    LabelObject memo(Kind::Memo);
    memo.setName(name);
    memo.setGeometry(geometry);
    LabelFont font;
    font.color = LabelColor::WindowText;
    memo.setFont(font);
    memo.m_attributes.setValue(QStringLiteral("Frame.Typ"), QStringLiteral("0"));
    memo.setText(QString());
    return memo;
}
