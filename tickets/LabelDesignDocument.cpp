/*
 * Keeps a LabelReport and its file name and routes every edit through m_undoStack as a command
 * object, so each change can be undone. Elements are addressed by LabelElementRef (page, band,
 * object), where a negative band or object stops the reference at the page or the band. Public
 * setters check their references against the current report, drop the invalid and duplicate ones,
 * and push a command only when something is left. The add methods give each new element a
 * report-wide unique name from uniqueName. save and saveAs mark the undo stack clean only after
 * the write returns.
 */
#include "tickets/LabelDesignDocument.h"

#include "data/StationError.h"
#include "data/StationTexts.h"
#include "tickets/LabelEditCommands.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/TicketReport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

LabelDesignDocument::LabelDesignDocument(LabelReport report, QString fileName, QObject *parent)
    : QObject(parent)
    , m_report(std::move(report))
    , m_fileName(std::move(fileName))
{
    // A report without pages gets one page and the ticket dataset, so the designer always has
    // somewhere to place bands.
    if (m_report.pages().size() == 0) {
        m_report.pages().append(LabelPage::newPage(QStringLiteral("Page1")));
        m_report.addDataset(TicketReport::datasetComponentName(), TicketReport::datasetName());
    }
}

void LabelDesignDocument::save()
{
    // Saving needs a file name, so a document that never had one must go through saveAs.
    if (m_fileName.isEmpty())
        throw StationError(StationTexts::layoutHasNoFileName());
    LabelLayoutFile::write(m_report, m_fileName);
    // The stack is marked clean only after write has returned, so a write that throws leaves the
    // document dirty.
    m_undoStack.setClean();
}

void LabelDesignDocument::saveAs(const QString &path)
{
    LabelLayoutFile::write(m_report, path);
    // The file name changes only after the write to the new path has returned.
    m_fileName = path;
    m_undoStack.setClean();
}

const LabelBand &LabelDesignDocument::band(const LabelElementRef &ref) const
{
    // Bounds are not checked here; callers pass references that isValid accepts.
    return m_report.pages().at(ref.page).bands().at(ref.band);
}

const LabelObject &LabelDesignDocument::object(const LabelElementRef &ref) const
{
    return band(ref).objects().at(ref.object);
}

const LabelAttributes &LabelDesignDocument::attributes(const LabelElementRef &ref) const
{
    // An object reference is tested first, then a band, and anything else is read as the page's
    // attributes.
    if (ref.isObject())
        return object(ref).attributes();
    if (ref.isBand())
        return band(ref).attributes();
    return page(ref.page).attributes();
}

LabelAttributes &LabelDesignDocument::attributesForEdit(const LabelElementRef &ref)
{
    LabelPage &page = m_report.pages()[ref.page];
    // A negative band or object index stops the reference at the page or the band, the same rule
    // isValid uses.
    if (ref.band < 0)
        return page.attributes();
    LabelBand &band = page.bands()[ref.band];
    if (ref.object < 0)
        return band.attributes();
    return band.objects()[ref.object].attributes();
}

QList<LabelElementRef> LabelDesignDocument::objects(int pageIndex) const
{
    QList<LabelElementRef> refs;
    const LabelPage &page = this->page(pageIndex);
    // References come in band order and then in object order within each band.
    for (int b = 0; b < page.bands().size(); ++b) {
        for (int o = 0; o < page.bands().at(b).objects().size(); ++o)
            refs.append({ pageIndex, b, o });
    }
    return refs;
}

bool LabelDesignDocument::isValid(const LabelElementRef &ref) const
{
    if (ref.page < 0 || ref.page >= m_report.pages().size())
        return false;
    // A page reference is valid only when its object index is negative too.
    if (ref.band < 0)
        return ref.object < 0;
    const LabelPage &page = this->page(ref.page);
    if (ref.band >= page.bands().size())
        return false;
    return ref.object < page.bands().at(ref.band).objects().size();
}

QList<LabelElementRef> LabelDesignDocument::validObjects(const QList<LabelElementRef> &refs) const
{
    QList<LabelElementRef> valid;
    for (const LabelElementRef &ref : refs) {
        // Keeps the first occurrence of each reference in the given order, so one object never
        // gets a command twice.
        if (ref.isObject() && isValid(ref) && !valid.contains(ref))
            valid.append(ref);
    }
    return valid;
}

