/*
 * Turns a report layout and its datasets into prepared pages, then paints prepared pages with a
 * QPainter. Preparer walks each layout page's visible bands in the designer's top-to-bottom order:
 * title, headers, master data bands with their nested detail bands, group and data footers, then
 * the summary. Along the way it breaks pages whenever a band does not fit above the reserved
 * footer space. Each placed band records its background and its objects, moved to page coordinates
 * and with their texts evaluated; texts that show the page count are evaluated again once all
 * pages exist. The paint functions draw a prepared page in units of 1/96 inch, which paintPages
 * scales to the device's resolution and renderImage to a requested dpi.
 */
#include "tickets/LabelRenderer.h"

#include "data/StationError.h"
#include "data/StationTexts.h"
#include "tickets/LabelBarcode.h"
#include "tickets/LabelText.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Holds the state of one preparation: the text context (datasets, current row of each, line, page
// number), the growing result, the current layout page, its sorted visible bands, the printable
// area and the running y. Every call appends to m_result, so each Preparer serves a single run.
class Preparer
{
public:
    // The datasets are kept by pointer, so the list must outlive run.
    Preparer(const QList<LabelDataset> &datasets, QDate date)
    {
        m_context.datasets = &datasets;
        // One current row per dataset, indexed as in the list; rowsOf returns that index, and
        // every dataset starts at row 0.
        m_context.rows = QList<int>(datasets.size(), 0);
        m_context.date = date;
    }

    PreparedLabel run(const LabelReport &report)
    {
        // The report's variables are read once, before any page, and shared by all pages.
        m_context.variables = LabelText::variablesOf(report);
        // The result's pages are those of every layout page in turn, so numbering runs across
        // layout pages.
        for (const LabelPage &page : report.pages().items())
            runPage(page);
        // Page numbers are known once every page is made; texts that show the
        // count are evaluated again on a second pass.
        if (m_needsTotal) {
            // Counts every prepared page. For example, layout pages that yield 3 and 2 pages give
            // a total of 5 on all of them.
            const int total = int(m_result.pages.size());
            // Each pending text keeps the context it was first evaluated with (page, rows, line),
            // so only the total changes on the second evaluation.
            for (Pending &pending : m_pending) {
                LabelText::Context context = pending.context;
                context.totalPages = total;
                // The page and item indexes stay valid because pages and items are only ever
                // appended.
                m_result.pages[pending.page].items[pending.item].text
                    = LabelText::evaluate(pending.memo, context);
            }
        }
        return m_result;
    }

private:
    // Where a text that shows the page count landed, with what is needed to evaluate it again.
    struct Pending
    {
        qsizetype page;
        qsizetype item;
        LabelObject memo;
        LabelText::Context context;
    };

    using Kind = LabelBand::Kind;

    // Paper size and margins are converted from millimetres to pixels, and the area is the part
    // inside the margins. For example, an A4 page with 10 mm margins gives an area of 190 by 277
    // mm, times pixelsPerMm.
    void runPage(const LabelPage &page)
    {
        m_page = &page;
        const QSizeF paper = page.paperSize() * LabelRenderer::pixelsPerMm;
        const QMarginsF margins = page.margins() * LabelRenderer::pixelsPerMm;
        m_area = QRectF(QPointF(margins.left(), margins.top()),
                        QPointF(paper.width() - margins.right(), paper.height() - margins.bottom()));
        // The bands as the designer shows them, top to bottom; the file's
        // order where they stand at the same height.
        m_bands.clear();
        // Invisible bands are dropped here, so they are never placed and never count towards the
        // footer height.
        for (const LabelBand &band : page.bands().items()) {
            if (band.isVisible())
                m_bands.append(&band);
        }
        std::stable_sort(m_bands.begin(), m_bands.end(),
                         [](const LabelBand *a, const LabelBand *b) { return a->top() < b->top(); });
        // Space reserved at the bottom of every page for all page and column footers, even on
        // pages where finishPage skips a page footer; place breaks the page before a band reaches
        // into it.
        m_footerHeight = 0;
        for (const LabelBand *band : bandsOf(Kind::PageFooter))
            m_footerHeight += band->height();
        for (const LabelBand *band : bandsOf(Kind::ColumnFooter))
            m_footerHeight += band->height();

        // When true, the first page opens without headers, the title goes first and the headers
        // follow; when false, the headers open the page and the title comes below them.
        const bool titleBeforeHeader = page.attributes().boolean(u"TitleBeforeHeader", true);
        newPage(!titleBeforeHeader);
        for (const LabelBand *band : bandsOf(Kind::ReportTitle))
            place(*band);
        if (titleBeforeHeader)
            putHeaders();
        // Only master data bands start here; detail and subdetail bands run from runData through
        // nestedData.
        for (const LabelBand *band : bandsOf(Kind::MasterData))
            runData(*band);
        for (const LabelBand *band : bandsOf(Kind::ReportSummary))
            place(*band);
        // Only the last page of this layout page is finished here; earlier ones are finished by
        // place when it breaks.
        finishPage(true);
    }

