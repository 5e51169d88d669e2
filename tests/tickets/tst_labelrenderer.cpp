// The label renderer: bands in order, texts evaluated, and where the ink falls.

#include "TicketTestSupport.h"
#include "data/StationError.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelRenderer.h"
#include "tickets/LabelText.h"
#include "tickets/TicketReport.h"

#include <QLocale>
#include <QTest>

using namespace TicketTestSupport;

namespace {

// Device pixels per inch of every image rendered here. Positions in the layout are in pixels of
// 1/96 inch, so one layout pixel is 203 / 96 ≈ 2.11 device pixels.
constexpr double dpi = 203;

// Converts device pixels at dpi to millimetres. For example, 203 px gives 25.4 mm and a single
// pixel gives about 0.125 mm.
double toMm(double devicePixels)
{
    return devicePixels * 25.4 / dpi;
}

/// The bounding box of the ink (any pixel darker than mid grey) in millimetres.
QRectF inkMm(const QImage &image)
{
    // The box starts inverted, so the first dark pixel sets all four sides. right stays at -1 only
    // when no pixel is dark.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Each row is read directly as 32-bit QRgb values, so the image must be in a 32-bit pixel
        // format for these reads to be right.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Ink means a grey level below 128. Light anti-aliased edges and any fill lighter than
            // mid grey therefore do not count.
            if (qGray(line[x]) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    // An image with no ink gives a null, empty QRectF, which the tests check with isEmpty().
    if (right < 0)
        return {};
    // One is added to right and bottom so the box covers the whole last pixel. A single dark pixel
    // at (0, 0) gives a box of about 0.125 x 0.125 mm.
    return QRectF(QPointF(toMm(left), toMm(top)), QPointF(toMm(right + 1), toMm(bottom + 1)));
}

/// The number of bands of rows with ink, top to bottom: lines of text.
int inkLines(const QImage &image)
{
    // A line is counted at each change from a blank row to an inked row. Rows blank, ink, ink,
    // blank, ink give 2.
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        // The scan of a row stops at its first dark pixel, since one is enough to mark the row as
        // inked.
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink && !inLine)
            ++lines;
        inLine = ink;
    }
    return lines;
}

/// The columns of an image (within rows top..bottom) that hold ink.
QList<bool> inkColumns(const QImage &image)
{
    // Every row of the image is scanned. A column becomes true as soon as any of its pixels is
    // darker than mid grey.
    QList<bool> columns(image.width(), false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                columns[x] = true;
        }
    }
    return columns;
}

// Wraps the rows in a dataset that carries the ticket report's dataset name, component name and
// field names. This lets layout references such as Ticet."NUM_VENTE" or Ticet1."ARTICLE" find it.
LabelDataset ticet(const QList<DbRow> &rows)
{
    return LabelDataset(TicketReport::datasetName(), TicketReport::datasetComponentName(),
                        TicketReport::fieldNames(), rows);
}

// Starts from the first row of the sample dataset, so every other field keeps its sample value.
// Only the number (column 1) and the article (column 10) are replaced.
DbRow ticketRow(const DbValue &number, const DbValue &article)
{
    DbRow row = TicketReport::sampleDataset().row(0);
    row[1] = number;
    row[10] = article;
    return row;
}

// Q_ASSERT checks only in debug builds. Every caller here passes a layout that fits on a single
// page, and only that page is rendered.
QImage renderFirstPage(const LabelReport &layout, const QList<LabelDataset> &datasets)
{
    const PreparedLabel label = LabelRenderer::prepare(layout, datasets);
    Q_ASSERT(label.pages.size() == 1);
    return LabelRenderer::renderImage(label.pages.at(0), dpi);
}

/// A 40 x 20 mm label without margins whose title band holds one text
/// object at 10, 10 px of 100 x 50 px, with the given extra attributes.
LabelReport oneMemo(const QString &attributes, const QString &text)
{
    // %1 takes the extra attributes and %2 the escaped text. The page has no margins, so the
    // memo's layout pixels are also its place on the paper.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport>"
        "<TfrxReportPage Name=\"Page1\" PaperWidth=\"40\" PaperHeight=\"20\" LeftMargin=\"0\" "
        "RightMargin=\"0\" "
        "TopMargin=\"0\" BottomMargin=\"0\"><TfrxReportTitle Name=\"ReportTitle1\" Height=\"75.5906\">"
        "<TfrxMemoView Name=\"Memo1\" Left=\"10\" Top=\"10\" Width=\"100\" Height=\"50\" %1 Text=\"%2\"/>"
        "</TfrxReportTitle></TfrxReportPage></TfrxReport>");
    // HTML escaping keeps quotes, & and < from ending or breaking the attribute. CR and LF become
    // character references because an XML parser turns literal line breaks in an attribute value
    // into spaces.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u'\r', QStringLiteral("&#13;")).replace(u'\n', QStringLiteral("&#10;"));
    const LabelReport layout
        = LabelLayoutFile::fromXml(xml.arg(attributes, escaped).toUtf8(), QStringLiteral("memo.fr3"));
    // Only when LABEL_TEST_DUMP is set, the layout is rendered with no datasets and saved under
    // /tmp. The file is named after the current data tag, with spaces turned into underscores.
    if (qEnvironmentVariableIsSet("LABEL_TEST_DUMP"))
        LabelRenderer::renderImage(LabelRenderer::prepare(layout, {}).pages.at(0), dpi)
            .save(QStringLiteral("/tmp/memo-%1.png")
                      .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
    // The dump does not touch the layout; the same parsed layout goes back to the caller.
    return layout;
}

