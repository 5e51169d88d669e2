// The designer's properties panel: building it, showing the selection's and
// the page's values in it, and writing its edits into the document.

#include "app/ErrorBox.h"
#include "data/StationError.h"
#include "data/StationTexts.h"
#include "tickets/LabelRenderer.h"
#include "tickets/LabelText.h"
#include "tickets/TicketReport.h"
#include "tickets/designer/LabelDesignCanvas.h"
#include "tickets/designer/LabelDesigner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Makes a millimetre spin box: two decimals, 0 to maximum, steps of 0.5. Keyboard tracking is off,
// so valueChanged fires when typing is finished rather than on each keystroke, and a typed number
// becomes one document edit.
QDoubleSpinBox *millimetres(const QString &name, double maximum, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(0, maximum);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

// Shows a colour as a 16 x 16 swatch on the button. A value that converts to no valid colour, as
// no fill does, shows as transparent.
void setColorButton(QPushButton *button, qint64 value)
{
    const QColor color = LabelColor::toQColor(value);
    QPixmap swatch(16, 16);
    swatch.fill(color.isValid() ? color : QColor(Qt::transparent));
    button->setIcon(QIcon(swatch));
}
} // namespace

// The object widgets sit in m_objectGroups so refresh can enable or disable them together, while
// the page box stays enabled. Every editing widget is connected to an apply method that returns
// early while m_refreshing is set.
QWidget *LabelDesigner::buildProperties()
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);

    m_objectGroups = new QWidget(panel);
    auto *objectLayout = new QVBoxLayout(m_objectGroups);
    objectLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_objectGroups);

    // Text, with the fields of the ticket dataset to insert.
    auto *textBox = new QGroupBox(StationTexts::designerText(), m_objectGroups);
    // m_textGroup is enabled by refresh only for a single memo. insertField checks it before
    // inserting.
    m_textGroup = textBox;
    auto *textLayout = new QVBoxLayout(textBox);
    m_text = new QPlainTextEdit(textBox);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setUndoRedoEnabled(false); // the designer's own undo covers it
    m_text->setMaximumHeight(80);
    textLayout->addWidget(m_text);
    m_fields = new QListWidget(textBox);
    m_fields->setObjectName(QStringLiteral("fields"));
    // Lists the preview line's field names when it has any, otherwise the ticket report's own
    // field list.
    m_fields->addItems(m_previewData.fieldNames().isEmpty() ? TicketReport::fieldNames()
                                                            : m_previewData.fieldNames());
    m_fields->setMaximumHeight(110);
    textLayout->addWidget(new QLabel(StationTexts::designerFields(TicketReport::datasetName()), textBox));
    textLayout->addWidget(m_fields);
    auto *insert = new QPushButton(StationTexts::designerInsertField(), textBox);
    insert->setObjectName(QStringLiteral("insertField"));
    textLayout->addWidget(insert);
    // Each text change goes straight to the document through applyText.
    connect(m_text, &QPlainTextEdit::textChanged, this, &LabelDesigner::applyText);
    connect(m_fields, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { insertField(item->text()); });
    // The button needs a current item in the list; a double-click inserts the clicked item
    // directly.
    connect(insert, &QPushButton::clicked, this, [this] {
        if (m_fields->currentItem())
            insertField(m_fields->currentItem()->text());
    });
    objectLayout->addWidget(textBox);

    // Font.
    auto *fontBox = new QGroupBox(StationTexts::designerFont(), m_objectGroups);
    auto *fontLayout = new QFormLayout(fontBox);
    m_fontFamily = new QFontComboBox(fontBox);
    m_fontFamily->setObjectName(QStringLiteral("fontFamily"));
    fontLayout->addRow(StationTexts::designerFontName(), m_fontFamily);
    m_fontHeight = new QSpinBox(fontBox);
    m_fontHeight->setObjectName(QStringLiteral("fontHeight"));
    // Heights are shown as positive pixels and applyFont stores them negated, so 12 in the box
    // becomes a font height of -12.
    m_fontHeight->setRange(1, 999);
    m_fontHeight->setSuffix(QStringLiteral(" px"));
    m_fontHeight->setKeyboardTracking(false);
    fontLayout->addRow(StationTexts::designerHeight(), m_fontHeight);
    auto *styles = new QHBoxLayout;
    // Each style button is drawn in its own style and toggles applyFont, which rebuilds the whole
    // style from all four buttons.
    const auto styleButton = [&](const QString &name, const QString &text, QFont::Weight weight, bool italic,
                                 bool underline, bool strike) {
        auto *button = new QToolButton(fontBox);
        button->setObjectName(name);
        button->setText(text);
        button->setCheckable(true);
        QFont font = button->font();
        font.setWeight(weight);
        font.setItalic(italic);
        font.setUnderline(underline);
        font.setStrikeOut(strike);
        button->setFont(font);
        styles->addWidget(button);
        connect(button, &QToolButton::toggled, this, &LabelDesigner::applyFont);
        return button;
    };
    m_bold = styleButton(QStringLiteral("bold"), StationTexts::designerBoldMark(), QFont::Bold, false, false,
                         false);
    m_italic = styleButton(QStringLiteral("italic"), StationTexts::designerItalicMark(), QFont::Normal, true,
                           false, false);
    m_underline = styleButton(QStringLiteral("underline"), StationTexts::designerUnderlineMark(),
                              QFont::Normal, false, true, false);
    m_strikeOut = styleButton(QStringLiteral("strikeOut"), StationTexts::designerStrikeOutMark(),
                              QFont::Normal, false, false, true);
    m_fontColor = new QPushButton(StationTexts::designerColour(), fontBox);
    m_fontColor->setObjectName(QStringLiteral("fontColor"));
    styles->addWidget(m_fontColor);
    styles->addStretch();
    fontLayout->addRow(StationTexts::designerStyle(), styles);
    connect(m_fontFamily, &QFontComboBox::currentFontChanged, this, &LabelDesigner::applyFont);
    connect(m_fontHeight, &QSpinBox::valueChanged, this, &LabelDesigner::applyFont);
    // The colour starts from the first selected object's font, resolved against its band's
    // attributes. A cancelled dialog returns an invalid colour and changes nothing. Otherwise that
    // whole font, with only the colour replaced, is set on every selected object.
    connect(m_fontColor, &QPushButton::clicked, this, [this] {
        const QList<LabelElementRef> selection = selectedObjects();
        if (selection.isEmpty())
            return;
        LabelFont font
            = m_document.object(selection.first()).font(m_document.band(selection.first()).attributes());
        const QColor color = QColorDialog::getColor(LabelColor::toQColor(font.color), this,
                                                    StationTexts::designerTextColour());
        if (!color.isValid())
            return;
        font.color = LabelColor::fromQColor(color);
        m_document.setFont(selection, font);
    });
    objectLayout->addWidget(fontBox);

    // Alignment.
    auto *alignBox = new QGroupBox(StationTexts::designerAlignment(), m_objectGroups);
    auto *alignLayout = new QFormLayout(alignBox);
    m_hAlign = new QComboBox(alignBox);
    m_hAlign->setObjectName(QStringLiteral("hAlign"));
    // Item order must follow LabelObject::HAlign, since refresh sets the index from the enum value
    // and applyAlignment casts the index back.
    m_hAlign->addItems({ StationTexts::designerAlignLeft(), StationTexts::designerCentred(),
                         StationTexts::designerAlignRight(), StationTexts::designerJustified() });
    m_vAlign = new QComboBox(alignBox);
    m_vAlign->setObjectName(QStringLiteral("vAlign"));
    // Item order must follow LabelObject::VAlign, for the same cast in both directions.
    m_vAlign->addItems({ StationTexts::designerAlignTop(), StationTexts::designerAlignMiddle(),
                         StationTexts::designerAlignBottom() });
    m_wordWrap = new QCheckBox(StationTexts::designerWordWrap(), alignBox);
    m_wordWrap->setObjectName(QStringLiteral("wordWrap"));
    alignLayout->addRow(StationTexts::designerHorizontal(), m_hAlign);
    alignLayout->addRow(StationTexts::designerVertical(), m_vAlign);
    alignLayout->addRow(m_wordWrap);
    // A change in any of the three widgets sends all three values together to the whole selection.
    connect(m_hAlign, &QComboBox::currentIndexChanged, this, &LabelDesigner::applyAlignment);
    connect(m_vAlign, &QComboBox::currentIndexChanged, this, &LabelDesigner::applyAlignment);
    connect(m_wordWrap, &QCheckBox::toggled, this, &LabelDesigner::applyAlignment);
    objectLayout->addWidget(alignBox);

    // Frame and fill.
    auto *frameBox = new QGroupBox(StationTexts::designerFrameAndFill(), m_objectGroups);
    auto *frameLayout = new QFormLayout(frameBox);
    auto *sides = new QHBoxLayout;
    // The side order Left, Right, Top, Bottom must match the bits arrays in refresh and
    // applyFrame, which pair boxes and bits by index.
    const QString sideNames[] = { StationTexts::designerLeft(), StationTexts::designerRight(),
                                  StationTexts::designerTop(), StationTexts::designerBottom() };
    const QString sideObjects[] = { QStringLiteral("frameLeft"), QStringLiteral("frameRight"),
                                    QStringLiteral("frameTop"), QStringLiteral("frameBottom") };
    for (int i = 0; i < 4; ++i) {
        m_frameSides[i] = new QCheckBox(sideNames[i], frameBox);
        m_frameSides[i]->setObjectName(sideObjects[i]);
        sides->addWidget(m_frameSides[i]);
        connect(m_frameSides[i], &QCheckBox::toggled, this, &LabelDesigner::applyFrame);
    }
    frameLayout->addRow(StationTexts::designerSides(), sides);
    m_frameWidth = new QDoubleSpinBox(frameBox);
    m_frameWidth->setObjectName(QStringLiteral("frameWidth"));
    // Frame width is in layout pixels, from 0.1 to 20.
    m_frameWidth->setRange(0.1, 20);
    m_frameWidth->setSingleStep(0.5);
    m_frameWidth->setSuffix(QStringLiteral(" px"));
    m_frameWidth->setKeyboardTracking(false);
    frameLayout->addRow(StationTexts::designerFrameWidth(), m_frameWidth);
    connect(m_frameWidth, &QDoubleSpinBox::valueChanged, this, &LabelDesigner::applyFrame);
    auto *fill = new QHBoxLayout;
    m_fill = new QPushButton(StationTexts::designerColour(), frameBox);
    m_fill->setObjectName(QStringLiteral("fill"));
    m_noFill = new QCheckBox(StationTexts::designerNoFill(), frameBox);
    m_noFill->setObjectName(QStringLiteral("noFill"));
    fill->addWidget(m_fill);
    fill->addWidget(m_noFill);
    frameLayout->addRow(StationTexts::designerFill(), fill);
    // The colour button opens a dialog. The no-fill box switches between no colour and white (see
    // applyFill).
    connect(m_fill, &QPushButton::clicked, this, [this] { applyFill(true); });
    connect(m_noFill, &QCheckBox::toggled, this, [this] { applyFill(false); });
    objectLayout->addWidget(frameBox);

    // Position and size.
    auto *geometryBox = new QGroupBox(StationTexts::designerGeometry(), m_objectGroups);
    auto *geometryLayout = new QFormLayout(geometryBox);
    const QString geometryNames[] = { StationTexts::designerLeft(), StationTexts::designerTop(),
                                      StationTexts::designerWidth(), StationTexts::designerHeight() };
    const QString geometryObjects[] = { QStringLiteral("left"), QStringLiteral("top"),
                                        QStringLiteral("width"), QStringLiteral("height") };
    // The boxes show millimetres; refresh and applyGeometry convert through mmPerPixel.
    for (int i = 0; i < 4; ++i) {
        m_geometry[i] = millimetres(geometryObjects[i], 2000, geometryBox);
        // Only left and top may go negative, down to -2000 mm; width and height start at 0.
        if (i < 2)
            m_geometry[i]->setMinimum(-2000);
        geometryLayout->addRow(geometryNames[i], m_geometry[i]);
        connect(m_geometry[i], &QDoubleSpinBox::valueChanged, this, &LabelDesigner::applyGeometry);
    }
    objectLayout->addWidget(geometryBox);

    // The page and the current band.
    auto *pageBox = new QGroupBox(StationTexts::designerPage(), panel);
    auto *pageLayout = new QFormLayout(pageBox);
    m_pageSelector = new QComboBox(pageBox);
    m_pageSelector->setObjectName(QStringLiteral("page"));
    for (const LabelPage &page : m_document.report().pages().items())
        m_pageSelector->addItem(page.name());
    // With a single page the selector is built but hidden, and it takes no row in the form.
    if (m_pageSelector->count() > 1)
        pageLayout->addRow(StationTexts::designerPage(), m_pageSelector);
    else
        m_pageSelector->hide();
    // Switching pages moves the canvas to that page, refits it in fit-page mode and refreshes the
    // panel for the new page.
    connect(m_pageSelector, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_canvas->setPageIndex(index);
        if (m_fitPage)
            fitPage();
        refresh();
    });
    // Paper size and margins are shown without conversion, as the page stores them in millimetres;
    // addText likewise divides them by mmPerPixel to get layout units.
    m_paper[0] = millimetres(QStringLiteral("paperWidth"), 2000, pageBox);
    m_paper[1] = millimetres(QStringLiteral("paperHeight"), 2000, pageBox);
    // Paper sides start at 1 mm.
    m_paper[0]->setMinimum(1);
    m_paper[1]->setMinimum(1);
    pageLayout->addRow(StationTexts::designerWidth(), m_paper[0]);
    pageLayout->addRow(StationTexts::designerHeight(), m_paper[1]);
    const QString marginNames[]
        = { StationTexts::designerLeftMargin(), StationTexts::designerTopMargin(),
            StationTexts::designerRightMargin(), StationTexts::designerBottomMargin() };
    const QString marginObjects[] = { QStringLiteral("marginLeft"), QStringLiteral("marginTop"),
                                      QStringLiteral("marginRight"), QStringLiteral("marginBottom") };
    for (int i = 0; i < 4; ++i) {
        // Margins run from 0 to 1000 mm, each edit going through applyPage's check against the
        // paper size.
        m_margins[i] = millimetres(marginObjects[i], 1000, pageBox);
        pageLayout->addRow(marginNames[i], m_margins[i]);
        connect(m_margins[i], &QDoubleSpinBox::valueChanged, this, &LabelDesigner::applyPage);
    }
    m_landscape = new QCheckBox(StationTexts::designerLandscape(), pageBox);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    pageLayout->addRow(m_landscape);
    connect(m_paper[0], &QDoubleSpinBox::valueChanged, this, &LabelDesigner::applyPage);
    connect(m_paper[1], &QDoubleSpinBox::valueChanged, this, &LabelDesigner::applyPage);
    connect(m_landscape, &QCheckBox::toggled, this, &LabelDesigner::applyPage);
    // The label beside the band height names the current band; refresh rewrites it.
    m_bandName = new QLabel(pageBox);
    m_bandHeight = millimetres(QStringLiteral("bandHeight"), 2000, pageBox);
    pageLayout->addRow(m_bandName, m_bandHeight);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, &LabelDesigner::applyBandHeight);
    layout->addWidget(pageBox);
    layout->addStretch();
    return panel;
}

