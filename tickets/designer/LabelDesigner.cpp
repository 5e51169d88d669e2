/*
 * Builds and drives the modal label designer. The constructor sets the default file-name and
 * close-question callbacks. It then lays out three toolbars, the scrolled canvas, a preview box
 * and the properties panel, and wires the document's changed signal and the canvas's selection
 * signal to refresh. Toolbar actions become edits on m_document at the canvas's current page and
 * band, and the canvas selection is then set to what they created. Fit-to-page zoom is a mode held
 * in m_fitPage and renewed on document changes, page switches and viewport resizes. Closing with
 * unsaved changes goes through the close question and save.
 */
#include "tickets/designer/LabelDesigner.h"

#include "app/ErrorBox.h"
#include "data/StationError.h"
#include "data/StationTexts.h"
#include "tickets/LabelRenderer.h"
#include "tickets/LabelText.h"
#include "tickets/TicketReport.h"
#include "tickets/designer/LabelDesignCanvas.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// m_document takes the report and its file name. m_suggestedFileName starts at
// TicketReport::layoutFileName() until setSuggestedFileName replaces it.
LabelDesigner::LabelDesigner(const LabelReport &report, const QString &fileName, const LabelDataset &preview,
                             QWidget *parent)
    : QDialog(parent)
    , m_document(report, fileName)
    , m_previewData(preview)
    , m_suggestedFileName(TicketReport::layoutFileName())
{
    setModal(true);
    setObjectName(QStringLiteral("LabelDesigner"));
    // The designer reads left to right whatever the station's language.
    setLayoutDirection(Qt::LeftToRight);
    // Default file-name chooser, replaceable through setFileNameChooser. A name typed without a
    // suffix gets .fr3, so "label" becomes "label.fr3" while "label.txt" is kept. A cancelled
    // dialog returns an empty string, which saveAs treats as cancel.
    m_chooseFileName = [this] {
        // The dialog opens where the layout belongs (the folder is made when
        // missing), so that the name it proposes is the file the label prints from.
        QDir().mkpath(QFileInfo(m_suggestedFileName).absolutePath());
        QString path = QFileDialog::getSaveFileName(this, StationTexts::designerSaveLabel(),
                                                    m_suggestedFileName, StationTexts::designerFileFilter());
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".fr3");
        return path;
    };
    // Default close question, with Save preselected. reject closes only after a Save that succeeds
    // or after Discard.
    m_askOnClose = [this] {
        return QMessageBox::question(this, windowTitle(), StationTexts::designerSaveChanges(),
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Save);
    };
    // buildWindow must run first: it creates m_canvas and m_text, which the connections and the
    // refresh below use.
    buildWindow();
    connect(&m_document, &LabelDesignDocument::changed, this, &LabelDesigner::refresh);
    connect(m_document.undoStack(), &QUndoStack::cleanChanged, this, &LabelDesigner::updateTitle);
    connect(m_canvas, &LabelDesignCanvas::selectionChanged, this, &LabelDesigner::refresh);
    connect(m_canvas, &LabelDesignCanvas::editTextRequested, this, [this] { m_text->setFocus(); });
    // First fill of the panel and preview from the document; later fills come from the signals
    // just connected.
    refresh();
    updateTitle();
    // No larger than the screen: the page is fitted into what the cook can see.
    QSize size(1180, 760);
    // Example: on a screen whose available area is 1024 x 700 the window opens at 1024 x 700, and
    // on a larger one at 1180 x 760. Without a parent the primary screen is used.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

LabelDesigner::~LabelDesigner() = default;

