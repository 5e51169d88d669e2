/*
 * Loads and saves report layouts as XML, keeping the file's own text wherever nothing changed.
 * fromXml decodes the bytes in their declared encoding. Reader walks the text with
 * QXmlStreamReader, storing for each page, band and object the text before its start tag, the
 * start tag itself and the text up to its end tag. It checks numeric attributes against fixed
 * ranges and keeps elements it does not know as raw text with their place. Writer rebuilds the
 * file from those pieces, patching changed start tags and formatting only new elements, and toXml
 * encodes the result back. Malformed or out-of-range content and I/O failures are thrown as
 * StationError.
 */
#include "tickets/LabelLayoutFile.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

const QString reportTag = QStringLiteral("TfrxReport");
const QString pageTag = QStringLiteral("TfrxReportPage");
const QString datasetsTag = QStringLiteral("Datasets");

// The limits past which a figure is taken for damage rather than design.
constexpr double maxPaperMm = 2000; // more than A0's long side
// At 96 pixels per inch, 100000 px is about 1042 inches, the 26 m noted. It bounds positions,
// object sizes, gaps and line spacing.
constexpr double maxLengthPx = 100000; // about 26 m
// Bounds Font.Height (of either sign) and an object's Frame.Width.
constexpr double maxFontPx = 1000;

// Holds m_source by reference, so the string must outlive the Reader. m_pos marks the first
// character not yet assigned to any piece, and each take call moves it forward, so the kept pieces
// laid end to end give back the source.
class Reader
{
public:
    Reader(const QString &source, const QString &fileName)
        : m_source(source)
        , m_fileName(fileName)
        , m_xml(source)
    {
    }

    LabelReport readReport()
    {
        // Skips the declaration and any comments. They are not cut out here; because m_pos is
        // still 0, they end up in the root's leading text.
        while (!m_xml.atEnd() && m_xml.readNext() != QXmlStreamReader::StartElement) { }
        if (m_xml.hasError())
            throwNotXml();
        // Reached when the document holds no element at all, for instance only a declaration.
        if (m_xml.tokenType() != QXmlStreamReader::StartElement)
            fail(StationTexts::layoutNoElement());
        if (m_xml.name() != reportTag) {
            fail(StationTexts::layoutWrongRoot(m_xml.name().toString(), reportTag));
        }
        LabelReport report;
        report.attributes() = attributes();
        takeStart(report.source(), report.attributes());
        checkNumber(report.attributes(), u"PrintOptions.Copies", 0, 999, StationTexts::layoutOwnerReport());
        readChildren(report.source(), [&](int order) {
            if (m_xml.name() == pageTag) {
                report.pages().append(readPage(order));
                return;
            }
            // Any child other than a page is cut out whole, together with the text before it.
            const auto [xml, elementStart] = unknownElement();
            // Only the first Datasets element in the plain form becomes the dataset list. Its
            // text, the offset of its tag in that text, its place and the list as read are kept so
            // that the writer can tell whether the list changed. A second element, or a richer
            // one, is kept like any unknown element.
            if (m_xml.name() == datasetsTag && !report.hasDatasetList()
                && readDatasets(report, QStringView(xml).mid(elementStart))) {
                report.fileForm().datasetsText = xml;
                report.fileForm().datasetsElementStart = elementStart;
                report.fileForm().datasetsOrder = order;
                report.fileForm().datasetsRead = report.datasets();
                return;
            }
            report.pages().appendUnknown(xml, order);
        });
        // What follows the root may only be comments and white space; anything
        // else is an error that QXmlStreamReader reports.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            throwNotXml();
        // After the root's end tag, everything left in the file is saved back unchanged.
        report.fileForm().trailing = m_source.mid(m_pos);
        // A single CRLF anywhere makes every newly written line end with CRLF.
        report.fileForm().lineEnd
            = m_source.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
        return report;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw StationError(StationTexts::layoutDamaged(QDir::toNativeSeparators(m_fileName), why));
    }

    [[noreturn]] void throwNotXml() const
    {
        QString reason = m_xml.errorString();
        // Full stops at the end of the reader's message are taken off before it is put into the
        // layout message.
        while (reason.endsWith(u'.'))
            reason.chop(1);
        fail(StationTexts::layoutNotXml(m_xml.lineNumber(), m_xml.columnNumber(), reason));
    }