// Copies the document's state into the panel, then redraws the preview. m_refreshing blocks
// re-entry and makes the apply methods ignore the change signals that setting each widget emits;
// without it, filling the panel would write the values back as edits.
void LabelDesigner::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    const QList<LabelElementRef> selection = selectedObjects();
    const bool hasObject = !selection.isEmpty();
    // With nothing selected the object widgets are disabled and keep their last values.
    m_objectGroups->setEnabled(hasObject);
    const bool oneMemo
        = selection.size() == 1 && m_document.object(selection.first()).kind() == LabelObject::Kind::Memo;
    m_textGroup->setEnabled(oneMemo);

    // While the widgets are set from the model, their change signals make no edits (m_refreshing).

    if (hasObject) {
        const LabelElementRef first = selection.first();
        const LabelObject &object = m_document.object(first);
        // The text is set only when it differs, because rewriting it while the user types would
        // move the cursor to the start.
        if (!oneMemo)
            m_text->clear();
        else if (m_text->toPlainText() != object.text())
            m_text->setPlainText(object.text());
        // Font, alignment, frame, fill and geometry show the first selected object only.
        const LabelFont font = object.font(m_document.band(first).attributes());
        // The combo gets the installed substitute of the layout's family, then its edit text is
        // set back to the layout's own name so that name stays visible.
        m_fontFamily->setCurrentFont(QFont(LabelFont::substituteFamily(font.name)));
        m_fontFamily->setEditText(font.name);
        // characterHeight is rounded to whole pixels for the spin box.
        m_fontHeight->setValue(qRound(font.characterHeight()));
        m_bold->setChecked(font.style & LabelFont::Bold);
        m_italic->setChecked(font.style & LabelFont::Italic);
        m_underline->setChecked(font.style & LabelFont::Underline);
        m_strikeOut->setChecked(font.style & LabelFont::StrikeOut);
        setColorButton(m_fontColor, font.color);
        m_hAlign->setCurrentIndex(int(object.hAlign()));
        m_vAlign->setCurrentIndex(int(object.vAlign()));
        m_wordWrap->setChecked(object.wordWrap());
        const LabelFrame frame = object.frame();
        const int bits[] = { LabelFrame::Left, LabelFrame::Right, LabelFrame::Top, LabelFrame::Bottom };
        for (int i = 0; i < 4; ++i)
            m_frameSides[i]->setChecked(frame.sides & bits[i]);
        m_frameWidth->setValue(frame.width);
        setColorButton(m_fill, object.fillColor());
        // No fill is checked when the fill colour converts to an invalid QColor.
        m_noFill->setChecked(!LabelColor::toQColor(object.fillColor()).isValid());
        const QRectF geometry = object.geometry();
        const double values[] = { geometry.left(), geometry.top(), geometry.width(), geometry.height() };
        // Layout units to millimetres: a width of 94.48819 shows as 94.48819 x 25.4 / 96 = 25.00
        // mm.
        for (int i = 0; i < 4; ++i)
            m_geometry[i]->setValue(values[i] * mmPerPixel);
    }

    // Page values come from the canvas's current page and are set as stored, in millimetres.
    const LabelPage &page = m_document.page(m_canvas->pageIndex());
    m_paper[0]->setValue(page.paperSize().width());
    m_paper[1]->setValue(page.paperSize().height());
    const QMarginsF margins = page.margins();
    const double marginValues[] = { margins.left(), margins.top(), margins.right(), margins.bottom() };
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(marginValues[i]);
    m_landscape->setChecked(page.isLandscape());
    const int band = m_canvas->currentBand();
    // With no current band the height box is disabled and its label shows the generic text.
    m_bandHeight->setEnabled(band >= 0);
    if (band >= 0) {
        const LabelBand &current = page.bands().at(band);
        m_bandName->setText(StationTexts::designerBandHeightOf(current.name()));
        m_bandHeight->setValue(current.height() * mmPerPixel);
    } else {
        m_bandName->setText(StationTexts::designerBandHeight());
    }
    // The flag is cleared before the preview is drawn, since refreshPreview sets no editing
    // widget.
    m_refreshing = false;
    refreshPreview();
}