void LabelDesigner::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    // Three rows, so that no command hides behind a bar's overflow button in
    // a window as narrow as the kitchen's screen: the file, undo and zoom
    // first, then the objects, then the bands.
    auto *fileBar = new QToolBar(this);
    fileBar->setObjectName(QStringLiteral("fileBar"));
    layout->addWidget(fileBar);
    auto *editBar = new QToolBar(this);
    editBar->setObjectName(QStringLiteral("editBar"));
    layout->addWidget(editBar);
    auto *bandBar = new QToolBar(this);
    bandBar->setObjectName(QStringLiteral("bandBar"));
    layout->addWidget(bandBar);
    QToolBar *toolBar = editBar;

    // toolBar is captured by reference, so each action lands on whichever bar toolBar names at the
    // time of the call: the edit bar first, then the band bar, then the file bar. Moving a call
    // across a reassignment moves its button to another bar.
    const auto addAction = [&](const QString &name, const QString &text, const QKeySequence &key, auto slot) {
        QAction *action = toolBar->addAction(text);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addAction(QStringLiteral("addText"), StationTexts::designerNewText(), QKeySequence(Qt::CTRL | Qt::Key_T),
              &LabelDesigner::addText);
    addAction(QStringLiteral("addLine"), StationTexts::labelAddLine(), QKeySequence(),
              &LabelDesigner::addLine);
    addAction(QStringLiteral("addShape"), StationTexts::labelAddShape(), QKeySequence(),
              &LabelDesigner::addShape);
    addAction(QStringLiteral("addPicture"), StationTexts::labelAddPicture(), QKeySequence(),
              &LabelDesigner::addPicture);
    addAction(QStringLiteral("addBarcode"), StationTexts::labelAddBarcode(), QKeySequence(),
              &LabelDesigner::addBarcode);
    addAction(QStringLiteral("duplicateObjects"), StationTexts::labelDuplicate(),
              QKeySequence(Qt::CTRL | Qt::Key_D), &LabelDesigner::duplicateSelection);
    addAction(QStringLiteral("deleteObjects"), StationTexts::designerDelete(), QKeySequence(),
              &LabelDesigner::deleteSelection);
    toolBar = bandBar;
    auto *bandMenu = new QMenu(this);
    bandMenu->setObjectName(QStringLiteral("bandKinds"));
    // One menu entry per band kind, in this order. Each entry's object name is "addBand" plus the
    // kind's tag name with its first four characters dropped.
    for (const LabelBand::Kind kind :
         { LabelBand::Kind::ReportTitle, LabelBand::Kind::PageHeader, LabelBand::Kind::Header,
           LabelBand::Kind::GroupHeader, LabelBand::Kind::MasterData, LabelBand::Kind::DetailData,
           LabelBand::Kind::Child, LabelBand::Kind::GroupFooter, LabelBand::Kind::Footer,
           LabelBand::Kind::ReportSummary, LabelBand::Kind::ColumnHeader, LabelBand::Kind::ColumnFooter,
           LabelBand::Kind::PageFooter }) {
        QAction *action = bandMenu->addAction(StationTexts::labelBandKind(int(kind)));
        action->setObjectName(u"addBand" + LabelBand::tagName(kind).mid(4));
        connect(action, &QAction::triggered, this, [this, kind] { addBand(kind); });
    }
    // The band-kind menu hangs off a single toolbar button rather than one button per kind.
    QAction *addBandAction = toolBar->addAction(StationTexts::labelAddBand());
    addBandAction->setObjectName(QStringLiteral("addBand"));
    addBandAction->setMenu(bandMenu);
    addAction(QStringLiteral("removeBand"), StationTexts::labelRemoveBand(), QKeySequence(),
              &LabelDesigner::removeBand);
    toolBar = fileBar;
    addAction(QStringLiteral("save"), StationTexts::designerSave(), QKeySequence::Save, &LabelDesigner::save);
    addAction(QStringLiteral("saveAs"), StationTexts::designerSaveAs(), QKeySequence::SaveAs,
              &LabelDesigner::saveAs);
    toolBar->addSeparator();
    // Undo and redo come from the document's undo stack, so their enabled state and text follow
    // the stack. The dialog is their parent.
    QAction *undo = m_document.undoStack()->createUndoAction(this, StationTexts::designerUndo());
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_document.undoStack()->createRedoAction(this, StationTexts::designerRedo());
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcut(QKeySequence::Redo);
    toolBar->addAction(undo);
    toolBar->addAction(redo);
    toolBar->addSeparator();
    auto *zoom = new QComboBox(toolBar);
    zoom->setObjectName(QStringLiteral("zoom"));
    // First the whole page, as large as the canvas shows it; then fixed zooms.
    zoom->addItem(StationTexts::designerWholePage(), 0.0);
    for (const int percent : { 50, 100, 200, 300, 400, 600, 800 })
        zoom->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    toolBar->addWidget(zoom);
    toolBar->addSeparator();
    addAction(QStringLiteral("close"), StationTexts::designerClose(), QKeySequence(), &LabelDesigner::reject);

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    auto *left = new QVBoxLayout;
    body->addLayout(left, 1);

    m_canvas = new LabelDesignCanvas(&m_document, this);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_canvasScroll = new QScrollArea(this);
    m_canvasScroll->setObjectName(QStringLiteral("canvasScroll"));
    m_canvasScroll->setWidget(m_canvas);
    // Not resizable: the canvas keeps the size its zoom gives it, and the scroll area centres or
    // scrolls it.
    m_canvasScroll->setWidgetResizable(false);
    m_canvasScroll->setAlignment(Qt::AlignCenter);
    m_canvasScroll->setBackgroundRole(QPalette::Dark);
    // Viewport resizes reach eventFilter, which refits the page while m_fitPage is set.
    m_canvasScroll->viewport()->installEventFilter(this);
    left->addWidget(m_canvasScroll, 1);
    m_canvas->resize(m_canvas->sizeHint());
    // Starts on the whole-page item, matching m_fitPage's initial true.
    zoom->setCurrentIndex(0);
    // activated fires on the user's choice and not on setCurrentIndex. Picking a fixed zoom leaves
    // fit-page mode until the whole-page item is picked again.
    connect(zoom, &QComboBox::activated, this, [this, zoom](int index) {
        m_fitPage = zoom->itemData(index).toDouble() <= 0;
        if (m_fitPage)
            fitPage();
        else
            m_canvas->setZoom(zoom->itemData(index).toDouble());
    });
    // A page of another size, or bands that grow past the paper: the whole page again.
    connect(&m_document, &LabelDesignDocument::changed, this, [this] {
        if (m_fitPage)
            fitPage();
    });

    // m_preview shows the rendered first page. m_previewMessage shows the page count, the
    // nothing-to-print text or an error, as set by refreshPreview.
    auto *previewBox = new QGroupBox(StationTexts::designerPreview(), this);
    auto *previewLayout = new QHBoxLayout(previewBox);
    m_preview = new QLabel(previewBox);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFrameShape(QFrame::Box);
    m_previewMessage = new QLabel(previewBox);
    m_previewMessage->setObjectName(QStringLiteral("previewMessage"));
    m_previewMessage->setWordWrap(true);
    previewLayout->addWidget(m_preview);
    previewLayout->addWidget(m_previewMessage, 1);
    left->addWidget(previewBox);

    auto *propertiesScroll = new QScrollArea(this);
    // The panel's widgets are only built here; refresh fills them from the document.
    propertiesScroll->setWidget(buildProperties());
    propertiesScroll->setWidgetResizable(true);
    propertiesScroll->setMinimumWidth(360);
    body->addWidget(propertiesScroll);
}

