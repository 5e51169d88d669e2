// How long a label takes on the station's one thread, step by step: reading
// the layout file, preparing it over the ticket line, painting it at the
// label printer's resolution and into a PDF, and (with --cups) handing it to
// the printing system, which the validation of a line waits for. Without a
// layout file it measures the built-in label with a Code 128 of the order's
// number and a PNG logo added (--plain: the built-in label alone). Prints
// the figures; run by hand:
//     bench_label [LAYOUT.fr3] [--plain] [--cups N]

#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelRenderer.h"
#include "tickets/TicketReport.h"
#include "tickets/cups/CupsPrintTarget.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

// Runs step n times; prints the median and the slowest run in milliseconds.
void measure(const QString &name, int n, const std::function<void()> &step)
{
    step(); // the first run loads fonts and plugins; the station pays it once
    QList<double> ms;
    QElapsedTimer clock;
    for (int i = 0; i < n; ++i) {
        clock.start();
        step();
        ms.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    out << qSetFieldWidth(34) << Qt::left << name << qSetFieldWidth(0)
        << u"median %1 ms, slowest %2 ms (%3 runs)"_s.arg(ms.at(ms.size() / 2), 0, 'f', 3)
               .arg(ms.last(), 0, 'f', 3)
               .arg(n)
        << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    int cupsRuns = 0;
    if (const qsizetype i = arguments.indexOf(u"--cups"_s); i >= 0) {
        cupsRuns = i + 1 < arguments.size() ? arguments.at(i + 1).toInt() : 10;
        arguments.remove(i, qMin<qsizetype>(2, arguments.size() - i));
    }

    const bool plain = arguments.removeAll(u"--plain"_s) > 0;
    QTemporaryDir dir;
    QString layoutPath = arguments.value(0);
    if (layoutPath.isEmpty()) {
        layoutPath = dir.filePath(u"Etiquette_2X4.fr3"_s);
        LabelReport label = LabelReport::builtIn();
        if (!plain) {
            // A logo of 96 x 48 pixels at the left, the order's number as a Code 128 under the article.
            QImage logo(96, 48, QImage::Format_RGB32);
            logo.fill(Qt::white);
            QPainter painter(&logo);
            painter.fillRect(8, 8, 80, 32, Qt::black);
            painter.end();
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            logo.save(&buffer, "PNG");
            LabelBand &title = label.pages()[0].bands()[0];
            LabelObject picture(LabelObject::Kind::Picture);
            picture.setName(u"Logo"_s);
            picture.setGeometry(QRectF(0, 0, 24, 12));
            picture.setPictureData(png);
            title.objects().append(picture);
            LabelObject code(LabelObject::Kind::Barcode);
            code.setName(u"Code"_s);
            code.setGeometry(QRectF(30, 50, 90, 20));
            code.attributes().setValue(u"BarType"_s, u"bcCode128"_s);
            code.attributes().setValue(u"Expression"_s, u"<Ticet.\"NUM_VENTE\">"_s);
            code.attributes().setValue(u"ShowText"_s, u"False"_s);
            title.objects().append(code);
        }
        LabelLayoutFile::write(label, layoutPath);
    }
    const QList<LabelDataset> datasets = { TicketReport::sampleDataset() };
    out << "layout " << layoutPath << Qt::endl;

    TicketReport report;
    measure(u"read the layout file"_s, 500, [&] { report.loadFromFile(layoutPath); });
    measure(u"prepare over one line"_s, 500, [&] { report.prepare(datasets); });
    measure(u"paint at 203 dpi"_s, 200,
            [&] { LabelRenderer::renderImage(report.preparedPages().pages.first(), 203); });
    measure(u"read, prepare, paint at 203 dpi"_s, 200, [&] {
        report.loadFromFile(layoutPath);
        report.prepare(datasets);
        LabelRenderer::renderImage(report.preparedPages().pages.first(), 203);
    });
    measure(u"paint into a PDF"_s, 100, [&] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        LabelRenderer::paintPages(writer, report.preparedPages());
    });

    if (cupsRuns > 0) {
        if (QPrinterInfo::defaultPrinterName().isEmpty()) {
            out << "no default printer: scripts/services/cups.sh start" << Qt::endl;
            return 1;
        }
        CupsPrintTarget printer;
        int job = 0;
        measure(u"hand to CUPS (%1)"_s.arg(QPrinterInfo::defaultPrinterName()), cupsRuns,
                [&] { report.print(printer, u"Bench %1"_s.arg(++job)); });
        out << job << " jobs named \"Bench N\" went to the printer" << Qt::endl;
    }
    return 0;
}
