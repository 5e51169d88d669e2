// The designer window: mouse and keys on the canvas, the property panel,
// saving, and the modal design command.

#include "TicketTestSupport.h"
#include "app/ErrorBox.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelRenderer.h"
#include "tickets/TicketPrinting.h"
#include "tickets/designer/LabelDesignCanvas.h"
#include "tickets/designer/LabelDesigner.h"
#include "tickets/designer/TicketDesigning.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace TicketTestSupport;

namespace {
// These are the same triples as in the document tests: page 0, band 0, objects 0 and 1 of the
// built-in label.
const LabelElementRef number { 0, 0, 0 };
const LabelElementRef article { 0, 0, 1 };

// Returns the element's centre in canvas widget coordinates, which is where the mouse events below
// are sent.
QPoint centre(const LabelDesigner &designer, const LabelElementRef &ref)
{
    return designer.canvas()->widgetRect(ref).center().toPoint();
}
} // namespace

// Each test builds its own designer with makeDesigner. init and cleanup run around every test
// function, and cleanup fails the test if any error box was shown.
class TestLabelDesigner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lookAtIt();
    void dragMovesAndUndoes();
    void handleResizes();
    void keys_data();
    void keys();
    void clickSelects();
    void textAndFields();
    void fontAndPagePanels();
    void addText();
    void addEveryKindAndUndo();
    void saveAsksForANameWhenThereIsNone();
    void closingWithChanges_data();
    void closingWithChanges();
    void modifierTicketOpensTheFileModally();

private:
    std::unique_ptr<LabelDesigner> makeDesigner(const QString &fileName = {});
    // One temporary directory serves the whole test object. init makes it the current directory,
    // so relative names such as the layout file land there and stay for later tests.
    QTemporaryDir m_dir;
    // Messages that ErrorBox would have shown during the current test.
    QStringList m_errors;
};

void TestLabelDesigner::initTestCase()
{
    // Test mode makes QStandardPaths return test locations, so nothing is written to the user's
    // real ones.
    QStandardPaths::setTestModeEnabled(true);
}

