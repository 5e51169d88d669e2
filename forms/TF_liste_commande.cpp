/*
 * Lists the validated order lines of one date, chosen in the dialog, and withdraws the order of
 * the current row. The constructor builds the top bar, the grid and the footer, but leaves the
 * query closed; the first show puts today's date into the date editor, and each date editor
 * notification re-reads the query through reloadDialogDate. The QueryDataSource turns the query
 * into the grid's model, and the footer count follows every model reset. The footer count is also
 * moved whenever the grid's columns or widgets change geometry. Withdrawal calls the injected
 * function, re-reads the list and then calls categor.
 */
#include "forms/TF_liste_commande.h"

#include "app/ErrorBox.h"
#include "data/DbConnection.h"
#include "data/QueryDataSource.h"
#include "data/StationTexts.h"
#include "forms/BusyCursor.h"
#include "forms/DateEdit.h"
#include "forms/GridView.h"
#include "forms/StationButton.h"
#include "forms/StationLook.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

using namespace StationLook;

namespace {

// The dialog's fixed client size, which setFixedSize applies at the end of the constructor.
constexpr int clientWidth = 698;
constexpr int clientHeight = 580;
// Both the top bar and the back button take this height, so the button fills the bar from top to
// bottom.
constexpr int topBarHeight = 49;
constexpr int footerHeight = 30;
const QColor gridLine(0xE4, 0xE4, 0xE4);

/// The dialog's grid: the station's grid with vertical lines between the
/// columns of the rows.
class LinedGridView : public GridView
{
public:
    using GridView::GridView;

protected:
    // The lines are drawn after the base paint, so they lie over the cells. A view without rows
    // draws none, which leaves its empty text unlined.
    void paintEvent(QPaintEvent *event) override
    {
        GridView::paintEvent(event);
        if (!model() || model()->rowCount() == 0)
            return;
        const int lastRow = model()->rowCount() - 1;
        // The lines end at the last row or at the viewport's bottom, whichever comes first, so the
        // blank area under the rows stays unlined. Example: the last row at y 100 with height 35
        // gives bottom 135, and each line runs from 0 to 134.
        const int bottom = qMin(viewport()->height(), rowViewportPosition(lastRow) + rowHeight(lastRow));
        QPainter painter(viewport());
        painter.setPen(gridLine);
        for (int column = 0; column < model()->columnCount(); ++column) {
            if (isColumnHidden(column))
                continue;
            const int left = columnViewportPosition(column);
            // the line stands at the column's trailing edge in either reading order
            const int x = isRightToLeft() ? left : left + columnWidth(column) - 1;
            painter.drawLine(x, 0, x, bottom - 1);
        }
    }
};

} // namespace

// The date filter is a half-open range on DATE_VENTE: an index on the column
// serves it (a cast of the column cannot use one), and a TIMESTAMP column
// gives the same rows as a DATE column.
const QString TF_liste_commande::Liste_CommandeSql = QStringLiteral(
    "Select *\n"
    "From  LISTE_COMMANDE\n"
    "where (VALIDE='True') And ( DATE_VENTE >= :DATE_VENTE and DATE_VENTE < Cast(:DATE_VENTE as date) + 1)");