// The memo box of oneMemo, in millimetres.
const QRectF memoBoxMm(10 * 25.4 / 96, 10 * 25.4 / 96, 100 * 25.4 / 96, 50 * 25.4 / 96);

} // namespace

// Runs the renderer on the sample layout, on fixture layouts and on small layouts built in code.
// It checks prepared items and their texts as well as where the ink falls in rendered images.
class TestLabelRenderer : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before each test function. Resetting the default locale to C undoes
    // displayText's per-row locale and gives every test '.' as its decimal separator.
    void init() { QLocale::setDefault(QLocale::c()); }

    void sampleInk();
    void sampleWithoutRow();
    void sampleShowsFirstRowOnly();
    // QTest calls each _data slot first and then runs its test slot once per row, with QFETCH
    // reading that row's columns.
    void bands_data();
    void bands();
    void everyBandKind_data();
    void everyBandKind();
    void objectsOnThePage();
    void masterDataWithoutDataset_data();
    void masterDataWithoutDataset();
    void missingDatasetIsAnError();
    void text_data();
    void text();
    void displayText_data();
    void displayText();
    void alignment_data();
    void alignment();
    void colours_data();
    void colours();
    void frame_data();
    void frame();
    void linesAndShapes_data();
    void linesAndShapes();
    void wordWrap_data();
    void wordWrap();
    void arabicShapedRightToLeft();
};

void TestLabelRenderer::sampleInk()
{
    // The number alone, then the article alone, so that each one's ink is known.
    const LabelReport sample = LabelLayoutFile::read(sampleLayout());
    // Each field is rendered on its own, the other one left empty or NULL, so each ink box belongs
    // to one field only.
    const QRectF number = inkMm(renderFirstPage(sample, { ticet({ ticketRow(57, QString()) }) }));
    const QRectF article
        = inkMm(renderFirstPage(sample, { ticet({ ticketRow(DbValue(), QStringLiteral("PIZZA")) }) }));
    QVERIFY(!number.isEmpty());
    QVERIFY(!article.isEmpty());

    // Boxes on the paper: the band starts at the margins (1 mm, 0.5 mm).
    const QRectF numberBox(1 + 1.21, 0.5 + 0.35, 35.0, 12.8);
    const QRectF articleBox(1 + 1.06, 0.5 + 12.41, 36.0, 6.0);
    // contains() needs the whole ink box inside the expected box. The failure message prints the
    // measured box in millimetres.
    QVERIFY2(numberBox.contains(number),
             qPrintable(QStringLiteral("number ink %1,%2 %3x%4 mm")
                            .arg(number.x())
                            .arg(number.y())
                            .arg(number.width())
                            .arg(number.height())));
    QVERIFY2(articleBox.contains(article),
             qPrintable(QStringLiteral("article ink %1,%2 %3x%4 mm")
                            .arg(article.x())
                            .arg(article.y())
                            .arg(article.width())
                            .arg(article.height())));
    // Centred in their boxes.
    QVERIFY(qAbs(number.center().x() - numberBox.center().x()) < 0.3);
    // Both texts must be centred horizontally within 0.3 mm of their boxes' centres.
    QVERIFY(qAbs(article.center().x() - articleBox.center().x()) < 0.3);
    // Character heights in pixels of 1/96 inch: capitals and digits of Arial
    // are 0.716 of the character height, 40 px = 7.6 mm and 13 px = 2.5 mm
    // (taken for points they would be a third larger).
    QVERIFY2(qAbs(number.height() - 7.58) < 0.4, qPrintable(QString::number(number.height())));
    QVERIFY2(qAbs(article.height() - 2.46) < 0.3, qPrintable(QString::number(article.height())));
    // Top aligned: the digits start just under the box's top, the number
    // stands above the article.
    QVERIFY(number.top() - numberBox.top() < 3.0);
    QVERIFY(article.top() - articleBox.top() < 1.5);
    // The two boxes come from separate renders but share paper coordinates. The number's ink must
    // end above where the article's ink begins.
    QVERIFY(number.bottom() < article.top());
}

void TestLabelRenderer::sampleWithoutRow()
{
    // No row: the title band still prints, with empty texts.
    const PreparedLabel label = LabelRenderer::prepare(LabelReport::builtIn(), { ticet({}) });
    // The built-in layout gives one page of 40 x 20 mm even with an empty dataset.
    QCOMPARE(label.pages.size(), 1);
    QCOMPARE(label.pages.at(0).paperSize, QSizeF(40, 20));
    // Both text objects are still prepared, one item each, although their texts are empty.
    QCOMPARE(label.pages.at(0).items.size(), 2);
    // No ink at all: with empty texts, nothing of the built-in layout draws a dark pixel.
    QVERIFY(inkMm(LabelRenderer::renderImage(label.pages.at(0), dpi)).isEmpty());
}

void TestLabelRenderer::sampleShowsFirstRowOnly()
{
    // Three rows are passed, but the expected texts come from the first row only.
    const PreparedLabel label = LabelRenderer::prepare(
        LabelReport::builtIn(),
        { ticet({ ticketRow(57, QStringLiteral("Pizza")), ticketRow(58, QStringLiteral("Tacos")),
                  ticketRow(59, QStringLiteral("Soupe")) }) });
    QCOMPARE(label.pages.size(), 1);
    QStringList texts;
    for (const PreparedLabel::Item &item : label.pages.at(0).items)
        texts.append(item.text);
    // The items are compared in their prepared order: the number first, then the article.
    QCOMPARE(texts, QStringList({ QStringLiteral("57"), QStringLiteral("Pizza") }));
}

