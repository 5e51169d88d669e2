// The label layout file: what is read, what is written back, what is refused.

#include "TicketTestSupport.h"
#include "data/StationError.h"
#include "tickets/LabelLayoutFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace TicketTestSupport;

// Qt Test runs each private slot as a test; a slot named with _data fills the table of rows that
// QFETCH reads in the slot of the same name without that suffix.
class TestLabelLayout : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void foreignWriterKeptVerbatim();
    void editRewritesOnlyTheEditedAttribute();
    void olderEngineVersions();
    void editKeepsTheFileStyle();
    void sampleFigures();
    void damaged_data();
    void damaged();
    void failedWriteIsAnError();
};

void TestLabelLayout::roundTrip_data()
{
    // Every file that opens is written back byte for byte when nothing was edited.
    QTest::addColumn<QString>("path");
    // The built-in label is also the base that damaged_data edits, so it must round-trip like any
    // fixture.
    QTest::newRow("the built-in label") << sampleLayout();
    QTest::newRow("unknown elements and attributes at every level")
        << fixture(QStringLiteral("unknown-parts.fr3"));
    QTest::newRow("another writer's quoting and indentation") << fixture(QStringLiteral("other-writer.fr3"));
    QTest::newRow("stray text between elements") << fixture(QStringLiteral("stray-text.fr3"));
    QTest::newRow("stray text with a carriage return reference")
        << fixture(QStringLiteral("stray-text-return.fr3"));
    QTest::newRow("older engine: decimal commas, CR LF, dialog and dot-matrix pages")
        << fixture(QStringLiteral("decimal-comma-crlf.fr3"));
    QTest::newRow("another decimal separator") << fixture(QStringLiteral("arabic-separator.fr3"));
    QTest::newRow("every band kind") << fixture(QStringLiteral("every-band.fr3"));
    QTest::newRow("objects on the page") << fixture(QStringLiteral("page-objects.fr3"));
}

void TestLabelLayout::roundTrip()
{
    QFETCH(QString, path);

    // The round trip is checked both ways: the written bytes must equal the file, and reading
    // those bytes again must give a report equal to the one first read.
    const LabelReport read = LabelLayoutFile::read(path);
    const QByteArray written = LabelLayoutFile::toXml(read);
    QCOMPARE(written, contents(path));
    QVERIFY(LabelLayoutFile::fromXml(written, path) == read);
}

void TestLabelLayout::foreignWriterKeptVerbatim()
{
    // An edited object keeps its writer's quoting: only the edited value changes.
    const QString path = fixture(QStringLiteral("other-writer.fr3"));
    LabelReport report = LabelLayoutFile::read(path);
    LabelObject &memo = report.pages()[0].bands()[0].objects()[0];
    // Moving one pixel right turns Left='4.0' into Left='5': an edited figure is written in its
    // shortest form, not with the writer's trailing decimal.
    memo.setGeometry(memo.geometry().translated(1, 0));
    // Removing an attribute removes it together with its leading space, so no double space is left
    // behind.
    memo.attributes().remove(u"Font.Style");
    // In the expected text, an attribute the writer never wrote is added at the end of the element
    // and takes double quotes, while the attributes already there keep their single quotes.
    memo.attributes().setValue(QStringLiteral("VAlign"), QStringLiteral("vaCenter"));
    QString expected = QString::fromUtf8(contents(path));
    expected.replace(QStringLiteral("<TfrxMemoView Name='Memo1' Left='4.0'"),
                     QStringLiteral("<TfrxMemoView Name='Memo1' Left='5'"));
    expected.replace(QStringLiteral(" Font.Style='1'"), QString());
    expected.replace(QStringLiteral("Text='[Ticet.\"NUM_VENTE\"]'/>"),
                     QStringLiteral("Text='[Ticet.\"NUM_VENTE\"]' VAlign=\"vaCenter\"/>"));
    QCOMPARE(QString::fromUtf8(LabelLayoutFile::toXml(report)), expected);
}