// Only builds the widgets; the query is opened later, from the date editor, after the first show.
TF_liste_commande::TF_liste_commande(DbConnection &UniConnection1, OrderWithdrawal withdrawOrder,
                                     std::function<void()> categor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Liste_Commande(UniConnection1, Liste_CommandeSql)
    , m_withdrawOrder(std::move(withdrawOrder))
    , m_categor(std::move(categor))
{
    setObjectName(QStringLiteral("F_liste_commande"));
    setWindowTitle(windowCaption());
    setModal(true);
    setFont(tahoma(11, Weight::Regular));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    setPalette(palette);

    // The four fields, in the order of the Column enum and of the grid columns set in buildGrid.
    dListe_Commande = new QueryDataSource(
        Liste_Commande,
        { { QStringLiteral("NUM_VENTE"), StationTexts::ordersColumnNumber(), Qt::AlignCenter },
          { QStringLiteral("DATE_VENTE"), StationTexts::ordersColumnDate(),
            Qt::AlignLeading | Qt::AlignVCenter },
          { QStringLiteral("TIME_VENTE"), StationTexts::ordersColumnTime(),
            Qt::AlignLeading | Qt::AlignVCenter },
          { QStringLiteral("NUMERO_TABLE"), StationTexts::ordersColumnTable(), Qt::AlignCenter } },
        this);
    dListe_Commande->setObjectName(QStringLiteral("dListe_Commande"));

    // buildTopBar and buildGrid must run before the addWidget calls below, because they create
    // Panel1, the grid and m_footer. Of the widgets in this layout, only the grid has a stretch,
    // so it takes all the height left over.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1); // the 1-pixel border
    column->setSpacing(0);
    buildTopBar();
    buildGrid();
    // Under the top bar while the database cannot be reached: the list may be old.
    m_unreachable = new QLabel(this);
    m_unreachable->setObjectName(QStringLiteral("unreachable"));
    m_unreachable->setText(unreachableText());
    m_unreachable->setWordWrap(true);
    m_unreachable->setFont(calibri(15));
    m_unreachable->setMargin(4);
    m_unreachable->setAutoFillBackground(true);
    QPalette banner = m_unreachable->palette();
    banner.setColor(QPalette::Window, QColor(236, 0, 0));
    banner.setColor(QPalette::WindowText, Qt::white);
    m_unreachable->setPalette(banner);
    m_unreachable->hide();
    column->addWidget(Panel1);
    column->addWidget(m_unreachable);
    column->addWidget(cxGrid2DBTableView1, 1);
    column->addWidget(m_footer);

    // The dialog is centred on the primary screen's available area. Without a primary screen it
    // keeps its default position.
    setFixedSize(clientWidth, clientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TF_liste_commande::~TF_liste_commande() = default;

QString TF_liste_commande::emptyGridText()
{
    return StationTexts::ordersEmpty();
}

void TF_liste_commande::buildTopBar()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(topBarHeight);
    Panel1->setAutoFillBackground(true);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, green);
    Panel1->setPalette(palette);

    cxButton1 = new StationButton(Panel1);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setText(StationTexts::ordersBack());
    cxButton1->setFont(calibri(16));
    cxButton1->setFace(StationButton::Face::Transparent);
    cxButton1->setFaceColor(green);
    cxButton1->setTextColor(QColor(0xFD, 0xEA, 0x00));
    cxButton1->setCursor(Qt::PointingHandCursor);
    cxButton1->setGlyph(picture(QStringLiteral("house"), QSize(32, 32)), StationButton::GlyphPosition::Left);
    cxButton1->setFixedSize(105, topBarHeight);
    connect(cxButton1, &QAbstractButton::clicked, this, [this] { cxButton1Click(); });

    Label1 = new QLabel(StationTexts::workingDate(), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(calibri(19));
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);

    cxDateEdit2 = new DateEdit(Panel1);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    cxDateEdit2->setFont(calibri(19));
    cxDateEdit2->setFixedWidth(132);
    cxDateEdit2->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffdd; color: black;"
                                              " border: 1px solid #7f9db9; }"
                                              "QLineEdit:focus { background: %1; }")
                                   .arg(css(yellow)));
    // Each of the editor's three notifications ends in reloadDialogDate.
    m_dateReload.attach(
        cxDateEdit2, this, [this] { cxDateEdit2PropertiesChange(); },
        [this] { cxDateEdit2PropertiesEditValueChanged(); }, [this] { cxDateEdit2PropertiesCloseUp(); });

    cxButton2 = new StationButton(Panel1);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton2->setText(StationTexts::ordersWithdraw());
    cxButton2->setFont(calibri(16));
    cxButton2->setFaceColor(darkGreen);
    cxButton2->setTextColor(yellow);
    cxButton2->setGlyph(picture(QStringLiteral("clock"), QSize(32, 32)), StationButton::GlyphPosition::Left);
    cxButton2->setFixedSize(233, 44);
    // Errors thrown by cxButton2Click, such as the StationError for an unreachable database, go to
    // ErrorBox::guard with this dialog as parent.
    connect(cxButton2, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { cxButton2Click(); }, this); });

    // A layout rather than fixed places: the bar mirrors with the reading order.
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(cxButton1);
    row->addSpacing(40);
    row->addWidget(Label1);
    row->addSpacing(8);
    row->addWidget(cxDateEdit2);
    // The stretch pushes the withdrawal button to the bar's trailing end, and the last spacing
    // keeps it 3 pixels off the edge.
    row->addStretch(1);
    row->addWidget(cxButton2);
    row->addSpacing(3);
}