    LabelAttributes attributes() const
    {
        LabelAttributes result;
        // Qualified names keep any namespace prefix, so each attribute is written back under the
        // name it had.
        for (const QXmlStreamAttribute &attribute : m_xml.attributes())
            result.setValue(attribute.qualifiedName().toString(), attribute.value().toString());
        return result;
    }

    // At a start tag: keeps its text and the text before it. An attribute
    // value cannot hold '<', so the start tag begins at the last '<' before
    // the reader's position.
    void takeStart(LabelSource &source, const LabelAttributes &attributes)
    {
        // characterOffset points just past the start tag's '>'. With m_pos at a newline followed
        // by two spaces and <b x="1">, leading becomes the newline and the two spaces, and
        // startTag becomes <b x="1">.
        const qsizetype end = m_xml.characterOffset();
        const qsizetype begin = m_source.lastIndexOf(u'<', end - 1);
        source.leading = m_source.mid(m_pos, begin - m_pos);
        source.startTag = m_source.mid(begin, end - begin);
        source.attributes = attributes;
        m_pos = end;
    }

    // At an end tag: keeps what came since the last child.
    void takeClosing(LabelSource &source)
    {
        const qsizetype end = m_xml.characterOffset();
        // This text includes the end tag itself, so the writer can reuse it unchanged.
        source.closing = m_source.mid(m_pos, end - m_pos);
        m_pos = end;
    }

    // A figure that is there must be a number within [min, max].
    void checkNumber(const LabelAttributes &attributes, QStringView name, double min, double max,
                     const QString &owner) const
    {
        // An absent attribute passes. One that is present but not a number fails like one out of
        // range: against [0, 999], both Copies="1000" and Copies="two" fail.
        if (!attributes.contains(name))
            return;
        const auto value = attributes.number(name);
        if (!value || *value < min || *value > max) {
            fail(StationTexts::layoutNumberOutOfRange(owner, name.toString(), attributes.value(name), min,
                                                      max));
        }
    }

