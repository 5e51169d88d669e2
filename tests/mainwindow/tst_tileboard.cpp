// The tile board without a database: where tiles stand, what the model tells
// its views, what the widget paints, and how a click reaches the window.

#include "PaintCounter.h"
#include "forms/TileBoard.h"
#include "forms/TileLayout.h"
#include "station/PendingTileModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Builds a tile whose every field comes from its arguments, so two calls with the same arguments
// give equal tiles; the key is 100 plus the number, so tile 7 carries key "107", and the quantity
// is always "1" and the size "M".
PendingTile tile(int number, QRgb colour = qRgb(255, 200, 0), const QString &article = u"Pizza"_s)
{
    PendingTile result;
    result.number = QString::number(number);
    result.quantity = u"1"_s;
    result.article = article;
    result.key = QString::number(100 + number);
    result.size = u"M"_s;
    result.colour = colour;
    return result;
}

// Tiles numbered 1 to count in board order; equal counts give equal lists, which the repaint and
// reset tests rely on.
QList<PendingTile> tiles(int count)
{
    QList<PendingTile> result;
    for (int i = 1; i <= count; ++i)
        result.append(tile(i));
    return result;
}

/// Whether the tile at row is drawn pressed: its white frame, checked on the
/// pixels the board paints.
bool drawnPressed(TileBoard &board, int row)
{
    // grab() renders at the screen's device pixel ratio, so the logical points from tileRect() are
    // scaled before sampling.
    const QImage image = board.grab().toImage();
    const QRect rect = board.tileRect(row);
    const qreal ratio = image.devicePixelRatio();
    const auto at = [&](QPoint p) { return image.pixelColor(QPointF(p * ratio).toPoint()); };
    // Both samples sit one pixel inside the tile, on the left edge at mid height and on the top
    // edge at mid width, away from the text; the tile counts as pressed only when both carry the
    // pressed frame colour.
    return at(QPoint(rect.left() + 1, rect.center().y())) == TileBoard::pressedFrame()
        && at(QPoint(rect.center().x(), rect.top() + 1)) == TileBoard::pressedFrame();
}

} // namespace

// Tests of the layout arithmetic, the model's change detection and the painted board, each on its
// own model and board with no main window around them.
class TileBoardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void layout_data();
    void layout();
    void contentHeight_data();
    void contentHeight();
    void hitTest_data();
    void hitTest();

    void modelTellsOnlyChanges();
    void modelRoles();
    void unchangedBoardIsNotRepainted();
    void paintsTileColours_data();
    void paintsTileColours();
    void placeholderUntilFirstRebuild();
    void clicks_data();
    void pressOutlivesRebuilds_data();
    void pressOutlivesRebuilds();
    void clicks();
    void scrolling();
};

void TileBoardTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Tiles are 341 by 63 on a pitch of 342 across and 64 down; a column holds 10 tiles and a block as
// many columns as fit, so index 25 on an 1100-wide board falls in block 0, column 2, row 5, at
// (684, 320).
void TileBoardTest::layout_data()
{
    QTest::addColumn<int>("boardWidth");
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("topLeft");

    // Two tiles of 341 and a gap of 1 fit in the board's 716.
    QTest::newRow("first") << 716 << 0 << QPoint(0, 0);
    QTest::newRow("second goes down") << 716 << 1 << QPoint(0, 64);
    QTest::newRow("tenth ends the first column") << 716 << 9 << QPoint(0, 576);
    QTest::newRow("eleventh starts the second column") << 716 << 10 << QPoint(342, 0);
    QTest::newRow("twentieth ends the block") << 716 << 19 << QPoint(342, 576);
    QTest::newRow("twenty-first starts a block below") << 716 << 20 << QPoint(0, 640);
    QTest::newRow("thirty-first, second column of that block") << 716 << 30 << QPoint(342, 640);
    // 400 pixels hold only one column, so a block holds 10 tiles: index 12 is block 1, row 2, at
    // 640 + 128 = 768.
    QTest::newRow("narrow board, one column") << 400 << 12 << QPoint(0, 12 * 64);
    QTest::newRow("wide board, three columns") << 1100 << 25 << QPoint(684, 5 * 64);
}

