// The window's building: its components, their look and their places.

#include "app/ErrorBox.h"
#include "app/SplashScreen.h"
#include "app/StationLanguage.h"
#include "app/Translator.h"
#include "calling/VoiceFolder.h"
#include "data/QueryDataSource.h"
#include "data/StationTexts.h"
#include "forms/DateEdit.h"
#include "forms/GridView.h"
#include "forms/StationButton.h"
#include "forms/StationLook.h"
#include "forms/StatusBar.h"
#include "forms/TFAfficher_Numero.h"
#include "forms/TVente_au_comptoir_zedivad.h"
#include "forms/TileBoard.h"
#include "station/PendingTileModel.h"
#include "tickets/TicketPrinting.h"
#include "tickets/cups/CupsPrintTarget.h"
#include "tickets/designer/TicketDesigning.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>

using namespace StationLook;

namespace {

// The window as designed: client area, bars and columns.
constexpr int designWidth = 987;
// The design size plus a BorderWidth band on each side gives the window's first size: 987 + 2 × 5
// = 997 wide and 682 + 2 × 5 = 692 high.
constexpr int designHeight = 682;
constexpr int topBarHeight = 35;
constexpr int statusBarHeight = 19;
// At the design size, the board area is 682 − 35 − 19 = 628 high. The board's 628 matches it, and
// so does commandColumnMinHeight.
constexpr int boardWidth = 716;
constexpr int boardHeight = 628;
// At the design width, the two columns start at 987 − 99 − 172 = 716, which is exactly the board's
// right edge. Only a narrower window makes them cover the board.
constexpr int validatedColumnWidth = 172;
constexpr int articleBoxHeight = 22;
constexpr int commandColumnWidth = 99;
constexpr int commandColumnMinHeight = 628;
constexpr int commandColumnMaxHeight = 654;
constexpr int languageButtonHeight = 45;
constexpr int quitButtonHeight = 71;
constexpr QSize glyphSize(32, 32);

// Panels paint their own ground. Without autoFillBackground, a child QWidget would not paint the
// Window colour set in its palette.
QWidget *makePanel(QWidget *parent, const QString &name, const QColor &color)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    return panel;
}

// PlainText keeps text such as a database error containing '<' from being read as rich text, so it
// shows as written.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// WindowText colours labels and Text colours editable widgets. Setting both lets one call serve
// either kind.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

StationButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QFont &font,
                          const QColor &face, const QColor &text)
{
    auto *button = new StationButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setFont(font);
    button->setFaceColor(face);
    button->setTextColor(text);
    return button;
}

/// A command of the right-hand column: green face, white caption, glyph above.
StationButton *makeCommand(QWidget *parent, const QString &name, const QString &caption, const QString &glyph)
{
    // Every command of the right-hand column shares a 15 px Calibri caption and a 32 × 32 glyph.
    StationButton *button = makeButton(parent, name, caption, calibri(15), green, Qt::white);
    button->setGlyph(picture(glyph, glyphSize), StationButton::GlyphPosition::Top);
    return button;
}

} // namespace

