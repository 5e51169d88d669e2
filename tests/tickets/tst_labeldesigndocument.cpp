// The designer's document: every kind of edit, its undo and redo, and saving.

#include "TicketTestSupport.h"
#include "data/StationError.h"
#include "tickets/LabelDesignDocument.h"
#include "tickets/LabelLayoutFile.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace TicketTestSupport;

namespace {
// Triples here are page, band and object index. An object index of -1 refers to the band itself,
// as the band(title) calls below use it.
const LabelElementRef number { 0, 0, 0 }; // frxDBDataset1R_Art of the built-in label
const LabelElementRef article { 0, 0, 1 }; // TicetARTICLE
const LabelElementRef title { 0, 0, -1 }; // ReportTitle1

// Each value names one case of editUndoRedo's switch and one row of editUndoRedo_data.
enum class Edit {
    Move,
    Resize,
    Text,
    Font,
    Alignment,
    Frame,
    Fill,
    Page,
    BandHeight,
    AddText,
    AddTextAndBand,
    Delete,
    AddLine,
    AddShape,
    AddPicture,
    AddBarcode,
    Duplicate,
    AddBand,
    RemoveBand,
    BandProperties,
};
} // namespace

// Edit is registered as a metatype so that QTest can hold it in a data column.
Q_DECLARE_METATYPE(Edit)

class TestLabelDesignDocument : public QObject
{
    Q_OBJECT

private slots:
    void editUndoRedo_data();
    void editUndoRedo();
    void dragIsOneStep();
    void typingIsOneStep();
    void editThatChangesNothingIsNoStep();
    void newDocumentGetsADefaultPage();
    void save();
    void saveKeepsTheRestOfTheFile();
};

void TestLabelDesignDocument::editUndoRedo_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("move") << Edit::Move;
    QTest::newRow("resize") << Edit::Resize;
    QTest::newRow("text") << Edit::Text;
    QTest::newRow("font") << Edit::Font;
    QTest::newRow("alignment and wrap") << Edit::Alignment;
    QTest::newRow("frame") << Edit::Frame;
    QTest::newRow("fill") << Edit::Fill;
    QTest::newRow("page size and margins") << Edit::Page;
    QTest::newRow("band height") << Edit::BandHeight;
    QTest::newRow("add a text") << Edit::AddText;
    QTest::newRow("add a text to a page without band") << Edit::AddTextAndBand;
    QTest::newRow("delete two objects") << Edit::Delete;
    QTest::newRow("add a line") << Edit::AddLine;
    QTest::newRow("add an ellipse") << Edit::AddShape;
    QTest::newRow("add a picture from a file") << Edit::AddPicture;
    QTest::newRow("add a QR code of the order's number") << Edit::AddBarcode;
    QTest::newRow("duplicate two objects") << Edit::Duplicate;
    QTest::newRow("add a page footer") << Edit::AddBand;
    QTest::newRow("remove a band with its objects") << Edit::RemoveBand;
    QTest::newRow("band properties") << Edit::BandProperties;
}