void LabelDesigner::applyText()
{
    const QList<LabelElementRef> selection = selectedObjects();
    // Text goes to a single selected object only.
    if (m_refreshing || selection.size() != 1)
        return;
    m_document.setText(selection.first(), m_text->toPlainText());
}

void LabelDesigner::applyFont()
{
    const QList<LabelElementRef> selection = selectedObjects();
    if (m_refreshing || selection.isEmpty())
        return;
    // The first object's font is the base, so the colour comes from it, and the result is set on
    // every selected object. Example: a layout naming a family that is not installed shows its
    // substitute, and unless another family is picked, font.name keeps the layout's name.
    LabelFont font
        = m_document.object(selection.first()).font(m_document.band(selection.first()).attributes());
    // The family as the layout names it stays unless another was picked.
    if (m_fontFamily->currentFont().family() != LabelFont::substituteFamily(font.name))
        font.name = m_fontFamily->currentFont().family();
    font.height = -m_fontHeight->value();
    // The style is rebuilt from the four buttons; bold and underline checked gives Bold |
    // Underline.
    font.style = (m_bold->isChecked() ? LabelFont::Bold : 0) | (m_italic->isChecked() ? LabelFont::Italic : 0)
        | (m_underline->isChecked() ? LabelFont::Underline : 0)
        | (m_strikeOut->isChecked() ? LabelFont::StrikeOut : 0);
    m_document.setFont(selection, font);
}

