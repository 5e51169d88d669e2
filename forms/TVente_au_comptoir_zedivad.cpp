// The main window's handlers: each one a short call into the Station, with
// what only the window decides (the display-open flag, the wait cursor, the
// boxes).

#include "forms/TVente_au_comptoir_zedivad.h"

#include "app/ErrorBox.h"
#include "app/Fonts.h"
#include "app/GlobalHotKey.h"
#include "app/LocalIPAddress.h"
#include "app/SingleInstance.h"
#include "app/SplashScreen.h"
#include "app/StationLanguage.h"
#include "calling/Announcer.h"
#include "calling/WebDisplay.h"
#include "data/ConnectionSettings.h"
#include "data/QueryDataSource.h"
#include "data/StationTexts.h"
#include "forms/BusyCursor.h"
#include "forms/DateEdit.h"
#include "forms/GridView.h"
#include "forms/StationButton.h"
#include "forms/StatusBar.h"
#include "forms/TFAfficher_Numero.h"
#include "forms/TF_liste_commande.h"
#include "forms/TPassw.h"
#include "forms/TileBoard.h"
#include "tickets/LabelPrintTarget.h"
#include "tickets/TicketPrinting.h"
#include "tickets/designer/TicketDesigning.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

TVente_au_comptoir_zedivad::~TVente_au_comptoir_zedivad()
{
    // A dialog still open over the window (the login dialog when the program
    // ends on its third failure) holds queries on the connection: it goes
    // first, while the connection and the localizers still exist.
    const QList<QDialog *> dialogs = findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
    qDeleteAll(dialogs);
}

QString TVente_au_comptoir_zedivad::emptyGridText()
{
    return StationTexts::noValidatedLine();
}

QString TVente_au_comptoir_zedivad::windowCaption()
{
    return StationTexts::mainCaption();
}

bool TVente_au_comptoir_zedivad::installDesktopComponents(const QString &identity)
{
    LMDOneInstance1 = new SingleInstance(identity, this);
    if (LMDOneInstance1->isSecondCopy())
        return false;
    connect(LMDOneInstance1, &SingleInstance::activationRequested, this,
            &TVente_au_comptoir_zedivad::bringToFront);
    LMDGlobalHotKey1 = new GlobalHotKey(this);
    return true;
}

void TVente_au_comptoir_zedivad::ForcatmCreate()
{
    Repar = QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator();
    splash = TSplash::showStartup(std::chrono::milliseconds(1000));
    Fonts::registerFontFiles(QDir::currentPath());
    // A language file that cannot be read is shown, and the station starts in
    // Arabic: the language is no reason to stay off the database.
    ErrorBox::guard(
        [this] {
            if (const auto state = m_language->restore(LanguageFile::inWorkingDirectory())) {
                cxButton87->setText(state->caption);
                cxButton87->setTextColor(state->colour);
            }
        },
        this);
    Timer1->start();
}

void TVente_au_comptoir_zedivad::Timer1Timer()
{
    // Off first: the start-up runs once, however long the connection takes.
    Timer1->stop();
    const ConnectionSettings settings = ConnectionSettings::read(QDir::currentPath());
    // The page on the dining room's screens does not wait for the database;
    // a port already taken is said, and the station starts without it.
    ErrorBox::guard([this, &settings] { startWebDisplay(settings); }, this);
    m_station->open(settings);
    dxStatusBar1->setPanelText(4, settings.requireServerLabel());
    dxStatusBar1->setPanelText(6, LocalIPAddress());
    TPassw::execute(*this);
}

void TVente_au_comptoir_zedivad::cxButton87Click()
{
    if (const auto state
        = m_language->cxButton87Click(cxButton87->text(), LanguageFile::inWorkingDirectory())) {
        cxButton87->setText(state->caption);
        cxButton87->setTextColor(state->colour);
    }
}

void TVente_au_comptoir_zedivad::cxCheckBox12PropertiesChange()
{
    const BusyCursor busy; // the option's row may be held by another station
    m_station->storePrintOption(cxCheckBox12->isChecked(), Label12->text());
}

void TVente_au_comptoir_zedivad::categor()
{
    m_station->categor();
}

void TVente_au_comptoir_zedivad::Timer2Timer()
{
    m_station->refresh();
}

bool TVente_au_comptoir_zedivad::databaseReachable() const
{
    return m_station->databaseReachable();
}

QString TVente_au_comptoir_zedivad::unreachableText(const QString &detail)
{
    return StationTexts::boardUnreachable(detail);
}

void TVente_au_comptoir_zedivad::FormClose()
{
    // Ends the program whatever other window is open: no other window can hold it up.
    QCoreApplication::exit(0);
}

