#pragma once

#include <QString>
#include <QStringList>

/// Every text that the station shows a person (error messages, captions,
/// notices), in French, in one place, so that another language can be added
/// later by replacing this one file's texts. Texts that other programs or the
/// stored files rely on (captions, file names, SQL) stand as they always were,
/// misspellings included.
///
/// Each text is a function; a text with values takes them as arguments.
namespace StationTexts {

// Voice
/// The status bar's notice at start-up when recordings of the Voix folder were
/// refused, and the first line of its tool tip (the reasons follow).
inline QString voiceFilesRefused(const QStringList &files)
{
    return files.size() == 1 ? QStringLiteral("Voix : %1 refusé").arg(files.first())
                             : QStringLiteral("Voix : %1 fichiers refusés : %2")
                                   .arg(files.size())
                                   .arg(files.join(QStringLiteral(", ")));
}
inline QString voiceBuiltInInstead()
{
    return QStringLiteral("La voix d'origine les remplace :");
}
/// Reasons for refusing a recording, each naming its file.
inline QString voiceUnknownName(const QString &file)
{
    return QStringLiteral("%1 : aucune annonce ne porte ce nom (TALABIA, FA0 à FA100, FA200 à FA900, WA, "
                          "WAJBA, suivi de .wav)")
        .arg(file);
}
inline QString voiceDuplicate(const QString &file, const QString &kept)
{
    return QStringLiteral("%1 : la même annonce que %2, seul %2 est pris").arg(file, kept);
}
inline QString voiceUnreadable(const QString &file, const QString &why)
{
    return QStringLiteral("%1 : ne peut pas être lu (%2)").arg(file, why);
}
inline QString voiceNotWave(const QString &file)
{
    return QStringLiteral("%1 : ce n'est pas un fichier WAVE").arg(file);
}
inline QString voiceDamaged(const QString &file)
{
    return QStringLiteral("%1 : fichier WAVE abîmé ou tronqué").arg(file);
}
inline QString voiceWrongFormat(const QString &file, const QString &has, const QString &needed)
{
    return QStringLiteral("%1 : enregistré en %2, il faut %3").arg(file, has, needed);
}
inline QString voiceNoSound(const QString &file)
{
    return QStringLiteral("%1 : ne contient aucun son").arg(file);
}
inline QString voiceTooLong(const QString &file, double seconds, double most)
{
    return QStringLiteral("%1 : dure %2 s, une annonce en prend au plus %3 s")
        .arg(file, QString::number(seconds, 'f', 1), QString::number(most, 'f', 0));
}
/// A recording's format, for the reasons above: "44100 Hz, stéréo, 16 bits PCM".
inline QString voiceFormat(int sampleRate, int channels, int bitsPerSample, bool pcm)
{
    const QString layout = channels == 1 ? QStringLiteral("mono")
        : channels == 2                  ? QStringLiteral("stéréo")
                                         : QStringLiteral("%1 canaux").arg(channels);
    return QStringLiteral("%1 Hz, %2, %3 bits %4")
        .arg(sampleRate)
        .arg(layout)
        .arg(bitsPerSample)
        .arg(pcm ? QStringLiteral("PCM") : QStringLiteral("non PCM (compressé ou en virgule flottante)"));
}
/// kitchen-tool clips: where a clip comes from when no recording replaces it.
inline QString voiceBuiltIn()
{
    return QStringLiteral("voix d'origine");
}

// Label designer: opening and zoom
/// The designer's zoom that shows the whole page as large as the canvas allows.
inline QString designerWholePage()
{
    return QStringLiteral("Page entière");
}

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