void TestLabelRenderer::bands_data()
{
    QTest::addColumn<int>("rows");
    // The texts are those of the memos in bands.fr3; the top is each item's top in the layout,
    // converted to millimetres and rounded.
    QTest::addColumn<QStringList>("expected"); // "text@top mm", page by page, "|" between pages

    // Every band is 10 mm high; the page is 60 mm high, the footer takes the last 10.
    QTest::newRow("no row: title, header, summary, footer")
        << 0 << QStringList({ QStringLiteral("T@0 H@10 S@20 F1/1@50") });
    // The title band shows the first row's number (10). The summary band also shows 10.
    QTest::newRow("two rows: one band per row, in order, the title shows the first")
        << 2 << QStringList({ QStringLiteral("T10@0 H@10 1:10@20 2:20@30 S10@40 F1/1@50") });
    // The page holds title, header and three data bands (tops 0 to 40 mm) before the footer at 50
    // mm. The fourth row therefore starts page 2, right under a repeated header at 0 mm.
    QTest::newRow("four rows: the fourth goes to a second page under the header again")
        << 4
        << QStringList({ QStringLiteral("T10@0 H@10 1:10@20 2:20@30 3:30@40 F1/2@50"),
                         QStringLiteral("H@0 4:40@10 S10@20 F2/2@50") });
}

// Rows get the numbers 10, 20, … and the articles "Article 1", "Article 2", …. The prepared pages
// are turned into the same "text@top" strings as the data.
void TestLabelRenderer::bands()
{
    QFETCH(int, rows);
    QFETCH(QStringList, expected);

    QList<DbRow> values;
    for (int i = 1; i <= rows; ++i)
        values.append(ticketRow(10 * i, QStringLiteral("Article %1").arg(i)));
    const PreparedLabel label = LabelRenderer::prepare(
        LabelLayoutFile::read(fixture(QStringLiteral("bands.fr3"))), { ticet(values) });
    QStringList pages;
    // Each page becomes one space-separated string. Tops are converted from layout pixels (96 per
    // inch) to millimetres, e.g. 37.8 px rounds to 10 mm.
    for (const PreparedLabel::Page &page : label.pages) {
        QStringList items;
        for (const PreparedLabel::Item &item : page.items)
            items.append(item.text + u'@'
                         + QString::number(qRound(item.object.geometry().top() * 25.4 / 96)));
        pages.append(items.join(u' '));
    }
    QCOMPARE(pages, expected);
}

void TestLabelRenderer::everyBandKind_data()
{
    // Empty means no change. Each change names a band, one of its attributes and the new value.
    QTest::addColumn<QString>("changes"); // attribute edits "band:name=value", ";" between
    QTest::addColumn<QStringList>("expected"); // "text@top mm", page by page

    // Bands of 5 mm on a page of 100 mm; two rows of different articles, so two groups.
    QTest::newRow("in the old engine's order")
        << QString()
        << QStringList(
               { QStringLiteral("T@0 H@5 CH@10 DH@15 GPizza@20 M1@25 C@30 d@35 GF@40 GTacos@45 M2@50 C@55 "
                                "d@60 GF@65 DF@70 S@75 CF@90 F1@95") });
    // Without the page header, every band on the first page moves up 5 mm. The column footer stays
    // at 90 mm, and no footer prints on the last page.
    QTest::newRow("page header and footer left off the first and last page")
        << QStringLiteral("PageHeader1:PrintOnFirstPage=False;PageFooter1:PrintOnLastPage=False")
        << QStringList({ QStringLiteral("T@0 CH@5 DH@10 GPizza@15 M1@20 C@25 d@30 GF@35 GTacos@40 M2@45 C@50 "
                                        "d@55 GF@60 DF@65 S@70 CF@90") });
    // Both rows have the number 57, so a condition on NUM_VENTE gives a single group. It gets one
    // group header before both rows and one group footer after them.
    QTest::newRow("one group for both rows")
        << QStringLiteral("GroupHeader1:Condition=Ticet.\"NUM_VENTE\"")
        << QStringList(
               { QStringLiteral("T@0 H@5 CH@10 DH@15 GPizza@20 M1@25 C@30 d@35 M2@40 C@45 d@50 GF@55 DF@60 "
                                "S@65 CF@90 F1@95") });
    // A 300 px title is about 79 mm high (300 × 25.4 / 96). Header, column header and data header
    // then fill the page to 94 mm, no group fits before the column footer at 90 mm, and the page
    // breaks.
    QTest::newRow("a higher band makes the page break, headers again on the next page")
        << QStringLiteral("ReportTitle1:Height=300")
        << QStringList(
               { QStringLiteral("T@0 H@79 CH@84 DH@89 CF@90 F1@95"),
                 QStringLiteral("H@0 CH@5 GPizza@10 M1@15 C@20 d@25 GF@30 GTacos@35 M2@40 C@45 d@50 GF@55 "
                                "DF@60 S@65 CF@90 F2@95") });
}