// Members are built in declaration order. The print target comes first, then the station, then the
// language, and only then the references bound to the station's data module and the language's
// localizers. Destruction runs in reverse, so the print target outlives the station that points at
// it.
TVente_au_comptoir_zedivad::TVente_au_comptoir_zedivad(QWidget *parent)
    : QWidget(parent)
    , m_printingSystem(std::make_unique<CupsPrintTarget>())
    , m_station(std::make_unique<Station>())
    , m_language(std::make_unique<StationLanguage>())
    , UniConnection1(m_station->dataModule().UniConnection1)
    , Liste_article(m_station->dataModule().Liste_article)
    , Liste_Commande(m_station->dataModule().Liste_Commande)
    , Update_commande(m_station->dataModule().Update_commande)
    , Update_commande1(m_station->dataModule().Update_commande1)
    , Tickt(m_station->dataModule().Tickt)
    , OPTION_LOCALS_UTILISATEUR(m_station->dataModule().OPTION_LOCALS_UTILISATEUR)
    , LAnge(m_language->LAnge)
    , AR(m_language->AR)
    , Fr(m_language->Fr)
{
    setObjectName(QStringLiteral("Vente_au_comptoir_zedivad"));
    setWindowTitle(windowCaption());
    // The station's printing keeps only a pointer to the print target. This works because
    // m_printingSystem is destroyed after m_station.
    m_station->ticketPrinting().setPrintTarget(m_printingSystem.get());
    // The designer works on the station's own printing object, so a layout it edits is the one
    // reprints use. It is made after the print target is set.
    m_designing = std::make_unique<TicketDesigning>(m_station->ticketPrinting());
    setWindowIcon(StationLook::windowIcon());
    // The window keeps left to right whatever language the other windows follow.
    setLayoutDirection(Qt::LeftToRight);
    setFont(arabicTransparent(16));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, darkNavy);
    setPalette(palette);

    // Every control is placed inside this client panel, not in the window itself. That keeps the
    // 5-pixel border band clear.
    m_client = makePanel(this, QStringLiteral("client"), darkNavy);
    // The window watches the client's resize events, and eventFilter reacts to them by placing
    // every control again.
    m_client->installEventFilter(this);

    // The three parts are built before any connection below, because those connections need
    // cxButton87, cxCheckBox12, cxButton8 and ModifierleTicket1 to exist.
    buildTopBar();
    buildBoardArea();
    buildStatusBar();

    // The timer is only created and given its interval here; it is not started. An error in its
    // handler is shown in the error box.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { ErrorBox::guard([this] { Timer1Timer(); }, this); });

    // The translator is given no localizer, so it translates nothing for this window.
    Translator1 = new TTranslator(this, nullptr, false);
    connect(cxButton87, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { cxButton87Click(); }, this); });
    // A failed store (no login yet, a lost connection) is shown; the box keeps its new state.
    connect(cxCheckBox12, &QCheckBox::toggled, this,
            [this] { ErrorBox::guard([this] { cxCheckBox12PropertiesChange(); }, this); });

    // The refresh ticks are not wrapped in ErrorBox::guard. Timer2Timer reports its own failures
    // in the banner over the board, so there is no box every 50 ms.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(50);
    connect(Timer2, &QTimer::timeout, this, &TVente_au_comptoir_zedivad::Timer2Timer);

    // The restaurant's recordings in Voix/ that the station refused are said
    // in the status bar, with each reason in its tool tip, and the station
    // starts as it is: the built-in voice calls those numbers, and a box at
    // start-up would stand in the way of the first orders at every start
    // until someone fixes the folder.
    const VoiceFolder &voice = m_station->voiceFolder();
    // The notice is written only when at least one recording was refused; otherwise panel 8 keeps
    // its empty text.
    if (!voice.refused.isEmpty()) {
        // The tool tip opens with the built-in-voice line, followed by one line per refusal. For
        // example, two refused files give a three-line tip.
        QStringList reasons { StationTexts::voiceBuiltInInstead() };
        for (const VoiceFolder::Refusal &refusal : voice.refused)
            reasons << refusal.reason;
        m_voiceNotice = StationTexts::voiceFilesRefused(voice.refusedFiles());
        m_voiceNoticeDetail = reasons.join(u'\n');
        // Panel 8 is the ninth and last entry of buildStatusBar's list, the one that takes the
        // rest of the bar. buildStatusBar ran above, so the panel already exists.
        dxStatusBar1->setPanelText(soundPanel, m_voiceNotice);
        dxStatusBar1->panel(soundPanel)->setToolTip(m_voiceNoticeDetail);
    }
    connectStation();
    connectValidatedPanel();
    // A damaged layout file is shown in the box, and the designer stays closed.
    connect(cxButton8, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { cxButton8Click(); }, this); });
    connect(ModifierleTicket1, &QAction::triggered, this,
            [this] { ErrorBox::guard([this] { ModifierleTicket1Click(); }, this); });

    // With the 997 × 692 size, resizeEvent insets the client to 987 × 682. The client's resize
    // then runs layoutClient on the design geometry, where right is 0.
    resize(designWidth + 2 * BorderWidth, designHeight + 2 * BorderWidth);
    // The window is centred on the primary screen's free area. With no screen, it stays where it
    // was created.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TVente_au_comptoir_zedivad::buildTopBar()
{
    Panel5 = makePanel(m_client, QStringLiteral("Panel5"), darkNavy);

    // The design button carries no caption, only its glyph. Its placement and size come from
    // layoutClient.
    cxButton8 = makeButton(Panel5, QStringLiteral("cxButton8"), QString(), calibri(16), darkGreen, yellow);
    cxButton8->setGlyph(picture(QStringLiteral("design"), glyphSize), StationButton::GlyphPosition::Top);

    cxCheckBox12 = new QCheckBox(StationTexts::printOptionBox(), Panel5);
    cxCheckBox12->setObjectName(QStringLiteral("cxCheckBox12"));
    cxCheckBox12->setFont(calibri(15, Weight::Regular));
    cxCheckBox12->setFocusPolicy(Qt::TabFocus);
    cxCheckBox12->setStyleSheet(
        QStringLiteral("QCheckBox { color: white; background: transparent; spacing: 5px; }"
                       "QCheckBox:hover, QCheckBox:disabled { color: %1; }"
                       "QCheckBox::indicator { width: 13px; height: 13px; border: 1px solid #8c8c8c; "
                       "background: #f0f0f0; }"
                       "QCheckBox::indicator:disabled { background: #ecedf1; }"
                       "QCheckBox::indicator:checked { image: url(:/icons/tick.svg); }")
            .arg(css(blue)));
    // layoutClient only moves the box and never sizes it, so its size comes from this adjustSize
    // on its text and font.
    cxCheckBox12->adjustSize();

    cxButton4 = makeButton(Panel5, QStringLiteral("cxButton4"), StationTexts::secondScreen(), calibri(19),
                           green, gold);
    cxButton4->setToolTip(StationTexts::secondScreen());
    cxButton4->setGlyph(picture(QStringLiteral("people"), glyphSize), StationButton::GlyphPosition::Left);

    Label2 = makeLabel(Panel5, QStringLiteral("Label2"), StationTexts::workingDate());
    Label2->setFont(calibri(19));
    setTextColor(Label2, Qt::white);

    cxDateEdit2 = new DateEdit(Panel5);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    cxDateEdit2->setFont(calibri(19));
    // The date field is pale yellow and turns to the look's yellow while it has focus.
    cxDateEdit2->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffdd; color: palette(window-text);"
                                              " border: 1px solid #7f9db9; }"
                                              "QLineEdit:focus { background: %1; }")
                                   .arg(css(yellow)));

    // The menu is parented to the window so that it is deleted with it. The history button opens
    // it both as its drop-down and as its context menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem1 = PopupMenu1->addAction(StationTexts::today());
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PopupMenu1->addAction(StationTexts::yesterday());
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));

    cxButton6 = makeButton(Panel5, QStringLiteral("cxButton6"), QString(), calibri(16), darkGreen, yellow);
    cxButton6->setToolTip(StationTexts::history());
    cxButton6->setGlyph(picture(QStringLiteral("clock"), glyphSize), StationButton::GlyphPosition::Top);
    cxButton6->setDropDownMenu(PopupMenu1);
    cxButton6->setPopupMenu(PopupMenu1);

    // State held as text for the other windows; never shown.
    Label1 = makeLabel(Panel5, QStringLiteral("Label1"), QStringLiteral("0"));
    Label12 = makeLabel(Panel5, QStringLiteral("Label12"), QStringLiteral("0"));
    Label3 = makeLabel(Panel5, QStringLiteral("Label3"), QStringLiteral("0"));
    for (QLabel *label : { Label1, Label12, Label3 })
        label->hide();
}