void TestLabelDesignDocument::editUndoRedo()
{
    QFETCH(Edit, edit);

    // start is the report before the edit, and undo must give it back exactly.
    LabelReport start = LabelReport::builtIn();
    // For this row the built-in label's first band, the title, is removed. addText with band -1
    // then has to create a new title band.
    if (edit == Edit::AddTextAndBand)
        start.pages()[0].bands().removeAt(0);
    LabelDesignDocument document(start, QStringLiteral("label.fr3"));
    // The spy counts changed signals, and every edit must emit exactly one.
    QSignalSpy changed(&document, &LabelDesignDocument::changed);

    LabelFont font;
    font.name = QStringLiteral("Liberation Serif");
    font.height = -20;
    font.style = LabelFont::Italic | LabelFont::Underline;
    font.color = 255;
    LabelFrame frame;
    frame.sides = LabelFrame::Top | LabelFrame::Bottom;
    frame.width = 2;

    switch (edit) {
    case Edit::Move:
        document.setGeometry({ number, article },
                             { QRectF(10, 2, 132.28355, 48.37797), QRectF(10, 50, 136.06308, 22.67718) });
        QCOMPARE(document.object(number).geometry().topLeft(), QPointF(10, 2));
        QCOMPARE(document.object(article).geometry().topLeft(), QPointF(10, 50));
        break;
    case Edit::Resize:
        // Geometry is kept to five decimals, so 100.123456789 is stored as 100.12346.
        document.setGeometry({ number }, { QRectF(4.55906, 1.33859, 100.123456789, 40) });
        QCOMPARE(document.object(number).geometry().size(), QSizeF(100.12346, 40));
        break;
    case Edit::Text:
        document.setText(article, QStringLiteral("Article : [Ticet.\"ARTICLE\"]"));
        QCOMPARE(document.object(article).text(), QStringLiteral("Article : [Ticet.\"ARTICLE\"]"));
        QCOMPARE(document.object(article).dataField(), QString()); // the text now shows, not the bound field
        break;
    case Edit::Font:
        document.setFont({ number, article }, font);
        QCOMPARE(document.object(number).font(), font);
        QCOMPARE(document.object(article).font(), font);
        break;
    case Edit::Alignment:
        document.setAlignment({ number }, LabelObject::HAlign::Right, LabelObject::VAlign::Bottom, false);
        QCOMPARE(document.object(number).hAlign(), LabelObject::HAlign::Right);
        QCOMPARE(document.object(number).vAlign(), LabelObject::VAlign::Bottom);
        QCOMPARE(document.object(number).wordWrap(), false);
        break;
    case Edit::Frame:
        document.setFrame({ article }, frame);
        QCOMPARE(document.object(article).frame(), frame);
        break;
    case Edit::Fill:
        document.setFillColor({ article }, 0x00FFFF);
        QCOMPARE(document.object(article).fillColor(), 0x00FFFF);
        break;
    case Edit::Page:
        // 57 x 32 mm matches no named paper, so the page's size code becomes PaperCustom.
        document.setPage(0, QSizeF(57, 32), QMarginsF(2, 1, 2, 1), false);
        QCOMPARE(document.page(0).paperSize(), QSizeF(57, 32));
        QCOMPARE(document.page(0).margins(), QMarginsF(2, 1, 2, 1));
        QCOMPARE(document.page(0).paperSizeCode(), LabelPage::PaperCustom);
        break;
    case Edit::BandHeight:
        document.setBandHeight(title, 60);
        QCOMPARE(document.band(title).height(), 60.0);
        break;
    case Edit::AddText: {
        const LabelElementRef added
            = document.addText(0, 0, QRectF(0, 0, 94.48819, 18.89765), QStringLiteral("Merci"));
        // Band 0 of the built-in label holds objects 0 and 1, so the new text becomes object 2 and
        // takes the first free name, Memo1.
        QCOMPARE(added, (LabelElementRef { 0, 0, 2 }));
        const LabelObject &memo = document.object(added);
        QCOMPARE(memo.name(), QStringLiteral("Memo1"));
        QCOMPARE(memo.text(), QStringLiteral("Merci"));
        // The designer's defaults: Arial, 13 px, window text colour, no frame.
        QCOMPARE(memo.font().name, QStringLiteral("Arial"));
        QCOMPARE(memo.font().characterHeight(), 13.0);
        QCOMPARE(memo.font().color, LabelColor::WindowText);
        QCOMPARE(memo.frame().sides, 0);
        break;
    }
    case Edit::AddTextAndBand: {
        // Band -1 asks for a band to be made. The page gets a ReportTitle1 19.5 mm high, which at
        // 96 pixels per inch is 19.5 * 96 / 25.4, about 73.70 layout pixels.
        const LabelElementRef added = document.addText(0, -1, QRectF(0, 0, 50, 20));
        QCOMPARE(document.band(added).kind(), LabelBand::Kind::ReportTitle);
        QCOMPARE(document.band(added).name(), QStringLiteral("ReportTitle1"));
        QVERIFY(qAbs(document.band(added).height() - 19.5 * 96 / 25.4) < 0.001);
        break;
    }
    case Edit::Delete:
        // The references come in reverse order, and both objects still go, leaving the band empty.
        document.deleteObjects({ article, number });
        QCOMPARE(document.page(0).bands().at(0).objects().size(), 0);
        break;
    case Edit::AddLine: {
        const LabelElementRef added = document.addLine(0, 0, QRectF(0, 70, 140, 0));
        QCOMPARE(document.object(added).kind(), LabelObject::Kind::Line);
        QCOMPARE(document.object(added).name(), QStringLiteral("Line1"));
        // A new line is stored with only the left side of its frame set.
        QCOMPARE(document.object(added).frame().sides, int(LabelFrame::Left));
        break;
    }
    case Edit::AddShape: {
        const LabelElementRef added
            = document.addShape(0, 0, QRectF(0, 0, 20, 20), LabelObject::Shape::Ellipse);
        QCOMPARE(document.object(added).shape(), LabelObject::Shape::Ellipse);
        break;
    }
    case Edit::AddPicture: {
        QTemporaryDir dir;
        QImage logo(8, 4, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(dir.filePath(u"logo.png"_qs)));
        // A picture file that does not exist throws StationError and leaves no undo step, as the
        // count check after the switch requires.
        QVERIFY_THROWS_EXCEPTION(
            StationError, document.addPicture(0, 0, QRectF(0, 0, 20, 10), dir.filePath(u"absent.png"_qs)));
        const LabelElementRef added
            = document.addPicture(0, 0, QRectF(0, 0, 20, 10), dir.filePath(u"logo.png"_qs));
        QCOMPARE(QImage::fromData(document.object(added).pictureData()).size(), QSize(8, 4));
        break;
    }
    case Edit::AddBarcode: {
        const LabelElementRef added
            = document.addBarcode(0, 0, QRectF(100, 0, 40, 40), QStringLiteral("bcCodeQR"),
                                  QStringLiteral("<Ticet.\"NUM_VENTE\">"));
        QCOMPARE(document.object(added).kind(), LabelObject::Kind::Barcode2D);
        QCOMPARE(document.object(added).tagName(), QStringLiteral("TfrxBarcode2DView"));
        break;
    }
    case Edit::Duplicate: {
        // Copies come back in the order their sources were given.
        const QList<LabelElementRef> copies = document.duplicateObjects({ number, article });
        QCOMPARE(copies.size(), 2);
        QCOMPARE(document.object(copies.at(1)).text(), document.object(article).text());
        // Each copy sits 8 px right of and 8 px below its source, and takes a name of its own.
        QCOMPARE(document.object(copies.at(1)).geometry().topLeft(),
                 document.object(article).geometry().topLeft() + QPointF(8, 8));
        QVERIFY(document.object(copies.at(0)).name() != document.object(number).name());
        break;
    }
    case Edit::AddBand: {
        const LabelElementRef added = document.addBand(0, LabelBand::Kind::PageFooter, 18.89765);
        QCOMPARE(document.band(added).kind(), LabelBand::Kind::PageFooter);
        QCOMPARE(document.band(added).name(), QStringLiteral("PageFooter1"));
        break;
    }
    case Edit::RemoveBand:
        // Removing the title band removes its objects with it, and one band remains.
        document.removeBand(title);
        QCOMPARE(document.page(0).bands().size(), 1);
        break;
    case Edit::BandProperties:
        // Band attributes are set as name and value pairs. Renaming the band and turning
        // PrintOnFirstPage off together count as one step.
        document.setBandAttributes(title,
                                   { { QStringLiteral("Name"), QStringLiteral("Titre") },
                                     { QStringLiteral("PrintOnFirstPage"), QStringLiteral("False") } });
        QCOMPARE(document.band(title).name(), QStringLiteral("Titre"));
        QVERIFY(!document.band(title).printsOnFirstPage());
        break;
    }

    // These checks are shared by every row: the report differs from start, the document is
    // modified, and there is exactly one undo step and one changed signal.
    const LabelReport edited = document.report();
    QVERIFY(!(edited == start));
    QVERIFY(document.isModified());
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(changed.count(), 1);

    // Undo restores the start report exactly and clears the modified flag. Redo must reproduce the
    // edited report.
    document.undoStack()->undo();
    QVERIFY(document.report() == start); // attribute for attribute, text for text
    QVERIFY(!document.isModified());
    document.undoStack()->redo();
    QVERIFY(document.report() == edited);
}

