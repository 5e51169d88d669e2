#pragma once

#include <QString>
#include <functional>

class LabelDesigner;
class QWidget;
class TicketPrinting;

/// Designing the ticket label: the designer on a layout file, over the report
/// the printing holds (frxReport1), with the printing's preview row.
class TicketDesigning
{
public:
    /// printing must outlive this object.
    explicit TicketDesigning(TicketPrinting &printing);

    /// Loads the layout from path (as a print does) and opens the designer on
    /// it, modally; returns when the cook closes the designer. Saving is the
    /// designer's own command. With no file at path, the designer opens on an
    /// empty page and its first save asks for a name, proposing path.
    void modifierTicket(const QString &path, QWidget *parent = nullptr);

    /// Called with the designer once it is set up, before it is shown (tests
    /// drive the modal window from there).
    void setDesignerHook(std::function<void(LabelDesigner &)> hook);

private:
    TicketPrinting &m_printing;
    std::function<void(LabelDesigner &)> m_designerHook;
};
