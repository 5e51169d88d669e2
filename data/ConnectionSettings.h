#pragma once

#include <QString>
#include <optional>

/// The station's configuration, as its working folder gives it: the database
/// text and the server label (lines 1 and 2 of the connection file Ch.txt),
/// and what the optional station.ini says of the database, the sound and the
/// customer display. read() reads both files once; the station, kitchen-tool
/// and its label command take everything from the one value it returns.
struct ConnectionSettings
{
    /// Handed unchanged to the client library: a plain path opens the file with
    /// the embedded engine, "host:/path" or "host/port:/path" goes to a server.
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("masterkey");
    /// The code page of every text the database holds.
    QString codepage = QStringLiteral("windows-1256");
    /// How long a write waits for a row locked by another program before it
    /// fails; 0 fails at once.
    int lockTimeoutSeconds = 5;
    /// How long a database call may go without an answer from the server
    /// before the watchdog aborts it (a write may wait lockTimeoutSeconds
    /// more), and how long an attach may take; 0: no watchdog, and the
    /// client library's own connect timeout. The station reads 3 from
    /// station.ini unless it says otherwise.
    int callTimeoutSeconds = 0;
    /// The Firebird client library, loaded when the first connection opens: a
    /// file name looked up by the system's loader, or a path.
    QString clientLibrary = QStringLiteral("libfbclient.so.2");

    /// The customer display served as a web page ([display] web=ADDRESS:PORT):
    /// the address to listen on (an IP address, "localhost" or "*" for every
    /// interface) and the port; port 0 (no web= line): not served.
    QString displayWebAddress;
    quint16 displayWebPort = 0;
    /// [display] websound=yes: the page also says the numbers.
    bool displayWebSound = false;

    /// The ALSA device the numbers are called on ([audio] device=).
    QString soundDevice = QStringLiteral("default");

    /// Line 2 of Ch.txt, shown in the status bar; none when the file has a
    /// single line (requireServerLabel() then says so).
    std::optional<QString> serverLabel;
    /// The Ch.txt that read() read, as it names it in its messages.
    QString connectionFile;

    /// The station's call timeout when station.ini names none.
    static constexpr int stationCallTimeoutSeconds = 3;

    /// The whole configuration of the station working in directory:
    /// station.ini first (see fromWorkingDirectory()), then Ch.txt in its code
    /// page. Throws StationError, naming what is wrong, for anything
    /// fromWorkingDirectory() refuses, for a Ch.txt that is missing, cannot
    /// be read or holds no line, and for an empty database text.
    static ConnectionSettings read(const QString &directory);

    /// The server label; throws StationError when Ch.txt has no line 2.
    QString requireServerLabel() const;

    /// Reads the [database] section of station.ini (password=, codepage=,
    /// locktimeout=, calltimeout=, clientlibrary=) and its [display] section
    /// (web=, websound=) and [audio] device= in the given folder over the defaults above; a missing
    /// file leaves the defaults. Throws StationError for an unknown code page,
    /// naming it, for a lock timeout that is not a whole number of seconds
    /// (lock or call timeout), for a web= that is not ADDRESS:PORT or a
    /// websound= other than yes or no, and for a file that exists but cannot be read.
    static ConnectionSettings fromWorkingDirectory(const QString &directory, const QString &database);

    /// Throws StationError naming codepage when the system cannot convert it.
    static void checkCodepage(const QString &codepage);
};