void TestLabelRenderer::everyBandKind()
{
    QFETCH(QString, changes);
    QFETCH(QStringList, expected);

    LabelReport layout = LabelLayoutFile::read(fixture(QStringLiteral("every-band.fr3")));
    LabelPage &page = layout.pages()[0];
    // A change is split at its first ':' and first '='. For example,
    // "PageHeader1:PrintOnFirstPage=False" sets PrintOnFirstPage to "False" on the band
    // PageHeader1.
    for (const QString &change : changes.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = change.indexOf(u':');
        const qsizetype equals = change.indexOf(u'=');
        // The attribute is set on every band whose name matches. A name that matches no band
        // leaves the layout unchanged.
        for (qsizetype b = 0; b < page.bands().size(); ++b) {
            if (page.bands().at(b).name() == change.left(colon))
                page.bands()[b].attributes().setValue(change.mid(colon + 1, equals - colon - 1),
                                                      change.mid(equals + 1));
        }
    }
    // Both rows share the number 57 and differ only in their article. The default grouping makes
    // two groups, and a condition on NUM_VENTE makes one.
    DbRow pizza = ticketRow(57, QStringLiteral("Pizza"));
    DbRow tacos = ticketRow(57, QStringLiteral("Tacos"));
    const PreparedLabel label = LabelRenderer::prepare(layout, { ticet({ pizza, tacos }) });
    QStringList pages;
    for (const PreparedLabel::Page &prepared : label.pages) {
        QStringList items;
        for (const PreparedLabel::Item &item : prepared.items)
            items.append(item.text + u'@'
                         + QString::number(qRound(item.object.geometry().top() * 25.4 / 96)));
        pages.append(items.join(u' '));
    }
    QCOMPARE(pages, expected);
}

void TestLabelRenderer::objectsOnThePage()
{
    // A layout with no band at all: its objects stand on the page and print
    // at their place within the margins, a variable of the layout shows its
    // value and an unknown one nothing.
    const LabelReport layout = LabelLayoutFile::read(fixture(QStringLiteral("page-objects.fr3")));
    const PreparedLabel label
        = LabelRenderer::prepare(layout, { ticet({ ticketRow(57, QStringLiteral("Pizza")) }) });
    QCOMPARE(label.pages.size(), 1);
    // The three page objects become three items. The layout has no band, yet every object is still
    // printed.
    QCOMPARE(label.pages.at(0).items.size(), 3);
    // The first item is the number field.
    QCOMPARE(label.pages.at(0).items.at(0).text, QStringLiteral("57"));
    // The third item shows the value of a variable defined in the layout.
    QCOMPARE(label.pages.at(0).items.at(2).text, QStringLiteral("Cuisine"));
    const QImage image = LabelRenderer::renderImage(label.pages.at(0), dpi);
    keepScreenshot(QStringLiteral("label-page-objects.png"), image);
    // The number's ink in the top part, inside the margins; the black box under it.
    const QRectF ink = inkMm(image.copy(0, 0, image.width(), int(12 * dpi / 25.4)));
    QVERIFY2(ink.top() >= 1 && ink.left() > 1 && ink.right() < 39,
             qPrintable(QStringLiteral("%1 %2 %3").arg(ink.left()).arg(ink.top()).arg(ink.right())));
    // The box's row is 1 mm of margin plus 55 layout pixels (≈ 14.55 mm), about 15.55 mm in all.
    // In device pixels that is 15.55 × 203 / 25.4 ≈ 124.
    const int boxY = int((1 + 55.0 * 25.4 / 96) * dpi / 25.4);
    // At 3 mm from the left (23 device px) the box is solid black, so the grey level is exactly 0.
    QCOMPARE(qGray(image.pixel(int(3 * dpi / 25.4), boxY)), 0);
    QCOMPARE(qGray(image.pixel(int(0.5 * dpi / 25.4), boxY)), 255); // in the margin
}

void TestLabelRenderer::masterDataWithoutDataset_data()
{
    // A string column, so that an empty value can mean the RowCount attribute is left off
    // entirely.
    QTest::addColumn<QString>("rowCount");
    QTest::addColumn<int>("printed");
    QTest::newRow("row count 0 never prints") << QStringLiteral("0") << 0;
    QTest::newRow("row count 3 prints three times") << QStringLiteral("3") << 3;
    QTest::newRow("no row count prints once") << QString() << 1;
}

void TestLabelRenderer::masterDataWithoutDataset()
{
    QFETCH(QString, rowCount);
    QFETCH(int, printed);

    // Builds the attribute with a leading blank, so it can take the place of " RowCount=\"0\"" in
    // the layout text.
    const QString rowCountAttribute
        = rowCount.isEmpty() ? QString() : QStringLiteral(" RowCount=\"%1\"").arg(rowCount);
    // The sample layout's master data band ends in ` RowCount="0"/>`. The replacement reopens that
    // band and adds a memo named Rang showing [Line#] before closing it. If the pattern were not
    // found, nothing would change and no Rang would print.
    QByteArray xml = contents(sampleLayout());
    xml.replace(
        " RowCount=\"0\"/>",
        QByteArray(
            (rowCountAttribute + QStringLiteral(">")).toUtf8()
            + "<TfrxMemoView Name=\"Rang\" Left=\"0\" Top=\"0\" Width=\"20\" Height=\"10\" Text=\"[Line#]\"/>"
              "</TfrxMasterData>"));
    const LabelReport layout = LabelLayoutFile::fromXml(xml, QStringLiteral("master.fr3"));
    const PreparedLabel label
        = LabelRenderer::prepare(layout, { ticet({ ticketRow(57, QStringLiteral("Pizza")) }) });
    // Counts the Rang items over all pages; the test checks only their number, not the line
    // numbers they show.
    QStringList lines;
    for (const PreparedLabel::Page &page : label.pages) {
        for (const PreparedLabel::Item &item : page.items) {
            if (item.object.name() == u"Rang")
                lines.append(item.text);
        }
    }
    QCOMPARE(lines.size(), printed);
}

