// Opening the label designer from the main window as the cook does: the
// design button of the top bar, and "Modifier le Ticket" in the menu of the
// reprint button and of the logo; the page as the designer first shows it,
// the names of the fields in its objects, and saving to the layout file.

#include "TicketTestSupport.h"
#include "app/ErrorBox.h"
#include "app/Fonts.h"
#include "forms/StationButton.h"
#include "forms/TVente_au_comptoir_zedivad.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelRenderer.h"
#include "tickets/TicketReport.h"
#include "tickets/designer/LabelDesignCanvas.h"
#include "tickets/designer/LabelDesigner.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <functional>

using namespace TicketTestSupport;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(LabelElementRef)

namespace {

const LabelElementRef number { 0, 0, 0 };
const LabelElementRef article { 0, 0, 1 };

/// Runs check on the window of kind T once it is the modal window in front
/// (a modal window blocks the click that opened it). A check that stops on
/// a failure leaves the window open: it is closed then, so that the test ends.
template<typename T> void whenOpen(QObject *scope, bool *seen, std::function<void(T *)> check)
{
    auto *timer = new QTimer(scope);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, check] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        *seen = true;
        check(window);
        if (window->isVisible())
            static_cast<QDialog *>(window)->done(QDialog::Rejected);
    });
    timer->start();
}

/// The texts the canvas writes in the objects of the first page.
QStringList captions(LabelDesigner &designer)
{
    QStringList texts;
    for (const LabelElementRef &ref : designer.document().objects(0))
        texts << designer.canvas()->caption(ref).text;
    return texts;
}

/// Clicks the tool bar button of one of the designer's commands.
void clickCommand(LabelDesigner &designer, const QString &name)
{
    auto *action = designer.findChild<QAction *>(name);
    QWidget *button = nullptr;
    for (QToolBar *bar : designer.findChildren<QToolBar *>()) {
        if (action && !button)
            button = bar->widgetForAction(action);
    }
    QVERIFY2(button && button->isVisible(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

/// Why the page is not shown whole and as large as the canvas allows (empty when it is).
QString notFitted(const LabelDesigner &designer, const QSizeF &paperMm)
{
    auto *scroll = designer.findChild<QScrollArea *>(u"canvasScroll"_s);
    const LabelDesignCanvas *canvas = designer.canvas();
    const QRect viewport = scroll->viewport()->rect();
    const QRect drawn = canvas->geometry();
    const QRectF page = canvas->paperRect().translated(drawn.topLeft());
    const QSizeF paper = paperMm * LabelRenderer::pixelsPerMm * canvas->zoom();
    const auto describe = [&] {
        return u" (page %1,%2 %3x%4 for paper %5x%6, canvas %7x%8 in %9x%10)"_s.arg(page.x())
            .arg(page.y())
            .arg(page.width())
            .arg(page.height())
            .arg(paper.width())
            .arg(paper.height())
            .arg(drawn.width())
            .arg(drawn.height())
            .arg(viewport.width())
            .arg(viewport.height());
    };
    if (scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible())
        return u"scroll bars shown"_s + describe();
    if (!viewport.contains(drawn) || !QRectF(viewport).contains(page))
        return u"page cut"_s + describe();
    if (qAbs(page.width() - paper.width()) > 1.5 || page.height() < paper.height() - 1.5)
        return u"paper not drawn whole"_s + describe();
    if (qAbs(drawn.width() - viewport.width()) > 2 && qAbs(drawn.height() - viewport.height()) > 2)
        return u"page smaller than the canvas allows"_s + describe();

    // What the cook sees: white paper there, the dark ground beside and below it.
    const QImage seen = scroll->viewport()->grab().toImage();
    const qreal ratio = seen.devicePixelRatio();
    const QRect inside = page.toAlignedRect().adjusted(1, 1, -1, -1);
    qsizetype white = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            white += seen.pixelColor(QPoint(x, y) * ratio) == QColor(Qt::white);
    }
    if (white < 0.8 * inside.width() * inside.height())
        return u"no paper drawn"_s + describe();
    const QPoint beside(int(page.left()) - 3, int(page.center().y()));
    const QPoint below(int(page.center().x()), int(page.bottom()) + 3);
    if (seen.pixelColor(beside * ratio) == QColor(Qt::white)
        || seen.pixelColor(below * ratio) == QColor(Qt::white))
        return u"paper drawn past its edge"_s + describe();
    return {};
}

} // namespace

class TestDesignerCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openFromTheStation_data();
    void openFromTheStation();
    void missingLayoutThenSave();
    void editAndSaveFromTheStation();
    void pageFitsTheCanvas_data();
    void pageFitsTheCanvas();
    void fieldCaptions_data();
    void fieldCaptions();

private:
    /// The main window with its start-up folder (Repar) and the current folder apart.
    void makeStation();
    /// Right-clicks control and chooses the only item of the menu that opens.
    void chooseFromMenu(QWidget *control);
    void writeLayout(const QString &folder, const LabelReport &layout);

    std::unique_ptr<QTemporaryDir> m_startup;
    std::unique_ptr<QTemporaryDir> m_current;
    std::unique_ptr<TVente_au_comptoir_zedivad> m_window;
    QStringList m_errors;
};