void TestLabelDesigner::init()
{
    m_errors.clear();
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestLabelDesigner::cleanup()
{
    // Any error message collected during the test becomes a failure here.
    QCOMPARE(m_errors, QStringList());
}

std::unique_ptr<LabelDesigner> TestLabelDesigner::makeDesigner(const QString &fileName)
{
    // The designer opens on the built-in label and the sample dataset. An empty fileName gives a
    // designer with no file.
    auto designer
        = std::make_unique<LabelDesigner>(LabelReport::builtIn(), fileName, TicketReport::sampleDataset());
    ErrorBox::setPresenter(*designer, [this](const QString &message) { m_errors.append(message); });
    // Being asked for a file name fails the test unless the test installs its own chooser.
    designer->setFileNameChooser([] {
        QTest::qFail("asked for a file name", __FILE__, __LINE__);
        return QString();
    });
    // A close with unsaved changes answers Discard, so destroying the designer never waits on a
    // dialog.
    designer->setCloseQuestion([] { return QMessageBox::Discard; });
    designer->show();
    // An empty pointer tells the caller the window was never exposed, and each test checks for it
    // with QVERIFY.
    if (!QTest::qWaitForWindowExposed(designer.get()))
        return {};
    return designer;
}

void TestLabelDesigner::lookAtIt()
{
    // The window as the cook sees it: the label drawn large with its article
    // selected, the panels, and the preview with a sample line.
    auto designer = makeDesigner(TicketReport::layoutFileName());
    QVERIFY(designer);
    designer->canvas()->setSelection({ article });
    const QImage preview = designer->previewImage();
    QVERIFY(!preview.isNull());
    // The built-in label is 40 x 20 mm and the preview is drawn at 288 dots per inch. 40 / 25.4 *
    // 288 = 453.5 rounds to 454, and 20 / 25.4 * 288 = 226.8 rounds to 227, both times the device
    // pixel ratio.
    QCOMPARE(preview.size(),
             QSize(qRound(40 / 25.4 * 288), qRound(20 / 25.4 * 288)) * designer->devicePixelRatio());
    // Left to right even when the station reads right to left.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The application is right to left only while this designer is built, and the designer must
    // still lay itself out left to right.
    LabelDesigner mirrored(LabelReport::builtIn(), QString(), TicketReport::sampleDataset());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(mirrored.layoutDirection(), Qt::LeftToRight);

    const QImage window = designer->grab().toImage();
    QVERIFY(!window.isNull());
    keepScreenshot(QStringLiteral("designer.png"), window);
}

void TestLabelDesigner::dragMovesAndUndoes()
{
    auto designer = makeDesigner();
    QVERIFY(designer);
    LabelDesignCanvas *canvas = designer->canvas();
    // The start geometry is in layout pixels, so mouse offsets in widget pixels are divided by the
    // zoom before comparing.
    const QRectF start = designer->document().object(article).geometry();
    const QPoint from = centre(*designer, article);

    // Pressing on the article selects it. Four moves of 10, 5 widget pixels each end at 40, 20,
    // where the button is released.
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QCOMPARE(canvas->selection(), QList<LabelElementRef>({ article }));
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas, from + QPoint(10 * step, 5 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(40, 20));

    const QRectF moved = designer->document().object(article).geometry();
    QCOMPARE(moved.size(), start.size());
    // 40 and 20 widget pixels become 40 / zoom and 20 / zoom layout pixels; at a zoom of 4 that
    // would be 10 and 5.
    QVERIFY(qAbs(moved.left() - (start.left() + 40 / canvas->zoom())) < 0.01);
    QVERIFY(qAbs(moved.top() - (start.top() + 20 / canvas->zoom())) < 0.01);
    QCOMPARE(designer->document().undoStack()->count(), 1); // the whole drag is one step
    // Actions are found by their object names and triggered directly.
    designer->findChild<QAction *>(QStringLiteral("undo"))->trigger();
    QCOMPARE(designer->document().object(article).geometry(), start);
    designer->findChild<QAction *>(QStringLiteral("redo"))->trigger();
    QCOMPARE(designer->document().object(article).geometry(), moved);
}

void TestLabelDesigner::handleResizes()
{
    auto designer = makeDesigner();
    QVERIFY(designer);
    LabelDesignCanvas *canvas = designer->canvas();
    canvas->setSelection({ number });
    const QRectF start = designer->document().object(number).geometry();
    const QRectF onScreen = canvas->widgetRect(number);
    // This point on the right edge at mid-height of the selected object grabs its right resize
    // handle.
    const QPoint rightHandle(qRound(onScreen.right()), qRound(onScreen.center().y()));
    QTest::mousePress(canvas, Qt::LeftButton, {}, rightHandle);
    QTest::mouseMove(canvas, rightHandle - QPoint(30, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, rightHandle - QPoint(30, 0));
    const QRectF resized = designer->document().object(number).geometry();
    QCOMPARE(resized.topLeft(), start.topLeft());
    // Dragging 30 widget pixels to the left narrows the object by 30 / zoom layout pixels. Left,
    // top and height stay as they were.
    QVERIFY(qAbs(resized.width() - (start.width() - 30 / canvas->zoom())) < 0.01);
    QCOMPARE(resized.height(), start.height());
}

void TestLabelDesigner::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRectF>("change"); // added to the geometry, in layout pixels
    QTest::newRow("right moves a pixel") << int(Qt::Key_Right) << 0 << QRectF(1, 0, 0, 0);
    QTest::newRow("up moves a pixel") << int(Qt::Key_Up) << 0 << QRectF(0, -1, 0, 0);
    // Control moves by a tenth of a layout pixel, and Shift resizes instead of moving.
    QTest::newRow("ctrl+left moves a tenth")
        << int(Qt::Key_Left) << int(Qt::ControlModifier) << QRectF(-0.1, 0, 0, 0);
    QTest::newRow("shift+right widens") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QRectF(0, 0, 1, 0);
    // Shift+Up reduces the height by one pixel.
    QTest::newRow("shift+up lowers") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QRectF(0, 0, 0, -1);
}

void TestLabelDesigner::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QRectF, change);

    auto designer = makeDesigner();
    QVERIFY(designer);
    // Both objects are selected, so each key must change both by the same amount.
    designer->canvas()->setSelection({ number, article });
    designer->canvas()->setFocus();
    const QRectF numberBefore = designer->document().object(number).geometry();
    const QRectF articleBefore = designer->document().object(article).geometry();
    QTest::keyClick(designer->canvas(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const auto expect = [&](const QRectF &before) {
        return QRectF(before.x() + change.x(), before.y() + change.y(), before.width() + change.width(),
                      before.height() + change.height());
    };
    // The 1e-4 tolerance allows for tenths not adding up exactly in floating point.
    const auto near = [](const QRectF &a, const QRectF &b) {
        return qAbs(a.x() - b.x()) < 1e-4 && qAbs(a.y() - b.y()) < 1e-4 && qAbs(a.width() - b.width()) < 1e-4
            && qAbs(a.height() - b.height()) < 1e-4;
    };
    QVERIFY(near(designer->document().object(number).geometry(), expect(numberBefore)));
    QVERIFY(near(designer->document().object(article).geometry(), expect(articleBefore)));

    // Delete takes both away, undo brings them back where they were.
    QTest::keyClick(designer->canvas(), Qt::Key_Delete);
    QCOMPARE(designer->document().page(0).bands().at(0).objects().size(), 0);
    // Deleted objects leave the selection.
    QVERIFY(designer->canvas()->selection().isEmpty());
    designer->document().undoStack()->undo();
    QCOMPARE(designer->document().page(0).bands().at(0).objects().size(), 2);
    // After undo, the number is back with the key's change still applied.
    QVERIFY(near(designer->document().object(number).geometry(), expect(numberBefore)));
}

void TestLabelDesigner::clickSelects()
{
    auto designer = makeDesigner();
    QVERIFY(designer);
    LabelDesignCanvas *canvas = designer->canvas();
    // A click 20 pixels above the number's centre still lands on it. A Control-click adds the
    // article to the selection instead of replacing it.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(*designer, number) - QPoint(0, 20));
    QCOMPARE(canvas->selection(), QList<LabelElementRef>({ number }));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, centre(*designer, article) + QPoint(0, 5));
    QCOMPARE(canvas->selection(), QList<LabelElementRef>({ number, article }));
    // Outside every object, in the master data band: nothing selected, that band is current.
    const QRectF master = canvas->widgetRect({ 0, 1, -1 });
    QTest::mouseClick(canvas, Qt::LeftButton, {}, master.center().toPoint());
    QVERIFY(canvas->selection().isEmpty());
    QCOMPARE(canvas->currentBand(), 1);
    // Selecting and changing the current band are not edits, so they leave no undo step.
    QCOMPARE(designer->document().undoStack()->count(), 0);
}