void TestLabelLayout::editRewritesOnlyTheEditedAttribute()
{
    const QString path = fixture(QStringLiteral("unknown-parts.fr3"));
    LabelReport report = LabelLayoutFile::read(path);
    LabelBand &master = report.pages()[0].bands()[2];
    QCOMPARE(master.name(), QStringLiteral("MasterData1"));
    LabelObject &number = master.objects()[0];
    QCOMPARE(number.name(), QStringLiteral("Numero"));
    // The object starts at Left="0", so a shift of 10.5 is written as Left="10.5".
    number.setGeometry(number.geometry().translated(10.5, 0));
    // Quotes, ampersand and angle brackets are expected back as the numeric references &#34;,
    // &#38;, &#60; and &#62;, which is how the fixture already writes its quotes.
    number.setText(QStringLiteral("Commande \"[Ticet.\"NUM_VENTE\"]\" & <suite>"));

    QString expected = QString::fromUtf8(contents(path));
    expected.replace(QStringLiteral("AllowVectorExport=\"True\" Left=\"0\""),
                     QStringLiteral("AllowVectorExport=\"True\" Left=\"10.5\""));
    expected.replace(
        QStringLiteral("Text=\"N° [Ticet.&#34;NUM_VENTE&#34;]\""),
        QStringLiteral("Text=\"Commande &#34;[Ticet.&#34;NUM_VENTE&#34;]&#34; &#38; &#60;suite&#62;\""));
    QCOMPARE(QString::fromUtf8(LabelLayoutFile::toXml(report)), expected);

    // Objects added and removed around unknown ones leave those where they stood.
    master.objects().insert(0, LabelObject::newMemo(QStringLiteral("Nouveau"), QRectF(0, 0, 20, 10)));
    master.objects().removeAt(0);
    QCOMPARE(QString::fromUtf8(LabelLayoutFile::toXml(report)), expected);
    master.objects().removeAt(0); // Numero: the bar code after it is kept, Article follows it
    const QString withoutNumber = QString::fromUtf8(LabelLayoutFile::toXml(report));
    QVERIFY(!withoutNumber.contains(u"Name=\"Numero\""));
    // The bar code is not among the objects removed, so it stays inside the master band, after the
    // band's start and before Article.
    QVERIFY(withoutNumber.indexOf(u"<TfrxBarcodeView") < withoutNumber.indexOf(u"Name=\"Article\""));
    QVERIFY(withoutNumber.indexOf(u"<TfrxBarcodeView") > withoutNumber.indexOf(u"<TfrxMasterData"));
}

void TestLabelLayout::olderEngineVersions()
{
    // Written by an older engine on a Windows set to French: decimal commas,
    // E-notation, negative figures, Memo.Text and Memo.UTF8 for the texts,
    // a data page, a dialog page and a dot-matrix page beside the label's page.
    const LabelReport report = LabelLayoutFile::read(fixture(QStringLiteral("decimal-comma-crlf.fr3")));
    // The file also holds data, dialog and dot-matrix pages, yet only the label's page is counted.
    QCOMPARE(report.pages().size(), 1);
    const LabelPage &page = report.pages().at(0);
    // The fixture writes decimal commas, so "57,5" is read as 57.5.
    QCOMPARE(page.paperSize(), QSizeF(57.5, 40));
    QCOMPARE(page.margins(), QMarginsF(2.5, 1.25, 2.5, 0));
    const LabelBand &title = page.bands().at(0);
    QCOMPARE(title.height(), 79.37013);
    const LabelObject &number = title.objects().at(0);
    QCOMPARE(number.geometry(), QRectF(-1.5, 3.77953, 198.42532, 45.35436));
    QCOMPARE(number.text(), QStringLiteral("N° [Ticet.\"NUM_VENTE\"]"));
    // This text comes from Memo.UTF8, where each UTF-8 byte of ê is stored as its own character
    // reference; the reader rebuilds the character from the two bytes.
    QCOMPARE(title.objects().at(1).text(), QStringLiteral("Crêpe"));

    const LabelReport arabic = LabelLayoutFile::read(fixture(QStringLiteral("arabic-separator.fr3")));
    QCOMPARE(arabic.pages().at(0).margins().left(), 1.5);
    // The same figures with another decimal separator must still read as 1.5 and 56.5.
    QCOMPARE(arabic.pages().at(0).bands().at(0).height(), 56.5);
}