void TileBoardTest::layout()
{
    QFETCH(int, boardWidth);
    QFETCH(int, index);
    QFETCH(QPoint, topLeft);
    const TileLayout layout;
    // The size is the same for every index and width; only the corner moves.
    QCOMPARE(layout.tileRect(index, boardWidth), QRect(topLeft, QSize(341, 63)));
}

// The height runs to the bottom pixel of the lowest tile, without the gap below it: 21 tiles put
// one tile in a second block, 640 + 63 = 703.
void TileBoardTest::contentHeight_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("height");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 63;
    QTest::newRow("a full column") << 10 << 639;
    // Tiles 11 to 15 go to the second column, so the height stays that of the full first column.
    QTest::newRow("into the second column") << 15 << 639;
    QTest::newRow("a full block") << 20 << 639;
    QTest::newRow("one in the next block") << 21 << 703;
    // 45 tiles fill two blocks of 20 and start a third with 5 rows: 2 * 640 + 5 * 64 - 1 = 1599.
    QTest::newRow("two blocks and five") << 45 << 25 * 64 - 1;
}

void TileBoardTest::contentHeight()
{
    QFETCH(int, count);
    QFETCH(int, height);
    QCOMPARE(TileLayout().contentHeight(count, 716), height);
}

// Each point maps to a tile index, or to -1 on a gap, on the ground beside the columns or past the
// last tile.
void TileBoardTest::hitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::newRow("inside the first") << QPoint(5, 5) << 3 << 0;
    QTest::newRow("last pixel of the first") << QPoint(340, 62) << 3 << 0;
    QTest::newRow("gap below the first") << QPoint(5, 63) << 3 << -1;
    QTest::newRow("gap between the columns") << QPoint(341, 5) << 30 << -1;
    QTest::newRow("second column") << QPoint(342, 64) << 30 << 11;
    // Row 3 would be index 3, past the three tiles.
    QTest::newRow("below the last tile") << QPoint(5, 64 * 3 + 5) << 3 << -1;
    // Block 1 starts at y 640, so y 704 is its row 1 and x 400 its column 1: 20 + 10 + 1 = 31.
    QTest::newRow("second block") << QPoint(400, 640 + 64) << 40 << 31;
    // Two columns end at x 683, so x 700 hits no tile.
    QTest::newRow("beside the columns") << QPoint(700, 5) << 30 << -1;
}

void TileBoardTest::hitTest()
{
    QFETCH(QPoint, point);
    QFETCH(int, count);
    QFETCH(int, index);
    QCOMPARE(TileLayout().indexAt(point, count, 716), index);
}

// setTiles() reports whether the list differs and resets the model only then; the tester checks
// every signal the model sends against the item model contract.
void TileBoardTest::modelTellsOnlyChanges()
{
    PendingTileModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    QVERIFY(model.placeholderShown());
    // The first rebuild removes the placeholder, even when it finds nothing.
    QVERIFY(model.setTiles({}));
    QVERIFY(!model.placeholderShown());
    QCOMPARE(resets.size(), 1);
    // An equal list after the first rebuild neither resets nor reports a change.
    QVERIFY(!model.setTiles({}));
    QCOMPARE(resets.size(), 1);

    QVERIFY(model.setTiles(tiles(3)));
    QVERIFY(!model.setTiles(tiles(3)));
    // Two resets so far: the first empty rebuild and the three tiles.
    QCOMPARE(resets.size(), 2);

    // Any visible or hidden value counts: a tile is all that a touch knows.
    QList<PendingTile> changed = tiles(3);
    // sizeIsNull is not shown on the tile, yet a changed value still counts as a change.
    changed[1].sizeIsNull = true;
    QVERIFY(model.setTiles(changed));
    changed[1].colour = qRgb(0, 0, 0);
    QVERIFY(model.setTiles(changed));
    // The same tiles in another order count as a change too: rows are compared by position.
    changed.swapItemsAt(0, 2);
    QVERIFY(model.setTiles(changed));
    // Five resets: the two above plus these three changes.
    QCOMPARE(resets.size(), 5);
    QCOMPARE(model.rowCount(), 3);
    // clear() on a model with rows reports a change and leaves none.
    QVERIFY(model.clear());
    QCOMPARE(model.rowCount(), 0);
}