    // Reads the children of the current element up to its end, each by
    // readChild with its place among them.
    template<typename ReadChild> void readChildren(LabelSource &parent, ReadChild readChild)
    {
        // order counts child elements only, not text or comments. The writer sorts by it.
        int order = 0;
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                readChild(order++);
                break;
            case QXmlStreamReader::EndElement:
                takeClosing(parent);
                return;
            default:
                break;
            }
        }
        // Running out of input before this element's end tag is reported with the XML reader's own
        // error.
        throwNotXml();
    }

    // The current element, start tag to end tag, as the file has it, with the
    // text before it; and where the element itself starts in that text.
    std::pair<QString, qsizetype> unknownElement()
    {
        // The element's '<' is looked up before skipping, while the reader still sits at its start
        // tag.
        const qsizetype start = m_source.lastIndexOf(u'<', m_xml.characterOffset() - 1);
        m_xml.skipCurrentElement();
        if (m_xml.hasError())
            throwNotXml();
        const qsizetype end = m_xml.characterOffset();
        // The second value lets a caller keep the leading text and replace only the element. With
        // m_pos at a newline and the tag two spaces further on, it is 3.
        std::pair<QString, qsizetype> result { m_source.mid(m_pos, end - m_pos), start - m_pos };
        m_pos = end;
        return result;
    }

    // A plain list of items is taken apart; anything richer is only kept.
    static bool readDatasets(LabelReport &report, QStringView xml)
    {
        // A second reader over the element alone. At depth 1 Datasets may have no attributes, and
        // at depth 2 only item elements are allowed, each taken as its attributes. Anything
        // deeper, any non-space text or a comment rejects the whole list, and the report is then
        // left untouched.
        QXmlStreamReader list(xml.toString());
        QList<LabelAttributes> items;
        int depth = 0;
        while (!list.atEnd()) {
            switch (list.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                if (depth == 1 && !list.attributes().isEmpty())
                    return false;
                if (depth == 2) {
                    if (list.name() != u"item")
                        return false;
                    LabelAttributes item;
                    for (const QXmlStreamAttribute &attribute : list.attributes())
                        item.setValue(attribute.qualifiedName().toString(), attribute.value().toString());
                    items.append(item);
                }
                if (depth > 2)
                    return false;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
                if (!list.isWhitespace())
                    return false;
                break;
            case QXmlStreamReader::Comment:
                return false;
            default:
                break;
            }
        }
        report.datasets() = items;
        report.setHasDatasetList(true);
        return true;
    }

    LabelPage readPage(int order)
    {
        LabelPage page;
        page.attributes() = attributes();
        takeStart(page.source(), page.attributes());
        page.source().order = order;
        const QString owner = StationTexts::layoutOwnerPage(page.name());
        const LabelAttributes &a = page.attributes();
        checkNumber(a, u"PaperWidth", 1, maxPaperMm, owner);
        checkNumber(a, u"PaperHeight", 1, maxPaperMm, owner);
        for (const QStringView margin : { u"LeftMargin", u"RightMargin", u"TopMargin", u"BottomMargin" })
            checkNumber(a, margin, 0, maxPaperMm, owner);
        const QSizeF paper = page.paperSize();
        const QMarginsF margins = page.margins();
        // The margins must leave a printable area. A width of 210 with margins of 10 and 200
        // fails, since 210 is not less than 210.
        if (margins.left() + margins.right() >= paper.width()
            || margins.top() + margins.bottom() >= paper.height())
            fail(StationTexts::layoutMarginsLeaveNothing(owner));
        readChildren(page.source(), [&](int childOrder) {
            const QString tag = m_xml.name().toString();
            // Band tags are tried first, then object tags. An object placed straight on the page
            // goes into the page's own object list, and anything else is kept as an unknown child
            // with its place.
            if (const auto kind = LabelBand::kindOfTag(tag)) {
                page.bands().append(readBand(*kind, tag, childOrder));
            } else if (const auto objectKind = LabelObject::kindOfTag(tag)) {
                page.objects().append(readObject(*objectKind, tag, childOrder));
            } else {
                auto xml = unknownElement().first;
                page.bands().appendUnknown(std::move(xml), childOrder);
            }
        });
        return page;
    }

    LabelBand readBand(LabelBand::Kind kind, const QString &tag, int order)
    {
        LabelBand band(kind, tag);
        band.attributes() = attributes();
        takeStart(band.source(), band.attributes());
        band.source().order = order;
        const QString owner = StationTexts::layoutOwnerBand(band.name());
        checkNumber(band.attributes(), u"Height", 0, maxLengthPx, owner);
        checkNumber(band.attributes(), u"Top", -maxLengthPx, maxLengthPx, owner);
        checkNumber(band.attributes(), u"RowCount", 0, 1000000, owner);
        checkFont(band.attributes(), owner);
        readChildren(band.source(), [&](int childOrder) {
            const QString childTag = m_xml.name().toString();
            if (const auto objectKind = LabelObject::kindOfTag(childTag)) {
                band.objects().append(readObject(*objectKind, childTag, childOrder));
            } else {
                auto xml = unknownElement().first;
                band.objects().appendUnknown(std::move(xml), childOrder);
            }
        });
        return band;
    }

    LabelObject readObject(LabelObject::Kind kind, const QString &tag, int order)
    {
        LabelObject object(kind, tag);
        object.attributes() = attributes();
        takeStart(object.source(), object.attributes());
        object.source().order = order;
        const QString owner = StationTexts::layoutOwnerObject(object.name());
        const LabelAttributes &a = object.attributes();
        checkNumber(a, u"Left", -maxLengthPx, maxLengthPx, owner);
        checkNumber(a, u"Top", -maxLengthPx, maxLengthPx, owner);
        // A line runs from its corner to the opposite one, in any direction.
        const double minSize = kind == LabelObject::Kind::Line ? -maxLengthPx : 0;
        checkNumber(a, u"Width", minSize, maxLengthPx, owner);
        checkNumber(a, u"Height", minSize, maxLengthPx, owner);
        checkNumber(a, u"Frame.Width", 0, maxFontPx, owner);
        checkNumber(a, u"GapX", -maxLengthPx, maxLengthPx, owner);
        checkNumber(a, u"GapY", -maxLengthPx, maxLengthPx, owner);
        checkNumber(a, u"LineSpacing", -maxLengthPx, maxLengthPx, owner);
        checkNumber(a, u"Rotation", -100000, 100000, owner);
        checkNumber(a, u"Zoom", 0, 1000, owner);
        checkFont(a, owner);
        // Its children (formats, highlights, ...) are kept as they are.
        m_xml.skipCurrentElement();
        if (m_xml.hasError())
            throwNotXml();
        // closing then spans the object's children and its end tag, and the writer repeats them
        // unchanged.
        takeClosing(object.source());
        return object;
    }

    void checkFont(const LabelAttributes &a, const QString &owner) const
    {
        // A negative Font.Height is accepted down to -1000, since LabelFont reads a negative
        // height as a character height.
        checkNumber(a, u"Font.Height", -maxFontPx, maxFontPx, owner);
        checkNumber(a, u"Font.Style", 0, 255, owner);
    }

    const QString &m_source;
    QString m_fileName;
    QXmlStreamReader m_xml;
    qsizetype m_pos = 0; ///< the end of what was taken so far
};