void TestDesignerCommands::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Fonts::substituteMissingFamilies();
}

void TestDesignerCommands::init()
{
    m_errors.clear();
    m_startup = std::make_unique<QTemporaryDir>();
    m_current = std::make_unique<QTemporaryDir>();
    QVERIFY(m_startup->isValid() && m_current->isValid());
    QDir::setCurrent(m_current->path());
}

void TestDesignerCommands::cleanup()
{
    m_window.reset();
    QDir::setCurrent(QDir::tempPath());
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestDesignerCommands::makeStation()
{
    m_window = std::make_unique<TVente_au_comptoir_zedivad>();
    ErrorBox::setPresenter(*m_window, [this](const QString &message) { m_errors << message; });
    // The folder the station started in, as the start-up records it; the
    // current folder is another one since.
    m_window->Repar = QDir::toNativeSeparators(m_startup->path()) + QDir::separator();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestDesignerCommands::chooseFromMenu(QWidget *control)
{
    auto *menu = m_window->findChild<QMenu *>(u"PopupMenu2"_s);
    QVERIFY(menu);
    const QPoint at = control->rect().center();
    QTest::mouseClick(control, Qt::RightButton, {}, at);
    if (!menu->isVisible()) {
        // QTest hands the click to the widget itself, and only the window
        // system makes a context-menu request of a right click: made here as it would.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &request);
    }
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    QAction *item = menu->actions().first();
    QCOMPARE(item->text(), u"Modifier le Ticket"_s);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

void TestDesignerCommands::writeLayout(const QString &folder, const LabelReport &layout)
{
    QVERIFY(QDir(folder).mkpath(u"Etat"_s));
    LabelLayoutFile::write(layout, QDir(folder).filePath(TicketReport::layoutFileName()));
}

void TestDesignerCommands::openFromTheStation_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("rightClick");
    QTest::addColumn<bool>("startupFolder");
    QTest::addColumn<QStringList>("shown");

    const QStringList startup { u"[NUM_VENTE]"_s, u"[ARTICLE]"_s };
    const QStringList current { u"Table [NUMERO_TABLE]"_s, u"[ARTICLE]"_s };
    QTest::newRow("design button: the layout of the start-up folder")
        << u"cxButton8"_s << false << true << startup;
    QTest::newRow("menu of the reprint button: the layout of the current folder")
        << u"cxButton7"_s << true << false << current;
    QTest::newRow("menu of the logo: the layout of the current folder")
        << u"Image1"_s << true << false << current;
}

void TestDesignerCommands::openFromTheStation()
{
    QFETCH(QString, control);
    QFETCH(bool, rightClick);
    QFETCH(bool, startupFolder);
    QFETCH(QStringList, shown);

    // Two layouts that tell apart which folder the designer opened.
    writeLayout(m_startup->path(), LabelReport::builtIn());
    LabelReport other = LabelReport::builtIn();
    other.pages()[0].bands()[0].objects()[0].setText(u"Table [Ticet.\"NUMERO_TABLE\"]"_s);
    writeLayout(m_current->path(), other);
    makeStation();

    auto *widget = m_window->findChild<QWidget *>(control);
    QVERIFY(widget && widget->isVisible());
    const QString file = startupFolder ? QDir(m_startup->path()).filePath(TicketReport::layoutFileName())
                                       : TicketReport::layoutFileName();
    QObject scope;
    bool opened = false;
    whenOpen<LabelDesigner>(&scope, &opened, [&](LabelDesigner *designer) {
        QVERIFY(designer->isModal());
        QCOMPARE(designer->windowTitle(), u"Modifier le Ticket - "_s + QDir::toNativeSeparators(file));
        QCOMPARE(captions(*designer), shown);
        const QString fitted = notFitted(*designer, QSizeF(40, 20));
        QVERIFY2(fitted.isEmpty(), qPrintable(fitted));
        // Every command has its button in view: none hides behind a bar's overflow.
        for (QToolBar *bar : designer->findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                if (action->isSeparator() || action->objectName().isEmpty())
                    continue;
                QWidget *button = bar->widgetForAction(action);
                QVERIFY2(button && button->isVisible(), qPrintable(action->objectName()));
            }
        }
        if (!rightClick)
            keepScreenshot(u"designer-from-station.png"_s, designer->grab().toImage());
        QTest::keyClick(designer, Qt::Key_Escape);
        QVERIFY(!designer->isVisible());
    });
    if (rightClick)
        chooseFromMenu(widget);
    else
        QTest::mouseClick(widget, Qt::LeftButton);
    QVERIFY(opened);
    // The station is the window in front again.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestDesignerCommands::missingLayoutThenSave()
{
    // No layout file yet: the designer opens on an empty page, and its first
    // save asks where, proposing the layout file that the button named.
    makeStation();
    const QString file = QDir(m_startup->path()).filePath(TicketReport::layoutFileName());
    QVERIFY(!QFileInfo::exists(QFileInfo(file).path()));

    QObject scope;
    bool opened = false;
    bool asked = false;
    QString proposed;
    whenOpen<LabelDesigner>(&scope, &opened, [&](LabelDesigner *designer) {
        QCOMPARE(designer->document().objects(0).size(), 0);
        QCOMPARE(designer->windowTitle(), u"Modifier le Ticket - sans nom"_s);
        const QString fitted = notFitted(*designer, QSizeF(210, 297));
        QVERIFY2(fitted.isEmpty(), qPrintable(fitted));
        keepScreenshot(u"designer-missing-layout.png"_s, designer->grab().toImage());

        clickCommand(*designer, u"addText"_s);
        QTest::keyClicks(designer->findChild<QPlainTextEdit *>(u"text"_s), u"Commande"_s);
        whenOpen<QFileDialog>(&scope, &asked, [&](QFileDialog *dialog) {
            proposed = dialog->selectedFiles().value(0);
            auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
            QVERIFY(name);
            QTest::keyClick(name, Qt::Key_Return);
        });
        clickCommand(*designer, u"save"_s);
        QVERIFY(!designer->document().isModified());
        QTest::keyClick(designer, Qt::Key_Escape);
    });
    QTest::mouseClick(m_window->cxButton8, Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(asked);
    QCOMPARE(QFileInfo(proposed).absoluteFilePath(), QFileInfo(file).absoluteFilePath());

    // Written where the label prints from: one A4 page with the new text.
    const LabelReport saved = LabelLayoutFile::read(file);
    QCOMPARE(saved.pages().size(), 1);
    QCOMPARE(saved.pages().at(0).paperSize(), QSizeF(210, 297));
    QCOMPARE(saved.pages().at(0).bands().at(0).objects().at(0).text(), u"Commande"_s);
}

void TestDesignerCommands::editAndSaveFromTheStation()
{
    // The cook drags the article lower and saves: the file has it, the next
    // opening shows it.
    writeLayout(m_current->path(), LabelReport::builtIn());
    makeStation();
    const QRectF before = LabelReport::builtIn().pages().at(0).bands().at(0).objects().at(1).geometry();

    QObject scope;
    bool opened = false;
    double zoom = 0;
    whenOpen<LabelDesigner>(&scope, &opened, [&](LabelDesigner *designer) {
        LabelDesignCanvas *canvas = designer->canvas();
        zoom = canvas->zoom();
        const QPoint from = canvas->widgetRect(article).center().toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, from + QPoint(0, 4));
        QTest::mouseMove(canvas, from + QPoint(0, 8));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(0, 8));
        QVERIFY(designer->document().isModified());
        clickCommand(*designer, u"save"_s);
        QVERIFY(!designer->document().isModified());
        QTest::keyClick(designer, Qt::Key_Escape);
    });
    chooseFromMenu(m_window->cxButton7);
    QVERIFY(opened);

    const QRectF after = LabelLayoutFile::read(TicketReport::layoutFileName())
                             .pages()
                             .at(0)
                             .bands()
                             .at(0)
                             .objects()
                             .at(1)
                             .geometry();
    QVERIFY2(qAbs(after.top() - (before.top() + 8 / zoom)) < 0.01, qPrintable(QString::number(after.top())));
    QCOMPARE(after.left(), before.left());
}

void TestDesignerCommands::pageFitsTheCanvas_data()
{
    QTest::addColumn<QSizeF>("paper"); // millimetres; empty for no layout file

    QTest::newRow("40 x 20 mm label") << QSizeF(40, 20);
    QTest::newRow("no layout file: an A4 page") << QSizeF();
    QTest::newRow("A4 label") << QSizeF(210, 297);
    QTest::newRow("A4 across") << QSizeF(297, 210);
    QTest::newRow("long narrow strip 20 x 200 mm") << QSizeF(20, 200);
}

void TestDesignerCommands::pageFitsTheCanvas()
{
    QFETCH(QSizeF, paper);
    if (!paper.isEmpty()) {
        LabelReport layout = LabelReport::builtIn();
        layout.pages()[0].setPaperSize(paper);
        writeLayout(m_startup->path(), layout);
    }
    const QSizeF seen = paper.isEmpty() ? QSizeF(210, 297) : paper;
    makeStation();

    QObject scope;
    bool opened = false;
    whenOpen<LabelDesigner>(&scope, &opened, [&](LabelDesigner *designer) {
        QVERIFY(designer->fitsPage());
        QString fitted = notFitted(*designer, seen);
        QVERIFY2(fitted.isEmpty(), qPrintable(fitted));
        QCOMPARE(designer->findChild<QComboBox *>(u"zoom"_s)->currentText(), u"Page entière"_s);
        // A smaller window: the page shrinks with it and stays whole.
        designer->resize(820, 560);
        QTRY_VERIFY2((fitted = notFitted(*designer, seen)).isEmpty(), qPrintable(fitted));
        // A zoom of the cook's choice holds, scroll bars and all.
        auto *zoom = designer->findChild<QComboBox *>(u"zoom"_s);
        const double before = designer->canvas()->zoom();
        zoom->setFocus();
        QTest::keyClick(zoom, Qt::Key_End);
        QCOMPARE(zoom->currentText(), u"800 %"_s);
        QCOMPARE(designer->canvas()->zoom(), 8.0);
        QVERIFY(!designer->fitsPage());
        QTest::keyClick(zoom, Qt::Key_Home);
        QCOMPARE(designer->canvas()->zoom(), before);
        QTest::keyClick(designer, Qt::Key_Escape);
    });
    QTest::mouseClick(m_window->cxButton8, Qt::LeftButton);
    QVERIFY(opened);
}

void TestDesignerCommands::fieldCaptions_data()
{
    QTest::addColumn<LabelElementRef>("object");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("geometry"); // empty: as the built-in label has it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ownFont");

    QTest::newRow("order number of the built-in label: the field's name, smaller")
        << number << u"[Ticet.\"NUM_VENTE\"]"_s << QRectF() << u"[NUM_VENTE]"_s << false;
    QTest::newRow("article bound to its field: in its own font")
        << article << QString() << QRectF() << u"[ARTICLE]"_s << true;
    QTest::newRow("text around a field")
        << number << u"N° [Ticet.\"NUM_VENTE\"]"_s << QRectF() << u"N° [NUM_VENTE]"_s << false;
    QTest::newRow("field written without quotes")
        << article << u"[Ticet.QTE]"_s << QRectF() << u"[QTE]"_s << true;
    QTest::newRow("another dataset keeps its name")
        << article << u"[Autre.\"NOM\"]"_s << QRectF() << u"[Autre.NOM]"_s << true;
    QTest::newRow("box too narrow: the beginning of the name")
        << article << u"[Ticet.\"WAJBA_ORDER\"]"_s << QRectF(4, 46, 20, 22) << u"WAJBA_ORDER…"_s << false;
    QTest::newRow("plain text: as it prints")
        << number << u"Bon appétit"_s << QRectF() << u"Bon appétit"_s << true;
    QTest::newRow("system text: as written") << article << u"[Date]"_s << QRectF() << u"[Date]"_s << true;
}

void TestDesignerCommands::fieldCaptions()
{
    QFETCH(LabelElementRef, object);
    QFETCH(QString, text);
    QFETCH(QRectF, geometry);
    QFETCH(QString, shown);
    QFETCH(bool, ownFont);

    LabelDesigner designer(LabelReport::builtIn(), QString(), TicketReport::sampleDataset());
    ErrorBox::setPresenter(designer, [this](const QString &message) { m_errors << message; });
    designer.setCloseQuestion([] { return QMessageBox::Discard; });
    if (!text.isEmpty())
        designer.document().setText(object, text);
    if (!geometry.isEmpty())
        designer.document().setGeometry({ object }, { geometry });
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    LabelDesignCanvas *canvas = designer.canvas();
    const LabelObject &memo = designer.document().object(object);
    const LabelFont own = memo.font(designer.document().band(object).attributes());

    const LabelDesignCanvas::Caption caption = canvas->caption(object);
    if (shown.endsWith(u'…')) {
        // As much of the name as the box holds, two letters at least.
        QVERIFY2(caption.text.size() >= 3 && caption.text.endsWith(u'…')
                     && shown.startsWith(caption.text.chopped(1)),
                 qPrintable(caption.text));
    } else {
        QCOMPARE(caption.text, shown);
    }
    QCOMPARE(caption.font == own, ownFont);
    // Big enough to read on the screen, and whole within the box.
    QVERIFY2(caption.font.characterHeight() * canvas->zoom() >= 8,
             qPrintable(QString::number(caption.font.characterHeight() * canvas->zoom())));
    const QRectF box = memo.geometry();
    if (!shown.contains(u"appétit"_s))
        QVERIFY(QFontMetricsF(caption.font.toQFont()).horizontalAdvance(caption.text) <= box.width());

    // On the screen the name is not cut: its ink stays off the box's edges.
    const QRect onScreen = canvas->widgetRect(object).toAlignedRect();
    const QImage drawn = canvas->grab(onScreen.adjusted(1, 1, -1, -1)).toImage();
    QRect ink;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (qGray(drawn.pixel(x, y)) < 96)
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!ink.isEmpty());
    if (!ownFont) {
        const QRect edges = drawn.rect().adjusted(1, 1, -2, -2);
        QVERIFY2(edges.contains(ink),
                 qPrintable(u"ink %1,%2 %3x%4 in %5x%6"_s.arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(drawn.width())
                                .arg(drawn.height())));
    }

    // The pointer over the object shows its whole text.
    const QPoint over = canvas->widgetRect(object).center().toPoint();
    QHelpEvent hover(QEvent::ToolTip, over, canvas->mapToGlobal(over));
    QApplication::sendEvent(canvas, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text.isEmpty() ? u"[Ticet.\"ARTICLE\"]"_s : text);
    QToolTip::hideText();
    if (object == number && text == u"[Ticet.\"NUM_VENTE\"]"_s)
        keepScreenshot(u"designer-number-caption.png"_s, designer.grab().toImage());
}

QTEST_MAIN(TestDesignerCommands)
#include "tst_designercommands.moc"
