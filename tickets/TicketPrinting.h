#pragma once

#include "data/DbValue.h"
#include "tickets/TicketReport.h"

#include <QDate>
#include <QString>

class DbQuery;
class LabelPrintTarget;

/// Printing the ticket label: the main window's report (frxReport1) and the
/// ticket dataset over the ticket query (Ticet1). The designer opens on the
/// same report (TicketDesigning).
///
/// Errors (a damaged layout file, the database, the printer) are thrown as
/// StationError for the caller's error box; nothing catches them here.
class TicketPrinting
{
public:
    /// tickt, when given, is the ticket query the designer's preview reads its
    /// first row from (until a print names one).
    explicit TicketPrinting(DbQuery *tickt = nullptr);

    /// Where labels are printed: the printing system on the station
    /// (CupsPrintTarget), a file or a recording elsewhere. The target must
    /// outlive this object. With none, a print is an error and prints nothing.
    void setPrintTarget(LabelPrintTarget *target);

    /// Prints the label of one order line: closes tickt, sets its parameters
    /// to the line's number, article key and size and to the working date,
    /// opens it, loads the layout afresh from the layout file of the working
    /// directory, prepares the report and prints it without a dialog, as the
    /// job "Ticket <number>", on the printer the layout names (or the default
    /// printer). With no layout file, nothing is printed and nothing said; a
    /// damaged one is an error naming it, and nothing is printed.
    void imprimerTicket(DbQuery &tickt, const DbValue &numVente, const DbValue &cleArt, const DbValue &taille,
                        QDate workingDate);

    /// The row a preview of the label shows: the ticket query's current row
    /// when it has one, else a sample line.
    LabelDataset previewDataset() const;

    /// The report, with the layout it holds and the pages of the last print.
    TicketReport frxReport1;

private:
    DbQuery *m_tickt;
    LabelPrintTarget *m_target = nullptr;
};