void TF_liste_commande::buildGrid()
{
    cxGrid2DBTableView1 = new LinedGridView(this);
    cxGrid2DBTableView1->setObjectName(QStringLiteral("cxGrid2DBTableView1"));
    cxGrid2DBTableView1->setFont(calibri(16));
    cxGrid2DBTableView1->setHeaderHeight(30);
    cxGrid2DBTableView1->setRowHeight(35);
    cxGrid2DBTableView1->setIndicatorWidth(10);
    cxGrid2DBTableView1->setEmptyText(emptyGridText());
    cxGrid2DBTableView1->setSelectedRowFont(calibri(16));
    cxGrid2DBTableView1->setSelectedRowColors(Qt::black, QColor(0xFF, 0xFF, 0xDD));
    cxGrid2DBTableView1->setContextMenuPolicy(Qt::NoContextMenu);

    const auto column = [](const QString &name, const QString &caption, Qt::Alignment alignment) {
        GridColumn result;
        result.name = name;
        result.caption = caption;
        result.width = 100; // equal shares of the grid's width
        result.headerFont = calibri(16);
        result.cellFont = calibri(16);
        result.cellAlignment = alignment;
        return result;
    };
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;
    // GridView takes these looks in model column order, so this order must match the data source's
    // fields and the Column enum.
    cxGrid2DBTableView1->setColumns(
        { column(QStringLiteral("cxGrid2DBTableView1NUM_VENTE"), StationTexts::ordersColumnNumber(),
                 Qt::AlignCenter),
          column(QStringLiteral("cxGrid2DBTableView1DATE_VENTE"), StationTexts::ordersColumnDate(), leading),
          column(QStringLiteral("cxGrid2DBTableView1TIME_VENTE"), StationTexts::ordersColumnTime(), leading),
          column(QStringLiteral("cxGrid2DBTableView1NUMERO_TABLE"), StationTexts::ordersColumnTable(),
                 Qt::AlignCenter) });
    // The model is set first because QTableView::setModel replaces the selection model. The data
    // source is handed the new one, so its currentRow follows the grid's selection.
    cxGrid2DBTableView1->setModel(dListe_Commande->model());
    dListe_Commande->setSelectionModel(cxGrid2DBTableView1->selectionModel());

    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setFixedHeight(footerHeight);
    m_footer->setAutoFillBackground(true);
    QPalette palette = m_footer->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    m_footer->setPalette(palette);
    m_footerCount = new QLabel(QStringLiteral("0"), m_footer);
    m_footerCount->setObjectName(QStringLiteral("footerCount"));
    m_footerCount->setFont(calibri(16));
    m_footerCount->setAlignment(Qt::AlignCenter);

    // The count counts lines (one per row), not orders.
    connect(dListe_Commande->model(), &QAbstractItemModel::modelReset, this,
            [this] { m_footerCount->setText(QString::number(dListe_Commande->model()->rowCount())); });
    // A resized column moves the count. The event filters below cover resizes and moves of the
    // viewport and of the footer, and reading-order changes.
    connect(cxGrid2DBTableView1->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TF_liste_commande::placeFooterCount);
    cxGrid2DBTableView1->viewport()->installEventFilter(this);
    m_footer->installEventFilter(this);
}