void TestLabelRenderer::missingDatasetIsAnError()
{
    QByteArray xml = contents(sampleLayout());
    // The master data band is bound to a dataset named Clients, which is not among the datasets
    // passed to prepare.
    xml.replace("RowCount=\"0\"", "DataSet=\"Clients1\" DataSetName=\"Clients\" RowCount=\"0\"");
    const LabelReport layout = LabelLayoutFile::fromXml(xml, QStringLiteral("master.fr3"));
    // The first check only needs prepare to throw a StationError. The second call catches the
    // error to read its message.
    QVERIFY_THROWS_EXCEPTION(StationError, LabelRenderer::prepare(layout, { ticet({}) }));
    try {
        LabelRenderer::prepare(layout, { ticet({}) });
    } catch (const StationError &error) {
        // The message names both the missing dataset and the band that refers to it, each between
        // « and ».
        QVERIFY2(error.message().contains(u"« Clients »"), qPrintable(error.message()));
        QVERIFY2(error.message().contains(u"« MasterData1 »"), qPrintable(error.message()));
    }
}

void TestLabelRenderer::text_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("text");
    // A row whose shown text starts with "!" must throw. The rest of that text must then appear in
    // the error message.
    QTest::addColumn<QString>("shown"); // "!" + part of the message for an error

    QTest::newRow("a field") << QString() << QStringLiteral("[Ticet.\"NUM_VENTE\"]") << QStringLiteral("57");
    QTest::newRow("fields among literal text")
        << QString() << QStringLiteral("N° [Ticet.\"NUM_VENTE\"] x[Ticet.QTE] - [Ticet.\"ARTICLE\"]!")
        << QStringLiteral("N° 57 x2 - Pizza!");
    QTest::newRow("names in any case, blanks inside")
        << QString() << QStringLiteral("[ ticet . \"article\" ]") << QStringLiteral("Pizza");
    QTest::newRow("the component's name")
        << QString() << QStringLiteral("[Ticet1.\"ARTICLE\"]") << QStringLiteral("Pizza");
    // [promo] prints nothing, which leaves the leading blank. [a + b] is not a field reference and
    // is kept exactly as written.
    QTest::newRow("an unknown variable prints empty, an expression that is no field stays")
        << QString() << QStringLiteral("[promo] [a + b]") << QStringLiteral(" [a + b]");
    QTest::newRow("an unclosed bracket stays")
        << QString() << QStringLiteral("[Ticet.\"NUM_VENTE\"") << QStringLiteral("[Ticet.\"NUM_VENTE\"");
    // The quotes keep the inner ] from closing the expression. The field name becomes A]B, which
    // the dataset lacks, so it is an error.
    QTest::newRow("a closing bracket inside quotes")
        << QString() << QStringLiteral("[Ticet.\"A]B\"]") << QStringLiteral("!« A]B »");
    QTest::newRow("a field the dataset lacks is an error")
        << QString() << QStringLiteral("[Ticet.\"TAILLE\"]") << QStringLiteral("!« TAILLE »");
    QTest::newRow("a dataset that is not there is an error")
        << QString() << QStringLiteral("[Clients.\"NOM\"]") << QStringLiteral("!« Clients »");
    QTest::newRow("the field it is bound to, whatever its text")
        << QStringLiteral("DataField=\"ARTICLE\" DataSetName=\"Ticet\"")
        << QStringLiteral("[Ticet.\"NUM_VENTE\"]") << QStringLiteral("Pizza");
    QTest::newRow("expressions switched off")
        << QStringLiteral("AllowExpressions=\"False\"") << QStringLiteral("[Ticet.\"NUM_VENTE\"]")
        << QStringLiteral("[Ticet.\"NUM_VENTE\"]");
    // The attribute holds "<%,%>" escaped for XML: an opening and a closing delimiter, split at
    // the comma. Square brackets then stay literal text.
    QTest::newRow("delimiters of its own")
        << QStringLiteral("ExpressionDelimiters=\"&lt;%,%&gt;\"")
        << QStringLiteral("[x] <%Ticet.\"NUM_VENTE\"%>") << QStringLiteral("[x] 57");
    // CR LF between the two expressions is kept in the shown text, so the memo holds two lines.
    QTest::newRow("several lines") << QString()
                                   << QStringLiteral("[Ticet.\"NUM_VENTE\"]\r\n[Ticet.\"ARTICLE\"]")
                                   << QStringLiteral("57\r\nPizza");
}

void TestLabelRenderer::text()
{
    QFETCH(QString, attributes);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    DbRow row = ticketRow(57, QStringLiteral("Pizza"));
    // Column 11 is set to 2.0; the "fields among literal text" row expects it through [Ticet.QTE]
    // as "x2".
    row[11] = DbValue(2.0);
    const LabelReport layout = oneMemo(attributes, text);
    // Each outcome is checked against the row. A row without "!" fails at startsWith if it throws,
    // and an error row fails at QCOMPARE if it does not throw.
    try {
        const PreparedLabel label = LabelRenderer::prepare(layout, { ticet({ row }) });
        QCOMPARE(label.pages.at(0).items.at(0).text, shown);
    } catch (const StationError &error) {
        QVERIFY2(shown.startsWith(u'!'), qPrintable(error.message()));
        QVERIFY2(error.message().contains(shown.mid(1)), qPrintable(error.message()));
        // Every error raised while evaluating a text also names the memo that holds it.
        QVERIFY2(error.message().contains(u"« Memo1 »"), qPrintable(error.message()));
    }
}

