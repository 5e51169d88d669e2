#pragma once

#include "data/DataModule.h"
#include "data/PendingLinesReader.h"
#include "data/PendingTile.h"
#include "station/UserLogin.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class AlsaSink;
class Announcer;
class AudioSink;
class ConnectionKeeper;
class PendingTileModel;
class QueryDataSource;
class TicketPrinting;
class WebDisplay;
struct ConnectionSettings;
struct VoiceFolder;

/// What a login gave: the user (none after a wrong name or password), the
/// print option stored for that user, and the working date to take.
struct LoginOutcome
{
    std::optional<LoggedUser> user;
    bool printOption = false;
    QDate workingDate;

    bool succeeded() const { return user.has_value(); }
};

/// The station's work, without a window: the connection and its statements,
/// the board of pending lines and its refresh that brings a lost connection
/// back, the validated lines of the working date, the announcements, the
/// labels and the customer display on the web.
///
/// It decides nothing about widgets: it says what changed (the board's model,
/// the validated lines' model, the number to display, whether the database
/// answers, the board's error) and the windows decide what they show. Errors
/// of the database (DbError) and of the station (StationError) reach the
/// caller, which shows them.
class Station : public QObject
{
    Q_OBJECT

public:
    /// Announcements play on ALSA's default device until open() names the
    /// configured one. The restaurant's own recordings of Voix/ in the working
    /// directory are checked once, here.
    explicit Station(QObject *parent = nullptr);
    /// Announcements play on sink (tests and tools give their own).
    explicit Station(std::unique_ptr<AudioSink> sink, QObject *parent = nullptr);
    ~Station() override;

    /// The connection and every statement, under their component names.
    DataModule &dataModule() { return m_data; }
    DbConnection &connection() { return m_data.UniConnection1; }

    /// Start-up: the sound device the settings name (on the station's own
    /// ALSA sink), then the connection. Throws when the connection fails.
    void open(const ConnectionSettings &settings);
    /// Serves the customer display as a web page when settings ask for it
    /// ([display] web=), with the announcements when they allow it. Returns
    /// the page when it was started now; nullptr when it is not asked for or
    /// already served. Throws StationError when it cannot listen.
    WebDisplay *startWebDisplay(const ConnectionSettings &settings);
    /// The customer display on the web, or nullptr when it is not served.
    WebDisplay *webDisplay() const { return m_web.get(); }

    /// The users the login offers.
    QStringList loginNames();
    /// The login's check: the user a name and a password name, or none after
    /// a wrong name or password (nothing changes then). Throws for a failure
    /// of the database.
    std::optional<LoggedUser> checkLogin(const QString &name, const QString &password);
    /// The login's steps once the user is known, in this order, each done
    /// for good before the next: the print option stored for the user
    /// (readPrintOption, which opens the option query), then the board for the
    /// working date held so far and today's validated lines (readAtLogin).
    /// Each throws for a failure of the database.
    bool readPrintOption(const QString &userKey);
    void readAtLogin();
    /// The whole login at once (checkLogin, readPrintOption, readAtLogin), for
    /// a caller with no window to fill between the steps; the outcome names
    /// today as the working date to take.
    LoginOutcome logIn(const QString &name, const QString &password);
    /// Stores the print option for the user key (decimal text). Throws when
    /// the store fails.
    void storePrintOption(bool ticked, const QString &userKey);

    QDate workingDate() const { return m_workingDate; }
    /// The working date changed: the validated lines are read for it (the
    /// newest on top becomes current), then the board. When the lines cannot
    /// be read the list is empty, the board is left to the next refresh and
    /// the error is thrown. An invalid date empties both without asking the
    /// database.
    void setWorkingDate(const QDate &date);

