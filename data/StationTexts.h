#pragma once

#include <QString>
#include <iterator>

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
inline QString labelPictureFiles()
{
    return QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)");
}
/// The kinds of band the designer adds, by their place in LabelBand::Kind.
inline QString labelBandKind(int kind)
{
    static const char *const names[]
        = { "Titre du rapport",   "En-tête de page",     "Données",          "Résumé",
            "Pied de page",       "En-tête des données", "Pied des données", "Détail",
            "Sous-détail",        "En-tête de groupe",   "Pied de groupe",   "Enfant",
            "En-tête de colonne", "Pied de colonne",     "Superposition" };
    return kind >= 0 && kind < int(std::size(names)) ? QString::fromUtf8(names[kind]) : QString();
}
inline QString labelPictureUnreadable(const QString &path)
{
    return QStringLiteral("L'image « %1 » ne peut pas être lue.").arg(path);
}

} // namespace StationTexts