void TVente_au_comptoir_zedivad::buildBoardArea()
{
    Panel6 = makePanel(m_client, QStringLiteral("Panel6"), green);

    // The tiles' model comes from the station. The board only shows it, and tileClicked reports a
    // row of that model.
    Groupe1 = m_station->board();
    Categories = new TileBoard(Panel6);
    Categories->setObjectName(QStringLiteral("Categories"));
    Categories->setModel(Groupe1);
    connect(Categories, &TileBoard::tileClicked, this, [this](int row) {
        // The handler works on its own copy: the board may be rebuilt under it.
        const PendingTile tile = Groupe1->tile(row);
        ErrorBox::guard([this, &tile] { ArticlesClick(tile); }, this);
    });

    // Over the board, at its top: the board may show old tiles, and the cook must see it.
    m_boardError = makeLabel(Panel6, QStringLiteral("boardError"), QString());
    m_boardError->setWordWrap(true);
    m_boardError->setFont(calibri(15));
    m_boardError->setMargin(4);
    m_boardError->setAutoFillBackground(true);
    QPalette banner = m_boardError->palette();
    banner.setColor(QPalette::Window, QColor(236, 0, 0));
    banner.setColor(QPalette::WindowText, Qt::white);
    m_boardError->setPalette(banner);
    m_boardError->hide();

    // The two columns are also children of Panel6 built after the board, so they lie over it where
    // the window is too narrow.
    buildValidatedColumn();
    buildCommandColumn();
}