void TileBoardTest::modelRoles()
{
    PendingTileModel model;
    PendingTile nullSize = tile(7, qRgb(1, 2, 3), u"Tajine"_s);
    // A null size is kept as an empty string with its own flag, and the size role gives back an
    // empty QString.
    nullSize.size.clear();
    nullSize.sizeIsNull = true;
    model.setTiles({ tile(5), nullSize });
    const QModelIndex index = model.index(1);
    QCOMPARE(index.data(PendingTileModel::NumberRole).toString(), u"7"_s);
    QCOMPARE(index.data(PendingTileModel::ArticleRole).toString(), u"Tajine"_s);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), u"Tajine"_s);
    QCOMPARE(index.data(PendingTileModel::KeyRole).toString(), u"107"_s);
    QCOMPARE(index.data(PendingTileModel::QuantityRole).toString(), u"1"_s);
    QCOMPARE(index.data(PendingTileModel::SizeRole).toString(), QString());
    QCOMPARE(index.data(PendingTileModel::SizeIsNullRole).toBool(), true);
    QCOMPARE(index.data(PendingTileModel::ColorRole).value<QColor>(), QColor(1, 2, 3));
}

void TileBoardTest::unchangedBoardIsNotRepainted()
{
    PendingTileModel model;
    TileBoard board;
    board.setModel(&model);
    // 716 by 628 is the size the board has in the main window.
    board.resize(716, 628);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    model.setTiles(tiles(5));
    PaintCounter counter(&board);
    // Waits for the first paint of the five tiles so the count is settled before the unchanged
    // rebuilds.
    QTRY_VERIFY(counter.count > 0);

    const int painted = counter.count;
    // Twenty rebuilds with equal lists, each followed by event processing so any scheduled repaint
    // would run and be counted.
    for (int tick = 0; tick < 20; ++tick) {
        model.setTiles(tiles(5));
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.count, painted);
    // The tiles are painted, not widgets: a rebuild creates no child.
    QCOMPARE(board.findChildren<QWidget *>().size(), 2); // the two scroll buttons

    // A sixth tile is a change and must bring a repaint.
    model.setTiles(tiles(6));
    QTRY_VERIFY(counter.count > painted);
}

void TileBoardTest::paintsTileColours_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("yellow") << qRgb(255, 255, 0);
    // Black is a tile colour like any other and must be painted as such.
    QTest::newRow("black, COLOR 0") << qRgb(0, 0, 0);
    QTest::newRow("blue") << qRgb(0, 0, 255);
}

void TileBoardTest::paintsTileColours()
{
    QFETCH(QRgb, colour);
    PendingTileModel model;
    TileBoard board;
    board.setModel(&model);
    board.resize(716, 628);
    // Two tiles: the first red at (0, 0), the second in the row's colour below it at (0, 64).
    model.setTiles({ tile(12, qRgb(200, 0, 0)), tile(13, colour) });
    const QImage image = board.grab().toImage();
    // Corners of the second tile (first column, second row) carry no text.
    QCOMPARE(QColor(image.pixel(2, 64 + 2)), QColor(colour));
    // x 338 is inside the 341-wide tile, near its right edge.
    QCOMPARE(QColor(image.pixel(338, 64 + 2)), QColor(colour));
    QCOMPARE(QColor(image.pixel(2, 2)), QColor(200, 0, 0));
    // The board's ground is white.
    QCOMPARE(QColor(image.pixel(600, 400)), QColor(Qt::white));
    // y 63 is the one-pixel gap between the first and the second tile.
    QCOMPARE(QColor(image.pixel(2, 63)), QColor(Qt::white));
}

void TileBoardTest::placeholderUntilFirstRebuild()
{
    PendingTileModel model;
    TileBoard board;
    board.setModel(&model);
    board.resize(716, 628);
    QImage image = board.grab().toImage();
    // Before any rebuild the model shows its placeholder, painted in the first tile's place.
    QCOMPARE(QColor(image.pixel(2, 2)), TileBoard::placeholderColor());
    QCOMPARE(QColor(image.pixel(338, 60)), TileBoard::placeholderColor());
    // x 345 is past the 341 pixels of that place.
    QCOMPARE(QColor(image.pixel(345, 2)), QColor(Qt::white)); // 341 wide

    // Even an empty rebuild removes the placeholder, leaving plain ground.
    model.setTiles({});
    image = board.grab().toImage();
    QCOMPARE(QColor(image.pixel(2, 2)), QColor(Qt::white));
}

