#include "tickets/designer/TicketDesigning.h"

#include "tickets/TicketPrinting.h"
#include "tickets/designer/LabelDesigner.h"

TicketDesigning::TicketDesigning(TicketPrinting &printing)
    : m_printing(printing)
{
}

void TicketDesigning::setDesignerHook(std::function<void(LabelDesigner &)> hook)
{
    m_designerHook = std::move(hook);
}

void TicketDesigning::modifierTicket(const QString &path, QWidget *parent)
{
    TicketReport &report = m_printing.frxReport1;
    report.loadFromFile(path);
    LabelDesigner designer(report.layout(), report.fileName(), m_printing.previewDataset(), parent);
    // With no file there yet, the first save proposes the one this command named.
    designer.setSuggestedFileName(path);
    if (m_designerHook)
        m_designerHook(designer);
    designer.exec();
    // The report holds what the designer held, saved or not (the next print
    // reads the file again anyway).
    report.setLayout(designer.document().report());
    report.setFileName(designer.document().fileName());
}