void TVente_au_comptoir_zedivad::buildValidatedColumn()
{
    Panel1 = makePanel(Panel6, QStringLiteral("Panel1"), Qt::white);

    cxGrid2DBTableView1 = new GridView(Panel1);
    cxGrid2DBTableView1->setObjectName(QStringLiteral("cxGrid2DBTableView1"));
    cxGrid2DBTableView1->setFont(calibri(21));
    {
        QPalette palette = cxGrid2DBTableView1->palette();
        palette.setColor(QPalette::Base, gold);
        palette.setColor(QPalette::Window, gold);
        cxGrid2DBTableView1->setPalette(palette);
    }
    cxGrid2DBTableView1->setHeaderHeight(40);
    cxGrid2DBTableView1->setIndicatorWidth(10);
    cxGrid2DBTableView1->setRowHeight(45);
    cxGrid2DBTableView1->setEmptyText(emptyGridText());
    cxGrid2DBTableView1->setSelectedRowFont(calibri(24));

    // The column helper gives every column 21 px Calibri for header and cells. styled then
    // replaces the fonts and sets the gold ground and the text colour.
    const auto column = [](const QString &name, const QString &caption, int width, bool visible, bool fixed) {
        GridColumn result;
        result.name = name;
        result.caption = caption;
        result.width = width;
        result.visible = visible;
        result.fixed = fixed;
        result.headerFont = calibri(21);
        result.cellFont = calibri(21);
        return result;
    };
    const auto styled = [](GridColumn result, const QColor &text, int pixelHeight) {
        result.headerBackground = gold;
        result.cellBackground = gold;
        result.headerText = text;
        result.cellText = text;
        result.headerFont = calibri(pixelHeight);
        result.cellFont = calibri(pixelHeight);
        return result;
    };
    // The order number stands out in navy at 27 px, while the other visible columns use 21 px.
    GridColumn number = styled(
        column(QStringLiteral("cxGrid2DBTableView1NUM_VENTE"), StationTexts::columnNumber(), 60, true, true),
        navy, 27);
    GridColumn table = styled(column(QStringLiteral("cxGrid2DBTableView1NUMERO_TABLE"),
                                     StationTexts::columnTable(), 55, true, true),
                              QColor(0, 98, 0), 21);
    GridColumn date
        = column(QStringLiteral("cxGrid2DBTableView1Column1"), StationTexts::columnDate(), 100, false, false);
    // The validity column is hidden and unstyled. Its header shows only the check glyph.
    GridColumn valid = column(QStringLiteral("cxGrid2DBTableView1VALIDE"), QString(), 40, false, true);
    valid.headerGlyph = picture(QStringLiteral("check"), glyphSize);
    GridColumn quantity = styled(
        column(QStringLiteral("cxGrid2DBTableView1Column2"), StationTexts::columnQuantity(), 56, true, true),
        maroon, 21);
    GridColumn time = styled(
        column(QStringLiteral("cxGrid2DBTableView1Column3"), StationTexts::columnTime(), 100, true, true),
        maroon, 21);
    // The time column keeps its styled header but drops the cells' gold, maroon and 21 px. Its
    // cells get 15 px and invalid colours instead.
    time.cellFont = calibri(15);
    time.cellText = QColor();
    time.cellBackground = QColor();
    // The list order must match the ValidatedColumn enum: NUM_VENTE 0, NUMERO_TABLE 1, DATE_VENTE
    // 2, VALIDE 3, QTE 4, TIME_ORDER 5.
    cxGrid2DBTableView1->setColumns({ number, table, date, valid, quantity, time });

    // setModel comes before selectionModel() because a Qt item view replaces its selection model
    // when its model is set. The data source thus follows the selection the grid really uses, and
    // that selection gives the current validated line.
    dListe_Commande = m_station->validatedLines();
    cxGrid2DBTableView1->setModel(dListe_Commande->model());
    dListe_Commande->setSelectionModel(cxGrid2DBTableView1->selectionModel());

    // The article box is disabled, so it only shows text and can never be edited.
    cxDBTextEdit1 = new QLineEdit(Panel1);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    cxDBTextEdit1->setEnabled(false);
    cxDBTextEdit1->setAlignment(Qt::AlignCenter);
    cxDBTextEdit1->setFont(calibri(15));
    cxDBTextEdit1->setFrame(false);
    cxDBTextEdit1->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: none; }").arg(css(gold), css(maroon)));
}

