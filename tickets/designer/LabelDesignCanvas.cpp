/*
 * Draws one page of a LabelDesignDocument and turns mouse and key input into geometry changes on
 * it. Layout pixels map to widget coordinates through a fixed offset (gutter, border) and the
 * zoom, and bands stack down from the page's top margin. The selection holds only valid object
 * refs of the current page, and it is checked again each time the document signals a change. A
 * press records the selection's starting geometries and a fresh drag key; each move sends
 * geometries computed from those starts.
 */
#include "tickets/designer/LabelDesignCanvas.h"

#include "tickets/LabelRenderer.h"
#include "tickets/LabelText.h"
#include "tickets/TicketReport.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>
#include <cmath>

namespace {
// Room left of the page for the bands' names, and around it.
constexpr double gutter = 110;
// Margin above and below the page and at its right, in screen pixels.
constexpr double border = 16;
// Side of a resize handle, in screen pixels.
constexpr double handleSize = 7;
constexpr double minimumZoom = 0.05;
constexpr double maximumZoom = 16;
// The smallest character, in screen pixels, that still reads as a field's name.
constexpr double legibleHeight = 8;
const QColor selectionColor(0x1E, 0x6F, 0xD9);

// How the canvas names a field: [NUM_VENTE] for the ticket dataset's, [Other.FIELD] for another's;
// without the brackets where even that is too long.
QString fieldCaption(const QString &open, const QString &dataset, const QString &field, const QString &close,
                     bool bare)
{
    // A bare caption is the same name with empty brackets: "NUM_VENTE" or "Other.FIELD".
    if (bare)
        return fieldCaption(QString(), dataset, field, QString(), false);
    // Fields of the ticket dataset, or with no dataset named, drop the dataset prefix.
    if (dataset.isEmpty() || dataset == TicketReport::datasetName())
        return open + field + close;
    return open + dataset + u'.' + field + close;
}

// The text with each field expression in its short form; *showsField tells whether there was one.
QString shortenFields(const LabelObject &memo, bool bare, bool *showsField)
{
    // Matches Dataset.FIELD or Dataset."FIELD", with optional spaces; group 2 holds a quoted name
    // and group 3 a plain one.
    static const QRegularExpression field(QStringLiteral(
        R"re(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:"([^"]*)"|([A-Za-z_][A-Za-z0-9_]*))\s*$)re"));
    const QString text = memo.text();
    const QString open = memo.expressionOpen();
    const QString close = memo.expressionClose();
    *showsField = false;
    // Without expression delimiters there are no field expressions to find, and the text is kept
    // whole.
    if (!memo.allowsExpressions() || open.isEmpty() || close.isEmpty())
        return text;
    QString result;
    qsizetype at = 0;
    // With "[" and "]", `Total [Ticet."PRIX"] DA` becomes "Total [PRIX] DA". With bare set it
    // becomes "Total PRIX DA".
    while (at < text.size()) {
        const qsizetype start = text.indexOf(open, at);
        const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
        // An opening delimiter that is never closed, or no further one, leaves the rest of the
        // text as written.
        if (end < 0) {
            result += QStringView(text).mid(at);
            break;
        }
        result += QStringView(text).mid(at, start - at);
        const QRegularExpressionMatch match
            = field.match(text.mid(start + open.size(), end - start - open.size()));
        if (match.hasMatch()) {
            const QString name = match.capturedStart(2) >= 0 ? match.captured(2) : match.captured(3);
            result += fieldCaption(open, match.captured(1), name, close, bare);
            *showsField = true;
        } else {
            // An expression that is not a plain field reference, such as [1+2], is kept with its
            // delimiters.
            result += QStringView(text).mid(start, end + close.size() - start);
        }
        at = end + close.size();
    }
    return result;
}

// The size of text in font, one line per paragraph (layout pixels).
QSizeF textSize(const QStringList &lines, const QFont &font, double lineSpacing)
{
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    // Lines are stacked at the font's height, with the object's line spacing between each pair.
    return QSizeF(width, lines.size() * metrics.height() + (lines.size() - 1) * lineSpacing);
}
} // namespace

LabelDesignCanvas::LabelDesignCanvas(LabelDesignDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The canvas repaints and resizes itself through documentChanged whenever the document
    // changes.
    connect(document, &LabelDesignDocument::changed, this, &LabelDesignCanvas::documentChanged);
    // A page the size of a label is drawn large, an A4 page fits a screen.
    const double width = m_document->page(0).paperSize().width() * LabelRenderer::pixelsPerMm;
    // With a paper 320 layout pixels wide the zoom is 640 / 320 = 2. Any paper 128 pixels wide or
    // narrower gets 5, and 640 or wider gets 1.
    m_zoom = qBound(1.0, 640.0 / width, 5.0);
}

void LabelDesignCanvas::setZoom(double zoom)
{
    m_zoom = qBound(minimumZoom, zoom, maximumZoom);
    updateGeometry();
    // The widget grows or shrinks to the new size so that a surrounding scroll area follows.
    resize(sizeHint());
    update();
}

double LabelDesignCanvas::fittingZoom(const QSizeF &area) const
{
    const double paperWidth = m_document->page(m_page).paperSize().width() * LabelRenderer::pixelsPerMm;
    // For an area of 800 × 600, a paper 300 wide and a design height of 400: across = 674 / 300 ≈
    // 2.25, down = 568 / 400 = 1.42, and the smaller, 1.42, fits.
    const double across = (area.width() - gutter - border) / paperWidth;
    const double down = (area.height() - 2 * border) / designHeight();
    return qBound(minimumZoom, qMin(across, down), maximumZoom);
}

QRectF LabelDesignCanvas::paperRect() const
{
    const double paperWidth = m_document->page(m_page).paperSize().width() * LabelRenderer::pixelsPerMm;
    return QRectF(toWidget(QPointF(0, 0)), toWidget(QPointF(paperWidth, designHeight())));
}

void LabelDesignCanvas::setPageIndex(int page)
{
    // An index out of range is clamped to the first or last page. The band and the selection
    // belong to the old page and are dropped.
    m_page = qBound(0, page, int(m_document->report().pages().size()) - 1);
    m_currentBand = -1;
    setSelection({});
    updateGeometry();
    resize(sizeHint());
    update();
}

void LabelDesignCanvas::setSelection(const QList<LabelElementRef> &selection)
{
    QList<LabelElementRef> valid;
    for (const LabelElementRef &ref : selection) {
        // Keeps only distinct objects of the current page that the document still holds; band refs
        // and refs to other pages are dropped.
        if (ref.isObject() && ref.page == m_page && m_document->isValid(ref) && !valid.contains(ref))
            valid.append(ref);
    }
    // An unchanged selection neither repaints nor emits selectionChanged.
    if (valid == m_selection)
        return;
    m_selection = valid;
    // Selecting objects makes the first one's band the current band.
    if (!m_selection.isEmpty())
        m_currentBand = m_selection.first().band;
    update();
    emit selectionChanged();
}

int LabelDesignCanvas::currentBand() const
{
    const int bands = int(m_document->page(m_page).bands().size());
    if (m_currentBand >= 0 && m_currentBand < bands)
        return m_currentBand;
    // A band index left from another page, or one past the bands that remain, falls back to the
    // first band.
    return bands > 0 ? 0 : -1;
}

void LabelDesignCanvas::documentChanged()
{
    // Undo and redo may take away what was selected.
    setSelection(m_selection);
    updateGeometry();
    resize(sizeHint());
    update();
}

double LabelDesignCanvas::bandTop(int band) const
{
    const LabelPage &page = m_document->page(m_page);
    // Bands start at the top margin and take exactly their heights, with no space between them.
    double top = page.margins().top() * LabelRenderer::pixelsPerMm;
    for (int i = 0; i < band; ++i)
        top += page.bands().at(i).height();
    return top;
}

QPointF LabelDesignCanvas::bandOrigin(int band) const
{
    return QPointF(m_document->page(m_page).margins().left() * LabelRenderer::pixelsPerMm, bandTop(band));
}

double LabelDesignCanvas::designHeight() const
{
    // The page grows in the designer when its bands are higher than its paper.
    const LabelPage &page = m_document->page(m_page);
    const double bands
        = bandTop(int(page.bands().size())) + page.margins().bottom() * LabelRenderer::pixelsPerMm;
    // With a 200-pixel paper and margins plus bands of 250, the design is 250 high; paintEvent
    // then marks the paper's end at 200.
    return qMax(page.paperSize().height() * LabelRenderer::pixelsPerMm, bands);
}

QPointF LabelDesignCanvas::toWidget(const QPointF &pagePoint) const
{
    // Widget = (110, 16) + page × zoom; toPage inverts it exactly.
    return QPointF(gutter, border) + pagePoint * m_zoom;
}

QPointF LabelDesignCanvas::toPage(const QPointF &widgetPoint) const
{
    return (widgetPoint - QPointF(gutter, border)) / m_zoom;
}

QRectF LabelDesignCanvas::pageRect(const LabelElementRef &ref) const
{
    // An object's geometry is relative to its band's origin. A band spans the paper's width inside
    // the left and right margins.
    if (ref.isObject())
        return m_document->object(ref).geometry().translated(bandOrigin(ref.band));
    const LabelPage &page = m_document->page(m_page);
    const double width = (page.paperSize().width() - page.margins().left() - page.margins().right())
        * LabelRenderer::pixelsPerMm;
    return QRectF(bandOrigin(ref.band), QSizeF(width, m_document->band(ref).height()));
}

QRectF LabelDesignCanvas::widgetRect(const LabelElementRef &ref) const
{
    // Normalised so that a geometry with a negative width or height still yields a proper widget
    // rectangle.
    const QRectF rect = pageRect(ref).normalized();
    return QRectF(toWidget(rect.topLeft()), toWidget(rect.bottomRight()));
}

QSize LabelDesignCanvas::sizeHint() const
{
    const LabelPage &page = m_document->page(m_page);
    // The same extent as paperRect, with the gutter at the left and the border at the right, top
    // and bottom.
    return QSize(int(gutter + page.paperSize().width() * LabelRenderer::pixelsPerMm * m_zoom + border),
                 int(2 * border + designHeight() * m_zoom));
}

LabelElementRef LabelDesignCanvas::objectAt(const QPointF &widgetPoint) const
{
    const QList<LabelElementRef> objects = m_document->objects(m_page);
    // The last drawn is on top.
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        // A margin of 2 screen pixels, whatever the zoom, makes thin objects easier to hit.
        if (widgetRect(*it).adjusted(-2, -2, 2, 2).contains(widgetPoint))
            return *it;
    }
    // No object: a ref to the page with band and object both -1.
    return { m_page, -1, -1 };
}

int LabelDesignCanvas::bandAt(const QPointF &widgetPoint) const
{
    const double y = toPage(widgetPoint).y();
    const LabelPage &page = m_document->page(m_page);
    for (int i = 0; i < page.bands().size(); ++i) {
        // Bands are half-open, top included and bottom excluded; a point in a margin or below the
        // last band is in no band.
        if (y >= bandTop(i) && y < bandTop(i + 1))
            return i;
    }
    return -1;
}

QList<QRectF> LabelDesignCanvas::handleRects(const QRectF &r) const
{
    // The order follows the Handle enum, so an index into this list is a Handle. mouseMoveEvent's
    // cursor table relies on the same order.
    const QPointF points[] = { r.topLeft(),     QPointF(r.center().x(), r.top()),
                               r.topRight(),    QPointF(r.right(), r.center().y()),
                               r.bottomRight(), QPointF(r.center().x(), r.bottom()),
                               r.bottomLeft(),  QPointF(r.left(), r.center().y()) };
    QList<QRectF> rects;
    for (const QPointF &p : points)
        rects.append(QRectF(p - QPointF(handleSize / 2, handleSize / 2), QSizeF(handleSize, handleSize)));
    return rects;
}

LabelDesignCanvas::Handle LabelDesignCanvas::handleAt(const QPointF &widgetPoint) const
{
    // Handles exist only for a single selection, as paintEvent draws them.
    if (m_selection.size() != 1)
        return NoHandle;
    const QList<QRectF> handles = handleRects(widgetRect(m_selection.first()));
    for (int i = 0; i < handles.size(); ++i) {
        if (handles.at(i).adjusted(-2, -2, 2, 2).contains(widgetPoint))
            return Handle(i);
    }
    return NoHandle;
}

void LabelDesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const LabelPage &page = m_document->page(m_page);
    const QSizeF paper = page.paperSize() * LabelRenderer::pixelsPerMm;