void TVente_au_comptoir_zedivad::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    // A modal dialog open over the window (the login) stays above it and keeps the input.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this && modal->isVisible()) {
        modal->raise();
        modal->activateWindow();
    } else {
        activateWindow();
    }
}

void TVente_au_comptoir_zedivad::connectValidatedPanel()
{
    const auto handle = [this](auto handler) {
        return [this, handler] { ErrorBox::guard([this, handler] { (this->*handler)(); }, this); };
    };
    connect(cxButton3, &QAbstractButton::clicked, this, handle(&TVente_au_comptoir_zedivad::cxButton3Click));
    connect(cxButton7, &QAbstractButton::clicked, this, handle(&TVente_au_comptoir_zedivad::cxButton7Click));
    connect(cxButton2, &QAbstractButton::clicked, this, handle(&TVente_au_comptoir_zedivad::cxButton2Click));
    connect(cxButton5, &QAbstractButton::clicked, this, handle(&TVente_au_comptoir_zedivad::cxButton5Click));
    connect(cxButton1, &QAbstractButton::clicked, this, handle(&TVente_au_comptoir_zedivad::cxButton1Click));
    connect(cxButton4, &QAbstractButton::clicked, this, handle(&TVente_au_comptoir_zedivad::cxButton4Click));
    connect(MenuItem1, &QAction::triggered, this, handle(&TVente_au_comptoir_zedivad::MenuItem1Click));
    connect(MenuItem2, &QAction::triggered, this, handle(&TVente_au_comptoir_zedivad::MenuItem2Click));
    connect(cxGrid2DBTableView1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        ErrorBox::guard([this, &index] { cxGrid2DBTableView1CellDblClick(index.row()); }, this);
    });

    // One change of the date sets off several of these; each re-reads, and a
    // failure is shown once.
    m_dateReload.attach(
        cxDateEdit2, this, [this] { cxDateEdit2PropertiesChange(); },
        [this] { cxDateEdit2PropertiesEditValueChanged(); }, [this] { cxDateEdit2PropertiesCloseUp(); });

    // The article box follows the current validated line.
    connect(dListe_Commande, &QueryDataSource::currentChanged, this, [this] {
        cxDBTextEdit1->setText(dListe_Commande->currentText(QStringLiteral("ARTICLE")));
        // a long article shows its beginning, not its end
        cxDBTextEdit1->setCursorPosition(0);
    });
}

TFAfficher_Numero *TVente_au_comptoir_zedivad::createCustomerDisplay()
{
    if (!m_display) {
        m_display = std::make_unique<TFAfficher_Numero>();
        m_display->setObjectName(QStringLiteral("FAfficher_Numero"));
        // Closing it only hides it; the flag goes with it.
        connect(m_display.get(), &TFAfficher_Numero::closed, this, [this] { Label3->setText(QString()); });
        // Whatever the window shows, the pages on the web show too.
        connect(m_display.get(), &TFAfficher_Numero::numberShown, this,
                [this](const QString &number, const QString &article) {
                    if (WebDisplay *web = m_station->webDisplay())
                        web->show(number, article);
                });
    }
    return m_display.get();
}

void TVente_au_comptoir_zedivad::startWebDisplay(const ConnectionSettings &settings)
{
    WebDisplay *web = m_station->startWebDisplay(settings);
    if (web && m_display) {
        web->setCaption(m_display->captionText());
        web->show(m_display->numberText(), m_display->articleText());
    }
}

void TVente_au_comptoir_zedivad::setAnnouncer(std::unique_ptr<Announcer> announcer)
{
    m_station->setAnnouncer(std::move(announcer));
}

void TVente_au_comptoir_zedivad::setLoginHooks(TPassw::MessagePresenter presenter, std::function<void()> quit)
{
    m_loginMessages = std::move(presenter);
    m_loginQuit = std::move(quit);
}

void TVente_au_comptoir_zedivad::loginSucceeded(const LoggedUser &user)
{
    // Step by step: a database error stops it there, and what was done stays done.
    Label1->setText(user.workstation);
    Label12->setText(user.key);
    if (m_station->readPrintOption(user.key))
        cxCheckBox12->setChecked(true);
    m_station->readAtLogin();
    dxStatusBar1->setPanelText(3, user.workstation);
    dxStatusBar1->setPanelText(1, user.name);
    cxDateEdit2->setDate(QDate::currentDate());
    Timer2->start();
}