    // Keeps the sorted order of m_bands.
    QList<const LabelBand *> bandsOf(Kind kind) const
    {
        QList<const LabelBand *> bands;
        for (const LabelBand *band : m_bands) {
            if (band->kind() == kind)
                bands.append(band);
        }
        return bands;
    }

    // The bands of a kind that belong to a data band: above it, those that
    // stand nearest to it with no other data band between; below it, those
    // down to the next data band of its level, but for the footers that the
    // nested data bands claim first (one for each header of theirs).
    QList<const LabelBand *> ownBands(const LabelBand &data, Kind kind, bool above) const
    {
        QList<const LabelBand *> result;
        const qsizetype at = m_bands.indexOf(&data);
        if (above) {
            // Walks upward and stops at the first data band, so headers of an earlier data band
            // are never taken.
            for (qsizetype i = at - 1; i >= 0 && !m_bands.at(i)->isData(); --i) {
                if (m_bands.at(i)->kind() == kind)
                    result.append(m_bands.at(i));
            }
            return result; // nearest first
        }
        // Footers pair with headers, and group footers with group headers.
        const Kind headerKind = kind == Kind::Footer ? Kind::Header : Kind::GroupHeader;
        // A master band takes footers down to the next master band. A nested band takes only as
        // many footers as it has headers of the matching kind, e.g. a detail band with one header
        // above it gets one footer.
        const qsizetype limit
            = dataLevel(data) == 0 ? m_bands.size() : ownBands(data, headerKind, true).size();
        qsizetype claimed = 0;
        for (qsizetype i = at + 1; i < m_bands.size() && result.size() < limit; ++i) {
            const LabelBand *band = m_bands.at(i);
            if (band->isData()) {
                // A data band of the same or an outer level ends this band's reach.
                if (dataLevel(*band) <= dataLevel(data))
                    break;
                // A nested data band claims one footer for each of its own headers. For example,
                // with Master, Header, Detail, Footer A, Footer B: the detail claims A, and the
                // master gets B.
                claimed += ownBands(*band, headerKind, true).size();
            } else if (band->kind() == kind) {
                if (claimed > 0)
                    --claimed;
                else
                    result.append(band);
            }
        }
        return result; // nearest first
    }

    // The data bands nested in a data band: detail bands below a master
    // band up to the next master band, subdetail bands below a detail band.
    static int dataLevel(const LabelBand &band)
    {
        // MasterData is 0, DetailData 1, and any other data kind 2.
        return band.kind() == Kind::MasterData ? 0 : band.kind() == Kind::DetailData ? 1 : 2;
    }

    // Only data bands exactly one level deeper, down to the next band of this level or an outer
    // one; deeper levels are reached as runData recurses.
    QList<const LabelBand *> nestedData(const LabelBand &data) const
    {
        QList<const LabelBand *> result;
        for (qsizetype i = m_bands.indexOf(&data) + 1; i < m_bands.size(); ++i) {
            const LabelBand *band = m_bands.at(i);
            if (!band->isData())
                continue;
            if (dataLevel(*band) <= dataLevel(data))
                break;
            if (dataLevel(*band) == dataLevel(data) + 1)
                result.append(band);
        }
        return result;
    }

    // The dataset a data band runs over (-1 for none) and its number of rows.
    std::pair<qsizetype, int> rowsOf(const LabelBand &band) const
    {
        // A band with no dataset name repeats its own row count, with negatives counted as 0. An
        // unknown name throws StationError, which ends the whole preparation.
        const QString name = band.dataSetName();
        if (name.isEmpty())
            return { -1, qMax(0, band.rowCount()) };
        const QList<LabelDataset> &datasets = *m_context.datasets;
        for (qsizetype d = 0; d < datasets.size(); ++d) {
            if (datasets.at(d).isNamed(name))
                return { d, datasets.at(d).rowCount() };
        }
        throw StationError(StationTexts::bandOverUnknownDataset(band.name(), name));
    }

    // The condition is evaluated against the current row; "Customer" is wrapped to "[Customer]"
    // first. An empty condition yields an empty string, so that group never changes after the
    // first row.
    QString groupValue(const LabelBand &group)
    {
        QString condition = group.condition().trimmed();
        if (condition.isEmpty())
            return {};
        if (!condition.startsWith(u'['))
            condition = u'[' + condition + u']';
        return LabelText::evaluate(condition, m_context, group.name());
    }

