#include "forms/TileBoard.h"

#include "data/StationTexts.h"
#include "forms/StationLook.h"
#include "station/PendingTileModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolButton>
#include <QWheelEvent>

namespace {
constexpr int textMargin = 8;
constexpr int scrollButtonWidth = 32;
constexpr int scrollButtonHeight = 56;

QFont pointFont(const QFont &base, int points, bool bold)
{
    QFont font(base);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

/// Draws text centred in rect on at most maxLines lines, the last one elided.
void drawWrapped(QPainter &painter, const QRect &rect, const QString &text, int maxLines,
                 Qt::Alignment vertical)
{
    const QFontMetrics metrics(painter.font());
    QStringList lines;
    QTextLayout layout(text, painter.font());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        if (lines.size() == maxLines - 1) {
            lines.append(
                metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, rect.width()));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();

    if (lines.isEmpty())
        return;
    // Faces made for Arabic have tall lines; the lines close up to stay inside the tile.
    const int lineHeight = qMin(metrics.height(), rect.height() / int(lines.size()));
    const int height = int(lines.size()) * lineHeight;
    int y = rect.top();
    if (vertical & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    for (const QString &line : std::as_const(lines)) {
        painter.drawText(QRect(rect.left(), y, rect.width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                         line);
        y += lineHeight;
    }
}
} // namespace

TileBoard::TileBoard(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    const auto makeButton = [this](Qt::ArrowType arrow, const QString &name, int rows) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::ArrowCursor);
        button->setAutoRaise(false);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, rows] { scrollRows(rows); });
        return button;
    };
    m_scrollUp = makeButton(Qt::UpArrow, QStringLiteral("scrollUp"), -1);
    m_scrollDown = makeButton(Qt::DownArrow, QStringLiteral("scrollDown"), +1);
}

void TileBoard::setModel(PendingTileModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &QAbstractItemModel::modelReset, this, &TileBoard::modelReset);
        connect(m_model, &QObject::destroyed, this, [this] {
            m_model = nullptr;
            endPress();
            update();
        });
    }
    modelReset();
}

QRect TileBoard::tileRect(int row) const
{
    return m_layout.tileRect(row, width()).translated(0, -m_scroll);
}

int TileBoard::tileAt(QPoint point) const
{
    if (!m_model || m_model->placeholderShown())
        return -1;
    return m_layout.indexAt(point + QPoint(0, m_scroll), m_model->rowCount(), width());
}

int TileBoard::maximumScroll() const
{
    const int count = m_model && !m_model->placeholderShown() ? m_model->rowCount() : 1;
    return qMax(0, m_layout.contentHeight(count, width()) - height());
}

void TileBoard::setScrollOffset(int offset)
{
    offset = qBound(0, offset, maximumScroll());
    if (offset != m_scroll) {
        m_scroll = offset;
        update();
    }
    placeScrollButtons();
}

void TileBoard::scrollRows(int rows)
{
    setScrollOffset(m_scroll + rows * (m_layout.tileHeight + m_layout.gap));
}

void TileBoard::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!m_model)
        return;
    if (m_model->placeholderShown()) {
        paintPlaceholder(painter, tileRect(0));
    } else {
        const int count = m_model->rowCount();
        for (int row = 0; row < count; ++row) {
            const QRect rect = tileRect(row);
            if (rect.intersects(event->rect()))
                paintTile(painter, rect, row);
        }
    }
    if (m_stale)
        painter.fillRect(event->rect(), staleVeil());
}

void TileBoard::setStale(bool stale)
{
    if (m_stale == stale)
        return;
    m_stale = stale;
    update();
}

void TileBoard::paintTile(QPainter &painter, const QRect &rect, int row) const
{
    const PendingTile &tile = m_model->tile(row);
    painter.fillRect(rect, QColor(tile.colour));
    const QRect inner = rect.adjusted(textMargin, 0, -textMargin, 0);

    painter.setPen(Qt::black);
    const QFont numberFont = pointFont(font(), 24, true);
    painter.setFont(numberFont);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, tile.number);
    const int numberWidth = QFontMetrics(numberFont).horizontalAdvance(tile.number);

    const QFont quantityFont = pointFont(font(), 14, true);
    painter.setFont(quantityFont);
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, tile.quantity);
    const int quantityWidth = QFontMetrics(quantityFont).horizontalAdvance(tile.quantity);

    // The article stays centred on the tile, clear of the number and the quantity.
    const int side = textMargin + qMax(numberWidth, quantityWidth) + 6;
    painter.setFont(quantityFont);
    drawWrapped(painter, rect.adjusted(side, 2, -side, -2), tile.article, 2, Qt::AlignVCenter);

    painter.setFont(pointFont(font(), 8, false));
    painter.setPen(Qt::white);
    painter.drawText(rect.adjusted(0, 0, -4, -1), Qt::AlignRight | Qt::AlignBottom, tile.key);

    if (row == m_pressedRow && m_pressInside) {
        // Pushed in: darker, inside a white frame, whatever the tile's colour.
        painter.fillRect(rect, pressedVeil());
        const int w = pressedFrameWidth;
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), pressedFrame());
        painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), pressedFrame());
        painter.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), pressedFrame());
        painter.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), pressedFrame());
    }
}

