// Bar codes and two-dimensional codes on a label: every kind is printed so
// that a reader decodes it back, whatever its rotation.

#include "TicketTestSupport.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelRenderer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace TicketTestSupport;

namespace {

// Every image here is rendered at this resolution. The checks turn layout pixels into image pixels
// by multiplying with printerDpi / 96, about 2.115, so the box corner at 19 layout pixels falls
// near image pixel 40.
constexpr double printerDpi = 203;

/// A 60 x 40 mm label whose title band holds one code object, 5 mm from the
/// paper's corner, in a box of width x height pixels.
LabelReport oneCode(const QString &tag, const QString &attributes, double width, double height)
{
    // Filling runs in two stages. The string overload sets %1 and %2 at once. Each numeric arg
    // then replaces the lowest placeholder still left: first %3 with the width, then %4 with the
    // height, so the order of those two calls must stay. Margins are zero, so Left and Top count
    // from the paper's corner. The 150 px title band holds any box up to 19 + 100 = 119 px high.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage Name=\"Page1\" "
        "PaperWidth=\"60\" "
        "PaperHeight=\"40\" LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0\" BottomMargin=\"0\">"
        "<TfrxReportTitle Name=\"ReportTitle1\" Height=\"150\"><%1 Name=\"Code1\" Left=\"19\" Top=\"19\" "
        "Width=\"%3\" Height=\"%4\" %2/></TfrxReportTitle></TfrxReportPage></TfrxReport>");
    // The layout text is turned into UTF-8 bytes before parsing, matching the encoding its header
    // declares, so non-ASCII text such as the ê of the QR row reaches the parser intact.
    return LabelLayoutFile::fromXml(xml.arg(tag, attributes).arg(width).arg(height).toUtf8(),
                                    QStringLiteral("code.fr3"));
}

