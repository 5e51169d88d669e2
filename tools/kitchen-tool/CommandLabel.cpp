// kitchen-tool label NUM_VENTE CLE_ART TAILLE [--date D] [--layout FILE] (--png FILE | --pdf FILE | --print):
// renders or prints one order line's label as the station does.

#include "StationDatabase.h"
#include "ToolCommand.h"
#include "data/DataModule.h"
#include "data/StationError.h"
#include "tickets/LabelRenderer.h"
#include "tickets/PdfPrintTarget.h"
#include "tickets/TicketReport.h"
#include "tickets/cups/CupsPrintTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The common resolution of label printers.
constexpr double labelPrinterDpi = 203;

// Shared by the registration's help line and every parse failure, so both show the same usage.
const QString usageText = u"label NUM_VENTE CLE_ART TAILLE [--date YYYY-MM-DD] [--layout FILE] "
                          u"(--png FILE | --pdf FILE | --print)   (TAILLE NULL: no size)"_s;

// What parse hands to label: the three key values, the sale date, the layout file, and which of
// the three outputs to produce with its file.
struct Arguments
{
    DbValue numVente;
    DbValue cleArt;
    DbValue taille;
    // The date defaults to today, taken when Arguments is built inside parse.
    QDate date = QDate::currentDate();
    QString layout = TicketReport::layoutFileName();
    enum class Output { None, Png, Pdf, Print } output = Output::None;
    QString file;
};

Arguments parse(const QStringList &arguments)
{
    const auto fail = [](const QString &why) {
        throw StationError(u"label: %1\nusage: kitchen-tool %2"_s.arg(why, usageText));
    };
    // The three values must come first, so "label 12 --png a.png" fails here: it has fewer than
    // three arguments and one of its first three starts with "--".
    if (arguments.size() < 3
        || std::any_of(arguments.cbegin(), arguments.cbegin() + 3,
                       [](const QString &argument) { return argument.startsWith(u"--"); }))
        fail(u"NUM_VENTE, CLE_ART and TAILLE are needed, before the options"_s);
    Arguments parsed;
    // As the tile gives them: texts, which the data layer converts.
    parsed.numVente = arguments.at(0);
    parsed.cleArt = arguments.at(1);
    // The literal NULL becomes a null DbValue, for an order line with no size.
    parsed.taille = arguments.at(2) == u"NULL" ? DbValue() : DbValue(arguments.at(2));
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        // Takes the next argument as the option's value by advancing i, so the loop skips it. At
        // the end of the list fail throws, so there is no return past the end.
        const auto value = [&] {
            if (i + 1 >= arguments.size())
                fail(u"%1 needs a value"_s.arg(option));
            return arguments.at(++i);
        };
        // Refuses a second output option, even a repeat of the same one, such as --png given
        // twice.
        const auto output = [&](Arguments::Output kind) {
            if (parsed.output != Arguments::Output::None)
                fail(u"give one of --png, --pdf and --print"_s);
            parsed.output = kind;
        };
        if (option == u"--date") {
            const QString text = value();
            parsed.date = QDate::fromString(text, Qt::ISODate);
            // The length check also requires exactly ten characters, so only the YYYY-MM-DD form
            // is accepted.
            if (!parsed.date.isValid() || text.size() != 10)
                fail(u"\"%1\" is not a date of the form YYYY-MM-DD"_s.arg(text));
        } else if (option == u"--layout") {
            parsed.layout = value();
        } else if (option == u"--png") {
            output(Arguments::Output::Png);
            parsed.file = value();
        } else if (option == u"--pdf") {
            output(Arguments::Output::Pdf);
            parsed.file = value();
        } else if (option == u"--print") {
            output(Arguments::Output::Print);
        } else {
            fail(u"unknown argument \"%1\""_s.arg(option));
        }
    }
    // Without --png, --pdf or --print there is nothing to do, so the call is refused.
    if (parsed.output == Arguments::Output::None)
        fail(u"give one of --png, --pdf and --print"_s);
    return parsed;
}

// Pages after the first go beside it: label.png, label-2.png, ...
QString pagePath(const QString &path, qsizetype page)
{
    // Page 0 keeps the given path. Page 1 of "out/label.png" becomes "out/label-2.png", and
    // completeBaseName keeps "a.b" of "a.b.png".
    if (page == 0)
        return path;
    const QFileInfo info(path);
    return info.dir().filePath(u"%1-%2.%3"_s.arg(info.completeBaseName()).arg(page + 1).arg(info.suffix()));
}

int label(const QStringList &arguments, QTextStream &out)
{
    const Arguments parsed = parse(arguments);

    // The database as the station finds it.
    DataModule module;
    module.UniConnection1.open(StationDatabase::settings());
    // Fills the Tickt query with the rows for this sale, article, size and date, as the station
    // does before printing.
    TicketReport::openTicket(module.Tickt, parsed.numVente, parsed.cleArt, parsed.taille, parsed.date);

    TicketReport report;
    // The station prints nothing, silently, without a layout file; here the
    // one who asked is told.
    if (!report.loadFromFile(parsed.layout))
        throw StationError(u"There is no label layout \"%1\": the station prints no label."_s.arg(
            QDir::toNativeSeparators(parsed.layout)));
    // The label is laid out from the rows that were just queried; the row count printed at the end
    // comes from the same query.
    report.prepare({ TicketReport::datasetFromQuery(module.Tickt) });
    const PreparedLabel &pages = report.preparedPages();
    const QString job = TicketReport::jobName(parsed.numVente);
    const QString rows
        = module.Tickt.rowCount() == 1 ? u"1 line"_s : u"%1 lines"_s.arg(module.Tickt.rowCount());

    switch (parsed.output) {
    case Arguments::Output::Png:
        // Each page becomes its own image at label-printer resolution. A failed save throws after
        // the earlier pages have already been written.
        for (qsizetype i = 0; i < pages.pages.size(); ++i) {
            const QString path = pagePath(parsed.file, i);
            if (!LabelRenderer::renderImage(pages.pages.at(i), labelPrinterDpi).save(path, "PNG"))
                throw StationError(u"Cannot write \"%1\"."_s.arg(QDir::toNativeSeparators(path)));
            out << path << '\n';
        }
        break;
    case Arguments::Output::Pdf: {
        // The PDF target gets every page in one file, under the job name of the sale.
        PdfPrintTarget pdf(parsed.file);
        report.print(pdf, job);
        out << parsed.file << '\n';
        break;
    }
    case Arguments::Output::Print: {
        CupsPrintTarget printer;
        report.print(printer, job);
        // Names the printer the job was sent to, as the layout's printer name resolves through
        // CUPS.
        out << u"%1 printed on %2"_s.arg(job, CupsPrintTarget::resolvePrinter(report.layout().printerName()))
            << '\n';
        break;
    }
    case Arguments::Output::None:
        break;
    }
    // Printed for every output, after the files or the print job.
    out << u"%1: %2 page(s) from %3 of the ticket query"_s.arg(job).arg(pages.pages.size()).arg(rows) << '\n';
    return 0;
}

const ToolCommand::Registration registration({ u"label"_s, usageText, label });

} // namespace
