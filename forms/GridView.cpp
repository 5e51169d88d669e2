#include "forms/GridView.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

class GridView::Header : public QHeaderView
{
public:
    explicit Header(GridView *view)
        : QHeaderView(Qt::Horizontal, view)
        , m_view(view)
    {
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (logicalIndex < 0 || logicalIndex >= m_view->columns().size()) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        const GridColumn &column = m_view->column(logicalIndex);
        painter->save();
        painter->fillRect(rect,
                          column.headerBackground.isValid() ? column.headerBackground
                                                            : palette().color(QPalette::Button));
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (!column.headerGlyph.isNull()) {
            const QSize size = column.headerGlyph.deviceIndependentSize().toSize();
            const QRect at(rect.left() + (rect.width() - size.width()) / 2,
                           rect.top() + (rect.height() - size.height()) / 2, size.width(), size.height());
            painter->drawPixmap(at, column.headerGlyph);
        } else {
            painter->setFont(column.headerFont);
            painter->setPen(column.headerText.isValid() ? column.headerText
                                                        : palette().color(QPalette::WindowText));
            const QString text = QFontMetrics(column.headerFont)
                                     .elidedText(column.caption, Qt::ElideRight, rect.width() - 4);
            painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
        }
        painter->restore();
    }

private:
    GridView *m_view;
};

class GridView::Indicator : public QHeaderView
{
public:
    explicit Indicator(GridView *view)
        : QHeaderView(Qt::Vertical, view)
        , m_view(view)
    {
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, palette().color(QPalette::Button));
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        if (m_view->currentIndex().isValid() && m_view->currentIndex().row() == logicalIndex) {
            const QPointF centre = QRectF(rect).center();
            const QPointF arrow[]
                = { centre + QPointF(-2, -4), centre + QPointF(-2, 4), centre + QPointF(2.5, 0) };
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette().color(QPalette::WindowText));
            painter->drawPolygon(arrow, 3);
        }
        painter->restore();
    }

private:
    GridView *m_view;
};

class GridView::Delegate : public QStyledItemDelegate
{
public:
    static constexpr int textMargin = 2;

    explicit Delegate(GridView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideRight;
        if (index.column() >= m_view->columns().size())
            return;
        const GridColumn &column = m_view->column(index.column());
        option->displayAlignment = column.cellAlignment;
        option->font = column.cellFont;
        if (column.cellText.isValid())
            option->palette.setColor(QPalette::Text, column.cellText);
        if (column.cellBackground.isValid())
            option->backgroundBrush = column.cellBackground;
        if (option->state & QStyle::State_Selected) {
            option->font = m_view->selectedRowFont();
            option->palette.setColor(QPalette::HighlightedText, m_view->m_selectedText);
            option->palette.setColor(QPalette::Highlight, m_view->m_selectedBackground);
        }
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style draws the cell without its text; the text goes in with
        // margins of 2 pixels, not the style's wider ones: in a narrow column
        // a two-digit number still reads whole.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget *widget = cell.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        const QRect area = cell.rect.adjusted(textMargin, 0, -textMargin, 0);
        if (text.isEmpty() || area.width() <= 0)
            return;
        painter->save();
        painter->setFont(cell.font);
        const bool selected = cell.state & QStyle::State_Selected;
        painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(cell.rect);
        painter->drawText(area, int(cell.displayAlignment),
                          QFontMetrics(cell.font).elidedText(text, Qt::ElideRight, area.width()));
        painter->restore();
    }

private:
    GridView *m_view;
};

GridView::GridView(QWidget *parent)
    : QTableView(parent)
    , m_selectedText(palette().color(QPalette::WindowText))
    , m_selectedBackground(Qt::white)
{
    setHorizontalHeader(new Header(this));
    setVerticalHeader(new Indicator(this));
    setItemDelegate(new Delegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Columns are fitted to the view, never scrolled sideways: what does not fit is cut at the right.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    // the view gives each column its share, however narrow
    header->setMinimumSectionSize(1);

    // The row indicator: a narrow strip without numbers at the left of each row.
    QHeaderView *indicator = verticalHeader();
    indicator->setSectionsClickable(false);
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setHighlightSections(false);
}

void GridView::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    applyColumns();
}

void GridView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

void GridView::setSelectedRowFont(const QFont &font)
{
    m_selectedRowFont = font;
    viewport()->update();
}

void GridView::setSelectedRowColors(const QColor &text, const QColor &background)
{
    m_selectedText = text;
    m_selectedBackground = background;
    viewport()->update();
}

