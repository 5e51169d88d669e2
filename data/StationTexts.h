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

// Labels
inline QString labelAddLine()
{
    return QStringLiteral("Ajouter une ligne");
}
inline QString labelAddShape()
{
    return QStringLiteral("Ajouter une forme");
}
inline QString labelAddPicture()
{
    return QStringLiteral("Ajouter une image");
}
inline QString labelAddBarcode()
{
    return QStringLiteral("Ajouter un code-barres");
}
inline QString labelDuplicate()
{
    return QStringLiteral("Dupliquer");
}
inline QString labelAddBand()
{
    return QStringLiteral("Ajouter une bande");
}
inline QString labelRemoveBand()
{
    return QStringLiteral("Supprimer la bande");
}
inline QString labelBandProperties()
{
    return QStringLiteral("Changer la bande");
}
inline QString labelPictureUnreadable(const QString &path)
{
    return QStringLiteral("L'image « %1 » ne peut pas être lue.").arg(path);
}

} // namespace StationTexts