void TVente_au_comptoir_zedivad::buildCommandColumn()
{
    Panel3 = makePanel(Panel6, QStringLiteral("Panel3"), green);

    // One menu serves two places: the logo's context menu and the reprint button's popup. Both
    // offer the layout designer.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    ModifierleTicket1 = PopupMenu2->addAction(StationTexts::editTicket());
    ModifierleTicket1->setObjectName(QStringLiteral("ModifierleTicket1"));

    Image1 = makeLabel(Panel3, QStringLiteral("Image1"), QString());
    Image1->setPixmap(picture(QStringLiteral("logo"), QSize(70, 45)));
    Image1->setAlignment(Qt::AlignCenter);
    // With CustomContextMenu, a right-click asks for the menu at a point local to the logo. That
    // point is mapped to the screen before the menu pops up.
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Image1->mapToGlobal(at)); });

    cxButton3
        = makeCommand(Panel3, QStringLiteral("cxButton3"), StationTexts::recall(), QStringLiteral("recall"));
    // The 4-pixel strips of stripGreen separate the commands. layoutClient sets their places
    // between the buttons.
    Panel7 = makePanel(Panel3, QStringLiteral("Panel7"), stripGreen);
    cxButton7 = makeCommand(Panel3, QStringLiteral("cxButton7"), StationTexts::reprint(),
                            QStringLiteral("palette"));
    cxButton7->setPopupMenu(PopupMenu2);
    Panel8 = makePanel(Panel3, QStringLiteral("Panel8"), stripGreen);
    cxButton5 = makeCommand(Panel3, QStringLiteral("cxButton5"), StationTexts::orderList(),
                            QStringLiteral("selectall"));
    Panel2 = makePanel(Panel3, QStringLiteral("Panel2"), stripGreen);
    cxButton2 = makeCommand(Panel3, QStringLiteral("cxButton2"), StationTexts::withdrawLine(),
                            QStringLiteral("clock"));
    Panel4 = makePanel(Panel3, QStringLiteral("Panel4"), stripGreen);

    // The language button starts with the French caption.
    cxButton87 = makeButton(Panel3, QStringLiteral("cxButton87"), StationTexts::languageButtonFrench(),
                            calibri(27), green, yellow);
    cxButton87->setFace(StationButton::Face::Transparent);
    cxButton87->setGlyphSpacing(0);

    cxButton1 = makeButton(Panel3, QStringLiteral("cxButton1"), StationTexts::quit(), calibri(16), Qt::black,
                           QColor(253, 234, 0));
    cxButton1->setFace(StationButton::Face::UltraFlat);
    cxButton1->setCursor(Qt::PointingHandCursor);
    cxButton1->setGlyph(picture(QStringLiteral("house"), glyphSize), StationButton::GlyphPosition::Top);
}