// Attribute values as the report XML writes them: the XML specials, the
// quote in use and the control characters as numeric references, everything
// else as it is.
void appendEscaped(QString &out, QStringView value, QChar quote = u'"')
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // Control characters become references because XML attribute normalisation would read a
        // literal tab or newline back as a space. The quote argument lets a value inside
        // apostrophes escape them too, so a'b becomes a&#39;b.
        if (u == u'"' || u == u'&' || u == u'<' || u == u'>' || u < 0x20 || c == quote)
            out += u"&#" + QString::number(u) + u';';
        else
            out += c;
    }
}

// A start tag written anew.
QString newStartTag(const QString &tag, const LabelAttributes &attributes, bool withChildren)
{
    // Attributes are written in the list's order, always in double quotes. withChildren false
    // gives a self-closing tag.
    QString out = u'<' + tag;
    for (const LabelAttributes::Attribute &attribute : attributes.list()) {
        out += u' ' + attribute.name + u"=\"";
        appendEscaped(out, attribute.value);
        out += u'"';
    }
    out += withChildren ? u">" : u"/>";
    return out;
}

// The start tag as read, with the values that changed changed in place,
// the attributes that went taken out and the new ones added at its end.
QString patchedStartTag(const QString &tag, const LabelAttributes &read, const LabelAttributes &now)
{
    QString out;
    // Skips '<' and the tag name, leaving i at the first space, '/' or '>'.
    qsizetype i = 1;
    while (i < tag.size() && !tag.at(i).isSpace() && tag.at(i) != u'/' && tag.at(i) != u'>')
        ++i;
    out += QStringView(tag).left(i);
    const QString tagName = tag.mid(1, i - 1);
    while (true) {
        // Each attribute span starts with the whitespace before it. A dropped attribute takes its
        // space with it, and a kept one keeps its spacing.
        const qsizetype spanStart = i;
        while (i < tag.size() && tag.at(i).isSpace())
            ++i;
        if (i >= tag.size() || tag.at(i) == u'/' || tag.at(i) == u'>') {
            // Rewinding to spanStart leaves the whitespace before '/>' or '>' to the tail that is
            // copied at the end.
            i = spanStart;
            break;
        }
        const qsizetype nameStart = i;
        while (i < tag.size() && tag.at(i) != u'=' && !tag.at(i).isSpace())
            ++i;
        const QString name = tag.mid(nameStart, i - nameStart);
        while (i < tag.size() && tag.at(i) != u'"' && tag.at(i) != u'\'')
            ++i;
        // An attribute without a quoted value cannot be patched, so the whole tag is made anew
        // from now.
        if (i >= tag.size())
            return newStartTag(tagName, now, !tag.endsWith(u"/>")); // not from a reader
        const QChar quote = tag.at(i);
        const qsizetype valueStart = i + 1;
        const qsizetype valueEnd = tag.indexOf(quote, valueStart);
        i = valueEnd + 1;
        // An attribute that is no longer in now is dropped.
        if (!now.contains(name))
            continue;
        // Values are compared decoded. An unchanged value keeps its original quoting and escapes,
        // and a changed one is escaped anew inside the same quote character.
        if (now.value(name) == read.value(name)) {
            out += QStringView(tag).mid(spanStart, i - spanStart);
        } else {
            out += QStringView(tag).mid(spanStart, valueStart - spanStart);
            appendEscaped(out, now.value(name), quote);
            out += quote;
        }
    }
    // Attributes the tag did not have go at its end in list order. <X Name="M1" Left="10"/> with
    // Left set to 20 and a new Width of 5 gives <X Name="M1" Left="20" Width="5"/>.
    for (const LabelAttributes::Attribute &attribute : now.list()) {
        if (read.contains(attribute.name))
            continue;
        out += u' ' + attribute.name + u"=\"";
        appendEscaped(out, attribute.value);
        out += u'"';
    }
    out += QStringView(tag).mid(i);
    return out;
}

class Writer
{
public:
    explicit Writer(const LabelReport &report)
        : m_report(report)
        , m_lineEnd(report.fileForm().lineEnd)
    {
    }

