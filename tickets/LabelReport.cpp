/*
 * Manages report-level data for a label layout: it adds entries to the dataset list, reads the
 * printer and copy count from the print options, and loads the built-in layout. builtIn parses the
 * resource file once, on its first call, and returns copies of that one parsed report.
 */
#include "tickets/LabelReport.h"

#include "tickets/LabelLayoutFile.h"

#include <QFile>
#include <cmath>

void LabelReport::addDataset(const QString &dataSet, const QString &dataSetName)
{
    // A name that is already listed leaves both the list and hasDatasetList unchanged, so adding
    // the same name twice lists it once.
    for (const LabelAttributes &item : std::as_const(m_datasets)) {
        if (item.value(u"DataSetName") == dataSetName)
            return;
    }
    m_hasDatasetList = true;
    LabelAttributes item;
    item.setValue(QStringLiteral("DataSet"), dataSet);
    item.setValue(QStringLiteral("DataSetName"), dataSetName);
    m_datasets.append(item);
}

QString LabelReport::printerName() const
{
    const QString name = m_attributes.value(u"PrintOptions.Printer").trimmed();
    return name.compare(u"Default", Qt::CaseInsensitive) == 0 ? QString() : name;
}

int LabelReport::copies() const
{
    // A stored 2.6 rounds to 3, and a missing value reads as 1. Results are clamped to 1..999, so
    // zero or a negative count prints once.
    return qBound(1, int(std::lround(m_attributes.number(u"PrintOptions.Copies", 1))), 999);
}

namespace {
const QString builtInPath = QStringLiteral(":/tickets/Etiquette_2X4.fr3");
}

QByteArray LabelReport::builtInFile()
{
    // The built-in label is carried as a layout file among the program's
    // resources, so that it is the very file a designer would write.
    QFile file(builtInPath);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The built-in label layout is missing from the program's resources");
    return file.readAll();
}

LabelReport LabelReport::builtIn()
{
    static const LabelReport report = LabelLayoutFile::fromXml(builtInFile(), builtInPath);
    return report;
}
