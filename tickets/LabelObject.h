#pragma once

#include "tickets/LabelAttributes.h"
#include "tickets/LabelFont.h"
#include "tickets/LabelFrame.h"
#include "tickets/LabelSource.h"

#include <QRectF>
#include <QStringList>
#include <optional>

/// One object of a band or of a page: a text (memo), a line, a shape, a
/// picture, a bar code or a two-dimensional code, with its position relative
/// to the band (to the paper's printable area for an object of the page) in
/// pixels of 1/96 inch.
class LabelObject
{
public:
    enum class Kind { Memo, Line, Shape, Picture, Barcode, Barcode2D };
    enum class HAlign { Left, Center, Right, Block };
    enum class VAlign { Top, Center, Bottom };

    explicit LabelObject(Kind kind = Kind::Memo, const QString &tag = {});

    /// The element name of a kind, and back; nothing for an element that is
    /// no object. A system text (TfrxSysMemoView) is a text object.
    static QString tagName(Kind kind);
    static std::optional<Kind> kindOfTag(QStringView tag);

    Kind kind() const { return m_kind; }
    /// The element name the object had in its file, or its kind's.
    QString tagName() const { return m_tag.isEmpty() ? tagName(m_kind) : m_tag; }

    const LabelAttributes &attributes() const { return m_attributes; }
    LabelAttributes &attributes() { return m_attributes; }
    /// How the object stood in its file; its child elements (formats,
    /// highlights, ...) are kept there as read.
    const LabelSource &source() const { return m_source; }
    LabelSource &source() { return m_source; }

    QString name() const;
    void setName(const QString &name);
    bool isVisible() const;

    QRectF geometry() const;
    void setGeometry(const QRectF &geometry);

    // Text objects.
    /// The text: Text, or Memo.Text as older layouts write it (Memo.UTF8W,
    /// Memo.UTF8 in the oldest).
    QString text() const;
    void setText(const QString &text);
    /// The field a text object shows instead of its text (DataField, with
    /// DataSetName or DataSet); empty when it is not bound.
    QString dataField() const;
    QString dataSetName() const;
    /// Whether [expressions] in the text are evaluated, and their delimiters.
    bool allowsExpressions() const;
    QString expressionOpen() const;
    QString expressionClose() const;
    /// The object's font, the band's where the object takes its parent's font.
    LabelFont font(const LabelAttributes &parent) const;
    LabelFont font() const { return font(LabelAttributes()); }
    /// Sets a font of the object's own.
    void setFont(const LabelFont &font);
    HAlign hAlign() const;
    void setHAlign(HAlign align);
    VAlign vAlign() const;
    void setVAlign(VAlign align);
    bool wordWrap() const;
    void setWordWrap(bool wrap);
    bool isClipped() const;
    bool isRightToLeft() const;
    /// Space between the box and its text, in pixels.
    double gapX() const;
    double gapY() const;
    double lineSpacing() const;

    // Every kind.
    LabelFrame frame() const;
    void setFrame(const LabelFrame &frame);
    /// The fill colour; LabelColor::None for no fill.
    qint64 fillColor() const;
    void setFillColor(qint64 color);

    // Shapes and pictures.
    enum class Shape { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };
    Shape shape() const;
    /// The picture's image data as stored (Picture.PropData decoded); empty when none.
    QByteArray pictureData() const;
    /// Stores an image file's content as the picture (Picture.PropData).
    void setPictureData(const QByteArray &fileContent);
    /// The file the picture is read from when the layout stores no image
    /// (FileLink); empty when none.
    QString pictureFile() const;

    /// A new text object with the defaults of the designer: Arial with a
    /// character height of 13 pixels in the window text colour, no frame.
    static LabelObject newMemo(const QString &name, const QRectF &geometry);

    bool operator==(const LabelObject &) const = default;

private:
    Kind m_kind;
    QString m_tag;
    LabelAttributes m_attributes;
    LabelSource m_source;
};