    /// The board's tiles: the pending lines of the working date.
    PendingTileModel *board() const { return m_board; }
    /// Rebuilds the board from the pending lines of the working date (none
    /// without a working date). A database error leaves the board as it was
    /// and reaches the caller.
    void categor();
    /// One tick of the board refresh: rebuilds the board when the pending
    /// lines may have changed since a tick last read them (otherwise the tick
    /// asks the server for one row only, PendingLinesReader; the lines are
    /// read in full at least once a second all the same). A failure is said
    /// in boardError() (not thrown) until a tick succeeds again. After a lost
    /// connection the ticks bring it back by themselves, without waiting for
    /// the server, and the first tick with the connection back rebuilds the
    /// board.
    void refresh();
    /// False from a tick that found the database unreachable until the
    /// connection is back.
    bool databaseReachable() const;
    /// Why the board is not fresh: empty while it is.
    const QString &boardError() const { return m_boardError; }

    /// The validated lines of the working date; its current row is the
    /// current validated line.
    QueryDataSource *validatedLines() const { return m_validated; }

    /// Validates a tile's line on the working date with the time of day, makes
    /// it the current validated line and shows it (displayChanged). False when
    /// nothing was validated: no working date, or no board to validate from.
    /// Throws StationError without touching anything while the database is
    /// unreachable. The label and the call follow in printAndCall().
    bool validate(const PendingTile &tile);
    /// After validate(): prints the line's label when print is on, then calls its number.
    void printAndCall(const PendingTile &tile, bool print);
    /// The current validated line on the display and by voice; false when there is none.
    bool recall();
    /// Prints the current validated line's label again; false when there is none.
    bool reprint();
    /// The current line's order number and article, every size, on the
    /// working date, become pending again; the lines and the board are read
    /// afresh. False when there is no current line.
    bool withdrawLine();
    /// Every line of order number on date becomes pending again, whatever its
    /// article and size (its validation time is kept). The board is the
    /// caller's to rebuild (categor), once it has re-read its own list.
    void withdrawOrder(const DbValue &number, const QDate &date);

    /// Announces number by voice (and on the web pages); returns when the last clip has played.
    void appel(int number);
    /// Prints the label of one order line of the working date, straight to the printer.
    void imprimerTicket(const DbValue &numVente, const DbValue &cleArt, const DbValue &taille);

    Announcer &announcer() const { return *m_announcer; }
    /// Where announcements play from now on (tests give a recording one).
    void setAnnouncer(std::unique_ptr<Announcer> announcer);
    /// The restaurant's own recordings, as checked at construction.
    const VoiceFolder &voiceFolder() const { return *m_voice; }
    /// The label printing (frxReport1). It prints on the target its owner
    /// gives it (TicketPrinting::setPrintTarget): the printing system on the
    /// station; with none, a print is an error.
    TicketPrinting &ticketPrinting() const { return *m_tickets; }

    /// The order withdrawal of the validated-orders list. Parameters:
    /// NUM_VENTE, DATE_VENTE.
    static const QString orderWithdrawalSql;

signals:
    /// A number and its article to show on the customer display.
    void displayChanged(const QString &number, const QString &article);
    /// The database became unreachable, or reachable again.
    void databaseReachableChanged(bool reachable);
    /// The board's error changed (empty: the board is fresh again).
    void boardErrorChanged(const QString &text);
    /// No sound device could be opened (reason); the numbers are not called out.
    void soundUnavailable(const QString &reason);
    /// An announcement was heard again after soundUnavailable().
    void soundAvailable();

private:
    void setBoardError(const QString &text);
    void connectAnnouncer();

    DataModule m_data;
    PendingLinesReader m_pendingLines { m_data.Liste_article };
    std::unique_ptr<VoiceFolder> m_voice;
    std::unique_ptr<Announcer> m_announcer;
    /// The sink of the station's own announcer (none once given another).
    AlsaSink *m_ownAlsaSink = nullptr;
    std::unique_ptr<TicketPrinting> m_tickets;
    std::unique_ptr<WebDisplay> m_web;
    std::unique_ptr<UserLogin> m_login;
    DbStatement m_orderWithdrawal;
    PendingTileModel *m_board = nullptr;
    QueryDataSource *m_validated = nullptr;
    QDate m_workingDate;
    QString m_boardError;
    // Destroyed before the connection it brings back (declared after m_data).
    std::unique_ptr<ConnectionKeeper> m_keeper;
};