void GridView::setHeaderHeight(int height)
{
    horizontalHeader()->setFixedHeight(height);
}

void GridView::setRowHeight(int height)
{
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void GridView::setIndicatorWidth(int width)
{
    verticalHeader()->setFixedWidth(width);
}

void GridView::setModel(QAbstractItemModel *model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QTableView::setModel(model);
    if (model) {
        // The empty text comes and goes with the rows.
        // The columns are fitted again to the texts they now hold.
        const auto refit = [this] {
            fitColumns();
            viewport()->update();
        };
        connect(model, &QAbstractItemModel::modelReset, this, refit);
        connect(model, &QAbstractItemModel::rowsInserted, this, refit);
        connect(model, &QAbstractItemModel::rowsRemoved, this, refit);
        connect(model, &QAbstractItemModel::dataChanged, this, refit);
        connect(model, &QAbstractItemModel::columnsInserted, this, &GridView::applyColumns);
    }
    if (selectionModel()) {
        // The indicator follows the current row.
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, verticalHeader()->viewport(),
                qOverload<>(&QWidget::update));
    }
    applyColumns();
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_emptyText.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, 0),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_emptyText);
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void GridView::applyColumns()
{
    if (!model())
        return;
    for (int i = 0; i < m_columns.size() && i < model()->columnCount(); ++i)
        setColumnHidden(i, !m_columns.at(i).visible);
    fitColumns();
}

int GridView::widestCell(int column) const
{
    // In the column's own font: the current row's font is not larger where it
    // matters (the order number), and a time in it may end in an ellipsis.
    const QFontMetrics cell(m_columns.at(column).cellFont);
    int widest = 0;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QString text = model()->index(row, column).data(Qt::DisplayRole).toString();
        if (!text.isEmpty())
            widest = std::max(widest, cell.horizontalAdvance(text));
    }
    // a pixel more than the text: eliding rounds the other way
    return widest == 0 ? 0 : widest + 2 * Delegate::textMargin + 1;
}

void GridView::fitColumns()
{
    if (!model())
        return;
    // The visible columns share the viewport's width in proportion to their
    // widths, wider or narrower: nothing stands beyond the right edge, so a
    // text that does not fit ends in an ellipsis instead of being cut, also
    // when the vertical scroll bar takes its part of the width. A column whose
    // share is too narrow for its widest text keeps that text whole (never
    // wider than its own width), and the others share what is left: the order
    // number in a narrow grid reads "497", not "4…".
    QList<int> visible;
    for (int i = 0; i < m_columns.size() && i < model()->columnCount(); ++i) {
        if (m_columns.at(i).visible)
            visible << i;
    }
    const int available = viewport()->width();

    // The columns not in kept share what kept leaves of the width.
    const auto share = [&](const QHash<int, int> &kept) {
        QHash<int, int> widths = kept;
        qint64 total = 0;
        qint64 left = available;
        for (int i : visible) {
            if (kept.contains(i))
                left -= kept.value(i);
            else
                total += m_columns.at(i).width;
        }
        qint64 before = 0;
        int edge = 0;
        for (int i : visible) {
            if (kept.contains(i))
                continue;
            before += m_columns.at(i).width;
            // Each column ends where its share of the total ends: the rounding
            // never adds up, and the last column ends at the right edge.
            const int right = total > 0 ? int((before * left + total / 2) / total) : 0;
            widths.insert(i, right - edge);
            edge = right;
        }
        return widths;
    };

    // From the left (the order number first), a column too narrow for its
    // widest text keeps that text whole while the width allows.
    QHash<int, int> needs; // column -> the width its widest text needs, at most its own
    for (int i : visible)
        needs.insert(i, std::min(widestCell(i), m_columns.at(i).width));
    QHash<int, int> kept; // the columns that keep their need
    QHash<int, int> widths = share(kept);
    for (bool grown = true; grown;) {
        grown = false;
        qint64 keptWidth = 0;
        for (int width : std::as_const(kept))
            keptWidth += width;
        for (int i : visible) {
            const int need = needs.value(i);
            if (!kept.contains(i) && widths.value(i) < need && keptWidth + need <= available) {
                kept.insert(i, need);
                widths = share(kept);
                grown = true;
                break;
            }
        }
    }
    for (int i : visible)
        setColumnWidth(i, widths.value(i));
}

bool GridView::viewportEvent(QEvent *event)
{
    const bool result = QTableView::viewportEvent(event);
    // The vertical scroll bar comes and goes with the rows and narrows the viewport.
    if (event->type() == QEvent::Resize)
        fitColumns();
    return result;
}