void LabelDesigner::updateTitle()
{
    // An unnamed layout shows the untitled text. The modified mark follows the document's modified
    // state.
    const QString file = m_document.fileName().isEmpty() ? StationTexts::designerUntitled()
                                                         : QDir::toNativeSeparators(m_document.fileName());
    setWindowTitle(StationTexts::designerCaption(
        file, m_document.isModified() ? StationTexts::designerModifiedMark() : QString()));
}

QList<LabelElementRef> LabelDesigner::selectedObjects() const
{
    return m_canvas->selection();
}

void LabelDesigner::refreshPreview()
{
    // The label as it prints, with the first line of the ticket dataset.
    try {
        // The preview line is passed as a one-element list. A StationError thrown while preparing
        // or rendering is shown as text in place of the image.
        const PreparedLabel label = LabelRenderer::prepare(m_document.report(), { m_previewData });
        // Nothing to print: the image is emptied so previewImage() returns a null image.
        if (label.isEmpty()) {
            m_previewImage = QImage();
            m_preview->clear();
            m_previewMessage->setText(StationTexts::designerNothingToPrint());
            return;
        }
        const qreal ratio = devicePixelRatioF();
        // Three screen pixels per pixel of the layout, but never wider or higher than leaves the
        // canvas its room (an A4 page is a small picture).
        const QSizeF paper = label.pages.first().paperSize * LabelRenderer::pixelsPerMm;
        // Example: a page of 200 x 100 pixels gives min(3, 2.6, 2.4) = 2.4, so it renders at 96 x
        // 2.4 = 230.4 dpi times the device pixel ratio. The pixmap is then given that ratio back,
        // so it shows at 2.4 times on screen.
        const double scale = std::min({ 3.0, 520.0 / paper.width(), 240.0 / paper.height() });
        m_previewImage = LabelRenderer::renderImage(label.pages.first(), 96 * scale * ratio);
        QPixmap pixmap = QPixmap::fromImage(m_previewImage);
        pixmap.setDevicePixelRatio(ratio);
        m_preview->setPixmap(pixmap);
        // Only the first page is drawn; the page count appears only when the label prepares to
        // more than one page.
        m_previewMessage->setText(label.pages.size() > 1 ? StationTexts::designerPageCount(label.pages.size())
                                                         : QString());
    } catch (const StationError &error) {
        m_previewImage = QImage();
        m_preview->clear();
        m_previewMessage->setText(error.message());
    }
}