    painter.fillRect(QRectF(toWidget(QPointF(0, 0)), toWidget(QPointF(paper.width(), designHeight()))),
                     Qt::white);
    // The paper's real end, when the bands run past it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The 0.5 tolerance keeps rounding from drawing the line when the bands fit the paper.
    if (designHeight() > paper.height() + 0.5) {
        painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
        painter.drawLine(toWidget(QPointF(0, paper.height())),
                         toWidget(QPointF(paper.width(), paper.height())));
    }
    const QMarginsF margins = page.margins() * LabelRenderer::pixelsPerMm;
    painter.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
    // The dotted rectangle is the printable area inside the margins, drawn on the paper, not on
    // the grown design.
    painter.drawRect(
        QRectF(toWidget(QPointF(margins.left(), margins.top())),
               toWidget(QPointF(paper.width() - margins.right(), paper.height() - margins.bottom()))));

    // Bands: an outline and their name in the room at the left.
    for (int b = 0; b < page.bands().size(); ++b) {
        const QRectF band = widgetRect({ m_page, b, -1 });
        painter.setPen(QPen(b == currentBand() ? selectionColor : QColor(0x90, 0xA8, 0xC8), 1, Qt::DashLine));
        painter.drawRect(band);
        painter.setPen(palette().color(QPalette::BrightText));
        // The name may run below a low band; its box is at least 16 pixels high.
        painter.drawText(QRectF(4, band.top(), gutter - 10, qMax(band.height(), 16.0)),
                         Qt::AlignLeft | Qt::AlignTop, page.bands().at(b).name());
    }