void TVente_au_comptoir_zedivad::buildStatusBar()
{
    dxStatusBar1 = new StatusBar(m_client);
    dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    QPalette palette = dxStatusBar1->palette();
    palette.setColor(QPalette::Window, darkNavy);
    // The bar's ground is navy, but its default text keeps the application's WindowText colour.
    // Panels without a textColor of their own show that colour.
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    dxStatusBar1->setPalette(palette);
    dxStatusBar1->setFont(tahoma(11, Weight::Regular));

    // In this table, an invalid QColor means "keep the inherited colour". The ground is filled
    // only where a background is given.
    struct Panel
    {
        QString text;
        int width;
        QFont font;
        QColor textColor;
        QColor background;
        bool centred;
    };
    // The panels are added in this order, so positions 0 to 8 here are the panel numbers the
    // window's handlers and soundPanel refer to.
    const Panel panels[] = {
        { StationTexts::statusUser(), 60, calibri(13), Qt::white, {}, false },
        { StationTexts::statusAdmin(), 80, calibri(13), maroon, QColor(158, 255, 62), true },
        { StationTexts::statusWorkstation(), 100, calibri(13), Qt::white, {}, false },
        { QStringLiteral("SERVEUR"), 80, tahoma(11), purple, gold, true },
        { QString(), 100, tahoma(11, Weight::Regular), {}, {}, false },
        { QStringLiteral("IP"), 20, tahoma(11), Qt::white, {}, false },
        { QString(), 120, tahoma(11, Weight::Regular), aqua, {}, false },
        { QString(), 50, tahoma(11, Weight::Regular), {}, {}, false },
        // after the window's own panels, the rest of the bar: the station's notices
        { QString(), 0, tahoma(11), gold, {}, false },
    };
    for (const Panel &panel : panels) {
        // Each panel's label is fetched through the index addPanel returns, then given its font,
        // colours and alignment.
        QLabel *label = dxStatusBar1->panel(dxStatusBar1->addPanel(panel.text, panel.width));
        label->setFont(panel.font);
        QPalette look = label->palette();
        if (panel.textColor.isValid())
            look.setColor(QPalette::WindowText, panel.textColor);
        // Auto-fill is switched on only for panels with their own ground, here the admin and
        // server panels. The others show the bar's navy.
        if (panel.background.isValid()) {
            look.setColor(QPalette::Window, panel.background);
            label->setAutoFillBackground(true);
        }
        label->setPalette(look);
        if (panel.centred)
            label->setAlignment(Qt::AlignCenter);
    }
}

void TVente_au_comptoir_zedivad::showBoardError(const QString &text)
{
    // The refresh ticks every 50 ms. Showing the same text again is skipped, so a lasting failure
    // does not reset the banner's geometry and stacking on each tick.
    if (m_boardError->isVisible() && m_boardError->text() == text)
        return;
    m_boardError->setText(text);
    // The banner spans the board's 716-pixel width. Its height is whatever the word-wrapped text
    // needs at that width.
    m_boardError->setGeometry(0, 0, boardWidth, m_boardError->heightForWidth(boardWidth));
    m_boardError->show();
    m_boardError->raise();
}

void TVente_au_comptoir_zedivad::hideBoardError()
{
    // Hiding is skipped when the banner is already hidden, which is the usual case on every
    // successful tick.
    if (m_boardError->isVisible())
        m_boardError->hide();
}