void LabelDesignDocument::setGeometry(const QList<LabelElementRef> &refs, const QList<QRectF> &geometries,
                                      int mergeKey)
{
    QList<LabelElementRef> valid;
    QList<QRectF> rects;
    // References and geometries are paired by index, and extra entries in the longer list are
    // ignored; a duplicated reference is skipped together with its rectangle.
    for (qsizetype i = 0; i < refs.size() && i < geometries.size(); ++i) {
        if (refs.at(i).isObject() && isValid(refs.at(i)) && !valid.contains(refs.at(i))) {
            valid.append(refs.at(i));
            // Figures as the layout file writes them: five decimals of a pixel.
            const QRectF &r = geometries.at(i);
            // For example 12.3456789 becomes 12.34568, and a negative width or height is clamped
            // to 0 first.
            const auto round = [](double v) { return std::round(v * 1e5) / 1e5; };
            rects.append(QRectF(round(r.x()), round(r.y()), round(qMax(0.0, r.width())),
                                round(qMax(0.0, r.height()))));
        }
    }
    if (!valid.isEmpty())
        m_undoStack.push(new MoveResizeCommand(this, valid, rects, mergeKey));
}

void LabelDesignDocument::setText(const LabelElementRef &ref, const QString &text)
{
    if (ref.isObject() && isValid(ref))
        m_undoStack.push(new EditTextCommand(this, ref, text));
}

void LabelDesignDocument::setFont(const QList<LabelElementRef> &refs, const LabelFont &font)
{
    if (const auto valid = validObjects(refs); !valid.isEmpty())
        m_undoStack.push(new ChangeFontCommand(this, valid, font));
}

void LabelDesignDocument::setAlignment(const QList<LabelElementRef> &refs, LabelObject::HAlign hAlign,
                                       LabelObject::VAlign vAlign, bool wordWrap)
{
    if (const auto valid = validObjects(refs); !valid.isEmpty())
        m_undoStack.push(new ChangeAlignmentCommand(this, valid, hAlign, vAlign, wordWrap));
}

void LabelDesignDocument::setFrame(const QList<LabelElementRef> &refs, const LabelFrame &frame)
{
    if (const auto valid = validObjects(refs); !valid.isEmpty())
        m_undoStack.push(new ChangeFrameCommand(this, valid, frame));
}

void LabelDesignDocument::setFillColor(const QList<LabelElementRef> &refs, qint64 color)
{
    if (const auto valid = validObjects(refs); !valid.isEmpty())
        m_undoStack.push(new ChangeFillCommand(this, valid, color));
}

LabelElementRef LabelDesignDocument::addText(int pageIndex, int bandIndex, const QRectF &geometry,
                                             const QString &text)
{
    // The memo is named Memo1, Memo2 and so on, whichever number is free first.
    LabelObject memo = LabelObject::newMemo(uniqueName(QStringLiteral("Memo")), geometry);
    memo.setText(text);
    return addObject(pageIndex, bandIndex, memo, {});
}

LabelElementRef LabelDesignDocument::addObject(int pageIndex, int bandIndex, LabelObject object,
                                               const QString &text)
{
    const LabelPage &page = this->page(pageIndex);
    std::optional<LabelBand> newBand;
    // An index outside the page's bands puts the object on a new report title band appended after
    // the existing bands.
    if (bandIndex < 0 || bandIndex >= page.bands().size()) {
        // An object needs a band; a page without one gets a report title that
        // fills its printable height.
        LabelBand title(LabelBand::Kind::ReportTitle);
        title.setName(uniqueName(QStringLiteral("ReportTitle")));
        const double printable = page.paperSize().height() - page.margins().top() - page.margins().bottom();
        // Turns the page's millimetres into pixels of 1/96 inch: paper 100 mm high with 5 mm
        // margins leaves 90 mm, which is 90 * 96 / 25.4 = 340.15748 pixels after rounding to five
        // decimals.
        title.setHeight(std::round(printable * 96 / 25.4 * 1e5) / 1e5);
        newBand = title;
        bandIndex = int(page.bands().size());
    }
    // The object goes at the end of its band's objects, or at index 0 of the new band.
    const LabelElementRef ref { pageIndex, bandIndex,
                                newBand ? 0 : int(page.bands().at(bandIndex).objects().size()) };
    m_undoStack.push(new AddObjectCommand(this, ref, object, newBand, text));
    return ref;
}