void TestLabelDesigner::textAndFields()
{
    auto designer = makeDesigner();
    QVERIFY(designer);
    designer->canvas()->setSelection({ number });
    auto *text = designer->findChild<QPlainTextEdit *>(QStringLiteral("text"));
    QCOMPARE(text->toPlainText(), QStringLiteral("[Ticet.\"NUM_VENTE\"]"));
    text->setFocus();
    text->moveCursor(QTextCursor::Start);
    // Typing at the start of the text panel changes the object's text as each key arrives.
    QTest::keyClicks(text, QStringLiteral("N° "));
    QCOMPARE(designer->document().object(number).text(), QStringLiteral("N° [Ticet.\"NUM_VENTE\"]"));

    // A field from the list goes in at the cursor.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral(" x"));
    auto *fields = designer->findChild<QListWidget *>(QStringLiteral("fields"));
    // The list has one entry per column of the sample dataset, fourteen in all.
    QCOMPARE(fields->count(), 14);
    const QList<QListWidgetItem *> qte = fields->findItems(QStringLiteral("QTE"), Qt::MatchExactly);
    QCOMPARE(qte.size(), 1);
    fields->setCurrentItem(qte.first());
    // The field goes in at the cursor, right after " x", as [Ticet."QTE"].
    QTest::mouseClick(designer->findChild<QPushButton *>(QStringLiteral("insertField")), Qt::LeftButton);
    QCOMPARE(designer->document().object(number).text(),
             QStringLiteral("N° [Ticet.\"NUM_VENTE\"] x[Ticet.\"QTE\"]"));
    QCOMPARE(designer->document().undoStack()->count(), 1); // typing in one object is one step

    // The preview shows it, with the sample line.
    QVERIFY(!designer->previewImage().isNull());
    const PreparedLabel label
        = LabelRenderer::prepare(designer->document().report(), { TicketReport::sampleDataset() });
    // The sample line's values, 123 for NUM_VENTE and 1 for QTE, replace the two fields.
    QCOMPARE(label.pages.at(0).items.at(0).text, QStringLiteral("N° 123 x1"));
}

