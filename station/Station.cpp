#include "station/Station.h"

#include "calling/AlsaSink.h"
#include "calling/AnnouncementPlan.h"
#include "calling/Announcer.h"
#include "calling/VoiceFolder.h"
#include "calling/WebDisplay.h"
#include "data/ConnectionKeeper.h"
#include "data/ConnectionSettings.h"
#include "data/DbError.h"
#include "data/OptionStore.h"
#include "data/QueryDataSource.h"
#include "data/StationError.h"
#include "data/StationTexts.h"
#include "data/TimeOfDay.h"
#include "station/PendingTileModel.h"
#include "tickets/TicketPrinting.h"

// Order numbers start again every day: the withdrawal keeps to the listed
// date, so today's order 17 never makes last week's order 17 pending again.
const QString Station::orderWithdrawalSql
    = QStringLiteral("Update LISTE_COMMANDE\n"
                     "set VALIDE='False'\n"
                     "WHere NUM_VENTE=:NUM_VENTE and ( DATE_VENTE >= :DATE_VENTE and DATE_VENTE < "
                     "Cast(:DATE_VENTE as date) + 1)");

Station::Station(QObject *parent)
    : Station(nullptr, parent)
{
}

Station::Station(std::unique_ptr<AudioSink> sink, QObject *parent)
    : QObject(parent)
    // The restaurant's own recordings in Voix/ replace the built-in clips of
    // the same names; the refused ones are the windows' to tell.
    , m_voice(std::make_unique<VoiceFolder>(VoiceFolder::check(VoiceFolder::inWorkingDirectory())))
    , m_tickets(std::make_unique<TicketPrinting>(&m_data.Tickt))
    , m_login(std::make_unique<UserLogin>(m_data.UniConnection1))
    , m_orderWithdrawal(m_data.UniConnection1, orderWithdrawalSql)
    , m_keeper(std::make_unique<ConnectionKeeper>(m_data.UniConnection1))
{
    if (!sink) {
        // On ALSA's default device until the start-up has read the configured one.
        auto alsa = std::make_unique<AlsaSink>();
        m_ownAlsaSink = alsa.get();
        sink = std::move(alsa);
    }
    m_announcer = std::make_unique<Announcer>(std::move(sink), ClipLibrary().withRecordings(*m_voice));
    connectAnnouncer();

    m_board = new PendingTileModel(this);
    m_board->setObjectName(QStringLiteral("Groupe1"));

    // The columns in the grid's order; the grid lists the latest validation
    // first, whatever order the query delivers.
    m_validated = new QueryDataSource(
        m_data.Liste_Commande,
        { { QStringLiteral("NUM_VENTE"), StationTexts::columnNumber(), Qt::AlignCenter },
          { QStringLiteral("NUMERO_TABLE"), StationTexts::columnTable(), Qt::AlignCenter },
          { QStringLiteral("DATE_VENTE"), StationTexts::columnDate() },
          { QStringLiteral("VALIDE"), QString(), Qt::AlignCenter },
          { QStringLiteral("QTE"), StationTexts::columnQuantity(), Qt::AlignCenter },
          { QStringLiteral("TIME_ORDER"), StationTexts::columnTime(), Qt::AlignCenter } },
        this);
    m_validated->setObjectName(QStringLiteral("dListe_Commande"));
    m_validated->model()->setSortKeys({ { QStringLiteral("DATE_VENTE"), Qt::DescendingOrder },
                                        { QStringLiteral("TIME_ORDER"), Qt::DescendingOrder } });
}

Station::~Station()
{
    // The models go before the queries they read, and tell their views so.
    delete m_validated;
    delete m_board;
}

void Station::open(const ConnectionSettings &settings)
{
    if (m_ownAlsaSink)
        m_ownAlsaSink->setDevice(settings.soundDevice);
    m_data.UniConnection1.open(settings);
}

WebDisplay *Station::startWebDisplay(const ConnectionSettings &settings)
{
    if (settings.displayWebPort == 0 || m_web)
        return nullptr;
    auto web = std::make_unique<WebDisplay>(m_announcer->clips(), settings.displayWebSound);
    web->listen(settings.displayWebAddress, settings.displayWebPort);
    m_web = std::move(web);
    return m_web.get();
}

QStringList Station::loginNames()
{
    return m_login->names();
}

std::optional<LoggedUser> Station::checkLogin(const QString &name, const QString &password)
{
    return m_login->attempt(name, password);
}

bool Station::readPrintOption(const QString &userKey)
{
    m_data.OPTION_LOCALS_UTILISATEUR.open();
    return OptionStore(m_data.OPTION_LOCALS_UTILISATEUR).ReadStringc(userKey, OptionStore::printOption())
        == u"True";
}

void Station::readAtLogin()
{
    // The working date is not taken yet at the first login: the board comes out empty.
    categor();
    m_data.Liste_Commande.close();
    m_data.Liste_Commande.setParam(0, DbValue(QDate::currentDate()));
    m_data.Liste_Commande.open();
}

LoginOutcome Station::logIn(const QString &name, const QString &password)
{
    LoginOutcome outcome;
    outcome.user = checkLogin(name, password);
    if (!outcome.user)
        return outcome;
    outcome.printOption = readPrintOption(outcome.user->key);
    readAtLogin();
    outcome.workingDate = QDate::currentDate();
    return outcome;
}

void Station::storePrintOption(bool ticked, const QString &userKey)
{
    OptionStore(m_data.OPTION_LOCALS_UTILISATEUR).cxCheckBox12PropertiesChange(ticked, userKey);
}