LabelElementRef LabelDesignDocument::addLine(int page, int band, const QRectF &geometry)
{
    LabelObject line(LabelObject::Kind::Line);
    line.setName(uniqueName(QStringLiteral("Line")));
    line.setGeometry(geometry);
    line.attributes().setValue(QStringLiteral("Frame.Typ"), QStringLiteral("1"));
    return addObject(page, band, line, StationTexts::labelAddLine());
}

LabelElementRef LabelDesignDocument::addShape(int page, int band, const QRectF &geometry,
                                              LabelObject::Shape shape)
{
    // int(shape) indexes this list, so it follows the order of LabelObject::Shape.
    static const QStringList names { QStringLiteral("skRectangle"), QStringLiteral("skRoundRectangle"),
                                     QStringLiteral("skEllipse"),   QStringLiteral("skTriangle"),
                                     QStringLiteral("skDiamond"),   QStringLiteral("skDiagonal1"),
                                     QStringLiteral("skDiagonal2") };
    LabelObject object(LabelObject::Kind::Shape);
    object.setName(uniqueName(QStringLiteral("Shape")));
    object.setGeometry(geometry);
    object.attributes().setValue(QStringLiteral("Shape"), names.at(int(shape)));
    return addObject(page, band, object, StationTexts::labelAddShape());
}

LabelElementRef LabelDesignDocument::addPicture(int page, int band, const QRectF &geometry,
                                                const QString &path)
{
    QFile file(path);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A file that cannot be opened gives empty content, which fails the same image check, so
    // nothing is pushed and the error names the path.
    if (QImage::fromData(content).isNull())
        throw StationError(StationTexts::labelPictureUnreadable(QDir::toNativeSeparators(path)));
    LabelObject picture(LabelObject::Kind::Picture);
    picture.setName(uniqueName(QStringLiteral("Picture")));
    picture.setGeometry(geometry);
    picture.attributes().setBoolean(QStringLiteral("KeepAspectRatio"), true);
    picture.attributes().setBoolean(QStringLiteral("Center"), true);
    // The file's bytes are stored as they were read, not the decoded image.
    picture.setPictureData(content);
    return addObject(page, band, picture, StationTexts::labelAddPicture());
}

LabelElementRef LabelDesignDocument::addBarcode(int page, int band, const QRectF &geometry,
                                                const QString &barType, const QString &expression)
{
    // These five names match the two-dimensional entries of the bar type table LabelBarcode uses,
    // so the object kind agrees with the way it is painted.
    const bool twoD = barType == u"bcCodeQR" || barType == u"bcCodeDataMatrix" || barType == u"bcCodePDF417"
        || barType == u"bcCodeAztec" || barType == u"bcCodeMaxiCode";
    LabelObject code(twoD ? LabelObject::Kind::Barcode2D : LabelObject::Kind::Barcode);
    code.setName(uniqueName(QStringLiteral("BarCode")));
    code.setGeometry(geometry);
    code.attributes().setValue(QStringLiteral("BarType"), barType);
    code.attributes().setValue(QStringLiteral("Expression"), expression);
    code.attributes().setValue(QStringLiteral("Rotation"), QStringLiteral("0"));
    // A sample value, so the new code has something to show in the designer.
    code.attributes().setValue(QStringLiteral("Text"), QStringLiteral("12345678"));
    code.attributes().setValue(QStringLiteral("Zoom"), QStringLiteral("1"));
    return addObject(page, band, code, StationTexts::labelAddBarcode());
}