void TestLabelDesigner::fontAndPagePanels()
{
    auto designer = makeDesigner();
    QVERIFY(designer);
    designer->canvas()->setSelection({ article });
    // The spin box takes a positive height in pixels, and the font stores it negated, so 18
    // becomes -18.
    designer->findChild<QSpinBox *>(QStringLiteral("fontHeight"))->setValue(18);
    designer->findChild<QToolButton *>(QStringLiteral("italic"))->click();
    // After both clicks the style holds Italic alone.
    designer->findChild<QToolButton *>(QStringLiteral("bold"))->click(); // bold off
    const LabelFont font = designer->document().object(article).font();
    QCOMPARE(font.height, -18);
    QCOMPARE(font.style, int(LabelFont::Italic));
    QCOMPARE(font.name, QStringLiteral("Arial")); // as the layout named it, not its stand-in
    designer->findChild<QCheckBox *>(QStringLiteral("frameBottom"))->click();
    QCOMPARE(designer->document().object(article).frame().sides, int(LabelFrame::Bottom));
    // Index 2 of the horizontal alignment combo box is Right.
    designer->findChild<QComboBox *>(QStringLiteral("hAlign"))->setCurrentIndex(2);
    QCOMPARE(designer->document().object(article).hAlign(), LabelObject::HAlign::Right);
    // Position spin boxes are in millimetres: 2 mm becomes 2 * 96 / 25.4, about 7.56 layout
    // pixels.
    designer->findChild<QDoubleSpinBox *>(QStringLiteral("left"))->setValue(2);
    QVERIFY(qAbs(designer->document().object(article).geometry().left() - 2 * 96 / 25.4) < 0.001);

    designer->findChild<QDoubleSpinBox *>(QStringLiteral("paperWidth"))->setValue(57);
    designer->findChild<QDoubleSpinBox *>(QStringLiteral("marginTop"))->setValue(2);
    // Only the width changes, and the height stays 20 mm.
    QCOMPARE(designer->document().page(0).paperSize(), QSizeF(57, 20));
    QCOMPARE(designer->document().page(0).margins().top(), 2.0);
    // Margins that leave no paper are not taken.
    designer->findChild<QDoubleSpinBox *>(QStringLiteral("marginLeft"))->setValue(60);
    // A 60 mm left margin on a 57 mm page is refused. The margin keeps its 1 mm, and the spin box
    // is set back to it.
    QCOMPARE(designer->document().page(0).margins().left(), 1.0);
    QCOMPARE(designer->findChild<QDoubleSpinBox *>(QStringLiteral("marginLeft"))->value(), 1.0);

    const int steps = designer->document().undoStack()->count();
    // Eight steps: font height, italic, bold, bottom frame, alignment, left position, paper width
    // and top margin. The refused margin adds none.
    QCOMPARE(steps, 8);
    for (int i = 0; i < steps; ++i)
        designer->document().undoStack()->undo();
    QVERIFY(designer->document().report() == LabelReport::builtIn());
}

void TestLabelDesigner::addText()
{
    auto designer = makeDesigner();
    QVERIFY(designer);
    designer->findChild<QAction *>(QStringLiteral("addText"))->trigger();
    const QList<LabelElementRef> selection = designer->canvas()->selection();
    // The new text becomes object 2 of band 0, after the two built-in objects, and ends up
    // selected.
    QCOMPARE(selection, QList<LabelElementRef>({ LabelElementRef { 0, 0, 2 } }));
    const LabelObject &memo = designer->document().object(selection.first());
    QCOMPARE(memo.font().characterHeight(), 13.0);
    QCOMPARE(memo.font().name, QStringLiteral("Arial"));
    QTest::keyClicks(designer->findChild<QPlainTextEdit *>(QStringLiteral("text")), QStringLiteral("Merci"));
    QCOMPARE(designer->document().object(selection.first()).text(), QStringLiteral("Merci"));
    // Adding the object and typing its text are two separate steps.
    QCOMPARE(designer->document().undoStack()->count(), 2);
}