void LabelDesigner::applyAlignment()
{
    if (m_refreshing)
        return;
    // The indexes are cast straight to the enums; see the item order in buildProperties.
    m_document.setAlignment(selectedObjects(), LabelObject::HAlign(m_hAlign->currentIndex()),
                            LabelObject::VAlign(m_vAlign->currentIndex()), m_wordWrap->isChecked());
}

void LabelDesigner::applyFrame()
{
    const QList<LabelElementRef> selection = selectedObjects();
    if (m_refreshing || selection.isEmpty())
        return;
    // The first object's frame is the base, so its other settings carry over. Sides are rebuilt
    // from the boxes (Left and Bottom checked gives Left | Bottom), and the frame goes to every
    // selected object.
    LabelFrame frame = m_document.object(selection.first()).frame();
    const int bits[] = { LabelFrame::Left, LabelFrame::Right, LabelFrame::Top, LabelFrame::Bottom };
    frame.sides = 0;
    for (int i = 0; i < 4; ++i)
        frame.sides |= m_frameSides[i]->isChecked() ? bits[i] : 0;
    frame.width = m_frameWidth->value();
    m_document.setFrame(selection, frame);
}

void LabelDesigner::applyFill(bool choose)
{
    const QList<LabelElementRef> selection = selectedObjects();
    if (m_refreshing || selection.isEmpty())
        return;
    // Unchecking no fill gives white, not the object's earlier colour.
    if (!choose) {
        if (m_noFill->isChecked())
            m_document.setFillColor(selection, LabelColor::None);
        else
            m_document.setFillColor(selection, LabelColor::fromQColor(Qt::white));
        return;
    }
    // The dialog starts at the first object's fill; a cancelled dialog changes nothing.
    const QColor color
        = QColorDialog::getColor(LabelColor::toQColor(m_document.object(selection.first()).fillColor()), this,
                                 StationTexts::designerFillColour());
    if (color.isValid())
        m_document.setFillColor(selection, LabelColor::fromQColor(color));
}

