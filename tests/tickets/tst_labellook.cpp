// How objects of a label look: system colours, frames with shadows, rotated
// text, HTML tags, display formats of numbers and dates.

#include "TicketTestSupport.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelRenderer.h"
#include "tickets/LabelText.h"
#include "tickets/TicketReport.h"

#include <QGlyphRun>
#include <QLocale>
#include <QTest>
#include <QTextLayout>

using namespace TicketTestSupport;

namespace {

constexpr double dpi = 96; // a pixel of the layout to a pixel of the image

/// A 60 x 40 mm label without margins with one object at 20, 20 px of
/// width x height px.
LabelReport oneObject(const QString &tag, const QString &attributes, double width = 100, double height = 50)
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage Name=\"Page1\" "
        "PaperWidth=\"60\" "
        "PaperHeight=\"40\" LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0\" BottomMargin=\"0\">"
        "<TfrxReportTitle Name=\"ReportTitle1\" Height=\"150\"><%1 Name=\"Object1\" Left=\"20\" Top=\"20\" "
        "Width=\"%3\" Height=\"%4\" %2/></TfrxReportTitle></TfrxReportPage></TfrxReport>");
    return LabelLayoutFile::fromXml(
        xml.arg(tag, attributes, QString::number(width), QString::number(height)).toUtf8(),
        QStringLiteral("look.fr3"));
}

QList<LabelDataset> ticet()
{
    DbRow row = TicketReport::sampleDataset().row(0);
    row[1] = DbValue(qint64(57));
    row[2] = DbValue(QDate(2026, 3, 9));
    row[8] = DbValue(1234.5);
    return { LabelDataset(TicketReport::datasetName(), TicketReport::datasetComponentName(),
                          TicketReport::fieldNames(), { row }) };
}

QImage render(const LabelReport &layout)
{
    return LabelRenderer::renderImage(LabelRenderer::prepare(layout, ticet()).pages.at(0), dpi);
}

/// The ink (darker than mid grey, or of the given colour) bounding box.
QRect ink(
    const QImage &image, const std::function<bool(QRgb)> &isInk = [](QRgb c) { return qGray(c) < 128; })
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestLabelLook : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void systemColours_data();
    void systemColours();
    void frameShadowAndSides();
    void rotatedText_data();
    void rotatedText();
    void htmlTags();
    void displayFormats_data();
    void displayFormats();
    void missingFontFallsBackToTheScript_data();
    void missingFontFallsBackToTheScript();
};

void TestLabelLook::systemColours_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("clBtnFace") << QStringLiteral("-16777201") << QColor(0xF0, 0xF0, 0xF0);
    QTest::newRow("clBtnHighlight") << QStringLiteral("-16777196") << QColor(Qt::white);
    QTest::newRow("clWindow") << QStringLiteral("-16777211") << QColor(Qt::white);
    QTest::newRow("clInfoBk") << QStringLiteral("-16777192") << QColor(0xFF, 0xFF, 0xE1);
    QTest::newRow("clHighlight") << QStringLiteral("-16777203") << QColor(0x00, 0x78, 0xD7);
}

void TestLabelLook::systemColours()
{
    // A fill of a system colour behind text in the window text colour: the
    // fill as Windows shows it, the text readable on it.
    QFETCH(QString, value);
    QFETCH(QColor, shown);
    const QImage image
        = render(oneObject(QStringLiteral("TfrxMemoView"),
                           QStringLiteral("Color=\"%1\" Font.Color=\"-16777208\" Font.Height=\"-20\" "
                                          "Text=\"WWW\"")
                               .arg(value)));
    QCOMPARE(QColor(image.pixel(110, 60)), shown);
    const QRect text = ink(image);
    QVERIFY(text.isValid() && QRect(20, 20, 100, 50).contains(text));
}