// press and release are board coordinates; with 12 tiles on a 716-wide board the first column
// holds rows 0 to 9 and the second rows 10 and 11.
void TileBoardTest::clicks_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("row"); // -1: no click
    QTest::newRow("on a tile") << QPoint(20, 64 + 30) << QPoint(20, 64 + 30) << 1;
    QTest::newRow("second column") << QPoint(400, 30) << QPoint(400, 30) << 10;
    // Moving within the same tile between press and release still clicks it.
    QTest::newRow("moved within the tile") << QPoint(20, 10) << QPoint(300, 50) << 0;
    // y 100 lies in row 1, another tile, so no click is reported.
    QTest::newRow("pressed on one, released on another") << QPoint(20, 10) << QPoint(20, 100) << -1;
    QTest::newRow("on the gap") << QPoint(20, 63) << QPoint(20, 63) << -1;
    // x 690 is past the second column's right edge at 683.
    QTest::newRow("on the ground") << QPoint(690, 600) << QPoint(690, 600) << -1;
}

void TileBoardTest::clicks()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, row);
    PendingTileModel model;
    model.setTiles(tiles(12));
    TileBoard board;
    board.setModel(&model);
    board.resize(716, 628);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QSignalSpy clicked(&board, &TileBoard::tileClicked);
    QTest::mousePress(&board, Qt::LeftButton, {}, press);
    QTest::mouseRelease(&board, Qt::LeftButton, {}, release);
    // One tileClicked per click at most, carrying the row as its first argument.
    QCOMPARE(clicked.size(), row < 0 ? 0 : 1);
    if (row >= 0)
        QCOMPARE(clicked.first().first().toInt(), row);
}

// The press follows the tile it was made on through rebuilds, by its values rather than its row.
void TileBoardTest::pressOutlivesRebuilds_data()
{
    // Tiles 1 to 4 stand in rows 0 to 3; the finger presses tile 2 (row 1).
    QTest::addColumn<QList<int>>("rebuilt"); // the numbers after the rebuild, in board order
    QTest::addColumn<int>(
        "releaseRow"); // where the finger lifts: a row of the new board, -1 where it pressed
    QTest::addColumn<int>("pressedRow"); // where the pressed tile stands and is drawn pressed; -1 gone
    QTest::addColumn<int>("clicked"); // the row reported, -1 none

    QTest::newRow("a new order at the end") << QList<int> { 1, 2, 3, 4, 5 } << -1 << 1 << 1;
    // Tile 9 ahead pushes tile 2 to row 2; lifting at the press point, now over tile 1, still
    // clicks row 2.
    QTest::newRow("a new order ahead of it") << QList<int> { 9, 1, 2, 3, 4 } << -1 << 2 << 2;
    QTest::newRow("a line ahead of it leaves: released where it stood")
        << QList<int> { 1, 3, 2, 4 } << -1 << 2 << 2;
    QTest::newRow("a line ahead of it leaves: released where it stands now")
        << QList<int> { 2, 3, 4 } << 0 << 0 << 0;
    // Tile 2 now stands at row 0 and the finger lifts on row 2, another tile, so nothing is
    // clicked.
    QTest::newRow("reordered, released on another tile") << QList<int> { 2, 1, 3, 4 } << 2 << 0 << -1;
    QTest::newRow("its line is gone") << QList<int> { 1, 3, 4 } << -1 << -1 << -1;
    QTest::newRow("the board emptied") << QList<int> {} << -1 << -1 << -1;
    // This row also runs a rebuild without tile 2 before the one under test; tile 2 returns at row
    // 1 and the press resumes there.
    QTest::newRow("gone, then back before the release") << QList<int> { 4, 2 } << -1 << 1 << 1;
}