void TestLabelDesignDocument::dragIsOneStep()
{
    LabelDesignDocument document(LabelReport::builtIn());
    const QRectF start = document.object(number).geometry();
    // The five calls that pass 7 as the third argument end as a single step, at an offset of 5.
    for (int step = 1; step <= 5; ++step)
        document.setGeometry({ number }, { start.translated(step, 0) }, 7);
    // The arrow keys: each press a step of its own.
    document.setGeometry({ number }, { start.translated(6, 0) });
    document.setGeometry({ number }, { start.translated(7, 0) });
    // The merged drag plus the two arrow-key steps make three steps.
    QCOMPARE(document.undoStack()->count(), 3);
    document.undoStack()->undo();
    document.undoStack()->undo();
    // Two undos drop the two key presses and leave the drag's result.
    QCOMPARE(document.object(number).geometry(), start.translated(5, 0));
    document.undoStack()->undo();
    QCOMPARE(document.object(number).geometry(), start);
}

void TestLabelDesignDocument::typingIsOneStep()
{
    LabelDesignDocument document(LabelReport::builtIn());
    // Three successive texts for the same object merge into one step. Setting the article's text
    // then starts a second step.
    for (const QString &text :
         { QStringLiteral("N"), QStringLiteral("N°"), QStringLiteral("N° [Ticet.\"NUM_VENTE\"]") })
        document.setText(number, text);
    document.setText(article, QStringLiteral("x"));
    QCOMPARE(document.undoStack()->count(), 2);
    document.undoStack()->undo();
    // The first undo reverts only the article. The number keeps its last text until the second
    // undo.
    QCOMPARE(document.object(number).text(), QStringLiteral("N° [Ticet.\"NUM_VENTE\"]"));
    document.undoStack()->undo();
    QCOMPARE(document.object(number).text(), QStringLiteral("[Ticet.\"NUM_VENTE\"]"));
}

