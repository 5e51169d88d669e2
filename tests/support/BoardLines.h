#pragma once

#include "FixtureLine.h"
#include "TestDatabase.h"

#include <QDate>
#include <QString>

/// An article name as long as the column holds, in Arabic letters.
inline QString longArabicArticle()
{
    const QString word = QStringLiteral("شاورما دجاج "); // 12 letters with the blank
    QString article;
    while (article.size() < 150)
        article += word;
    return article.left(150);
}

/// The board's lines of the day: pending lines of every shape (NULLs, odd
/// numbers and colours, Arabic, two identical lines), and lines the board
/// must leave out (validated, another day, no kitchen).
inline void insertBoardLines(TestDatabase &db)
{
    const QDate today = QDate::currentDate();
    const auto line = [&db](FixtureLine line) { db.insertLine(line); };
    line({ .NUM_VENTE = 5,
           .COLOR = 0x0000FF,
           .CLE_ART = 12,
           .ARTICLE = QStringLiteral("Pizza Reine"),
           .QTE = 2.0,
           .TAILLE = QStringLiteral("L") });
    line({ .NUM_VENTE = 0 });
    line({ .NUM_VENTE = DbValue() });
    line({ .NUM_VENTE = 6, .VALIDE = DbValue() });
    line({ .NUM_VENTE = 7, .VALIDE = QStringLiteral("True") });
    line({ .NUM_VENTE = 8, .VALIDE = QStringLiteral("true") });
    line({ .NUM_VENTE = 9, .CUISEN = QStringLiteral("") });
    line({ .NUM_VENTE = 10, .DATE_VENTE = today.addDays(-1) });
    line({ .NUM_VENTE = 11, .QTE = 2.5 });
    line({ .NUM_VENTE = 12, .COLOR = 0 });
    line({ .NUM_VENTE = 13, .TAILLE = DbValue() });
    line({ .NUM_VENTE = 14, .ARTICLE = QStringLiteral("طاجين دجاج") });
    line({ .NUM_VENTE = 15, .VALIDE = QStringLiteral("False"), .COLOR = 0x00FF00, .QTE = DbValue() });
    line({ .NUM_VENTE = 16, .CUISEN = QStringLiteral(" ") });
    line({ .NUM_VENTE = 17, .COLOR = 0x7F123456 });
    line({ .NUM_VENTE = -3 });
    line({ .NUM_VENTE = 1234 });
    line({ .NUM_VENTE = 18, .ARTICLE = longArabicArticle() });
    line({ .NUM_VENTE = 19, .COLOR = -1 });
    line({ .NUM_VENTE = 22, .DATE_VENTE = DbValue() });
    line({ .NUM_VENTE = 21,
           .TIME_VENTE = DbValue(),
           .NUMERO_TABLE = DbValue(),
           .PRIX = DbValue(),
           .TIME_ORDER = DbValue(),
           .WAJBA_ORDER = DbValue(),
           .TAILLE = DbValue() });
    for (int i = 0; i < 2; ++i)
        line({ .NUM_VENTE = 20, .CLE_ART = 200, .TAILLE = QStringLiteral("M") });
}