void TestLabelDesigner::addEveryKindAndUndo()
{
    // The cook adds a line, a shape, a picture from a file, a bar code of the
    // order's number, a copy of it and a page footer, removes the footer, and
    // the preview shows the bar code as it prints; undoing every step gives
    // the label back as it was.
    auto designer = makeDesigner(TicketReport::layoutFileName());
    QVERIFY(designer);
    QImage logo(16, 8, QImage::Format_RGB32);
    logo.fill(Qt::black);
    QVERIFY(logo.save(m_dir.filePath(u"logo.png"_qs)));
    // The picture chooser returns the logo without opening a dialog.
    designer->setPictureChooser([this] { return m_dir.filePath(u"logo.png"_qs); });
    // Fails the test with the action's name when no action has that name.
    const auto trigger = [&](const char *name) {
        QAction *action = designer->findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY2(action, name);
        action->trigger();
    };
    const LabelReport start = designer->document().report();
    trigger("addLine");
    trigger("addShape");
    trigger("addPicture");
    trigger("addBarcode");
    const QList<LabelElementRef> code = designer->canvas()->selection();
    // The addBarcode action adds a linear code, not a two-dimensional one.
    QCOMPARE(designer->document().object(code.first()).kind(), LabelObject::Kind::Barcode);
    // Move the code under the article, clear of the texts, so that the preview can be read.
    designer->document().setGeometry(code, { QRectF(0, 75, 140, 0) });
    trigger("duplicateObjects");
    // Duplicating leaves only the copy selected.
    QCOMPARE(designer->canvas()->selection().size(), 1);
    trigger("addBandPageFooter");
    // The footer is a third band, after the title and master data bands.
    QCOMPARE(designer->document().page(0).bands().size(), 3);
    // A click into the new band makes it the current one.
    const QRectF footer = designer->canvas()->widgetRect(LabelElementRef { 0, 2, -1 });
    // The click lands 3 pixels inside the footer's bottom-right corner.
    QTest::mouseClick(designer->canvas(), Qt::LeftButton, {},
                      (footer.bottomRight() - QPointF(3, 3)).toPoint());
    QCOMPARE(designer->canvas()->currentBand(), 2);
    trigger("removeBand");
    QCOMPARE(designer->document().page(0).bands().size(), 2);
    QCOMPARE(m_errors, QStringList());

    const QList<LabelObject> &objects = designer->document().page(0).bands().at(0).objects().items();
    // The two built-in objects plus the line, shape, picture, code and copy make seven. The
    // picture, added third, sits at index 4.
    QCOMPARE(objects.size(), 2 + 5);
    QCOMPARE(objects.at(4).kind(), LabelObject::Kind::Picture);
    QVERIFY(!QImage::fromData(objects.at(4).pictureData()).isNull());

    const int steps = designer->document().undoStack()->count();
    // Eight steps: line, shape, picture, code, the move, the copy, the footer and its removal.
    QCOMPARE(steps, 8);
    for (int i = 0; i < steps; ++i)
        trigger("undo");
    QVERIFY(designer->document().report() == start);
}

void TestLabelDesigner::saveAsksForANameWhenThereIsNone()
{
    auto designer = makeDesigner();
    QVERIFY(designer);
    int asked = 0;
    const QString path = m_dir.filePath(QStringLiteral("Nouvelle.fr3"));
    // This chooser counts its calls and returns a fixed path in the temporary directory.
    designer->setFileNameChooser([&] {
        ++asked;
        return path;
    });
    designer->document().setText(number, QStringLiteral("#[Ticet.\"NUM_VENTE\"]"));
    designer->findChild<QAction *>(QStringLiteral("save"))->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(!designer->document().isModified());
    QCOMPARE(LabelLayoutFile::read(path).pages().at(0).bands().at(0).objects().at(0).text(),
             QStringLiteral("#[Ticet.\"NUM_VENTE\"]"));
    // The window title takes the new file's name.
    QVERIFY(designer->windowTitle().contains(u"Nouvelle.fr3"));

    // From then on it saves to that file without asking.
    designer->document().setText(number, QStringLiteral("[Ticet.\"NUM_VENTE\"]"));
    designer->findChild<QAction *>(QStringLiteral("save"))->trigger();
    QCOMPARE(asked, 1);
    // The second save goes straight to the chosen file, which now matches the document.
    QCOMPARE(LabelLayoutFile::read(path), designer->document().report());
}