void TVente_au_comptoir_zedivad::connectStation()
{
    // The display is written even while closed: it shows the line when next opened.
    connect(m_station.get(), &Station::displayChanged, this,
            [this](const QString &number, const QString &article) {
                if (m_display)
                    m_display->afficherNumero(number, article);
            });
    // Without a sound device the numbers are only shown: the status bar says
    // so, the reason in its tool tip, until an announcement is heard again.
    connect(m_station.get(), &Station::soundUnavailable, this, [this](const QString &reason) {
        dxStatusBar1->setPanelText(soundPanel, StationTexts::noSound());
        dxStatusBar1->panel(soundPanel)->setToolTip(reason);
    });
    // The panel goes back to what it said before the outage: the refused
    // recordings of Voix/, if any, stay in view for the owner.
    connect(m_station.get(), &Station::soundAvailable, this, [this] {
        dxStatusBar1->setPanelText(soundPanel, m_voiceNotice);
        dxStatusBar1->panel(soundPanel)->setToolTip(m_voiceNoticeDetail);
    });
    // After a lost connection the board is greyed and keeps its tiles.
    connect(m_station.get(), &Station::databaseReachableChanged, this, [this](bool reachable) {
        Categories->setStale(!reachable);
        emit databaseReachableChanged(reachable);
    });
    connect(m_station.get(), &Station::boardErrorChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            hideBoardError();
        else
            showBoardError(text);
    });
}

void TVente_au_comptoir_zedivad::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
}

bool TVente_au_comptoir_zedivad::displayOpen() const
{
    return Label3->text() == QLatin1String("F");
}

void TVente_au_comptoir_zedivad::appel(int number)
{
    m_station->appel(number);
}

void TVente_au_comptoir_zedivad::imprimerTicket(const DbValue &numVente, const DbValue &cleArt,
                                                const DbValue &taille)
{
    m_station->imprimerTicket(numVente, cleArt, taille);
}

void TVente_au_comptoir_zedivad::cxButton8Click()
{
    // Repar ends with the separator.
    m_designing->modifierTicket(Repar + TicketReport::layoutFileName(), this);
}

void TVente_au_comptoir_zedivad::ModifierleTicket1Click()
{
    m_designing->modifierTicket(TicketReport::layoutFileName(), this);
}

void TVente_au_comptoir_zedivad::ArticlesClick(const PendingTile &Sender)
{
    Timer2->stop();
    // on again at every way out: the guards below and any error included
    const auto resume = qScopeGuard([this] { Timer2->start(); });

    // From here on only this copy: the tile may be gone after the events below.
    const PendingTile tile = Sender;
    if (!displayOpen())
        return;
    {
        const BusyCursor busy; // the row may be held by another program
        if (!m_station->validate(tile))
            return;
    }
    // The display finishes painting before the print and the announcement block the thread.
    QCoreApplication::processEvents();
    m_station->printAndCall(tile, cxCheckBox12->isChecked());
}

void TVente_au_comptoir_zedivad::cxButton3Click()
{
    if (!displayOpen())
        return;
    m_station->recall();
}

void TVente_au_comptoir_zedivad::cxGrid2DBTableView1CellDblClick(int row)
{
    dListe_Commande->setCurrentRow(row);
    // The display is written even while closed: it shows the line when next opened.
    m_station->recall();
}

void TVente_au_comptoir_zedivad::cxButton7Click()
{
    m_station->reprint();
}

void TVente_au_comptoir_zedivad::cxButton2Click()
{
    const BusyCursor busy; // the row may be held by another program
    m_station->withdrawLine();
}

void TVente_au_comptoir_zedivad::cxButton5Click()
{
    TF_liste_commande dialog(
        UniConnection1,
        [this](const DbValue &number, const QDate &date) { m_station->withdrawOrder(number, date); },
        [this] { categor(); }, this);
    dialog.setDatabaseReachable(databaseReachable());
    connect(this, &TVente_au_comptoir_zedivad::databaseReachableChanged, &dialog,
            &TF_liste_commande::setDatabaseReachable);
    dialog.exec();
}

void TVente_au_comptoir_zedivad::cxButton1Click()
{
    close();
}

void TVente_au_comptoir_zedivad::cxButton4Click()
{
    createCustomerDisplay()->showInFront(screen());
    Label3->setText(QStringLiteral("F"));
}

void TVente_au_comptoir_zedivad::workingDateReload()
{
    m_station->setWorkingDate(cxDateEdit2->date());
}

void TVente_au_comptoir_zedivad::MenuItem1Click()
{
    cxDateEdit2->setDate(m_today());
    // once more, so the lists are re-read even when the date was today already
    m_dateReload.run([this] { workingDateReload(); }, this);
}

void TVente_au_comptoir_zedivad::MenuItem2Click()
{
    cxDateEdit2->setDate(m_today().addDays(-1));
    m_dateReload.run([this] { workingDateReload(); }, this);
}

void TVente_au_comptoir_zedivad::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        FormClose();
}