    QString write()
    {
        const LabelSource &source = m_report.source();
        // A read report keeps everything before its root tag; a new report gets an XML
        // declaration.
        QString out = source.isRead()
            ? source.leading
            : QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>") + m_lineEnd;
        QList<Child> children;
        const LabelReport::FileForm &form = m_report.fileForm();
        if (m_report.hasDatasetList()) {
            // A dataset list the file did not have goes first with key {-2, 0}, ahead of every new
            // child ({-1, n}) and every read one (order 0 and up). An unchanged list is copied as
            // read. A changed list keeps the text before its tag and has its element written anew.
            if (form.datasetsOrder < 0)
                children.append({ { -2, 0 }, newLeading(1) + datasetsElement(1) });
            else if (m_report.datasets() == form.datasetsRead)
                children.append({ { form.datasetsOrder, 0 }, form.datasetsText });
            else
                children.append({ { form.datasetsOrder, 0 },
                                  form.datasetsText.left(form.datasetsElementStart) + datasetsElement(1) });
        }
        addUnknown(children, m_report.pages());
        addKnown(children, m_report.pages(), [&](const LabelPage &page) { return pageText(page); });
        appendElement(out, 0, reportTag, m_report.attributes(), source, children);
        out += source.isRead() ? m_report.fileForm().trailing : m_lineEnd;
        return out;
    }

private:
    // A child's place: its place in the file, and for a new child the count
    // of new ones since the last child that was read.
    struct Child
    {
        // With pages read at orders 0 and 2, a page added after them gets {2, 1} and the next one
        // {2, 2}. They follow the read page and come before any read child at order 3; pages added
        // before every read page get {-1, 1}, {-1, 2}.
        std::pair<int, int> key;
        QString text;
    };

    // Two spaces per level of depth, after the line end.
    QString newLeading(int depth) const { return m_lineEnd + QString(depth * 2, u' '); }

    QString leading(const LabelSource &source, int depth) const
    {
        return source.isRead() ? source.leading : newLeading(depth);
    }

    template<typename T, typename Text>
    static void addKnown(QList<Child> &children, const LabelChildList<T> &list, Text text)
    {
        std::pair<int, int> last { -1, 0 };
        for (const T &item : list.items()) {
            // A read item without a recorded order (order below 0) is counted as new.
            if (item.source().isRead() && item.source().order >= 0)
                last = { item.source().order, 0 };
            else
                ++last.second;
            children.append({ last, text(item) });
        }
    }

    template<typename T> static void addUnknown(QList<Child> &children, const LabelChildList<T> &list)
    {
        for (const LabelUnknownElement &element : list.unknown())
            children.append({ { element.order, 0 }, element.xml });
    }

    void appendElement(QString &out, int depth, const QString &tag, const LabelAttributes &attributes,
                       const LabelSource &source, QList<Child> children) const
    {
        // stable_sort keeps append order among equal keys. New bands stay ahead of new page
        // objects that follow the same read child, and new items keep their order.
        std::stable_sort(children.begin(), children.end(),
                         [](const Child &a, const Child &b) { return a.key < b.key; });
        QString inner;
        for (const Child &child : std::as_const(children))
            inner += child.text;
        out += startTag(tag, attributes, source, !inner.isEmpty());
        if (inner.isEmpty()) {
            // A read element that had children and lost them all keeps its end tag.
            if (source.isRead() && !source.startTag.endsWith(u"/>"))
                out += source.closing;
            return;
        }
        out += inner;
        // A read element that was self-closing has no closing text, so children it gained get a
        // newly formatted end tag at this depth.
        out += source.isRead() && !source.closing.isEmpty() ? source.closing
                                                            : newLeading(depth) + u"</" + tag + u'>';
    }

    static QString startTag(const QString &tag, const LabelAttributes &attributes, const LabelSource &source,
                            bool withChildren)
    {
        if (!source.isRead())
            return newStartTag(tag, attributes, withChildren);
        // With unchanged attributes the start tag is reused character for character; otherwise it
        // is patched.
        QString text = attributes == source.attributes
            ? source.startTag
            : patchedStartTag(source.startTag, source.attributes, attributes);
        // A tag that was self-closing and now has children loses its '/': <Band/> becomes <Band>,
        // and appendElement adds the end tag.
        if (withChildren && text.endsWith(u"/>"))
            text = text.chopped(2) + u'>';
        return text;
    }