void TestLabelRenderer::displayText_data()
{
    QTest::addColumn<DbValue>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("NULL shows nothing") << DbValue() << QStringLiteral("fr_FR") << QString();
    QTest::newRow("an integer has no decimals")
        << DbValue(1234567) << QStringLiteral("fr_FR") << QStringLiteral("1234567");
    QTest::newRow("a whole float has no decimals")
        << DbValue(2.0) << QStringLiteral("fr_FR") << QStringLiteral("2");
    QTest::newRow("a float with the locale's separator")
        << DbValue(12.5) << QStringLiteral("fr_FR") << QStringLiteral("12,5");
    // In the C locale the value is shown with enough digits to hold the double exactly, not
    // rounded to 0.3.
    QTest::newRow("a float in C") << DbValue(0.1 + 0.2) << QStringLiteral("C")
                                  << QStringLiteral("0.30000000000000004");
    QTest::newRow("a text as stored, blanks kept")
        << DbValue(QStringLiteral(" Tacos  ")) << QStringLiteral("fr_FR") << QStringLiteral(" Tacos  ");
    QTest::newRow("a date in the short form")
        << DbValue(QDate(2024, 3, 9)) << QStringLiteral("fr_FR") << QStringLiteral("09/03/2024");
    QTest::newRow("a time to the second") << DbValue(TimeOfDay::fromHms(7, 5, 9, 1234))
                                          << QStringLiteral("fr_FR") << QStringLiteral("07:05:09");
}

void TestLabelRenderer::displayText()
{
    QFETCH(DbValue, value);
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    // The default locale set here stays until init resets it to C before the next test.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(LabelDataset::displayText(value), shown);
}

void TestLabelRenderer::alignment_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("horizontal"); // left, center, right: where the ink sits in the box
    QTest::addColumn<QString>("vertical"); // top, center, bottom

    QTest::newRow("default: top left") << QString() << QStringLiteral("left") << QStringLiteral("top");
    QTest::newRow("right, bottom") << QStringLiteral("HAlign=\"haRight\" VAlign=\"vaBottom\"")
                                   << QStringLiteral("right") << QStringLiteral("bottom");
    QTest::newRow("centre, centre") << QStringLiteral("HAlign=\"haCenter\" VAlign=\"vaCenter\"")
                                    << QStringLiteral("center") << QStringLiteral("center");
    // Arabic text with an explicit left alignment keeps its ink at the box's left; the alignment
    // is not mirrored.
    QTest::newRow("left stays left for Arabic")
        << QStringLiteral("HAlign=\"haLeft\"") << QStringLiteral("left") << QStringLiteral("top");
}

void TestLabelRenderer::alignment()
{
    QFETCH(QString, attributes);
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);

    // The data tag alone decides whether the Arabic word or the Latin "HIH" is drawn.
    const bool arabic = QByteArray(QTest::currentDataTag()).contains("Arabic");
    const QRectF ink = inkMm(renderFirstPage(oneMemo(attributes + QStringLiteral(" Font.Height=\"-16\""),
                                                     arabic ? QStringLiteral("محمد") : QStringLiteral("HIH")),
                                             {}));
    QVERIFY(memoBoxMm.contains(ink));
    // Allows a gap of 2 layout pixels (≈ 0.53 mm) between the box's side and the text, plus the
    // letters' side bearing.
    const double gapX = 2 * 25.4 / 96;
    const double tolerance = 0.6; // side bearing of the letters
    if (horizontal == u"left")
        QVERIFY2(ink.left() - memoBoxMm.left() < gapX + tolerance, qPrintable(QString::number(ink.left())));
    else if (horizontal == u"right")
        QVERIFY2(memoBoxMm.right() - ink.right() < gapX + tolerance,
                 qPrintable(QString::number(ink.right())));
    else
        QVERIFY(qAbs(ink.center().x() - memoBoxMm.center().x()) < tolerance);
    // Vertical placement is checked loosely. The box is 50 px ≈ 13.2 mm high, so top or bottom
    // must be within about 3.3 mm of that edge.
    if (vertical == u"top")
        QVERIFY(ink.top() - memoBoxMm.top() < memoBoxMm.height() / 4);
    else if (vertical == u"bottom")
        QVERIFY(memoBoxMm.bottom() - ink.bottom() < memoBoxMm.height() / 4);
    else
        QVERIFY(qAbs(ink.center().y() - memoBoxMm.center().y()) < 0.6);
}

void TestLabelRenderer::colours_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QColor>("text"); // the colour of the letters
    QTest::addColumn<QColor>("fill"); // the colour of the box around them

    QTest::newRow("black on nothing") << QString() << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("red is the low byte")
        << QStringLiteral("Font.Color=\"255\"") << QColor(Qt::red) << QColor(Qt::white);
    QTest::newRow("blue is the high byte")
        << QStringLiteral("Font.Color=\"16711680\"") << QColor(Qt::blue) << QColor(Qt::white);
    QTest::newRow("window text is black")
        << QStringLiteral("Font.Color=\"-16777208\"") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("a green fill") << QStringLiteral("Color=\"65280\"") << QColor(Qt::black)
                                  << QColor(Qt::green);
    QTest::newRow("a fill of no colour")
        << QStringLiteral("Color=\"536870911\"") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("the newer fill attribute")
        << QStringLiteral("Fill.BackColor=\"16776960\"") << QColor(Qt::black) << QColor(Qt::cyan);
}