void TestLabelLayout::editKeepsTheFileStyle()
{
    // An edit writes its figures with the file's decimal separator and its
    // texts where the file keeps them; new elements take the file's line ends.
    const QString path = fixture(QStringLiteral("decimal-comma-crlf.fr3"));
    LabelReport report = LabelLayoutFile::read(path);
    LabelBand &title = report.pages()[0].bands()[0];
    // The file uses decimal commas, so 80.25 must be written as Height="80,25".
    title.setHeight(80.25);
    title.objects()[0].setText(QStringLiteral("[Ticet.\"NUM_VENTE\"]"));
    title.objects().append(LabelObject::newMemo(QStringLiteral("Memo9"), QRectF(0, 0, 10, 10)));
    const QString written = QString::fromUtf8(LabelLayoutFile::toXml(report));
    QString expected = QString::fromUtf8(contents(path));
    expected.replace(QStringLiteral("Height=\"79,37013\""), QStringLiteral("Height=\"80,25\""));
    expected.replace(QStringLiteral("Memo.Text=\"N° [Ticet.&#34;NUM_VENTE&#34;]\""),
                     QStringLiteral("Memo.Text=\"[Ticet.&#34;NUM_VENTE&#34;]\""));
    expected.replace(
        QStringLiteral("Memo.UTF8=\"Cr&#195;&#170;pe\"/>\r\n"),
        QStringLiteral("Memo.UTF8=\"Cr&#195;&#170;pe\"/>\r\n      <TfrxMemoView Name=\"Memo9\""));
    // Only the text before the new element is compared exactly, since the test fixes nothing about
    // the new memo's attributes after its name.
    QVERIFY2(written.startsWith(expected.left(expected.indexOf(u"<TfrxMemoView Name=\"Memo9\""))),
             qPrintable(written));
    // The new memo ends with an empty Text and a CR LF before the band closes, as the file's other
    // lines do.
    QVERIFY(written.contains(QStringLiteral("Text=\"\"/>\r\n    </TfrxReportTitle>")));
    // No LF may stand without a CR before it, so every line end written is CR LF.
    QVERIFY(!written.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    // Reading the output again gives the two original objects plus Memo9.
    QVERIFY(LabelLayoutFile::fromXml(written.toUtf8(), path).pages().at(0).bands().at(0).objects().size()
            == 3);
}

void TestLabelLayout::sampleFigures()
{
    const LabelReport report = LabelLayoutFile::read(sampleLayout());
    QCOMPARE(report.printerName(), QString());
    QCOMPARE(report.datasets().size(), 1);
    QCOMPARE(report.datasets().at(0).value(u"DataSetName"), QStringLiteral("Ticet"));
    QCOMPARE(report.pages().size(), 1);
    const LabelPage &page = report.pages().at(0);
    QCOMPARE(page.paperSize(), QSizeF(40, 20));
    QCOMPARE(page.paperSizeCode(), LabelPage::PaperCustom);
    QCOMPARE(page.margins(), QMarginsF(1, 0.5, 1, 0));
    QCOMPARE(page.bands().size(), 2);
    const LabelBand &title = page.bands().at(0);
    QCOMPARE(title.kind(), LabelBand::Kind::ReportTitle);
    // The band height is kept with all eight decimals the file gives.
    QCOMPARE(title.height(), 71.81102362);
    const LabelBand &master = page.bands().at(1);
    QCOMPARE(master.kind(), LabelBand::Kind::MasterData);
    // The master band names no dataset and asks for zero rows.
    QCOMPARE(master.dataSetName(), QString());
    QCOMPARE(master.rowCount(), 0);

    QCOMPARE(title.objects().size(), 2);
    const LabelObject &number = title.objects().at(0);
    QCOMPARE(number.geometry(), QRectF(4.55906, 1.33859, 132.28355, 48.37797));
    // font() is given the band's attributes as well as the object's own.
    const LabelFont numberFont = number.font(title.attributes());
    QCOMPARE(numberFont.characterHeight(), 40.0);
    QCOMPARE(numberFont.style, int(LabelFont::Bold));
    QCOMPARE(number.hAlign(), LabelObject::HAlign::Center);
    QCOMPARE(number.text(), QStringLiteral("[Ticet.\"NUM_VENTE\"]"));
    const LabelObject &article = title.objects().at(1);
    QCOMPARE(article.geometry(), QRectF(4, 46.91342, 136.06308, 22.67718));
    QCOMPARE(article.font(title.attributes()).characterHeight(), 13.0);
    QCOMPARE(article.dataField(), QStringLiteral("ARTICLE"));
    QCOMPARE(article.dataSetName(), QStringLiteral("Ticet"));
    QCOMPARE(article.frame().sides, 0);
    QCOMPARE(article.fillColor(), LabelColor::None);
}

void TestLabelLayout::damaged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");

    const QByteArray sample = contents(sampleLayout());
    // Each damaged row is the sample with one attribute changed; the assert stops a row that would
    // silently be the undamaged sample, but Q_ASSERT only runs in debug builds.
    const auto edited = [&](const char *from, const char *to) {
        QByteArray content = sample;
        content.replace(from, to);
        Q_ASSERT(content != sample);
        return content;
    };
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("XML");
    // The size is passed explicitly because the bytes include zeros, which would end a plain C
    // string early.
    QTest::newRow("not XML at all") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                    << QStringLiteral("XML");
    // Half the file ends inside an element, so the XML parser fails.
    QTest::newRow("cut short") << sample.left(sample.size() / 2) << QStringLiteral("XML");
    // A second root element after the first is refused as XML.
    QTest::newRow("two roots") << sample + "<TfrxReport/>" << QStringLiteral("XML");
    // A well-formed file with the wrong root must name the root found, here <html>.
    QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>")
                                  << QStringLiteral("<html>");
    QTest::newRow("paper of no width")
        << edited("PaperWidth=\"40\"", "PaperWidth=\"0\"") << QStringLiteral("PaperWidth");
    QTest::newRow("paper of a kilometre")
        << edited("PaperHeight=\"20\"", "PaperHeight=\"1000000\"") << QStringLiteral("PaperHeight");
    QTest::newRow("paper width not a number")
        << edited("PaperWidth=\"40\"", "PaperWidth=\"forty\"") << QStringLiteral("PaperWidth");
    // With a right margin of 1, a left margin of 39.5 needs 40.5 of a paper only 40 wide.
    QTest::newRow("margins wider than the paper")
        << edited("LeftMargin=\"1\"", "LeftMargin=\"39.5\"") << QStringLiteral("marges");
    QTest::newRow("negative band height")
        << edited("Height=\"71.81102362\"", "Height=\"-5\"") << QStringLiteral("Height");
    // 1e9 is valid E-notation, so this is refused for its size, not its form.
    QTest::newRow("object wider than a road")
        << edited("Width=\"132.28355\"", "Width=\"1e9\"") << QStringLiteral("Width");
    // NaN must be refused as a position even though it can be parsed as a floating-point value.
    QTest::newRow("object position not a number")
        << edited("Left=\"4\"", "Left=\"NaN\"") << QStringLiteral("Left");
    QTest::newRow("giant font") << edited("Font.Height=\"-40\"", "Font.Height=\"-40000\"")
                                << QStringLiteral("Font.Height");
}