void TestLabelLook::frameShadowAndSides()
{
    // A left side of its own (red, 4 px), no other side, and a shadow of 6 px.
    const QImage image = render(
        oneObject(QStringLiteral("TfrxShapeView"),
                  QStringLiteral("Shape=\"skRectangle\" Frame.Color=\"16777215\"")
                      + QStringLiteral(
                          " />"
                          "<TfrxMemoView Name=\"Framed\" Left=\"20\" Top=\"80\" Width=\"100\" Height=\"30\" "
                          "Frame.Typ=\"1\" Frame.LeftLine.Color=\"255\" Frame.LeftLine.Width=\"4\" "
                          "Frame.DropShadow=\"True\" Frame.ShadowWidth=\"6\" Text=\"\"")));
    const QColor left(image.pixel(20, 95));
    QVERIFY2(left.red() > 200 && left.green() < 60, qPrintable(left.name()));
    QCOMPARE(QColor(image.pixel(70, 80)), QColor(Qt::white)); // no top side
    QCOMPARE(QColor(image.pixel(123, 100)), QColor(Qt::black)); // the shadow at the right
    QCOMPARE(QColor(image.pixel(70, 113)), QColor(Qt::black)); // and under it
    QCOMPARE(QColor(image.pixel(123, 82)), QColor(Qt::white)); // starting below the top
}

void TestLabelLook::rotatedText_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("upright"); // the ink is taller than wide
    QTest::newRow("0") << 0 << false;
    QTest::newRow("90") << 90 << true;
    QTest::newRow("180") << 180 << false;
    QTest::newRow("270") << 270 << true;
}

void TestLabelLook::rotatedText()
{
    QFETCH(int, rotation);
    QFETCH(bool, upright);
    // A line of text in a square box, turned: its ink lies along the turn,
    // inside the box; at 180 it stands in the box's lower half.
    const QImage image
        = render(oneObject(QStringLiteral("TfrxMemoView"),
                           QStringLiteral("Rotation=\"%1\" WordWrap=\"False\" Font.Height=\"-16\" "
                                          "Text=\"Commande 57\"")
                               .arg(rotation),
                           100, 100));
    keepScreenshot(QStringLiteral("label-rotated-%1.png").arg(rotation), image);
    const QRect text = ink(image);
    QVERIFY(QRect(20, 20, 100, 100).contains(text));
    QCOMPARE(text.height() > text.width(), upright);
    if (rotation == 0)
        QVERIFY(text.bottom() < 50);
    if (rotation == 180)
        QVERIFY(text.top() > 90);
    if (rotation == 90)
        QVERIFY(text.left() < 50); // the top of the letters turned to the left
    if (rotation == 270)
        QVERIFY(text.right() > 90);
}

void TestLabelLook::htmlTags()
{
    const auto inkOf = [](const QString &attributes) {
        return ink(render(oneObject(QStringLiteral("TfrxMemoView"),
                                    attributes + QStringLiteral(" WordWrap=\"False\" Font.Height=\"-16\""),
                                    200, 50)));
    };
    // Tags printed as text when the object does not allow them; taken as
    // tags when it does: bold is wider than plain, and no tag is printed.
    const QRect plain = inkOf(QStringLiteral("Text=\"Commande\""));
    const QRect bold = inkOf(QStringLiteral("AllowHTML=\"True\" Text=\"&lt;b&gt;Commande&lt;/b&gt;\""));
    const QRect shown = inkOf(QStringLiteral("Text=\"&lt;b&gt;Commande&lt;/b&gt;\""));
    QVERIFY2(bold.width() > plain.width() && bold.width() < plain.width() * 1.3,
             qPrintable(QStringLiteral("%1 %2").arg(bold.width()).arg(plain.width())));
    QVERIFY(shown.width() > plain.width() * 1.5);
    // A subscript stands lower than the line, a superscript higher.
    const QRect sub = inkOf(QStringLiteral("AllowHTML=\"True\" Text=\"x&lt;sub&gt;2&lt;/sub&gt;\""));
    const QRect sup = inkOf(QStringLiteral("AllowHTML=\"True\" Text=\"x&lt;sup&gt;2&lt;/sup&gt;\""));
    QVERIFY2(
        sub.bottom() > sup.bottom() && sup.top() < sub.top(),
        qPrintable(
            QStringLiteral("%1-%2 %3-%4").arg(sub.top()).arg(sub.bottom()).arg(sup.top()).arg(sup.bottom())));
    // A colour of its own for part of the text.
    const QImage coloured
        = render(oneObject(QStringLiteral("TfrxMemoView"),
                           QStringLiteral("AllowHTML=\"True\" Font.Height=\"-16\" Text=\"N° &lt;font "
                                          "color=&quot;#FF0000&quot;&gt;57&lt;/font&gt;\"")));
    const QRect red = ink(coloured, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; });
    const QRect black = ink(coloured);
    QVERIFY(red.isValid() && red.left() > black.left());
}

