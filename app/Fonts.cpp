#include "app/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace Fonts {

QStringList fontFiles()
{
    return {
        QStringLiteral("Font/calibrib.TTF"), QStringLiteral("Font/calibrii.TTF"),
        QStringLiteral("Font/calibril.TTF"), QStringLiteral("Font/calibrili.TTF"),
        QStringLiteral("Font/calibriz.TTF"),
    };
}

namespace {

/// The file of that relative name under base; a file whose name differs only
/// in case stands in when the exact name is missing (a font copied from a
/// Windows PC may come as "calibrib.ttf" or "CALIBRIB.TTF").
QString findFile(const QDir &base, const QString &relative)
{
    const QString exact = base.filePath(relative);
    if (QFileInfo::exists(exact))
        return exact;
    const QFileInfo wanted(exact);
    const QDir folder = wanted.dir();
    // Only the folder of the relative name is listed, sorted by name, so of two case variants the
    // first in name order is taken. A missing folder gives no entries and an empty path.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (name.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return {};
}

} // namespace

QStringList registerFontFiles(const QString &directory)
{
    QStringList families;
    const QDir base(directory);
    for (const QString &file : fontFiles()) {
        const QString path = findFile(base, file);
        // Missing or unloadable files are skipped; the caller sees them only as families absent
        // from the result.
        if (path.isEmpty())
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    return families;
}

QList<Substitute> substitutes()
{
    return {
        { QStringLiteral("Calibri"), { QStringLiteral("Carlito") } },
        { QStringLiteral("Tahoma"), { QStringLiteral("DejaVu Sans") } },
        { QStringLiteral("Arial"), { QStringLiteral("Liberation Sans") } },
        { QStringLiteral("Arabic Transparent"),
          { QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans") } },
    };
}

QStringList substituteMissingFamilies()
{
    QStringList replaced;
    for (const Substitute &substitute : substitutes()) {
        if (QFontDatabase::hasFamily(substitute.family))
            continue;
        QStringList installed;
        for (const QString &family : substitute.substitutes) {
            if (QFontDatabase::hasFamily(family))
                installed.append(family);
        }
        if (installed.isEmpty())
            continue;
        QFont::removeSubstitutions(substitute.family);
        QFont::insertSubstitutions(substitute.family, installed);
        replaced.append(substitute.family);
    }
    return replaced;
}

} // namespace Fonts