void TVente_au_comptoir_zedivad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The client is inset by BorderWidth on every side. For example, a 997 × 692 window gives a
    // 987 × 682 client at (5, 5).
    m_client->setGeometry(rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth));
}

bool TVente_au_comptoir_zedivad::eventFilter(QObject *watched, QEvent *event)
{
    // Only the client's resize triggers a new layout. Other events and objects pass on to the base
    // class unchanged.
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutClient();
    return QWidget::eventFilter(watched, event);
}

void TVente_au_comptoir_zedivad::layoutClient()
{
    const int width = m_client->width();
    const int height = m_client->height();
    // Controls anchored to the right keep their distance from the right edge.
    const int right = width - designWidth;

    Panel5->setGeometry(0, 0, width, topBarHeight);
    // The negative y values in the top bar let these buttons start above the bar's top edge, where
    // the bar clips them.
    cxButton8->setGeometry(0, -2, 48, 39);
    cxCheckBox12->move(70, 3);
    cxButton4->setGeometry(418 + right, -8, 145, 42);
    Label2->setGeometry(580 + right, 2, 118, 23);
    // The date editor's height comes from its own size hint. Only its place and its 172-pixel
    // width are fixed.
    cxDateEdit2->setGeometry(716 + right, -2, 172, cxDateEdit2->sizeHint().height());
    cxButton6->setGeometry(894 + right, -7, 93, 41);

    dxStatusBar1->setGeometry(0, height - statusBarHeight, width, statusBarHeight);

    // At the design height this is 682 − 35 − 19 = 628, the same as the board's fixed height.
    const int boardAreaHeight = height - topBarHeight - statusBarHeight;
    Panel6->setGeometry(0, topBarHeight, width, boardAreaHeight);
    // The board keeps its size: a wider window shows the green ground beside it,
    // a narrower one lets the columns cover its right part.
    Categories->setGeometry(0, 0, boardWidth, boardHeight);

    // The command column is clamped between 628 and 654. A 700-high area gives 654. A 600-high
    // area still gives 628, and Panel6 then clips its bottom.
    const int commandHeight = qBound(commandColumnMinHeight, boardAreaHeight, commandColumnMaxHeight);
    Panel3->setGeometry(width - commandColumnWidth, 0, commandColumnWidth, commandHeight);
    Panel1->setGeometry(width - commandColumnWidth - validatedColumnWidth, 0, validatedColumnWidth,
                        boardAreaHeight);
    // The columns are raised above the board, which was created first, so they stay on top
    // wherever they overlap its right part.
    Panel1->raise();
    Panel3->raise();

    // The article box takes the last 22 pixels of the column, and the grid takes everything above
    // it.
    cxDBTextEdit1->setGeometry(0, boardAreaHeight - articleBoxHeight, validatedColumnWidth, articleBoxHeight);
    cxGrid2DBTableView1->setGeometry(0, 0, validatedColumnWidth, boardAreaHeight - articleBoxHeight);

    const int column = commandColumnWidth;
    // The upper commands have fixed places: logo 0–67, recall 67–156, strip, reprint 160–251,
    // strip, list 255–346, strip, withdrawal 350–435 and a strip ending at 439.
    Image1->setGeometry(0, 0, column, 67);
    cxButton3->setGeometry(0, 67, column, 89);
    Panel7->setGeometry(0, 156, column, 4);
    cxButton7->setGeometry(0, 160, column, 91);
    Panel8->setGeometry(0, 251, column, 4);
    cxButton5->setGeometry(0, 255, column, 91);
    Panel2->setGeometry(0, 346, column, 4);
    cxButton2->setGeometry(0, 350, column, 85);
    Panel4->setGeometry(0, 435, column, 4);
    // Quit and language are anchored to the column's bottom. At a height of 628, quit spans
    // 557–628 and language 512–557, both below the strip that ends at 439.
    cxButton1->setGeometry(0, commandHeight - quitButtonHeight, column, quitButtonHeight);
    cxButton87->setGeometry(0, commandHeight - quitButtonHeight - languageButtonHeight, column,
                            languageButtonHeight);
}