    // Objects, as they print, but with their texts as written.
    for (const LabelElementRef &ref : m_document->objects(m_page)) {
        const LabelObject &object = m_document->object(ref);
        painter.save();
        // Translating to the band's origin and scaling by the zoom lets paintObject work in layout
        // pixels, as it does for print.
        painter.translate(toWidget(bandOrigin(ref.band)));
        painter.scale(m_zoom, m_zoom);
        painter.setRenderHint(QPainter::Antialiasing);
        const Caption shown = caption(ref);
        LabelRenderer::paintObject(painter, object, shown.font, shown.text);
        painter.restore();
        // An object whose frame lacks some side still shows its box as a dotted outline.
        if (object.frame().sides != LabelFrame::All) {
            painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(widgetRect(ref));
        }
    }

    for (const LabelElementRef &ref : m_selection) {
        const QRectF rect = widgetRect(ref);
        painter.setPen(QPen(selectionColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        if (m_selection.size() == 1) {
            painter.setBrush(selectionColor);
            for (const QRectF &handle : handleRects(rect))
                painter.drawRect(handle);
        }
    }
}

LabelDesignCanvas::Caption LabelDesignCanvas::caption(const LabelElementRef &ref) const
{
    const LabelObject &object = m_document->object(ref);
    // Non-text objects keep their own text and the font the band's attributes give.
    Caption result { object.text(), object.font(m_document->band(ref).attributes()) };
    if (object.kind() != LabelObject::Kind::Memo)
        return result;
    // An object bound to a data field shows that field's name; otherwise field expressions inside
    // its text are shortened.
    const auto shortened = [&object](bool bare, bool *showsField) {
        *showsField = !object.dataField().isEmpty();
        return *showsField ? fieldCaption(QStringLiteral("["), object.dataSetName(), object.dataField(),
                                          QStringLiteral("]"), bare)
                           : shortenFields(object, bare, showsField);
    };
    // CRLF and lone CR both become line breaks, so each paragraph is one line.
    const auto linesOf = [](QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        return text.split(u'\n');
    };
    bool showsField = false;
    QStringList lines = linesOf(shortened(false, &showsField));
    // A text without fields reads as it prints, cut where the print cuts it.
    if (!showsField)
        return result;

    const QRectF geometry = object.geometry().normalized();
    // The room is the box less the horizontal and vertical gaps on both sides, never negative.
    const QSizeF room(qMax(0.0, geometry.width() - 2 * object.gapX()),
                      qMax(0.0, geometry.height() - 2 * object.gapY()));
    // A little room to spare: the printed text is laid out with the font's design metrics.
    const QSizeF needed = textSize(lines, result.font.toQFont(), object.lineSpacing()) * 1.03;
    if (needed.width() > room.width() || needed.height() > room.height()) {
        const double height = result.font.characterHeight();
        const double scale = qMin(room.width() / needed.width(), room.height() / needed.height());
        // The font never shrinks below 8 screen pixels: at zoom 2 that is ceil(8 / 2) = 4 layout
        // pixels, and at zoom 0.5 it is 16. A height of 20 at scale 0.6 becomes floor(12) = 12.
        const double legible = std::ceil(legibleHeight / m_zoom);
        result.font.height = -int(qMax(legible, std::floor(height * scale)));
        // Still too wide at the smallest legible size: the names without their
        // brackets, and the beginning of what is still too long, with an ellipsis.
        const QFont font = result.font.toQFont();
        if (textSize(lines, font, object.lineSpacing()).width() * 1.03 > room.width())
            lines = linesOf(shortened(true, &showsField));
        const QFontMetricsF metrics(font);
        for (QString &line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, room.width() / 1.03);
    }
    result.text = lines.join(u'\n');
    return result;
}

bool LabelDesignCanvas::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The whole text of the object under the pointer, however short its box shows it.
    auto *help = static_cast<QHelpEvent *>(event);
    const LabelElementRef hit = objectAt(help->pos());
    // Over no object, or over a non-text one, any tooltip is hidden, and the event still counts as
    // handled.
    if (!hit.isObject() || m_document->object(hit).kind() != LabelObject::Kind::Memo) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const LabelObject &object = m_document->object(hit);
    const QString text = object.dataField().isEmpty()
        ? object.text()
        : LabelText::fieldExpression(object.dataSetName(), object.dataField());
    // The tooltip stays while the pointer is inside the object's drawn box.
    QToolTip::showText(help->globalPos(), text, this, widgetRect(hit).toAlignedRect());
    return true;
}

void LabelDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_pressPoint = event->position();
    m_drag = Drag::None;
    m_handle = handleAt(m_pressPoint);
    if (m_handle != NoHandle) {
        m_drag = Drag::Resize;
    } else {
        const LabelElementRef hit = objectAt(m_pressPoint);
        if (hit.isObject()) {
            QList<LabelElementRef> selection = m_selection;
            // Ctrl or Shift toggles the hit object; a plain click on an object already selected
            // keeps the whole selection, so all of it moves together.
            if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
                if (!selection.removeOne(hit))
                    selection.append(hit);
            } else if (!selection.contains(hit)) {
                selection = { hit };
            }
            setSelection(selection);
            // An object toggled off by this click starts no drag.
            m_drag = m_selection.contains(hit) ? Drag::Move : Drag::None;
        } else {
            // A click on empty paper makes the band under it current, or none outside the bands.
            m_currentBand = bandAt(m_pressPoint);
            setSelection({});
            update();
        }
    }
    // The starting geometries follow the selection's order; mouseMoveEvent pairs them by position
    // with m_selection.
    m_startGeometries.clear();
    for (const LabelElementRef &ref : std::as_const(m_selection))
        m_startGeometries.append(m_document->object(ref).geometry());
    // Each press gets a new key, so the moves of two drags never join into one undo step.
    m_dragKey = m_nextDragKey++;
}

void LabelDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // Without a drag, the move only sets the cursor: a resize arrow over a handle, a move cross
    // over an object.
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        const Handle handle = handleAt(event->position());
        static const Qt::CursorShape shapes[]
            = { Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor };
        setCursor(handle == NoHandle
                      ? (objectAt(event->position()).isObject() ? Qt::SizeAllCursor : Qt::ArrowCursor)
                      : shapes[handle]);
        return;
    }
    // Screen offset in layout pixels: a 20-pixel move at zoom 4 is 5.
    const QPointF delta = (event->position() - m_pressPoint) / m_zoom;
    QList<QRectF> geometries;
    if (m_drag == Drag::Move) {
        for (const QRectF &start : std::as_const(m_startGeometries))
            geometries.append(start.translated(delta));
    } else {
        // A resize works on the single selected object; each edge stops 1 pixel short of the
        // opposite one. Left at 10, right at 50 and a 45-pixel drag of the left handle give left =
        // min(55, 49) = 49.
        QRectF r = m_startGeometries.first();
        if (m_handle == TopLeft || m_handle == Left || m_handle == BottomLeft)
            r.setLeft(qMin(r.left() + delta.x(), r.right() - 1));
        if (m_handle == TopRight || m_handle == Right || m_handle == BottomRight)
            r.setRight(qMax(r.right() + delta.x(), r.left() + 1));
        if (m_handle == TopLeft || m_handle == Top || m_handle == TopRight)
            r.setTop(qMin(r.top() + delta.y(), r.bottom() - 1));
        if (m_handle == BottomLeft || m_handle == Bottom || m_handle == BottomRight)
            r.setBottom(qMax(r.bottom() + delta.y(), r.top() + 1));
        geometries.append(r);
    }
    // One drag, one step of the undo stack.
    m_document->setGeometry(m_selection, geometries, m_dragKey);
}

void LabelDesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    // Releasing only ends the drag; the last move has already set the geometry.
    m_drag = Drag::None;
}

void LabelDesignCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const LabelElementRef hit = objectAt(event->position());
    // A double click on a text object makes it the only selection before editing is requested.
    if (hit.isObject() && m_document->object(hit).kind() == LabelObject::Kind::Memo) {
        setSelection({ hit });
        emit editTextRequested();
    }
}

void LabelDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    if (m_selection.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // The selection is cleared before the objects go, so it never holds refs to deleted
        // objects.
        const QList<LabelElementRef> doomed = m_selection;
        setSelection({});
        m_document->deleteObjects(doomed);
        return;
    }
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = QPointF(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPointF(1, 0);
        break;
    case Qt::Key_Up:
        step = QPointF(0, -1);
        break;
    case Qt::Key_Down:
        step = QPointF(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // A pixel of the layout a press; Ctrl for a tenth of one; Shift resizes.
    if (event->modifiers() & Qt::ControlModifier)
        step /= 10;
    QList<QRectF> geometries;
    for (const LabelElementRef &ref : std::as_const(m_selection)) {
        QRectF r = m_document->object(ref).geometry();
        // Shift changes width and height by the step, never below 1; the top-left corner stays.
        if (event->modifiers() & Qt::ShiftModifier)
            r.setSize(QSizeF(qMax(1.0, r.width() + step.x()), qMax(1.0, r.height() + step.y())));
        else
            r.translate(step);
        geometries.append(r);
    }
    // Without a drag key, each key press is passed on as a separate change.
    m_document->setGeometry(m_selection, geometries);
}