void TestLabelDesignDocument::editThatChangesNothingIsNoStep()
{
    LabelDesignDocument document(LabelReport::builtIn());
    // Each call below either sets values the built-in label already has, or moves the object and
    // moves it back within one merged step. So no undo step may remain, and the document stays
    // unmodified.
    document.setGeometry({ number }, { document.object(number).geometry() });
    // Centre, top and word wrap, like the 40 x 20 mm page with these margins, are the built-in
    // label's own values here, so neither call is a change.
    document.setAlignment({ number }, LabelObject::HAlign::Center, LabelObject::VAlign::Top, true);
    document.setPage(0, QSizeF(40, 20), QMarginsF(1, 0.5, 1, 0), false);
    document.setGeometry({ number }, { document.object(number).geometry().translated(1, 0) }, 3);
    document.setGeometry({ number }, { document.object(number).geometry().translated(-1, 0) }, 3); // and back
    QCOMPARE(document.undoStack()->count(), 0);
    QVERIFY(!document.isModified());
    QVERIFY(document.report() == LabelReport::builtIn());
}

void TestLabelDesignDocument::newDocumentGetsADefaultPage()
{
    // An empty report is given an A4 portrait page with 10 mm margins and one dataset, and this
    // does not count as a change.
    LabelDesignDocument document { LabelReport() };
    QCOMPARE(document.report().pages().size(), 1);
    const LabelPage &page = document.page(0);
    QCOMPARE(page.paperSize(), QSizeF(210, 297));
    QCOMPARE(page.paperSizeCode(), LabelPage::PaperA4);
    QVERIFY(!page.isLandscape());
    QCOMPARE(page.margins(), QMarginsF(10, 10, 10, 10));
    QCOMPARE(document.report().datasets().size(), 1);
    QVERIFY(!document.isModified());
}