void LabelDesigner::fitPage()
{
    // The room the scroll area gives without its scroll bars: a page that fits needs none.
    const double zoom = m_canvas->fittingZoom(m_canvasScroll->maximumViewportSize());
    // The zoom is set only when it differs, so a document change that leaves the fitting zoom
    // unchanged does not resize the canvas.
    if (!qFuzzyCompare(zoom, m_canvas->zoom()))
        m_canvas->setZoom(zoom);
}

bool LabelDesigner::eventFilter(QObject *watched, QEvent *event)
{
    // Only viewport resizes while fitting matter here; every event still goes on to the base
    // class.
    if (watched == m_canvasScroll->viewport() && event->type() == QEvent::Resize && m_fitPage)
        fitPage();
    return QDialog::eventFilter(watched, event);
}

void LabelDesigner::insertField(const QString &field)
{
    // Fields are inserted only while the text group is enabled, which refresh allows for exactly
    // one selected memo object.
    if (!m_textGroup->isEnabled())
        return;
    // Inserted at the text cursor. The textChanged signal then carries the new text to the
    // document through applyText.
    m_text->insertPlainText(LabelText::fieldExpression(TicketReport::datasetName(), field));
    m_text->setFocus();
}

void LabelDesigner::addText()
{
    const int page = m_canvas->pageIndex();
    const int band = m_canvas->currentBand();
    // The designer's new text: 25 x 5 mm at the band's corner, narrower when the band is.
    const LabelPage &current = m_document.page(page);
    const double printable
        = (current.paperSize().width() - current.margins().left() - current.margins().right()) / mmPerPixel;
    // Rounded to five decimals. Example: a 20 mm label without margins gives 20 / (25.4 / 96) =
    // 75.5905511..., kept as 75.59055, which is narrower than the default 94.48819 (25 mm). A
    // wider page keeps 94.48819.
    const QRectF geometry(0, 0, std::round(qMin(94.48819, printable) * 1e5) / 1e5, 18.89765);
    const LabelElementRef added = m_document.addText(page, band, geometry);
    // The new object is selected before focus moves to the text box, so typing there edits it
    // through applyText.
    m_canvas->setSelection({ added });
    m_text->setFocus();
}

// Same width rule as addText: the default width, or the page's printable width when that is
// smaller, rounded to five decimals. The box sits at the band's top left corner with the given
// height.
QRectF LabelDesigner::newObjectGeometry(double height) const
{
    const LabelPage &current = m_document.page(m_canvas->pageIndex());
    const double printable
        = (current.paperSize().width() - current.margins().left() - current.margins().right()) / mmPerPixel;
    return QRectF(0, 0, std::round(qMin(94.48819, printable) * 1e5) / 1e5, height);
}