    void runData(const LabelBand &data)
    {
        // named, not bound: the lambdas below capture the dataset
        const std::pair<qsizetype, int> source = rowsOf(data);
        const qsizetype dataset = source.first;
        const int rows = source.second;
        // With no rows, nothing of this band is placed: not its headers, footers or groups.
        if (rows == 0)
            return;
        // Headers come nearest first and are placed in reverse below, so the topmost prints first.
        const QList<const LabelBand *> headers = ownBands(data, Kind::Header, true);
        const QList<const LabelBand *> footers = ownBands(data, Kind::Footer, false);
        // Groups from the outermost; their footers pair with them from the innermost.
        QList<const LabelBand *> groups = ownBands(data, Kind::GroupHeader, true);
        std::reverse(groups.begin(), groups.end());
        QList<const LabelBand *> groupFooters = ownBands(data, Kind::GroupFooter, false);
        // Level 0 is the outermost group, and footers are listed innermost first. With two groups
        // and footers [inner, outer], level 1 maps to index 0 and level 0 to index 1; with fewer
        // footers than groups, the outer groups have none.
        const auto footerOf = [&](qsizetype level) -> const LabelBand * {
            const qsizetype fromInnermost = groups.size() - 1 - level;
            return fromInnermost < groupFooters.size() ? groupFooters.at(fromInnermost) : nullptr;
        };
        // Saved so that a nested run leaves its outer band's row and line as they were.
        const int savedLine = m_context.line;
        const int savedRow = dataset >= 0 ? m_context.rows.at(dataset) : 0;
        // The line number is 1-based and is set even for bands without a dataset.
        const auto setRow = [&](int row) {
            if (dataset >= 0)
                m_context.rows[dataset] = row;
            m_context.line = row + 1;
        };

        for (int i = headers.size() - 1; i >= 0; --i)
            place(*headers.at(i));
        QStringList values;
        for (int row = 0; row < rows; ++row) {
            setRow(row);
            QStringList now;
            for (const LabelBand *group : groups)
                now.append(groupValue(*group));
            // changed becomes the outermost group whose value differs, or the number of groups
            // when none does. For example, values [A, X] then [A, Y] give 1: group 1 closes and
            // reopens, and group 0 stays open. The first row keeps 0, so every group header prints
            // and no footer does.
            qsizetype changed = 0;
            if (row > 0) {
                changed = groups.size();
                for (qsizetype level = 0; level < groups.size(); ++level) {
                    if (now.at(level) != values.at(level)) {
                        changed = level;
                        break;
                    }
                }
                // The footers of the groups that end read the row before.
                setRow(row - 1);
                // Closing groups end innermost first.
                for (qsizetype level = groups.size() - 1; level >= changed; --level) {
                    if (const LabelBand *footer = footerOf(level))
                        place(*footer);
                }
                setRow(row);
            }
            // Opening groups start outermost first.
            for (qsizetype level = changed; level < groups.size(); ++level)
                place(*groups.at(level));
            values = now;
            place(data);
            // Nested bands run over all their rows while this band's row is still current.
            for (const LabelBand *nested : nestedData(data))
                runData(*nested);
        }
        // After the last row, closing footers read the last row: all group footers, innermost
        // first, then the data band's own footers.
        setRow(rows - 1);
        for (qsizetype level = groups.size() - 1; level >= 0; --level) {
            if (const LabelBand *footer = footerOf(level))
                place(*footer);
        }
        for (const LabelBand *footer : footers)
            place(*footer);
        // Bands after these read the first row again, as the title does.
        if (dataset >= 0)
            m_context.rows[dataset] = savedRow;
        m_context.line = savedLine;
    }

    // Whether page headers print is decided by the first page header's flag alone, and only on the
    // result's first page. Column headers always print.
    void putHeaders()
    {
        if (m_result.pages.size() > 1 || bandsOf(Kind::PageHeader).isEmpty()
            || bandsOf(Kind::PageHeader).first()->printsOnFirstPage()) {
            for (const LabelBand *band : bandsOf(Kind::PageHeader))
                put(*band);
        }
        for (const LabelBand *band : bandsOf(Kind::ColumnHeader))
            put(*band);
        // Headers do not count as content, so a band that does not fit below them is printed cut
        // instead of breaking to yet another page.
        m_bandsOnPage = 0;
    }

    // The page number is 1-based across the whole result. Page-level objects are placed at the
    // area's top-left, with the layout page's attributes as parent for their fonts.
    void newPage(bool withHeader)
    {
        PreparedLabel::Page page;
        page.paperSize = m_page->paperSize();
        page.landscape = m_page->isLandscape();
        m_result.pages.append(page);
        m_context.page = int(m_result.pages.size());
        m_y = m_area.top();
        m_bandsOnPage = 0;
        // The objects on the page itself, outside every band, on every page.
        for (const LabelObject &object : m_page->objects().items())
            putObject(object, m_area.topLeft(), m_page->attributes());
        if (withHeader)
            putHeaders();
    }