void TestLabelDesignDocument::save()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Etiquette_2X4.fr3"));
    // save writes back to path, so the fixture is copied first and stays untouched.
    QVERIFY(QFile::copy(fixture(QStringLiteral("unknown-parts.fr3")), path));
    LabelDesignDocument document(LabelLayoutFile::read(path), path);
    // The edit targets object 0 of band 1. The re-read file must then equal the document's report.
    document.setText({ 0, 1, 0 }, QStringLiteral("Commande [Ticet.\"NUM_VENTE\"]"));
    document.save();
    QVERIFY(!document.isModified());
    const LabelReport saved = LabelLayoutFile::read(path);
    QVERIFY(saved == document.report());
    // The fixture's TfrxBarcodeView element keeps its exact spelling through saving.
    QVERIFY(QString::fromUtf8(contents(path)).contains(u"<TfrxBarcodeView Name=\"Code\""));

    LabelDesignDocument unnamed { LabelReport() };
    // With no file name, save throws StationError. saveAs sets the name and writes the file.
    QVERIFY_THROWS_EXCEPTION(StationError, unnamed.save());
    const QString other = dir.filePath(QStringLiteral("Autre.fr3"));
    unnamed.saveAs(other);
    QCOMPARE(unnamed.fileName(), other);
    QVERIFY(LabelLayoutFile::read(other) == unnamed.report());
}

void TestLabelDesignDocument::saveKeepsTheRestOfTheFile()
{
    // An older engine's file, edited, saved, the edit undone and saved
    // again: the very file it was.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Etiquette_2X4.fr3"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("decimal-comma-crlf.fr3")), path));
    // These original bytes are compared with the file after every edit has been undone.
    const QByteArray original = contents(path);
    LabelDesignDocument document(LabelLayoutFile::read(path), path);
    // Band 0 starts with two objects. The code and a copy of object 0 bring it to four.
    document.addBarcode(0, 0, QRectF(0, 0, 100, 30), QStringLiteral("bcCode128"),
                        QStringLiteral("<Ticet.\"NUM_VENTE\">"));
    document.duplicateObjects({ LabelElementRef { 0, 0, 0 } });
    document.setBandHeight(LabelElementRef { 0, 0, -1 }, 100);
    document.save();
    const QByteArray edited = contents(path);
    QVERIFY(edited.contains("Height=\"100\""));
    // The new element is written with the file's own CRLF line ending and indentation.
    QVERIFY(edited.contains("\r\n      <TfrxBarCodeView Name=\"BarCode1\""));
    // The second page, which is never edited here, is written back.
    QVERIFY(edited.contains("<TfrxDMPPage Name=\"Page2\""));
    QVERIFY(LabelLayoutFile::fromXml(edited, path).pages().at(0).bands().at(0).objects().size() == 4);
    // Undoing every step and saving must give back the original bytes, decimal commas and CRLF
    // line endings included.
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    document.save();
    QCOMPARE(contents(path), original);
}

QTEST_MAIN(TestLabelDesignDocument)
#include "tst_labeldesigndocument.moc"