QList<LabelElementRef> LabelDesignDocument::duplicateObjects(const QList<LabelElementRef> &refs)
{
    QList<LabelElementRef> copies;
    const QList<LabelElementRef> valid = validObjects(refs);
    if (valid.isEmpty())
        return copies;
    // The macro groups every copy into one undo step, and m_batch stays set while the copies are
    // pushed.
    m_undoStack.beginMacro(StationTexts::labelDuplicate());
    m_batch = true;
    for (const LabelElementRef &ref : valid) {
        LabelObject copy = object(ref);
        copy.source() = LabelSource(); // a new element of the file
        // Trailing digits are stripped, so a copy of Memo12 gets the first free MemoN; a name of
        // digits only falls back to Object.
        const QString base = QString(copy.name()).remove(QRegularExpression(QStringLiteral("\\d+$")));
        copy.setName(uniqueName(base.isEmpty() ? QStringLiteral("Object") : base));
        copy.setGeometry(copy.geometry().translated(8, 8));
        // Read on each pass: QUndoStack::push runs the command's redo, so a second copy in the
        // same band gets the next index, and the source references stay valid because copies only
        // go at the end.
        const LabelElementRef at { ref.page, ref.band, int(band(ref).objects().size()) };
        m_undoStack.push(new AddObjectCommand(this, at, copy, std::nullopt, StationTexts::labelDuplicate()));
        copies.append(at);
    }
    m_batch = false;
    m_undoStack.endMacro();
    // One changed signal for the whole batch.
    emit changed();
    return copies;
}

LabelElementRef LabelDesignDocument::addBand(int pageIndex, LabelBand::Kind kind, double height)
{
    LabelBand band(kind);
    const QString tag = LabelBand::tagName(kind);
    // The tag's first four characters are dropped, so TfrxPageHeader gives PageHeader1.
    band.setName(uniqueName(tag.mid(4))); // TfrxPageHeader: PageHeader1, ...
    band.setHeight(height);
    const LabelPage &page = this->page(pageIndex);
    double top = 0;
    for (const LabelBand &other : page.bands().items())
        top = qMax(top, other.top() + other.height() + 20);
    band.attributes().setNumber(QStringLiteral("Top"), top);
    // Data bands are bound to fixed dataset names with a row count of 0.
    if (band.isData()) {
        band.attributes().setValue(QStringLiteral("DataSet"), QStringLiteral("Ticet1"));
        band.attributes().setValue(QStringLiteral("DataSetName"), QStringLiteral("Ticet"));
        band.attributes().setValue(QStringLiteral("RowCount"), QStringLiteral("0"));
    }
    const int index = int(page.bands().size());
    m_undoStack.push(new AddBandCommand(this, pageIndex, index, band));
    // The new band is appended, so its index is the old band count, and the reference stops at the
    // band.
    return { pageIndex, index, -1 };
}

void LabelDesignDocument::removeBand(const LabelElementRef &band)
{
    // Only a valid band reference is accepted; page and object references are ignored.
    if (band.isBand() && isValid(band))
        m_undoStack.push(new RemoveBandCommand(this, band));
}

void LabelDesignDocument::setBandAttributes(const LabelElementRef &band,
                                            const QList<LabelAttributes::Attribute> &values)
{
    if (band.isBand() && isValid(band))
        m_undoStack.push(new ChangeBandCommand(this, band, values));
}

void LabelDesignDocument::deleteObjects(const QList<LabelElementRef> &refs)
{
    if (const auto valid = validObjects(refs); !valid.isEmpty())
        m_undoStack.push(new DeleteObjectsCommand(this, valid));
}

void LabelDesignDocument::setPage(int pageIndex, const QSizeF &paperSize, const QMarginsF &margins,
                                  bool landscape)
{
    // Only the page index is checked here; paper size and margins pass to the command as they are.
    if (pageIndex >= 0 && pageIndex < m_report.pages().size())
        m_undoStack.push(new ChangePageCommand(this, pageIndex, paperSize, margins, landscape));
}

void LabelDesignDocument::setBandHeight(const LabelElementRef &band, double height)
{
    // A negative height becomes 0, and the result is rounded to five decimals like the other
    // figures.
    if (band.isBand() && isValid(band))
        m_undoStack.push(new ChangeBandHeightCommand(this, band, std::round(qMax(0.0, height) * 1e5) / 1e5));
}

QString LabelDesignDocument::uniqueName(const QString &base) const
{
    // Names of pages, bands and objects share one set across all pages, so a name is unique in the
    // whole report.
    QSet<QString> names;
    for (const LabelPage &page : m_report.pages().items()) {
        names.insert(page.name());
        for (const LabelBand &band : page.bands().items()) {
            names.insert(band.name());
            for (const LabelObject &object : band.objects().items())
                names.insert(object.name());
        }
    }
    // Gaps are filled: with Memo1 and Memo3 taken the result is Memo2. The loop ends because the
    // set of names is finite.
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        if (!names.contains(name))
            return name;
    }
}
