/*
 * Writes a prepared label as a PDF to the path given at construction, truncating any existing
 * file. print opens the file, paints the pages at 1200 dots per inch through LabelRenderer, and
 * throws StationError when opening, painting or flushing fails.
 */
#include "tickets/PdfPrintTarget.h"

#include "data/StationError.h"
#include "data/StationTexts.h"
#include "tickets/LabelRenderer.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>

PdfPrintTarget::PdfPrintTarget(QString path)
    : m_path(std::move(path))
{
}

void PdfPrintTarget::print(const PreparedLabel &label, const LabelPrintOptions &options)
{
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw StationError(
            StationTexts::cannotWriteFile(QDir::toNativeSeparators(m_path), file.errorString()));
    }
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setTitle(options.jobName);
    writer.setCreator(QStringLiteral("kitchen-tool"));
    if (!LabelRenderer::paintPages(writer, label) || !file.flush())
        throw StationError(StationTexts::cannotWriteFile(QDir::toNativeSeparators(m_path)));
}
