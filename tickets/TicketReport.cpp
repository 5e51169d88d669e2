/*
 * Names the ticket label's layout file, dataset and fields; fills and opens the ticket query for
 * one order line; and runs one report through load, prepare and print. The calls must come in that
 * order. Each load clears the layout, the file name and the prepared pages, and each prepare
 * clears the pages again, so a print after a missing file or a failed prepare sends no job.
 */
#include "tickets/TicketReport.h"

#include "data/DbQuery.h"
#include "data/StationError.h"
#include "data/StationTexts.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelPrintTarget.h"
#include "tickets/LabelRenderer.h"

#include <QDir>
#include <QFileInfo>

QString TicketReport::layoutFileName()
{
    return QStringLiteral("Etat/Etiquette_2X4.fr3");
}

QString TicketReport::datasetName()
{
    return QStringLiteral("Ticet");
}

QString TicketReport::datasetComponentName()
{
    return QStringLiteral("Ticet1");
}

QStringList TicketReport::fieldNames()
{
    return { QStringLiteral("CLE_LISTE_COMMANDE"),
             QStringLiteral("NUM_VENTE"),
             QStringLiteral("DATE_VENTE"),
             QStringLiteral("TIME_VENTE"),
             QStringLiteral("NUMERO_TABLE"),
             QStringLiteral("VALIDE"),
             QStringLiteral("COLOR"),
             QStringLiteral("CUISEN"),
             QStringLiteral("PRIX"),
             QStringLiteral("CLE_ART"),
             QStringLiteral("ARTICLE"),
             QStringLiteral("QTE"),
             QStringLiteral("TIME_ORDER"),
             QStringLiteral("WAJBA_ORDER") };
}

LabelDataset TicketReport::datasetFromQuery(const DbQuery &tickt)
{
    // The rows are read through fieldNames, so a field missing from that list is not in the
    // dataset.
    return LabelDataset::fromQuery(datasetName(), datasetComponentName(), tickt, fieldNames());
}

void TicketReport::openTicket(DbQuery &tickt, const DbValue &numVente, const DbValue &cleArt,
                              const DbValue &taille, QDate workingDate)
{
    // The query is closed before its parameters change, so the reopen below reads the new line's
    // rows.
    tickt.close();
    tickt.setParam(0, numVente);
    tickt.setParam(1, cleArt);
    tickt.setParam(2, taille);
    // The ticket query reads the line of the working date only.
    if (tickt.paramCount() > 3)
        tickt.setParam(3, DbValue(workingDate));
    tickt.open();
}

QString TicketReport::jobName(const DbValue &numVente)
{
    // A number whose text is " 42 " gives the job "Ticket 42".
    return QStringLiteral("Ticket ") + numVente.toText().trimmed();
}

LabelDataset TicketReport::sampleDataset()
{
    // One value for each of the 14 field names, in the same order.
    const DbRow row = { DbValue(1),
                        DbValue(123),
                        DbValue(QDate::currentDate()),
                        DbValue(TimeOfDay::fromHms(12, 30, 0)),
                        DbValue(4.0),
                        DbValue(QStringLiteral("True")),
                        DbValue(0xC0FFC0),
                        DbValue(QStringLiteral("Cuisine")),
                        DbValue(650.0),
                        DbValue(17),
                        DbValue(QStringLiteral("Pizza Margherita")),
                        DbValue(1.0),
                        DbValue(TimeOfDay::fromHms(12, 42, 0)),
                        DbValue(0) };
    return LabelDataset(datasetName(), datasetComponentName(), fieldNames(), { row });
}

TicketReport::TicketReport()
    : m_layout(LabelReport::builtIn())
{
}

bool TicketReport::loadFromFile(const QString &path)
{
    // Everything is reset before the file is checked, so a missing file leaves no layout or pages
    // from an earlier load, and returns false without an error.
    m_layout = LabelReport();
    m_fileName.clear();
    m_prepared = PreparedLabel();
    if (!QFileInfo(path).isFile())
        return false;
    m_layout = LabelLayoutFile::read(path);
    m_fileName = path;
    return true;
}

void TicketReport::prepare(const QList<LabelDataset> &datasets, QDate date)
{
    // Cleared first, so if the renderer throws, print finds no pages and sends nothing.
    m_prepared = PreparedLabel();
    try {
        m_prepared = LabelRenderer::prepare(m_layout, datasets, date);
    } catch (const StationError &error) {
        // With no file name loaded, the renderer's error goes on unchanged; otherwise it is
        // rethrown naming the file.
        if (m_fileName.isEmpty())
            throw;
        throw StationError(
            StationTexts::layoutCannotBePrinted(QDir::toNativeSeparators(m_fileName), error.message()));
    }
}

void TicketReport::print(LabelPrintTarget &target, const QString &jobName) const
{
    // The printer name and the copy count come from the layout, not the caller.
    if (m_prepared.isEmpty())
        return;
    LabelPrintOptions options;
    options.jobName = jobName;
    options.printerName = m_layout.printerName();
    options.copies = m_layout.copies();
    target.print(m_prepared, options);
}