/// What zbarimg reads in an image: "TYPE:data" lines.
QStringList decoded(const QImage &image)
{
    // The directory and the PNG in it are removed when the function returns, after zbarimg has
    // finished with the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code.png"));
    image.save(path);
    QProcess zbar;
    // With -q, zbarimg writes only the decoded symbols to standard output, one "TYPE:data" line
    // each, so an image with nothing readable gives an empty list.
    zbar.start(QStringLiteral("zbarimg"), { QStringLiteral("-q"), path });
    // Waits up to 30 seconds, then reads whatever output there is.
    zbar.waitForFinished(30000);
    // SkipEmptyParts drops the empty piece after the trailing newline, so one symbol gives a
    // one-element list.
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// QTEST_MAIN runs each private slot as a test function, and each _data slot feeds its rows to the
// slot of the same name without the suffix.
class TestLabelBarcode : public QObject
{
    Q_OBJECT

private slots:
    void readBack_data();
    void readBack();
    void unreadableKindsStillPrint_data();
    void unreadableKindsStillPrint();
    void badValueIsCrossedOut();
    void fieldExpression();
};

void TestLabelBarcode::readBack_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("read"); // what the reader says

    const QString oneD = QStringLiteral("TfrxBarCodeView");
    const QString twoD = QStringLiteral("TfrxBarcode2DView");
    // With no subset named, the renderer chooses the Code 128 subsets itself. The reader names
    // every Code 128 variant alike, so all four Code 128 rows expect the CODE-128 prefix.
    QTest::newRow("Code 128 automatic") << oneD << QStringLiteral("BarType=\"bcCode128\" Text=\"Cuisine 57\"")
                                        << QStringLiteral("CODE-128:Cuisine 57");
    QTest::newRow("Code 128 A") << oneD << QStringLiteral("BarType=\"bcCode128A\" Text=\"ABC-12\"")
                                << QStringLiteral("CODE-128:ABC-12");
    QTest::newRow("Code 128 B") << oneD << QStringLiteral("BarType=\"bcCode128B\" Text=\"abc12\"")
                                << QStringLiteral("CODE-128:abc12");
    // Subset C packs digits in pairs, so this row uses an even count of digits.
    QTest::newRow("Code 128 C") << oneD << QStringLiteral("BarType=\"bcCode128C\" Text=\"123456\"")
                                << QStringLiteral("CODE-128:123456");
    // The rotated rows check that the reader still finds the code after the box is turned. The
    // upside-down row also sets Zoom to 2.
    QTest::newRow("Code 128 turned by 90 degrees")
        << oneD << QStringLiteral("BarType=\"bcCode128\" Rotation=\"90\" Text=\"57\"")
        << QStringLiteral("CODE-128:57");
    QTest::newRow("Code 128 upside down")
        << oneD << QStringLiteral("BarType=\"bcCode128\" Rotation=\"180\" Zoom=\"2\" Text=\"57\"")
        << QStringLiteral("CODE-128:57");
    // Here the check digit is computed. By the EAN rule, weights 3 and 1 alternate from the
    // rightmost digit: 7·3 + 0 + 5·3 + 8 + 3·3 + 6 + 9·3 = 86, and 4 brings that to 90, which
    // gives 96385074.
    QTest::newRow("EAN-8 with its check digit computed")
        << oneD << QStringLiteral("BarType=\"bcCodeEAN8\" CalcCheckSum=\"True\" Text=\"9638507\"")
        << QStringLiteral("EAN-8:96385074");
    QTest::newRow("EAN-13 with its own check digit")
        << oneD << QStringLiteral("BarType=\"bcCodeEAN13\" CalcCheckSum=\"False\" Text=\"5901234123457\"")
        << QStringLiteral("EAN-13:5901234123457");
    // This is the previous number without its last digit. Its weighted sum is 83, so the computed
    // check digit is 7, and both rows must read 5901234123457.
    QTest::newRow("EAN-13 check digit computed")
        << oneD << QStringLiteral("BarType=\"bcCodeEAN13\" CalcCheckSum=\"True\" Text=\"590123412345\"")
        << QStringLiteral("EAN-13:5901234123457");
    // The reader reports UPC-A as EAN-13 with a leading zero: 0, then 03600029145, then the check
    // digit 2.
    QTest::newRow("UPC-A") << oneD
                           << QStringLiteral(
                                  "BarType=\"bcCodeUPC_A\" CalcCheckSum=\"True\" Text=\"03600029145\"")
                           << QStringLiteral("EAN-13:0036000291452"); // the reader's name for it
    QTest::newRow("UPC-E") << oneD
                           << QStringLiteral(
                                  "BarType=\"bcCodeUPC_E0\" CalcCheckSum=\"True\" Text=\"0123456\"")
                           << QStringLiteral("EAN-13:0012345000065"); // UPC-E 01234565, read out in full
    QTest::newRow("Code 39") << oneD << QStringLiteral("BarType=\"bcCode39\" Text=\"CUISINE-57\"")
                             << QStringLiteral("CODE-39:CUISINE-57");
    // Code 39's modulo 43 check: 5 + 7 = 12, and value 12 is the letter C (0–9 are the digits, A
    // is 10). The reader keeps the check character in the data.
    QTest::newRow("Code 39 with check digit")
        << oneD << QStringLiteral("BarType=\"bcCode39\" CalcCheckSum=\"True\" Text=\"57\"")
        << QStringLiteral("CODE-39:57C");
    QTest::newRow("Code 93") << oneD << QStringLiteral("BarType=\"bcCode93\" Text=\"TABLE 12\"")
                             << QStringLiteral("CODE-93:TABLE 12");
    // Interleaved 2 of 5 encodes digits in pairs, so the text has an even count.
    QTest::newRow("Interleaved 2 of 5")
        << oneD << QStringLiteral("BarType=\"bcCode_2_5_interleaved\" Text=\"123456\"")
        << QStringLiteral("I2/5:123456");
    // Codabar's start and stop letters, A and B, come back as part of the data.
    QTest::newRow("Codabar") << oneD << QStringLiteral("BarType=\"bcCodeCodabar\" Text=\"A40156B\"")
                             << QStringLiteral("Codabar:A40156B");
    // The ê checks that non-ASCII text survives both the QR encoding and the UTF-8 reading of
    // zbarimg's output.
    QTest::newRow("QR Code") << twoD << QStringLiteral("BarType=\"bcCodeQR\" Text=\"Commande 57 - Crêpe\"")
                             << QStringLiteral("QR-Code:Commande 57 - Crêpe");
    QTest::newRow("QR Code turned by 270 degrees")
        << twoD << QStringLiteral("BarType=\"bcCodeQR\" Rotation=\"270\" Text=\"57\"")
        << QStringLiteral("QR-Code:57");
}

