#include "tickets/TicketPrinting.h"

#include "data/DbQuery.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

TicketPrinting::TicketPrinting(DbQuery *tickt)
    : m_tickt(tickt)
{
}

void TicketPrinting::setPrintTarget(LabelPrintTarget *target)
{
    m_target = target;
}

void TicketPrinting::imprimerTicket(DbQuery &tickt, const DbValue &numVente, const DbValue &cleArt,
                                    const DbValue &taille, QDate workingDate)
{
    if (!m_target)
        throw StationError(StationTexts::noLabelPrinter());
    m_tickt = &tickt;
    TicketReport::openTicket(tickt, numVente, cleArt, taille, workingDate);

    // Read afresh for every print: what the designer saved is what prints.
    frxReport1.loadFromFile(TicketReport::layoutFileName());
    frxReport1.prepare({ TicketReport::datasetFromQuery(tickt) });
    // There is no print dialog, whatever the layout's print options say.
    frxReport1.print(*m_target, TicketReport::jobName(numVente));
}

LabelDataset TicketPrinting::previewDataset() const
{
    if (m_tickt && m_tickt->isOpen() && m_tickt->rowCount() > 0)
        return TicketReport::datasetFromQuery(*m_tickt);
    return TicketReport::sampleDataset();
}