void TestLabelLayout::damaged()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);

    // The temporary folder and everything in it are deleted when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Etiquette_2X4.fr3"));
    {
        // The QFile is closed at the end of its block, so the content is written to disk before
        // read opens the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        LabelLayoutFile::read(path);
        QFAIL("a damaged layout was read");
    } catch (const StationError &error) {
        // The error must name both the file and what is wrong with it, with the reason given as
        // the text in why.
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        QVERIFY2(error.message().contains(why), qPrintable(error.message()));
    }
    // A failed read must leave the file on disk exactly as it was.
    QCOMPARE(contents(path), content);
}

void TestLabelLayout::failedWriteIsAnError()
{
    // A save that cannot be made says so, naming the file, and leaves what
    // stands under that name alone (here a folder, which no process may replace).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Etiquette_2X4.fr3"));
    // A folder takes the file's name, so the save cannot replace it.
    QVERIFY(QDir().mkdir(path));
    QVERIFY(QFile::copy(sampleLayout(), path + u"/inside.fr3"));
    try {
        LabelLayoutFile::write(LabelReport::builtIn(), path);
        QFAIL("the save was reported as made");
    } catch (const StationError &error) {
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
    // The file inside the folder must be untouched after the failed save.
    QCOMPARE(contents(path + u"/inside.fr3"), contents(sampleLayout()));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestLabelLayout)
#include "tst_labellayout.moc"