void LabelDesigner::applyGeometry()
{
    const QList<LabelElementRef> selection = selectedObjects();
    // Geometry edits apply to a single selected object only.
    if (m_refreshing || selection.size() != 1)
        return;
    // Millimetres to layout units: 25 mm becomes 25 / (25.4 / 96) = 94.488.
    const QRectF geometry(m_geometry[0]->value() / mmPerPixel, m_geometry[1]->value() / mmPerPixel,
                          m_geometry[2]->value() / mmPerPixel, m_geometry[3]->value() / mmPerPixel);
    m_document.setGeometry(selection, { geometry });
}

void LabelDesigner::applyPage()
{
    if (m_refreshing)
        return;
    const QSizeF paper(m_paper[0]->value(), m_paper[1]->value());
    const QMarginsF margins(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                            m_margins[3]->value());
    // Example: paper 50 mm wide with margins of 30 and 20 leaves no width and is refused. refresh
    // then puts the boxes back to the document's values.
    if (margins.left() + margins.right() >= paper.width()
        || margins.top() + margins.bottom() >= paper.height()) {
        refresh(); // margins that leave no paper are not taken
        return;
    }
    // Paper size, all four margins and the landscape flag go to the current page in one call.
    m_document.setPage(m_canvas->pageIndex(), paper, margins, m_landscape->isChecked());
}

void LabelDesigner::applyBandHeight()
{
    const int band = m_canvas->currentBand();
    // With no current band there is nothing to resize.
    if (m_refreshing || band < 0)
        return;
    // Millimetres to layout units, for the current band of the canvas's current page.
    m_document.setBandHeight({ m_canvas->pageIndex(), band, -1 }, m_bandHeight->value() / mmPerPixel);
}