// Each row builds the one-object label, prepares it with no datasets and renders its first page.
// The reader's whole output must equal the single expected line, so a second symbol or a different
// type name also fails.
void TestLabelBarcode::readBack()
{
    QFETCH(QString, tag);
    QFETCH(QString, attributes);
    QFETCH(QString, read);

    // Two-dimensional codes get a square 100 x 100 box; linear codes get a wider 180 x 100 box.
    const bool twoD = tag == u"TfrxBarcode2DView";
    const LabelReport layout = oneCode(tag, attributes, twoD ? 100 : 180, 100);
    const PreparedLabel label = LabelRenderer::prepare(layout, {});
    const QImage image = LabelRenderer::renderImage(label.pages.at(0), printerDpi);
    // The image is kept under the row's tag with spaces turned into dashes, for example
    // label-code-Code-128-A.png.
    keepScreenshot(QStringLiteral("label-code-%1.png")
                       .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')),
                   image);
    QCOMPARE(decoded(image), QStringList { read });
}

void TestLabelBarcode::unreadableKindsStillPrint_data()
{
    // Kinds the reader on this machine does not decode: printed as square
    // (Data Matrix) or wide (PDF417) blocks of modules inside their box.
    QTest::addColumn<QString>("barType");
    // When square is true, the ink's width-to-height ratio must be within 10% of 1. When it is
    // false, the width must exceed 1.5 times the height.
    QTest::addColumn<bool>("square");
    QTest::newRow("Data Matrix") << QStringLiteral("bcCodeDataMatrix") << true;
    QTest::newRow("PDF417") << QStringLiteral("bcCodePDF417") << false;
}

void TestLabelBarcode::unreadableKindsStillPrint()
{
    QFETCH(QString, barType);
    QFETCH(bool, square);

    const LabelReport layout
        = oneCode(QStringLiteral("TfrxBarcode2DView"),
                  QStringLiteral("BarType=\"%1\" Text=\"Commande 57\"").arg(barType), 150, 100);
    const QImage image
        = LabelRenderer::renderImage(LabelRenderer::prepare(layout, {}).pages.at(0), printerDpi);
    // The ink stays in the box (19, 19, 150 x 100 px) and fills it as the kind's shape says.
    const double scale = printerDpi / 96;
    // The bounds start inverted (left at the image width, right at -1), so the first dark pixel
    // sets all four. If no pixel is dark they stay inverted, and the first QVERIFY fails.
    int left = image.width(), top = image.height(), right = -1, bottom = -1, inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels darker than mid-grey count as ink.
            if (qGray(image.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
                ++inked;
            }
        }
    }
    QVERIFY(right > left && bottom > top);
    // In layout pixels the box runs from 19 to 19 + 150 = 169 across and from 19 to 19 + 100 = 119
    // down. One image pixel of slack on each side absorbs rounding after scaling.
    QVERIFY(left >= 19 * scale - 1 && top >= 19 * scale - 1);
    QVERIFY(right <= 169 * scale + 1 && bottom <= 119 * scale + 1);
    // The ratio uses the distance between the outermost ink pixels, while the area below counts
    // them inclusively, one pixel more each way.
    const double ratio = double(right - left) / (bottom - top);
    QVERIFY2(square ? qAbs(ratio - 1) < 0.1 : ratio > 1.5, qPrintable(QString::number(ratio)));
    // This is the share of dark pixels inside the ink's bounding box. Modules that are roughly
    // half ink fall between 0.3 and 0.7. A solid block (share 1) or a few sparse marks fail.
    const double share = double(inked) / ((right - left + 1) * (bottom - top + 1));
    QVERIFY2(share > 0.3 && share < 0.7, qPrintable(QString::number(share)));
}