void TestLabelRenderer::colours()
{
    QFETCH(QString, attributes);
    QFETCH(QColor, text);
    QFETCH(QColor, fill);

    // A large single "I" gives a wide stem to sample near the box's left. The rest of the box
    // shows only its fill.
    const QImage image = renderFirstPage(
        oneMemo(attributes + QStringLiteral(" Font.Height=\"-40\" Font.Style=\"1\""), QStringLiteral("I")),
        {});
    // The stem of the I, near the box's left, and a point of the box far from it.
    const double px = dpi / 96;
    QColor stem;
    // Walks along layout row 35 (the middle of a box from 10 to 60) from x = 12 to 30. It keeps
    // the first pixel whose summed channel distance from the expected text colour is under 60,
    // which tolerates anti-aliasing.
    for (int x = int(12 * px); x < int(30 * px) && !stem.isValid(); ++x) {
        const QColor c = image.pixelColor(x, int(35 * px));
        if (qAbs(c.red() - text.red()) + qAbs(c.green() - text.green()) + qAbs(c.blue() - text.blue()) < 60)
            stem = c;
    }
    QVERIFY2(stem.isValid(), "no letter pixel of the colour");
    // (100, 50) lies inside the box (10 to 110 across, 10 to 60 down) but far from the letter, so
    // it must be exactly the fill colour.
    QCOMPARE(image.pixelColor(int(100 * px), int(50 * px)), fill);
    // x = 130 lies past the box's right edge at 110, so nothing may be painted there.
    QCOMPARE(image.pixelColor(int(130 * px), int(50 * px)), QColor(Qt::white)); // outside the box
}

void TestLabelRenderer::frame_data()
{
    // The sides form a bit set, as the checks below read it: 1 left, 2 right, 4 top, 8 bottom. 15
    // sets all four.
    QTest::addColumn<int>("sides");
    QTest::newRow("none") << 0;
    QTest::newRow("left") << 1;
    QTest::newRow("right") << 2;
    QTest::newRow("top") << 4;
    QTest::newRow("bottom") << 8;
    QTest::newRow("all four") << 15;
}

void TestLabelRenderer::frame()
{
    QFETCH(int, sides);

    // The memo has no text, so any dark pixel can only come from its frame.
    const QImage image = renderFirstPage(
        oneMemo(QStringLiteral("Frame.Typ=\"%1\" Frame.Width=\"2\"").arg(sides), QString()), {});
    const double px = dpi / 96;
    // Takes layout pixel coordinates and tells whether the device pixel there is darker than mid
    // grey.
    const auto dark = [&](double x, double y) { return qGray(image.pixel(int(x * px), int(y * px))) < 128; };
    // Each point lies on one edge of the 10..110 by 10..60 box, halfway along it. It is dark
    // exactly when that side's bit is set.
    QCOMPARE(dark(10, 35), bool(sides & 1));
    QCOMPARE(dark(110, 35), bool(sides & 2));
    QCOMPARE(dark(60, 10), bool(sides & 4));
    QCOMPARE(dark(60, 60), bool(sides & 8));
    // The box's centre is never dark, whatever the sides.
    QVERIFY(!dark(60, 35));
}

void TestLabelRenderer::linesAndShapes_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QPointF>("inked"); // layout pixels on the page
    QTest::addColumn<QPointF>("blank");
    // An invalid colour means no inked point is checked, only the blank one.
    QTest::addColumn<QColor>("colour"); // of the inked point

    // A line of height 0 drawn through its top frame side. The blank point 4 px below shows it
    // stays thin.
    QTest::newRow("a line under the article")
        << QStringLiteral("<TfrxLineView Name=\"Trait\" Left=\"10\" Top=\"30\" Width=\"100\" Height=\"0\" "
                          "Frame.Typ=\"4\" Frame.Width=\"2\"/>")
        << QPointF(60, 30) << QPointF(60, 34) << QColor(Qt::black);
    QTest::newRow("a filled rectangle with a red outline")
        << QStringLiteral("<TfrxShapeView Name=\"Cadre\" Left=\"10\" Top=\"10\" Width=\"100\" Height=\"50\" "
                          "Color=\"65280\" Frame.Color=\"255\" Frame.Width=\"3\"/>")
        << QPointF(10, 35) << QPointF(120, 35) << QColor(Qt::red);
    QTest::newRow("the rectangle's inside is its fill")
        << QStringLiteral("<TfrxShapeView Name=\"Cadre\" Left=\"10\" Top=\"10\" Width=\"100\" Height=\"50\" "
                          "Color=\"65280\" Frame.Color=\"255\" Frame.Width=\"3\"/>")
        << QPointF(60, 35) << QPointF(60, 70) << QColor(Qt::green);
    QTest::newRow("an ellipse leaves its corners")
        << QStringLiteral("<TfrxShapeView Name=\"Rond\" Left=\"10\" Top=\"10\" Width=\"100\" Height=\"50\" "
                          "Shape=\"skEllipse\" Color=\"0\"/>")
        << QPointF(60, 35) << QPointF(13, 13) << QColor(Qt::black);
    // The inked point is a placeholder paired with an invalid colour, so only the blank point
    // inside the hidden shape is checked.
    QTest::newRow("an invisible object is not printed")
        << QStringLiteral("<TfrxShapeView Name=\"Cache\" Left=\"10\" Top=\"10\" Width=\"100\" Height=\"50\" "
                          "Color=\"0\" Visible=\"False\"/>")
        << QPointF(-1, -1) << QPointF(60, 35) << QColor();
}

