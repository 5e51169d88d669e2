/*
 * Turns an order number into the clip names that say it, always starting with TALABIA. For
 * example, 345 gives FA300, WA, FA45; 300 gives only FA300; and 1205 gives FA1, FA2, FA0, FA5.
 */
#include "calling/AnnouncementPlan.h"

#include "data/StationError.h"
#include "data/StationTexts.h"

using namespace Qt::StringLiterals;

QStringList AnnouncementPlan::clipsFor(int number)
{
    if (number < 0)
        throw StationError(StationTexts::negativeOrderNumber(number));

    const QString text = QString::number(number);
    QStringList clips { u"TALABIA"_s };
    if (number <= 100) {
        clips << u"FA"_s + text;
    } else if (number < 1000) {
        clips << u"FA"_s + text.at(0) + u"00"_s;
        const int rest = number % 100;
        if (rest != 0)
            clips << u"WA"_s << u"FA"_s + QString::number(rest);
    } else {
        for (const QChar digit : text)
            clips << u"FA"_s + digit;
    }
    return clips;
}