    // Column footers start at the top of the reserved space, and page footers follow below them.
    // Overlays go at the area's top; being appended last, they paint over everything else, and
    // they leave m_y alone.
    void finishPage(bool last)
    {
        double y = m_area.bottom() - m_footerHeight;
        for (const LabelBand *band : bandsOf(Kind::ColumnFooter))
            y = put(*band, y);
        // Only the first page of the whole result counts as first. A single page is both first and
        // last, so both flags apply.
        const bool first = m_result.pages.size() == 1;
        for (const LabelBand *band : bandsOf(Kind::PageFooter)) {
            if ((first && !band->printsOnFirstPage()) || (last && !band->printsOnLastPage()))
                continue;
            put(*band, y);
            y += band->height();
        }
        for (const LabelBand *band : bandsOf(Kind::Overlay))
            put(*band, m_area.top());
    }

    // A band below the last one, on a new page when it does not fit (unless
    // the page holds nothing else yet: then it is printed cut), then its child.
    void place(const LabelBand &band, int depth = 0)
    {
        // The break happens when the band's bottom passes the reserved footer space; the 0.001
        // tolerance keeps rounding from breaking a band that fits exactly. An empty page never
        // breaks.
        if (m_bandsOnPage > 0 && m_y + band.height() > m_area.bottom() - m_footerHeight + 0.001) {
            finishPage(false);
            newPage(true);
        }
        put(band);
        ++m_bandsOnPage;
        const QString child = band.childName();
        // Stops a chain of child bands after 33 links, so a child that names itself or a cycle of
        // children still ends.
        if (child.isEmpty() || depth > 32)
            return;
        // The first visible Child band with that name is used.
        for (const LabelBand *candidate : m_bands) {
            if (candidate->kind() == Kind::Child && candidate->name() == child) {
                place(*candidate, depth + 1);
                break;
            }
        }
    }

    void put(const LabelBand &band) { m_y = put(band, m_y); }

    // The band spans the area's width at y. A background is recorded only when the band has a
    // valid fill colour, a frame side or a shadow. Objects are offset by the band's top-left, and
    // the return value is the y just below the band.
    double put(const LabelBand &band, double y)
    {
        PreparedLabel::Page &page = m_result.pages.last();
        const QRectF rect(m_area.left(), y, m_area.width(), band.height());
        if (LabelColor::toQColor(band.fillColor()).isValid() || band.frame().sides != 0
            || band.frame().shadow)
            page.bands.append({ rect, band.fillColor(), band.frame() });
        for (const LabelObject &object : band.objects().items())
            putObject(object, rect.topLeft(), band.attributes());
        return y + band.height();
    }

    // The item holds a copy of the object with its geometry moved to page coordinates, and its
    // font resolved against the parent's attributes.
    void putObject(const LabelObject &object, QPointF origin, const LabelAttributes &parent)
    {
        if (!object.isVisible())
            return;
        PreparedLabel::Page &page = m_result.pages.last();
        PreparedLabel::Item item { object, object.font(parent), QString() };
        item.object.setGeometry(object.geometry().translated(origin));
        // Lines, shapes and pictures carry no text. Memos are evaluated as text; the other kinds,
        // such as barcodes, get codeValue.
        if (object.kind() != LabelObject::Kind::Line && object.kind() != LabelObject::Kind::Shape
            && object.kind() != LabelObject::Kind::Picture) {
            item.text = object.kind() == LabelObject::Kind::Memo ? LabelText::evaluate(object, m_context)
                                                                 : LabelText::codeValue(object, m_context);
            // The raw text is searched case-insensitively. The index recorded is page.items.size()
            // before the append below, which is the index the item receives.
            if (object.text().contains(u"TotalPages", Qt::CaseInsensitive)) {
                m_needsTotal = true;
                m_pending.append({ m_result.pages.size() - 1, page.items.size(), object, m_context });
            }
        }
        page.items.append(item);
    }

    LabelText::Context m_context;
    PreparedLabel m_result;
    const LabelPage *m_page = nullptr;
    QList<const LabelBand *> m_bands;
    QRectF m_area;
    double m_footerHeight = 0;
    double m_y = 0;
    int m_bandsOnPage = 0;
    bool m_needsTotal = false;
    QList<Pending> m_pending;
};