// FormShow runs only on the first show, so showing the dialog again does not reset the date. The
// count is placed on every show because only then are the widget geometries final.
void TF_liste_commande::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    placeFooterCount();
}

// Only watches: every event is still passed on to QDialog.
bool TF_liste_commande::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == cxGrid2DBTableView1->viewport() || watched == m_footer)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move
            || event->type() == QEvent::LayoutDirectionChange))
        placeFooterCount();
    return QDialog::eventFilter(watched, event);
}

// The column's viewport x is mapped through the dialog into footer coordinates. This way the count
// lines up under the NUM_VENTE column, whatever offsets the indicator and the border add.
// columnViewportPosition already gives the mirrored place under right-to-left order.
void TF_liste_commande::placeFooterCount()
{
    const int column = cxGrid2DBTableView1NUM_VENTE;
    const QPoint inDialog = cxGrid2DBTableView1->viewport()->mapTo(
        this, QPoint(cxGrid2DBTableView1->columnViewportPosition(column), 0));
    const QPoint at = m_footer->mapFrom(this, inDialog);
    m_footerCount->setGeometry(at.x(), 0, cxGrid2DBTableView1->columnWidth(column), m_footer->height());
}

void TF_liste_commande::FormShow()
{
    // The editor was empty, so the date changes and the list is read for it.
    cxDateEdit2->setDate(QDate::currentDate());
}

// The query is closed before its parameter changes. Parameter 0 is :DATE_VENTE, which the SQL uses
// for both ends of the range.
void TF_liste_commande::reloadDialogDate()
{
    const QDate date = cxDateEdit2->date();
    Liste_Commande.close();
    Liste_Commande.setParam(0, date);
    // With an invalid date the query stays closed. queryChanged still lets the grid and the footer
    // show an empty list.
    if (!date.isValid()) {
        // no date (Clear): an empty list, without asking the database
        dListe_Commande->queryChanged();
        return;
    }
    dListe_Commande->open();
}

QString TF_liste_commande::unreachableText()
{
    return StationTexts::ordersUnreachable();
}

// A repeated report of the same state does nothing. Before the first show nothing is reloaded,
// because FormShow reads the list then.
void TF_liste_commande::setDatabaseReachable(bool reachable)
{
    if (reachable == m_reachable)
        return;
    m_reachable = reachable;
    m_unreachable->setVisible(!reachable);
    // Back: the list is read afresh, for what changed meanwhile.
    if (reachable && m_shown)
        ErrorBox::guard([this] { reloadDialogDate(); }, this);
}

// The order of the checks matters. An empty or closed list returns quietly, before the
// reachability check, so no error is raised when there is nothing to withdraw.
void TF_liste_commande::cxButton2Click()
{
    // An empty list names no order: there is nothing to withdraw.
    if (!Liste_Commande.isOpen() || dListe_Commande->currentRow() < 0)
        return;
    if (!m_reachable)
        throw StationError(StationTexts::notWithdrawnUnreachable());
    if (m_withdrawOrder) {
        const BusyCursor busy; // the order's rows may be held by another program
        // The order is named by the NUM_VENTE value that the query gives, together with the dialog
        // date, not the main window's date.
        m_withdrawOrder(Liste_Commande.field(QStringLiteral("NUM_VENTE")), cxDateEdit2->date());
    }
    // The list is re-read even when no withdrawal function was given. If the withdrawal throws,
    // neither this step nor categor runs.
    dListe_Commande->open();
    if (m_categor)
        m_categor();
}

void TF_liste_commande::cxButton1Click()
{
    close();
}