void LabelDesigner::addLine()
{
    // A line's box gets the default width and zero height.
    QRectF geometry = newObjectGeometry(0);
    m_canvas->setSelection({ m_document.addLine(m_canvas->pageIndex(), m_canvas->currentBand(), geometry) });
}

void LabelDesigner::addShape()
{
    m_canvas->setSelection(
        { m_document.addShape(m_canvas->pageIndex(), m_canvas->currentBand(), newObjectGeometry(37.7953),
                              LabelObject::Shape::Rectangle) });
}

void LabelDesigner::addPicture()
{
    // An injected picture chooser, when set, replaces the file dialog; an empty answer cancels.
    const QString path = m_choosePicture
        ? m_choosePicture()
        : QFileDialog::getOpenFileName(this, StationTexts::labelAddPicture(), QString(),
                                       StationTexts::labelPictureFiles());
    if (path.isEmpty())
        return;
    // An error thrown while adding the picture goes to the error box instead of leaving the slot,
    // and the selection is then left as it was.
    ErrorBox::guard(
        [&] {
            m_canvas->setSelection({ m_document.addPicture(m_canvas->pageIndex(), m_canvas->currentBand(),
                                                           QRectF(0, 0, 37.7953, 37.7953), path) });
        },
        this);
}

void LabelDesigner::addBarcode()
{
    // A Code 128 of the order's number, the code a kitchen label most often carries.
    m_canvas->setSelection(
        { m_document.addBarcode(m_canvas->pageIndex(), m_canvas->currentBand(), newObjectGeometry(37.7953),
                                QStringLiteral("bcCode128"),
                                u'<' + TicketReport::datasetName() + QStringLiteral(".\"NUM_VENTE\">")) });
}

void LabelDesigner::duplicateSelection()
{
    // duplicateObjects returns the copies' references. With nothing copied, the current selection
    // stays.
    const QList<LabelElementRef> copies = m_document.duplicateObjects(selectedObjects());
    if (!copies.isEmpty())
        m_canvas->setSelection(copies);
}

void LabelDesigner::addBand(LabelBand::Kind kind)
{
    // The band goes on the canvas's current page. The document's changed signal then refreshes the
    // panel.
    m_document.addBand(m_canvas->pageIndex(), kind, 37.7953);
}

void LabelDesigner::removeBand()
{
    const int band = m_canvas->currentBand();
    // A negative index means there is no current band, so there is nothing to remove.
    if (band < 0)
        return;
    // The selection is cleared first, so the canvas holds no references to objects of the band
    // about to go.
    m_canvas->setSelection({});
    m_document.removeBand({ m_canvas->pageIndex(), band, -1 });
}

void LabelDesigner::deleteSelection()
{
    const QList<LabelElementRef> selection = selectedObjects();
    // The selection is copied and then cleared before the delete, for the same reason as in
    // removeBand.
    m_canvas->setSelection({});
    m_document.deleteObjects(selection);
}

bool LabelDesigner::save()
{
    // With no file name, save goes through the chooser and may be cancelled there.
    if (m_document.fileName().isEmpty())
        return saveAs();
    // guard reports whether the save ran without error. On error it shows the message and false is
    // returned, which keeps reject from closing.
    return ErrorBox::guard([this] { m_document.save(); }, this);
}

bool LabelDesigner::saveAs()
{
    const QString path = m_chooseFileName();
    if (path.isEmpty())
        return false;
    const bool saved = ErrorBox::guard([&] { m_document.saveAs(path); }, this);
    // The title is renewed because the file name may have changed, and this runs whether or not
    // the save succeeded.
    updateTitle();
    return saved;
}

void LabelDesigner::reject()
{
    // Reached from the Close action and from the dialog's own reject paths such as Escape. Without
    // changes the dialog closes at once.
    if (m_document.isModified()) {
        switch (m_askOnClose()) {
        case QMessageBox::Save:
            // A failed or cancelled save keeps the designer open.
            if (!save())
                return;
            break;
        case QMessageBox::Discard:
            break;
        // Cancel, and any other answer from an injected question, keeps it open.
        default:
            return;
        }
    }
    QDialog::reject();
}