void TileBoardTest::pressOutlivesRebuilds()
{
    QFETCH(QList<int>, rebuilt);
    QFETCH(int, releaseRow);
    QFETCH(int, pressedRow);
    QFETCH(int, clicked);
    // Colours are picked by number modulo 4, so tiles 1 and 9 share a colour.
    const QRgb colours[] = { qRgb(200, 0, 0), qRgb(0, 150, 0), qRgb(0, 0, 200), qRgb(200, 200, 0) };
    const auto board_of = [&](const QList<int> &numbers) {
        QList<PendingTile> result;
        for (int n : numbers) // a line keeps its values; its colour may change and does not count
            result.append(tile(n, colours[n % 4]));
        return result;
    };
    PendingTileModel model;
    model.setTiles(board_of({ 1, 2, 3, 4 }));
    TileBoard board;
    board.setModel(&model);
    board.resize(716, 628);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QSignalSpy clickedSpy(&board, &TileBoard::tileClicked);

    // The press lands on the centre of row 1, tile 2.
    const QPoint press = board.tileRect(1).center();
    QTest::mousePress(&board, Qt::LeftButton, {}, press);
    QVERIFY(drawnPressed(board, 1));
    QVERIFY(!drawnPressed(board, 0));
    // Only this data row runs the extra rebuild that drops tile 2.
    if (QTest::currentDataTag() == QByteArray("gone, then back before the release"))
        model.setTiles(board_of({ 1, 3, 4 }));
    model.setTiles(board_of(rebuilt));

    // pressedRow() follows the pressed tile to its new row, and is -1 once it is gone.
    QCOMPARE(board.pressedRow(), pressedRow);
    for (int row = 0; row < rebuilt.size(); ++row)
        QVERIFY2(drawnPressed(board, row) == (row == pressedRow), qPrintable(QString::number(row)));

    // -1 releases at the press point, whatever tile stands there after the rebuild.
    const QPoint release = releaseRow < 0 ? press : board.tileRect(releaseRow).center();
    QTest::mouseMove(&board, release);
    QTest::mouseRelease(&board, Qt::LeftButton, {}, release);
    // The click reports the row the pressed tile stands in at release, and none when the release
    // lands on another tile or the tile is gone.
    QCOMPARE(clickedSpy.size(), clicked < 0 ? 0 : 1);
    if (clicked >= 0)
        QCOMPARE(clickedSpy.first().first().toInt(), clicked);
    // let go: nothing is drawn pressed any more
    for (int row = 0; row < rebuilt.size(); ++row)
        QVERIFY(!drawnPressed(board, row));
}

// Each scroll button shows only while there is more content in its direction; a click on one moves
// by the tile pitch of 64.
void TileBoardTest::scrolling()
{
    PendingTileModel model;
    TileBoard board;
    board.setModel(&model);
    board.resize(716, 628);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QToolButton *up = board.scrollUpButton();
    QToolButton *down = board.scrollDownButton();

    // 20 tiles need 639 pixels, 11 more than the 628-high board, so only the down button shows.
    model.setTiles(tiles(20)); // 639 high: 11 pixels below the board
    QVERIFY(!up->isVisible());
    QVERIFY(down->isVisible());

    model.setTiles(tiles(30)); // a second block below
    // 30 tiles: a full first block of 640 and a second block whose first column of 10 is 639 high,
    // 1279 in all; 1279 - 628 = 651.
    QCOMPARE(board.maximumScroll(), 703 + 64 * 9 - 628);
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(board.scrollOffset(), 64);
    QVERIFY(up->isVisible());
    // Tile rects are in widget coordinates, so scrolling by 64 moves the first tile above the top
    // edge.
    QCOMPARE(board.tileRect(0).top(), -64);

    // A click lands on the tile that is shown there now.
    QSignalSpy clicked(&board, &TileBoard::tileClicked);
    // y 10 plus the 64 scrolled is content y 74, row 1.
    QTest::mouseClick(&board, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(clicked.first().first().toInt(), 1);

    // The scroll position survives a rebuild as far as the tiles reach.
    board.setScrollOffset(board.maximumScroll());
    QVERIFY(!down->isVisible());
    // 25 tiles are 640 + 5 * 64 - 1 = 959 high, a maximum of 331; the offset is clamped to it.
    model.setTiles(tiles(25));
    QCOMPARE(board.scrollOffset(), board.maximumScroll());
    // Four tiles fit in the board, so the offset falls to 0 and both buttons hide.
    model.setTiles(tiles(4));
    QCOMPARE(board.scrollOffset(), 0);
    QVERIFY(!up->isVisible());
    QVERIFY(!down->isVisible());

    model.setTiles(tiles(30));
    // The offset stays at 0 and goes no lower.
    QTest::mouseClick(up, Qt::LeftButton); // at the top already
    QCOMPARE(board.scrollOffset(), 0);
}

QTEST_MAIN(TileBoardTest)
#include "tst_tileboard.moc"
