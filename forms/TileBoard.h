#pragma once

#include "data/PendingTile.h"
#include "forms/TileLayout.h"

#include <QColor>
#include <QWidget>
#include <optional>

class PendingTileModel;
class QToolButton;

/// The tile board: paints the tiles of a PendingTileModel (or its placeholder
/// tile) on a white ground, scrolls vertically by two scroll buttons (and the
/// mouse wheel), and reports a click on a tile. The tiles are painted, not
/// widgets: a rebuild creates no widget, and an unchanged model paints nothing.
class TileBoard : public QWidget
{
    Q_OBJECT

public:
    explicit TileBoard(QWidget *parent = nullptr);

    void setModel(PendingTileModel *model);
    PendingTileModel *model() const { return m_model; }

    const TileLayout &tileLayout() const { return m_layout; }

    /// The tile's place on the widget, scrolling included.
    QRect tileRect(int row) const;
    /// Row of the tile under a point of the widget, -1 when none.
    int tileAt(QPoint point) const;

    int scrollOffset() const { return m_scroll; }
    int maximumScroll() const;
    void setScrollOffset(int offset);
    /// Scrolls by one row of tiles up (-1) or down (+1).
    void scrollRows(int rows);

    QToolButton *scrollUpButton() const { return m_scrollUp; }
    QToolButton *scrollDownButton() const { return m_scrollDown; }

    /// Greyed: the tiles are the last ones read and may be out of date (the
    /// database cannot be reached). They still take touches.
    void setStale(bool stale);
    bool isStale() const { return m_stale; }
    /// The veil painted over the board while it is stale.
    static QColor staleVeil() { return { 128, 128, 128, 170 }; }

    /// The placeholder tile's look.
    static QColor placeholderColor() { return { 234, 234, 234 }; }

    /// Row of the tile that a finger holds pressed, -1 when none (or when its
    /// line has left the board since the press).
    int pressedRow() const { return m_pressedRow; }
    /// Whether the held tile is drawn pressed: the finger is still on it.
    bool pressedShown() const { return m_pressedRow >= 0 && m_pressInside; }
    /// The look of a pressed tile: a dark veil over it inside a white frame.
    static QColor pressedVeil() { return { 0, 0, 0, 90 }; }
    static QColor pressedFrame() { return Qt::white; }
    static constexpr int pressedFrameWidth = 4;

signals:
    /// A tile was clicked: pressed, then released on it (see mouseReleaseEvent).
    void tileClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void modelReset();
    void placeScrollButtons();
    void paintTile(QPainter &painter, const QRect &rect, int row) const;
    void paintPlaceholder(QPainter &painter, const QRect &rect) const;
    /// Whether a point is still on the held tile: where it stood at the press, or where it stands now.
    bool onPressedTile(QPoint point) const;
    void findPressedTile();
    void endPress();

    PendingTileModel *m_model = nullptr;
    bool m_stale = false;
    TileLayout m_layout;
    int m_scroll = 0;
    // The held tile is known by its line, not by its row: the board may be
    // rebuilt (and reordered) between the press and the release.
    std::optional<PendingTile> m_pressedTile;
    int m_pressedOccurrence = 0; ///< which of several identical tiles
    int m_pressedRow = -1;
    QRect m_pressRect; ///< where the tile stood at the press
    bool m_pressInside = false;
    QToolButton *m_scrollUp = nullptr;
    QToolButton *m_scrollDown = nullptr;
};