    QString datasetsElement(int depth) const
    {
        QString out = u'<' + datasetsTag + u'>';
        for (const LabelAttributes &item : m_report.datasets())
            out += newLeading(depth + 1) + newStartTag(QStringLiteral("item"), item, false);
        out += newLeading(depth) + u"</" + datasetsTag + u'>';
        return out;
    }

    QString pageText(const LabelPage &page) const
    {
        QString out = leading(page.source(), 1);
        QList<Child> children;
        // Bands and objects placed on the page share one child list, so they interleave by their
        // places in the file.
        addKnown(children, page.bands(), [&](const LabelBand &band) { return bandText(band, 2); });
        addKnown(children, page.objects(), [&](const LabelObject &object) { return objectText(object, 2); });
        addUnknown(children, page.bands());
        addUnknown(children, page.objects());
        appendElement(out, 1, pageTag, page.attributes(), page.source(), children);
        return out;
    }

    QString bandText(const LabelBand &band, int depth) const
    {
        QString out = leading(band.source(), depth);
        QList<Child> children;
        addKnown(children, band.objects(),
                 [&](const LabelObject &object) { return objectText(object, depth + 1); });
        addUnknown(children, band.objects());
        appendElement(out, depth, band.tagName(), band.attributes(), band.source(), children);
        return out;
    }

    QString objectText(const LabelObject &object, int depth) const
    {
        const LabelSource &source = object.source();
        QString out = leading(source, depth);
        // Objects are never given new children. A read object is followed by its closing text (its
        // children and end tag as read), and a new one stays self-closed.
        out += startTag(object.tagName(), object.attributes(), source, false);
        if (source.isRead())
            out += source.closing;
        return out;
    }

    const LabelReport &m_report;
    QString m_lineEnd;
};

} // namespace

LabelReport LabelLayoutFile::read(const QString &path)
{
    QFile file(path);
    // A failure to open reports the native path and Qt's reason.
    if (!file.open(QIODevice::ReadOnly)) {
        throw StationError(
            StationTexts::layoutCannotBeRead(QDir::toNativeSeparators(path), file.errorString()));
    }
    return fromXml(file.readAll(), path);
}

LabelReport LabelLayoutFile::fromXml(const QByteArray &content, const QString &fileName)
{
    // Decoded here, as its declaration says, so that every part of the file
    // can be kept as the very text the reader reads.
    QXmlStreamReader probe(content);
    // The probe stops at the document start, where the declared encoding is known. No declaration
    // means UTF-8, and a name that Qt cannot decode also falls back to UTF-8.
    while (!probe.atEnd() && probe.readNext() != QXmlStreamReader::StartDocument && !probe.hasError()) { }
    const QString encoding
        = probe.documentEncoding().isEmpty() ? QStringLiteral("UTF-8") : probe.documentEncoding().toString();
    QStringDecoder decoder(encoding.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    // By default the decoder skips an initial byte order mark, so source starts with the text.
    // Whether a mark was there is recorded below and written again on save.
    const QString source = decoder.decode(content);

    LabelReport report = Reader(source, fileName).readReport();
    report.fileForm().encoding = encoding;
    // Byte order marks for UTF-8, UTF-16 little-endian and UTF-16 big-endian are recognised.
    report.fileForm().byteOrderMark = content.startsWith("\xEF\xBB\xBF") || content.startsWith("\xFF\xFE")
        || content.startsWith("\xFE\xFF");
    return report;
}

QByteArray LabelLayoutFile::toXml(const LabelReport &report)
{
    const QString text = Writer(report).write();
    const QString &encoding = report.fileForm().encoding;
    // Encodes with the encoding recorded on reading; a report that was never read has none and
    // gets UTF-8. The fallback encoder for an unknown name writes no byte order mark.
    QStringEncoder encoder(encoding.isEmpty() ? "UTF-8" : encoding.toLatin1().constData(),
                           report.fileForm().byteOrderMark ? QStringConverter::Flag::WriteBom
                                                           : QStringConverter::Flag::Default);
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringEncoder::Utf8);
    return encoder.encode(text);
}

void LabelLayoutFile::write(const LabelReport &report, const QString &path)
{
    QSaveFile file(path);
    const QByteArray content = toXml(report);
    // QSaveFile replaces path only on commit. A failed open, a short write or a failed commit
    // therefore leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        throw StationError(StationTexts::layoutNotSaved(QDir::toNativeSeparators(path), file.errorString()));
    }
}