void TestLabelRenderer::linesAndShapes()
{
    QFETCH(QString, object);
    QFETCH(QPointF, inked);
    QFETCH(QPointF, blank);
    QFETCH(QColor, colour);

    // The object is placed in the title band of a 40 x 20 mm page without margins, so layout
    // pixels map directly to the paper.
    const QString xml = QStringLiteral("<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage Name=\"Page1\" "
                                       "PaperWidth=\"40\" PaperHeight=\"20\" "
                                       "LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0\" "
                                       "BottomMargin=\"0\"><TfrxReportTitle Name=\"T\" Height=\"75\">%1"
                                       "</TfrxReportTitle></TfrxReportPage></TfrxReport>")
                            .arg(object);
    const QImage image
        = renderFirstPage(LabelLayoutFile::fromXml(xml.toUtf8(), QStringLiteral("shapes.fr3")), {});
    const double px = dpi / 96;
    const auto at = [&](const QPointF &p) { return image.pixelColor(int(p.x() * px), int(p.y() * px)); };
    if (colour.isValid()) {
        const QColor c = at(inked);
        // The inked pixel may differ from the expected colour by a summed channel distance of up
        // to 90, allowing for anti-aliased edges.
        QVERIFY2(qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green())
                         + qAbs(c.blue() - colour.blue())
                     < 90,
                 qPrintable(c.name()));
    }
    // The blank point must be exactly white.
    QCOMPARE(at(blank), QColor(Qt::white));
}

void TestLabelRenderer::wordWrap_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // -1: as many as it takes
    // Two words that fit the box's width only one at a time.
    const QString twoWords = QStringLiteral("HHHHHHH HHHHHHH");
    QTest::newRow("wraps by default") << QString() << twoWords << 2;
    QTest::newRow("one line, cut at the box, without wrap")
        << QStringLiteral("WordWrap=\"False\"") << twoWords << 1;
    // The longest article the column holds: cut at the box, never beyond it.
    QString article;
    // Repeats the Arabic words until there are at least 150 characters, and each row then cuts
    // them to exactly 150.
    while (article.size() < 150)
        article += QStringLiteral("شاورما دجاج ");
    QTest::newRow("150-letter Arabic article stays in the box") << QString() << article.left(150) << -1;
    QTest::newRow("150-letter Arabic article on one line")
        << QStringLiteral("WordWrap=\"False\"") << article.left(150) << 1;
}

void TestLabelRenderer::wordWrap()
{
    QFETCH(QString, attributes);
    QFETCH(QString, text);
    QFETCH(int, lines);

    // Every row uses a 16-pixel font. Only WordWrap changes between rows.
    const QImage image
        = renderFirstPage(oneMemo(attributes + QStringLiteral(" Font.Height=\"-16\""), text), {});
    const QRectF ink = inkMm(image);
    // the box's edges fall inside a device pixel, which may take ink
    const double pixel = toMm(1);
    QVERIFY2(memoBoxMm.adjusted(-pixel, -pixel, pixel, pixel).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 to %3,%4 mm")
                            .arg(ink.left())
                            .arg(ink.top())
                            .arg(ink.right())
                            .arg(ink.bottom())));
    // For text of unknown line count, only the containment in the box is checked.
    if (lines < 0)
        return;
    // Lines are counted as runs of inked rows across the whole image.
    QCOMPARE(inkLines(image), lines);
    // A single unwrapped line must run to within 1 mm of the box's right edge, showing it is cut
    // there rather than shrunk or wrapped.
    if (lines == 1)
        QVERIFY(memoBoxMm.right() - ink.right() < 1.0); // runs on to the box's edge, cut there
}

void TestLabelRenderer::arabicShapedRightToLeft()
{
    // Shaped: the letters of a word that joins all through make one stroke,
    // with no blank column between its ends.
    const QImage word
        = renderFirstPage(oneMemo(QStringLiteral("Font.Height=\"-24\""), QStringLiteral("محمد")), {});
    // Marks every column holding ink, so a join between letters shows as an unbroken run of
    // columns.
    const QList<bool> columns = inkColumns(word);
    const qsizetype first = columns.indexOf(true);
    const qsizetype last = columns.lastIndexOf(true);
    QVERIFY(first >= 0);
    // Between the first and last inked column there must be no blank column.
    QCOMPARE(columns.mid(first, last - first + 1).indexOf(false), -1);

    // Right to left: in "محمد ab" the word comes first, on the right, and the
    // Latin letters after it, on the left (left to right they would be the
    // other way round).
    const QImage mixed = renderFirstPage(
        oneMemo(QStringLiteral("Font.Height=\"-24\" HAlign=\"haCenter\""), QStringLiteral("محمد ab")), {});
    const QList<bool> mixedColumns = inkColumns(mixed);
    const qsizetype start = mixedColumns.indexOf(true);
    const qsizetype end = mixedColumns.lastIndexOf(true);
    // The first blank column after the ink starts. It must fall before the last inked column, so
    // the text has at least two separate runs.
    const qsizetype gap = mixedColumns.indexOf(false, start);
    QVERIFY(gap > start && gap < end);
    // Width of the leftmost inked run, from its first column up to the first gap.
    const qsizetype leftWidth = gap - start;
    // Width of the rightmost inked run, from the last blank column before end up to end.
    const qsizetype rightWidth = end - mixedColumns.lastIndexOf(false, end);
    // The word is wider than the two letters.
    QVERIFY2(rightWidth > leftWidth,
             qPrintable(QStringLiteral("left %1, right %2").arg(leftWidth).arg(rightWidth)));
}

// QTEST_MAIN supplies main. It runs every private slot of TestLabelRenderer in declaration order,
// each data-driven slot once per data row.
QTEST_MAIN(TestLabelRenderer)
#include "tst_labelrenderer.moc"