void TestLabelDesigner::closingWithChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void TestLabelDesigner::closingWithChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    // The file is written first, so the designer has a name and the Save answer needs no chooser.
    const QString path = m_dir.filePath(QStringLiteral("Etiquette.fr3"));
    LabelLayoutFile::write(LabelReport::builtIn(), path);
    auto designer = makeDesigner(path);
    QVERIFY(designer);
    int asked = 0;
    designer->setCloseQuestion([&] {
        ++asked;
        return QMessageBox::StandardButton(answer);
    });
    // A fill colour of 0xFF marks the change. The file shows it only if the answer saved it.
    designer->document().setFillColor({ number }, 0xFF);
    designer->findChild<QAction *>(QStringLiteral("close"))->trigger();
    QCOMPARE(asked, 1);
    // Cancel keeps the window open, while Save and Discard close it.
    QCOMPARE(designer->isVisible(), !closed);
    QCOMPARE(LabelLayoutFile::read(path).pages().at(0).bands().at(0).objects().at(0).fillColor(),
             saved ? 0xFF : LabelColor::None);
}

void TestLabelDesigner::modifierTicketOpensTheFileModally()
{
    // The design command on the layout file of the working directory: the
    // designer opens modally on the file's layout; an edit saved there is
    // what the next print reads.
    QVERIFY(QDir().mkpath(QStringLiteral("Etat")));
    // The sample layout becomes the working directory's layout file, which the design command then
    // opens.
    QVERIFY(QFile::copy(sampleLayout(), TicketReport::layoutFileName()));
    TicketPrinting printing;
    TicketDesigning designing(printing);
    bool opened = false;
    // The hook receives the designer before it opens. The zero-delay timer defers the edits until
    // the modal loop is running, so they happen while the window is shown.
    designing.setDesignerHook([&](LabelDesigner &designer) {
        ErrorBox::setPresenter(designer, [this](const QString &message) { m_errors.append(message); });
        QTimer::singleShot(0, &designer, [&] {
            opened = designer.isModal() && designer.isVisible();
            QCOMPARE(designer.document().fileName(), TicketReport::layoutFileName());
            designer.document().setText(number, QStringLiteral("N° [Ticet.\"NUM_VENTE\"]"));
            // This saves the number's new text. The article text set afterwards stays unsaved.
            designer.save();
            designer.document().setText(article, QStringLiteral("not saved"));
            designer.setCloseQuestion([] { return QMessageBox::Discard; });
            // Rejecting with Discard as the close answer ends the modal loop.
            designer.reject();
        });
    });
    // This call returns only after the modal designer has closed.
    designing.modifierTicket(TicketReport::layoutFileName(), nullptr);
    QVERIFY(opened);
    // The report holds what the designer held when it closed.
    QCOMPARE(printing.frxReport1.layout().pages().at(0).bands().at(0).objects().at(1).text(),
             QStringLiteral("not saved"));

    // What was saved is in the file, what was not is not.
    const LabelReport saved = LabelLayoutFile::read(TicketReport::layoutFileName());
    // The saved file holds the number's new text and the article's original text.
    QCOMPARE(saved.pages().at(0).bands().at(0).objects().at(0).text(),
             QStringLiteral("N° [Ticet.\"NUM_VENTE\"]"));
    QCOMPARE(saved.pages().at(0).bands().at(0).objects().at(1).text(), QStringLiteral("[Ticet.\"ARTICLE\"]"));
}

QTEST_MAIN(TestLabelDesigner)
#include "tst_labeldesigner.moc"
