/*
 * Turns the rows of the pending-lines query into board tiles. fromQuery() resolves the six column
 * indexes by name once and skips rows whose order number is zero. It then fills each remaining
 * tile through fromRow(), which formats the numbers and converts the stored colour.
 */
#include "data/PendingTile.h"

#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/StationTexts.h"

namespace {

const QStringList tileColumns
    = { QStringLiteral("NUM_VENTE"), QStringLiteral("QTE"),    QStringLiteral("ARTICLE"),
        QStringLiteral("CLE_ART"),   QStringLiteral("TAILLE"), QStringLiteral("COLOR") };
// These are positions in tileColumns and in the resolved columns list, so their order must follow
// tileColumns.
enum Column { Number, Quantity, Article, Key, Size, Colour };

} // namespace

QList<PendingTile> PendingTile::fromQuery(const DbQuery &Liste_article, const QLocale &locale)
{
    const int rows = Liste_article.rowCount(); // throws on a closed query
    QList<int> columns;
    for (const QString &name : tileColumns) {
        // A missing column stops the whole read before any row is looked at, rather than failing
        // on the first row.
        const int index = Liste_article.fieldIndex(name);
        if (index < 0)
            throw DbError(StationTexts::fieldNotFound(name));
        columns.append(index);
    }
    QList<PendingTile> tiles;
    tiles.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const DbRow &row = Liste_article.row(i);
        // a NULL number reads as 0, and 0 is no order
        if (row.at(columns[Number]).toInteger() == 0)
            continue;
        tiles.append(fromRow(row, columns, locale));
    }
    return tiles;
}

PendingTile PendingTile::fromRow(const DbRow &row, const QList<int> &columns, const QLocale &locale)
{
    PendingTile tile;
    tile.number = QString::number(row.at(columns[Number]).toInteger());
    tile.quantity = numberText(row.at(columns[Quantity]), locale);
    tile.article = row.at(columns[Article]).toText();
    tile.key = QString::number(row.at(columns[Key]).toInteger());
    const DbValue size = row.at(columns[Size]);
    tile.sizeIsNull = size.isNull();
    tile.size = size.toText();
    tile.colour = colourFromWindows(row.at(columns[Colour]).toInteger());
    return tile;
}

QRgb PendingTile::colourFromWindows(qint64 color)
{
    // Masking first drops the upper bits and any sign; e.g. 0x00FF8040 gives red 0x40, green 0x80
    // and blue 0xFF.
    const auto value = quint32(quint64(color) & 0xFFFFFFu);
    return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString PendingTile::numberText(const DbValue &value, const QLocale &locale)
{
    if (value.isNull())
        return QString();
    // An integer column needs no formatting: 12 stays "12" whatever the locale.
    if (value.type() == DbValue::Type::Integer)
        return QString::number(value.toInteger());
    const double number = value.toFloat();
    // 'g' with 15 significant digits drops trailing zeros, so 3.0 gives "3" and 2.50 gives "2.5",
    // which a comma locale turns into "2,5"; very large or small values come out with an exponent
    // such as "1e+20".
    QString text = QString::number(number, 'g', 15);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text.replace(point, 1, locale.decimalPoint());
    return text;
}