void TileBoard::paintPlaceholder(QPainter &painter, const QRect &rect) const
{
    painter.fillRect(rect, placeholderColor());
    const QRect inner = rect.adjusted(textMargin, 0, -textMargin, 0);
    painter.setPen(Qt::black);
    painter.setFont(StationLook::calibri(21));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, StationTexts::columnNumber());
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("TABLE"));
    painter.setFont(StationLook::calibri(19));
    drawWrapped(painter, inner.adjusted(0, 2, 0, 0), QStringLiteral("ARTICLE"), 2, Qt::AlignVCenter);
    painter.setFont(StationLook::calibri(21));
    painter.setPen(Qt::white);
    painter.drawText(rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignBottom, StationTexts::tileKey());
}

void TileBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setScrollOffset(m_scroll);
}

// A touch is known by the line of the tile that was pressed. A rebuild of the
// board between the press and the release (a new order, a line validated at
// another station) does not cancel it: the pressed look follows the line to
// wherever the rebuild puts its tile, and the release validates that line.
// The release counts when it lands where the tile stood at the press (the
// finger has not moved, the tiles have) or on the tile where it stands now;
// a release anywhere else cancels the touch, as a finger slid off a button.
// A line gone from the board by the release is not validated, and no other
// line is validated in its place.
void TileBoard::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    endPress();
    const int row = tileAt(event->position().toPoint());
    if (row < 0)
        return;
    m_pressedTile = m_model->tile(row);
    m_pressedOccurrence = 0;
    for (int i = 0; i < row; ++i)
        m_pressedOccurrence += m_model->tile(i).sameLine(*m_pressedTile) ? 1 : 0;
    m_pressedRow = row;
    m_pressRect = tileRect(row);
    m_pressInside = true;
    update(m_pressRect);
}

void TileBoard::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressedTile)
        return;
    const bool inside = onPressedTile(event->position().toPoint());
    if (inside != m_pressInside) {
        m_pressInside = inside;
        if (m_pressedRow >= 0)
            update(tileRect(m_pressedRow));
    }
}

void TileBoard::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressedTile)
        return;
    const bool onTile = onPressedTile(event->position().toPoint());
    const int row = m_pressedRow;
    endPress();
    if (onTile && row >= 0)
        emit tileClicked(row);
}

bool TileBoard::onPressedTile(QPoint point) const
{
    return m_pressRect.contains(point) || (m_pressedRow >= 0 && tileRect(m_pressedRow).contains(point));
}

void TileBoard::findPressedTile()
{
    m_pressedRow = -1;
    if (!m_pressedTile || !m_model || m_model->placeholderShown())
        return;
    // The same one of identical tiles where it can; otherwise the last of
    // them (one touch validates them all alike).
    int seen = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!m_model->tile(row).sameLine(*m_pressedTile))
            continue;
        m_pressedRow = row;
        if (seen++ == m_pressedOccurrence)
            break;
    }
}

void TileBoard::endPress()
{
    if (m_pressedRow >= 0)
        update(tileRect(m_pressedRow));
    m_pressedTile.reset();
    m_pressedRow = -1;
    m_pressRect = {};
    m_pressInside = false;
}

void TileBoard::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        scrollRows(-steps);
    event->accept();
}

void TileBoard::modelReset()
{
    // A press outlives the rebuild; its tile is looked up again by its line.
    findPressedTile();
    // The scroll position survives a rebuild as far as the new tiles reach.
    setScrollOffset(m_scroll);
    update();
}

void TileBoard::placeScrollButtons()
{
    const int left = width() - scrollButtonWidth;
    m_scrollUp->setGeometry(left, 0, scrollButtonWidth, scrollButtonHeight);
    m_scrollDown->setGeometry(left, height() - scrollButtonHeight, scrollButtonWidth, scrollButtonHeight);
    m_scrollUp->setVisible(m_scroll > 0);
    m_scrollDown->setVisible(m_scroll < maximumScroll());
}
