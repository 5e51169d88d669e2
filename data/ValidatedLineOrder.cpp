/*
 * Computes a display order for the query's rows: a list of row indices, newest first by
 * DATE_VENTE, then by TIME_ORDER among equal dates. It throws DbError naming the first missing
 * field. A NULL date or time sorts after every value, and the stable sort keeps rows that tie on
 * both fields in their query order.
 */
#include "data/ValidatedLineOrder.h"

#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/StationTexts.h"

#include <algorithm>
#include <numeric>

QList<int> validatedLineOrder(const DbQuery &Liste_Commande)
{
    QList<int> order(Liste_Commande.rowCount());
    std::iota(order.begin(), order.end(), 0);
    const int date = Liste_Commande.fieldIndex(QStringLiteral("DATE_VENTE"));
    const int time = Liste_Commande.fieldIndex(QStringLiteral("TIME_ORDER"));
    if (date < 0 || time < 0)
        throw DbError(StationTexts::fieldNotFound(date < 0 ? QStringLiteral("DATE_VENTE")
                                                           : QStringLiteral("TIME_ORDER")));
    // descending, with NULL below every value
    const auto later = [](const DbValue &a, const DbValue &b, auto key) {
        if (a.isNull() || b.isNull())
            return !a.isNull() && b.isNull();
        return key(b) < key(a);
    };
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        const DbRow &a = Liste_Commande.row(left);
        const DbRow &b = Liste_Commande.row(right);
        const auto dateKey = [](const DbValue &v) { return v.toDateTime(); };
        const auto timeKey = [](const DbValue &v) { return v.toTime(); };
        if (later(a.at(date), b.at(date), dateKey))
            return true;
        // Equal dates, or two NULL dates, fall through to the time, with the same rules: times
        // 10:00 and 09:00 on one day put the 10:00 row first.
        if (later(b.at(date), a.at(date), dateKey))
            return false;
        return later(a.at(time), b.at(time), timeKey);
    });
    return order;
}