void TestLabelLook::displayFormats_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a price with two decimals") << QStringLiteral(
        "DisplayFormat.FormatStr=\"%2.2f\" DisplayFormat.Kind=\"fkNumeric\" Text=\"[Ticet.&#34;PRIX&#34;]\"")
                                               << QStringLiteral("1234,50");
    QTest::newRow("a price with a decimal point of its own")
        << QStringLiteral("DisplayFormat.DecimalSeparator=\".\" DisplayFormat.FormatStr=\"%2.2f €\" "
                          "DisplayFormat.Kind=\"fkNumeric\" Text=\"[Ticet.&#34;PRIX&#34;]\"")
        << QStringLiteral("1234.50 €");
    QTest::newRow("thousands") << QStringLiteral(
        "DisplayFormat.FormatStr=\"%n\" DisplayFormat.Kind=\"fkNumeric\" Text=\"[Ticet.&#34;PRIX&#34;]\"")
                               << QStringLiteral("1\u202F234,50");
    QTest::newRow("a number on five digits")
        << QStringLiteral("DisplayFormat.FormatStr=\"N° %.5d\" DisplayFormat.Kind=\"fkNumeric\" "
                          "Text=\"[Ticet.&#34;NUM_VENTE&#34;]\"")
        << QStringLiteral("N° 00057");
    QTest::newRow("a date") << QStringLiteral(
        "DisplayFormat.FormatStr=\"dd/mm/yyyy\" DisplayFormat.Kind=\"fkDateTime\" "
        "Text=\"Le [Ticet.&#34;DATE_VENTE&#34;]\"")
                            << QStringLiteral("Le 09/03/2026");
    QTest::newRow("a date in words") << QStringLiteral(
        "DisplayFormat.FormatStr=\"dddd d mmmm\" DisplayFormat.Kind=\"fkDateTime\" "
        "Text=\"[Ticet.&#34;DATE_VENTE&#34;]\"")
                                     << QStringLiteral("lundi 9 mars");
}

void TestLabelLook::displayFormats()
{
    QFETCH(QString, attributes);
    QFETCH(QString, shown);
    const PreparedLabel label
        = LabelRenderer::prepare(oneObject(QStringLiteral("TfrxMemoView"), attributes), ticet());
    QCOMPARE(label.pages.at(0).items.at(0).text, shown);
}

void TestLabelLook::missingFontFallsBackToTheScript_data()
{
    QTest::addColumn<QString>("family"); // a Windows face this machine lacks
    QTest::addColumn<QString>("text");
    QTest::newRow("Arabic") << QStringLiteral("Traditional Arabic") << QStringLiteral("شاورما دجاج");
    QTest::newRow("Persian") << QStringLiteral("B Nazanin") << QStringLiteral("کباب کوبیده با گوجه");
    QTest::newRow("Hebrew") << QStringLiteral("David") << QStringLiteral("פלאפל בפיתה");
    QTest::newRow("Cyrillic") << QStringLiteral("Times New Cyr") << QStringLiteral("Борщ и пельмени");
    QTest::newRow("Chinese") << QStringLiteral("SimSun") << QStringLiteral("牛肉面");
}

void TestLabelLook::missingFontFallsBackToTheScript()
{
    // Every letter is drawn from a face that has it: no glyph is the empty
    // box a face draws for a letter it lacks.
    QFETCH(QString, family);
    QFETCH(QString, text);
    LabelFont font;
    font.name = family;
    QTextLayout layout(text, font.toQFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        for (const quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
    }
}

QTEST_MAIN(TestLabelLook)
#include "tst_labellook.moc"