void Station::setWorkingDate(const QDate &date)
{
    m_workingDate = date;
    DbQuery &list = m_data.Liste_Commande;
    list.close();
    list.setParam(0, date);
    if (!date.isValid()) {
        // No working date (Clear): empty lists, without asking the database.
        m_validated->queryChanged();
        categor();
        return;
    }
    // a failure here leaves the list empty and the board to the next refresh
    m_validated->open(QueryDataSource::Current::Top);
    categor();
}

void Station::categor()
{
    if (!m_workingDate.isValid()) {
        // No working date (before the login sets it, or after Clear): an empty board, without an error.
        m_board->clear();
        return;
    }
    // The board is changed only after the query opened, so a failed rebuild
    // keeps the last tiles; an unchanged result repaints nothing.
    m_board->setTiles(m_pendingLines.read(m_workingDate));
}

void Station::refresh()
{
    if (m_keeper->isLost()) {
        // The tiles stay until the server answers again; no tick waits for
        // it (the keeper asks on a worker thread).
        try {
            if (!m_keeper->tryReconnect())
                return;
        } catch (const StationError &) {
            return;
        }
        emit databaseReachableChanged(true);
    }
    try {
        if (!m_workingDate.isValid())
            m_board->clear();
        else if (std::optional<QList<PendingTile>> tiles = m_pendingLines.readIfChanged(m_workingDate))
            m_board->setTiles(*tiles);
        setBoardError(QString());
    } catch (const DbError &error) {
        // The codes of an error after the attachment went do not always say
        // so (a transaction or statement handle of the old attachment): ask.
        if (error.isConnectionLost() || !m_data.UniConnection1.isAlive()) {
            m_keeper->lost(error.message());
            setBoardError(StationTexts::boardUnreachable(error.message()));
            emit databaseReachableChanged(false);
        } else {
            setBoardError(StationTexts::boardStopped(error.message()));
        }
    } catch (const StationError &error) {
        setBoardError(StationTexts::boardStopped(error.message()));
    }
}

bool Station::databaseReachable() const
{
    return !m_keeper->isLost();
}

void Station::setBoardError(const QString &text)
{
    if (text == m_boardError)
        return;
    m_boardError = text;
    emit boardErrorChanged(text);
}

bool Station::validate(const PendingTile &tile)
{
    // A tile exists only when the last rebuild found rows; a closed query, or
    // no working date at all, has none.
    if (!m_workingDate.isValid())
        return false;
    // Known unreachable (the failed tick has closed the query, too): one
    // clear error, nothing stored, shown or called.
    if (!databaseReachable())
        throw StationError(StationTexts::notValidatedUnreachable());
    if (!m_data.Liste_article.isOpen() || m_data.Liste_article.isEmpty())
        return false;

    DbStatement &update = m_data.Update_commande;
    update.setParam(0, TimeOfDay::currentTime());
    update.setParam(1, tile.number);
    update.setParam(2, tile.key);
    update.setParam(3, tile.sizeValue());
    update.setParam(4, m_workingDate);
    update.execute();

    // The latest time of day is the query's last row: the line just validated,
    // which the grid shows on top.
    m_validated->open(QueryDataSource::Current::Last);
    emit displayChanged(tile.number, tile.article);
    return true;
}

void Station::printAndCall(const PendingTile &tile, bool print)
{
    if (print)
        imprimerTicket(tile.number, tile.key, tile.sizeValue());
    appel(tile.number.toInt());
}

bool Station::recall()
{
    if (m_validated->currentRow() < 0)
        return false;
    const DbQuery &list = m_data.Liste_Commande;
    emit displayChanged(list.asText(QStringLiteral("NUM_VENTE")), list.asText(QStringLiteral("ARTICLE")));
    appel(int(list.asInteger(QStringLiteral("NUM_VENTE"))));
    return true;
}

bool Station::reprint()
{
    // No validated line names no label to print.
    if (m_validated->currentRow() < 0)
        return false;
    const DbQuery &list = m_data.Liste_Commande;
    // the size as stored: a NULL size finds its own line
    imprimerTicket(list.field(QStringLiteral("NUM_VENTE")), list.field(QStringLiteral("CLE_ART")),
                   list.field(QStringLiteral("TAILLE")));
    return true;
}

bool Station::withdrawLine()
{
    // No validated line names no line to withdraw.
    if (m_validated->currentRow() < 0)
        return false;
    const DbQuery &list = m_data.Liste_Commande;
    DbStatement &update = m_data.Update_commande1;
    update.setParam(0, list.field(QStringLiteral("NUM_VENTE")));
    update.setParam(1, list.field(QStringLiteral("CLE_ART")));
    // order numbers start again every day: the working date's line only
    update.setParam(2, m_workingDate);
    update.execute();
    m_validated->open(QueryDataSource::Current::Top);
    categor();
    return true;
}

void Station::withdrawOrder(const DbValue &number, const QDate &date)
{
    m_orderWithdrawal.setParam(0, number);
    m_orderWithdrawal.setParam(1, date);
    m_orderWithdrawal.execute();
}

void Station::appel(int number)
{
    // The pages start with the station: both say the number at once.
    if (m_web && number >= 0)
        m_web->announce(AnnouncementPlan::clipsFor(number));
    m_announcer->appel(number);
}

void Station::imprimerTicket(const DbValue &numVente, const DbValue &cleArt, const DbValue &taille)
{
    m_tickets->imprimerTicket(m_data.Tickt, numVente, cleArt, taille, m_workingDate);
}

void Station::setAnnouncer(std::unique_ptr<Announcer> announcer)
{
    m_announcer = std::move(announcer);
    m_ownAlsaSink = nullptr;
    connectAnnouncer();
}

void Station::connectAnnouncer()
{
    connect(m_announcer.get(), &Announcer::soundUnavailable, this, &Station::soundUnavailable);
    connect(m_announcer.get(), &Announcer::soundAvailable, this, &Station::soundAvailable);
}