// AlignAbsolute keeps left and right as they stand on the page, instead of mirroring them for
// right-to-left text.
Qt::Alignment horizontalAlignment(LabelObject::HAlign align)
{
    switch (align) {
    case LabelObject::HAlign::Left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case LabelObject::HAlign::Center:
        return Qt::AlignHCenter;
    case LabelObject::HAlign::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case LabelObject::HAlign::Block:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

// The shadow is two strips, right and below, offset by its width. Each side is drawn only when its
// flag is set and its colour is valid.
void paintFrame(QPainter &painter, const QRectF &rect, const LabelFrame &frame)
{
    if (frame.shadow) {
        const QColor shadow = LabelColor::toQColor(frame.shadowColor);
        const double w = frame.shadowWidth;
        if (shadow.isValid() && w > 0) {
            painter.fillRect(QRectF(rect.right(), rect.top() + w, w, rect.height()), shadow);
            painter.fillRect(QRectF(rect.left() + w, rect.bottom(), rect.width() - w, w), shadow);
        }
    }
    const auto side = [&](LabelFrame::Side which, QPointF from, QPointF to, QPointF inward) {
        const LabelFrame::Line line = frame.line(which);
        const QColor color = LabelColor::toQColor(line.color);
        if (!(frame.sides & which) || !color.isValid())
            return;
        painter.setBrush(Qt::NoBrush);
        // The two strokes stand half the line width to either side of the edge. For example, width
        // 3 gives strokes of width 1 at -1.5 and +1.5.
        if (line.doubleLine) {
            // Two lines of a third of the width each, the outer one on the edge.
            painter.setPen(
                QPen(color, qMax(0.5, line.width / 3), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            const QPointF gap = inward * line.width;
            painter.drawLine(from - gap / 2, to - gap / 2);
            painter.drawLine(from + gap / 2, to + gap / 2);
            return;
        }
        painter.setPen(QPen(color, line.width, line.style, Qt::SquareCap, Qt::MiterJoin));
        painter.drawLine(from, to);
    };
    // The inward vectors point into the rectangle, so the double line's offsets are measured
    // across each side.
    side(LabelFrame::Left, rect.topLeft(), rect.bottomLeft(), QPointF(1, 0));
    side(LabelFrame::Right, rect.topRight(), rect.bottomRight(), QPointF(-1, 0));
    side(LabelFrame::Top, rect.topLeft(), rect.topRight(), QPointF(0, 1));
    side(LabelFrame::Bottom, rect.bottomLeft(), rect.bottomRight(), QPointF(0, -1));
}

// An invalid colour leaves the area unfilled.
void paintFill(QPainter &painter, const QRectF &rect, qint64 colorValue)
{
    const QColor color = LabelColor::toQColor(colorValue);
    if (color.isValid())
        painter.fillRect(rect, color);
}

// The look of one character of a text with HTML tags.
struct CharLook
{
    // Bits that combine, e.g. bold italic is 3.
    enum Flag { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8, Sub = 16, Sup = 32 };
    int flags = 0;
    QColor color;
    // Equality lets formatRanges merge runs of equal looks.
    bool operator==(const CharLook &) const = default;
};

// The tags the old engine allows in a text object (b, i, u, s, sub, sup,
// font color, br) taken out of text, with the look of every character left;
// &lt; &gt; &amp; &quot; &nbsp; stand for their characters. Anything else
// that looks like a tag stays as it is written.
QString parseHtml(const QString &text, QList<CharLook> &looks)
{
    // Appends one look to looks for each character added to plain, so the two stay aligned.
    QString plain;
    // The bottom entry is the plain look and is never popped, so unmatched closing tags have no
    // effect. A closing tag pops whatever is on top, whatever its name.
    QList<CharLook> stack { CharLook() };
    // Anchored at the current '<'. The \b rejects longer names: "<bold>" stays as text, while
    // "<sub>" still matches because the alternation backtracks from "s".
    static const QRegularExpression tag(QStringLiteral(R"re(^<(/?)(b|i|u|s|sub|sup|font|br)\b([^>]*)>)re"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colorAttribute(QStringLiteral(R"re(color\s*=\s*["']?([#\w]+))re"),
                                                   QRegularExpression::CaseInsensitiveOption);
    static const QList<std::pair<QString, QChar>> entities {
        { QStringLiteral("&lt;"), u'<' },          { QStringLiteral("&gt;"), u'>' },
        { QStringLiteral("&amp;"), u'&' },         { QStringLiteral("&quot;"), u'"' },
        { QStringLiteral("&nbsp;"), QChar(0xA0) },
    };
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == u'<') {
            const QRegularExpressionMatch match = tag.match(QStringView(text).mid(i));
            if (match.hasMatch()) {
                const bool closing = !match.captured(1).isEmpty();
                const QString name = match.captured(2).toLower();
                i += match.capturedLength();
                // Tested before closing, so "</br>" also gives a line break.
                if (name == u"br") {
                    plain += u'\n';
                    looks.append(stack.last());
                } else if (closing) {
                    if (stack.size() > 1)
                        stack.removeLast();
                } else {
                    // Every opening tag pushes a look, including a font tag without a valid
                    // colour, so that its closing tag pops the right entry.
                    CharLook look = stack.last();
                    if (name == u"b")
                        look.flags |= CharLook::Bold;
                    else if (name == u"i")
                        look.flags |= CharLook::Italic;
                    else if (name == u"u")
                        look.flags |= CharLook::Underline;
                    else if (name == u"s")
                        look.flags |= CharLook::StrikeOut;
                    else if (name == u"sub")
                        look.flags |= CharLook::Sub;
                    else if (name == u"sup")
                        look.flags |= CharLook::Sup;
                    else if (const QRegularExpressionMatch color = colorAttribute.match(match.captured(3));
                             color.hasMatch()) {
                        const QColor value = QColor::fromString(color.captured(1));
                        if (value.isValid())
                            look.color = value;
                    }
                    stack.append(look);
                }
                continue;
            }
        }
        bool entity = false;
        // Entities match case-insensitively. An '&' that starts no listed entity is kept as
        // written.
        if (text.at(i) == u'&') {
            for (const auto &[name, character] : entities) {
                if (QStringView(text).mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    plain += character;
                    looks.append(stack.last());
                    i += name.size();
                    entity = true;
                    break;
                }
            }
        }
        if (!entity) {
            plain += text.at(i++);
            looks.append(stack.last());
        }
    }
    return plain;
}

// The format ranges of part of a text whose characters have looks.
QList<QTextLayout::FormatRange> formatRanges(const QList<CharLook> &looks, qsizetype from, qsizetype length,
                                             const QFont &font)
{
    QList<QTextLayout::FormatRange> ranges;
    // i counts within the part, while the range starts it yields are relative to the part's start.
    for (qsizetype i = 0; i < length;) {
        const CharLook &look = looks.at(from + i);
        qsizetype end = i + 1;
        while (end < length && looks.at(from + end) == look)
            ++end;
        // Characters with the plain look get no range and use the layout's font.
        if (look != CharLook()) {
            QTextCharFormat format;
            if (look.flags & CharLook::Bold)
                format.setFontWeight(QFont::Bold);
            if (look.flags & CharLook::Italic)
                format.setFontItalic(true);
            if (look.flags & CharLook::Underline)
                format.setFontUnderline(true);
            if (look.flags & CharLook::StrikeOut)
                format.setFontStrikeOut(true);
            if (look.flags & (CharLook::Sub | CharLook::Sup)) {
                // Smaller, and below or above the line.
                QFont smaller = font;
                // Two thirds of the pixel size, at least 1: 12 pixels become 8.
                smaller.setPixelSize(qMax(1, font.pixelSize() * 2 / 3));
                format.setFont(smaller, QTextCharFormat::FontPropertiesSpecifiedOnly);
                // A percentage of the font's height, as word processors place them.
                format.setBaselineOffset(look.flags & CharLook::Sub ? -20 : 40);
            }
            if (look.color.isValid())
                format.setForeground(look.color);
            ranges.append({ int(i), int(end - i), format });
        }
        i = end;
    }
    return ranges;
}

void paintText(QPainter &painter, const QRectF &rect, const LabelObject &memo, const LabelFont &font,
               const QString &text)
{
    // Turned by the object's rotation about its box's centre: the text is
    // laid out in the turned box.
    painter.save();
    // The angle is brought into 0 to 359: -90 becomes 270, and 450 becomes 90.
    const int rotation = ((int(std::lround(memo.attributes().number(u"Rotation", 0))) % 360) + 360) % 360;
    QRectF box = rect;
    if (rotation != 0) {
        // At 90 and 270 degrees the box's width and height swap, so text lays out along the turned
        // box.
        const QSizeF size = rotation == 90 || rotation == 270 ? rect.size().transposed() : rect.size();
        painter.translate(rect.center());
        painter.rotate(-rotation); // counter-clockwise, as the layout's angles go
        box = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    }
    const QRectF inner = box.adjusted(memo.gapX(), memo.gapY(), -memo.gapX(), -memo.gapY());
    const QFont qfont = font.toQFont();
    QTextOption option;
    option.setWrapMode(memo.wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(horizontalAlignment(memo.hAlign()));
    option.setUseDesignMetrics(true);

    QString normalized = text;
    // Every line ending becomes '\n' before the text is split into paragraphs, so "\r\n" never
    // makes an empty paragraph.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QList<CharLook> looks;
    const bool html = memo.attributes().boolean(u"AllowHTML", false);
    if (html)
        normalized = parseHtml(normalized, looks);

    // One layout per paragraph: each takes its own reading order from its
    // text (an Arabic article reads right to left inside its box), unless the
    // object says right to left for all.
    const QStringList paragraphs = normalized.split(u'\n');
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    double height = 0;
    const double spacing = memo.lineSpacing();
    qsizetype offset = 0;
    for (const QString &paragraph : paragraphs) {
        auto layout = std::make_unique<QTextLayout>(paragraph, qfont);
        option.setTextDirection(memo.isRightToLeft() || paragraph.isRightToLeft() ? Qt::RightToLeft
                                                                                  : Qt::LeftToRight);
        layout->setTextOption(option);
        if (html)
            layout->setFormats(formatRanges(looks, offset, paragraph.size(), qfont));
        // The +1 accounts for the '\n' that split removed, keeping offset aligned with looks.
        offset += paragraph.size() + 1;
        layout->beginLayout();
        // Lines stack downward across all paragraphs, with the spacing added after each line and
        // removed once after the last.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(qMax(0.0, inner.width()));
            line.setPosition(QPointF(0, height));
            height += line.height() + spacing;
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
    }
    height = qMax(0.0, height - spacing);

    // The text may be taller than the box; then centring or bottom alignment moves its top above
    // the box.
    double top = inner.top();
    if (memo.vAlign() == LabelObject::VAlign::Center)
        top += (inner.height() - height) / 2;
    else if (memo.vAlign() == LabelObject::VAlign::Bottom)
        top += inner.height() - height;

    // A font without a valid colour draws black.
    painter.setPen(LabelColor::toQColor(font.color).isValid() ? LabelColor::toQColor(font.color)
                                                              : QColor(Qt::black));
    for (const auto &layout : layouts)
        layout->draw(&painter, QPointF(inner.left(), top));
    painter.restore();
}

// The pen comes from the frame colour and the brush from the fill colour; either is turned off
// when its colour is invalid.
void paintShape(QPainter &painter, const QRectF &rect, const LabelObject &shape)
{
    const LabelFrame frame = shape.frame();
    const QColor line = LabelColor::toQColor(frame.color);
    painter.setPen(line.isValid() ? QPen(line, frame.width, frame.style) : QPen(Qt::NoPen));
    const QColor fill = LabelColor::toQColor(shape.fillColor());
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    switch (shape.shape()) {
    case LabelObject::Shape::Rectangle:
        painter.drawRect(rect);
        break;
    case LabelObject::Shape::RoundRectangle: {
        // A quarter of the shorter side: a 40 by 20 box gets radius 5.
        const double radius = qMin(rect.width(), rect.height()) / 4;
        painter.drawRoundedRect(rect, radius, radius);
        break;
    }
    case LabelObject::Shape::Ellipse:
        painter.drawEllipse(rect);
        break;
    case LabelObject::Shape::Triangle:
        painter.drawPolygon(
            QPolygonF({ QPointF(rect.center().x(), rect.top()), rect.bottomRight(), rect.bottomLeft() }));
        break;
    case LabelObject::Shape::Diamond:
        painter.drawPolygon(QPolygonF(
            { QPointF(rect.center().x(), rect.top()), QPointF(rect.right(), rect.center().y()),
              QPointF(rect.center().x(), rect.bottom()), QPointF(rect.left(), rect.center().y()) }));
        break;
    case LabelObject::Shape::Diagonal1:
        painter.drawLine(rect.bottomLeft(), rect.topRight());
        break;
    case LabelObject::Shape::Diagonal2:
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    }
}

// The image a picture object shows: the one stored in the layout, else the
// file it names when that file exists. Decoded images are kept, so that a
// label printed again does not decode its logo again.
QImage pictureImage(const LabelObject &picture)
{
    // One cache for all calls, costed in kilobytes, so its limit is 64 MiB of decoded images.
    static QCache<QString, QImage> cache(64 * 1024 * 1024 / 1024); // in kilobytes of image
    const QString file = picture.pictureFile();
    const QString stored = picture.attributes().value(u"Picture.PropData")
        + picture.attributes().value(u"Picture.Data") + picture.attributes().value(u"PictureData");
    // Stored data is keyed by its hash and length. A file is keyed by its absolute path and
    // modification time, so a changed file is decoded again.
    QString key = u"data:" + QString::number(qHash(stored)) + u':' + QString::number(stored.size());
    if (stored.isEmpty()) {
        const QFileInfo info(file);
        if (file.isEmpty() || !info.isFile())
            return {};
        key = u"file:" + info.absoluteFilePath() + u'@'
            + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    if (const QImage *image = cache.object(key))
        return *image;
    QImage image;
    if (!stored.isEmpty()) {
        const QByteArray data = picture.pictureData();
        image = QImage::fromData(data);
        if (image.isNull() && data.size() > 4)
            image = QImage::fromData(data.mid(4)); // bitmaps and JPEG pictures carry their length first
    } else {
        image = QImage(file);
    }
    // The cost is at least 1, so small images are still counted.
    if (!image.isNull())
        cache.insert(key, new QImage(image), qMax(1, int(image.sizeInBytes() / 1024)));
    return image;
}

// The image is clipped to the object's box, so an unstretched picture larger than the box is cut.
void paintPicture(QPainter &painter, const QRectF &rect, const LabelObject &picture)
{
    const QImage image = pictureImage(picture);
    if (image.isNull())
        return;
    // Not stretched: its own size (a pixel of the picture to a pixel of 1/96
    // inch); stretched: the whole box, or as large as it fits in its own
    // proportions. Centred in the box when the object says so.
    const LabelAttributes &a = picture.attributes();
    QSizeF size = image.size();
    if (a.boolean(u"Stretched", true))
        size = a.boolean(u"KeepAspectRatio", true) ? size.scaled(rect.size(), Qt::KeepAspectRatio)
                                                   : rect.size();
    QRectF target(rect.topLeft(), size);
    if (a.boolean(u"Center", false))
        target.moveCenter(rect.center());
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace

PreparedLabel LabelRenderer::prepare(const LabelReport &report, const QList<LabelDataset> &datasets,
                                     QDate date)
{
    // A fresh Preparer for each call, because its state accumulates.
    return Preparer(datasets, date).run(report);
}

// Each kind paints its fill first, then its content, then its frame on top.
void LabelRenderer::paintObject(QPainter &painter, const LabelObject &object, const LabelFont &font,
                                const QString &text)
{
    const QRectF rect = object.geometry();
    painter.save();
    switch (object.kind()) {
    case LabelObject::Kind::Memo:
        paintFill(painter, rect, object.fillColor());
        // The clip lives in its own save, so it is gone before the frame is painted.
        painter.save();
        if (object.isClipped())
            painter.setClipRect(rect, Qt::IntersectClip);
        paintText(painter, rect, object, font, text);
        painter.restore();
        paintFrame(painter, rect, object.frame());
        break;
    case LabelObject::Kind::Line: {
        const LabelFrame frame = object.frame();
        const QColor color = LabelColor::toQColor(frame.color);
        if (color.isValid()) {
            painter.setPen(QPen(color, frame.width, frame.style, Qt::FlatCap));
            // The line runs corner to corner of the geometry, so a horizontal line has zero
            // height. Flat caps end it exactly at its points.
            painter.drawLine(rect.topLeft(), rect.bottomRight());
        }
        break;
    }
    case LabelObject::Kind::Shape:
        paintShape(painter, rect, object);
        break;
    case LabelObject::Kind::Picture:
        paintFill(painter, rect, object.fillColor());
        paintPicture(painter, rect, object);
        paintFrame(painter, rect, object.frame());
        break;
    case LabelObject::Kind::Barcode:
    case LabelObject::Kind::Barcode2D:
        paintFill(painter, rect, object.fillColor());
        LabelBarcode::paint(painter, object, font, text);
        paintFrame(painter, rect, object.frame());
        break;
    }
    painter.restore();
}

// Band backgrounds go first, then items in the order they were prepared, so later items (overlays
// among them) paint over earlier ones.
void LabelRenderer::paintPage(QPainter &painter, const PreparedLabel::Page &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PreparedLabel::Band &band : page.bands) {
        paintFill(painter, band.rect, band.fillColor);
        paintFrame(painter, band.rect, band.frame);
    }
    for (const PreparedLabel::Item &item : page.items)
        paintObject(painter, item.object, item.font, item.text);
    painter.restore();
}

QPageLayout LabelRenderer::pageLayout(const PreparedLabel::Page &page)
{
    // The paper size is already turned for landscape, so the orientation is always portrait.
    // Margins are zero because positions already include the layout's margins. ExactMatch keeps a
    // custom size from snapping to a standard one.
    const QPageSize size(page.paperSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool LabelRenderer::paintPages(QPagedPaintDevice &device, const PreparedLabel &label)
{
    // An empty label counts as success without opening a painter.
    if (label.isEmpty())
        return true;
    // The first page's layout is set before the painter begins, because the first page is opened
    // by begin. Later pages set theirs before newPage.
    device.setPageLayout(pageLayout(label.pages.first()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (qsizetype i = 0; i < label.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(pageLayout(label.pages.at(i)));
            device.newPage();
        }
        painter.save();
        // Converts 1/96 inch units to device units: 300 dpi gives 3.125. The scale is set again
        // inside each page's save.
        const double scale = device.logicalDpiX() / 96.0;
        painter.scale(scale, scale);
        paintPage(painter, label.pages.at(i));
        painter.restore();
    }
    return painter.end();
}

// The pixel size is millimetres / 25.4 × dpi, at least 1: an A4 width of 210 mm at 96 dpi gives
// 793.7, rounded to 794.
QImage LabelRenderer::renderImage(const PreparedLabel::Page &page, double dpi)
{
    const QSize size(qMax(1, int(std::lround(page.paperSize.width() / 25.4 * dpi))),
                     qMax(1, int(std::lround(page.paperSize.height() / 25.4 * dpi))));
    QImage image(size, QImage::Format_RGB32);
    // Dots per metre is dpi / 0.0254: 96 dpi gives 3780.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // The image starts unfilled, so it is painted white before the page is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dpi / 96.0, dpi / 96.0);
    paintPage(painter, page);
    painter.end();
    return image;
}
