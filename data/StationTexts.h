#pragma once

#include <QString>

/// Every text that the station shows a person (error messages, captions,
/// notices), in French, in one place, so that another language can be added
/// later by replacing this one file's texts. Texts that other programs or the
/// stored files rely on (captions, file names, SQL) stand as they always were,
/// misspellings included.
///
/// Each text is a function; a text with values takes them as arguments.
namespace StationTexts {

// Customer display on the web

inline QString webDisplayBadAddress(const QString &value)
{
    return QStringLiteral("station.ini : [display] web=%1 n'est pas une adresse suivie d'un port "
                          "(par exemple 0.0.0.0:8080)")
        .arg(value);
}

inline QString webDisplayBadSound(const QString &value)
{
    return QStringLiteral("station.ini : [display] websound=%1 doit valoir yes ou no").arg(value);
}

inline QString webDisplayCannotListen(const QString &address, const QString &reason)
{
    return QStringLiteral("L'affichage client sur le web ne peut pas écouter sur %1 : %2")
        .arg(address, reason);
}

/// The page's title in the browser.
inline QString webDisplayPageTitle()
{
    return QStringLiteral("Affichage client");
}

/// Shown on the page until someone touches it, when it may say the numbers.
inline QString webDisplayTouchForSound()
{
    return QStringLiteral("Touchez l'écran pour entendre l'appel des numéros");
}

/// Shown on the page while the station cannot be reached.
inline QString webDisplayReconnecting()
{
    return QStringLiteral("Station injoignable : reconnexion…");
}

inline QString webDisplayNotFound()
{
    return QStringLiteral("Page introuvable");
}

inline QString webDisplayBadRequest()
{
    return QStringLiteral("Requête incomprise");
}

inline QString webDisplayOnlyGet()
{
    return QStringLiteral("Cette page ne se lit qu'avec GET");
}

} // namespace StationTexts
