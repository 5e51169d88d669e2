/*
 * Keeps the station's active language and the caption and colour of its language button. Three
 * localizers read one uri: LAnge's culture is the one switched, while AR and Fr provide the Arabic
 * and French cultures copied into it. restore applies the letter saved in the language file.
 * cxButton87Click writes the new letter before switching, so a write that throws leaves the
 * culture as it was.
 */
#include "app/StationLanguage.h"

#include "data/StationTexts.h"

namespace {
const QColor yellow(255, 255, 0);
const QColor lightGreen(128, 255, 0);
const QColor red(255, 0, 0);
} // namespace

StationLanguage::StationLanguage(const QString &uri)
    : LAnge(QStringLiteral("LAnge"), uri, arabic(), TLocalizer::defaultOptions())
    , AR(QStringLiteral("AR"), uri, arabic(), TLocalizer::loAdjustApplicationBiDiMode)
    , Fr(QStringLiteral("Fr"), uri, french(), TLocalizer::loAdjustApplicationBiDiMode)
{
    LAnge.open();
    AR.open();
    Fr.open();
}

LanguageButtonState StationLanguage::initialButton()
{
    return { StationTexts::languageButtonFrench(), yellow };
}

std::optional<LanguageButtonState> StationLanguage::restore(const LanguageFile &file)
{
    const std::optional<QString> line = file.firstLine();
    if (!line)
        return std::nullopt;
    // The whole first line must match: "a" or "A " gives nullopt and no change.
    if (*line == u"A") {
        // LAnge already holds Arabic: formats and reading order stay as the
        // localizers left them.
        LAnge.setCulture(AR.Culture());
        return LanguageButtonState { StationTexts::languageButtonFrench(), lightGreen };
    }
    if (*line == u"F") {
        LAnge.setCulture(Fr.Culture());
        return LanguageButtonState { StationTexts::languageButtonArabic(), lightGreen };
    }
    return std::nullopt;
}

std::optional<LanguageButtonState> StationLanguage::cxButton87Click(const QString &caption,
                                                                    const LanguageFile &file)
{
    // The caption names the language to switch to.
    if (caption == StationTexts::languageButtonFrench()) {
        file.write(QStringLiteral("F"));
        LAnge.setCulture(Fr.Culture());
        return LanguageButtonState { StationTexts::languageButtonArabic(), lightGreen };
    }
    if (caption == StationTexts::languageButtonArabic()) {
        file.write(QStringLiteral("A"));
        LAnge.setCulture(AR.Culture());
        return LanguageButtonState { StationTexts::languageButtonFrench(), red };
    }
    return std::nullopt;
}