void TestLabelBarcode::badValueIsCrossedOut()
{
    // Letters cannot be an EAN-13: the box is crossed out, not left blank,
    // and nothing readable is printed.
    const LabelReport layout = oneCode(QStringLiteral("TfrxBarCodeView"),
                                       QStringLiteral("BarType=\"bcCodeEAN13\" Text=\"Pizza\""), 180, 100);
    const QImage image
        = LabelRenderer::renderImage(LabelRenderer::prepare(layout, {}).pages.at(0), printerDpi);
    const double scale = printerDpi / 96;
    // The box spans 19 to 199 across and 19 to 119 down, so its centre is at 109, 69 layout
    // pixels. After scaling and truncation that is about 230, 145 in the image, and the pixel
    // there must be pure black.
    QCOMPARE(qGray(image.pixel(int(109 * scale), int(69 * scale))), 0); // the centre of the cross
    // The crossed-out box must yield no symbol at all.
    QVERIFY(decoded(image).isEmpty());
}

void TestLabelBarcode::fieldExpression()
{
    // The code of the order's number, from the expression as the old engine writes it.
    QByteArray xml = contents(sampleLayout());
    // The code joins the sample layout's title band. Its Expression attribute holds
    // <Ticet."NUM_VENTE"> written as XML character references. Text holds another number, so
    // reading 4711 shows that the expression is printed, not Text. With ShowText off, no digits
    // are printed under the bars.
    xml.replace("</TfrxReportTitle>",
                "<TfrxBarCodeView Name=\"Code\" Left=\"10\" Top=\"0\" Width=\"120\" Height=\"60\" "
                "BarType=\"bcCode128\" Expression=\"&#60;Ticet.&#34;NUM_VENTE&#34;&#62;\" Text=\"12345678\" "
                "ShowText=\"False\"/></TfrxReportTitle>");
    xml.replace("Font.Height=\"-40\"", "Font.Height=\"-1\""); // the number out of the reader's way
    xml.replace("Font.Height=\"-13\"", "Font.Height=\"-1\"");
    const LabelReport layout = LabelLayoutFile::fromXml(xml, QStringLiteral("code.fr3"));
    // The row has fourteen values, one per dataset column below. Only index 1, NUM_VENTE, is
    // filled.
    DbRow row(14);
    row[1] = DbValue(qint64(4711));
    const LabelDataset ticet(QStringLiteral("Ticet"), QStringLiteral("Ticet1"),
                             { QStringLiteral("CLE_LISTE_COMMANDE"), QStringLiteral("NUM_VENTE"),
                               QStringLiteral("DATE_VENTE"), QStringLiteral("TIME_VENTE"),
                               QStringLiteral("NUMERO_TABLE"), QStringLiteral("VALIDE"),
                               QStringLiteral("COLOR"), QStringLiteral("CUISEN"), QStringLiteral("PRIX"),
                               QStringLiteral("CLE_ART"), QStringLiteral("ARTICLE"), QStringLiteral("QTE"),
                               QStringLiteral("TIME_ORDER"), QStringLiteral("WAJBA_ORDER") },
                             { row });
    // prepare receives the dataset, so the expression resolves against its single row. The page is
    // rendered at twice the printer resolution.
    const QImage image
        = LabelRenderer::renderImage(LabelRenderer::prepare(layout, { ticet }).pages.at(0), printerDpi * 2);
    QCOMPARE(decoded(image), QStringList { QStringLiteral("CODE-128:4711") });
}

QTEST_MAIN(TestLabelBarcode)
#include "tst_labelbarcode.moc"
