/*
 * Builds the station's ConnectionSettings from its working folder. station.ini is read first over
 * the struct's defaults, because its code page decodes Ch.txt. Ch.txt then supplies the database
 * text and, when present, the server label. readDisplay() and readSoundDevice() parse the
 * [display] and [audio] sections into the same value, and any bad entry throws StationError.
 */
#include "data/ConnectionSettings.h"

#include "data/ConnectionFile.h"
#include "data/IniFile.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QDir>
#include <QHostAddress>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// [display]: the customer display on the web.
void readDisplay(const IniFile &ini, ConnectionSettings &settings)
{
    const QString section = QStringLiteral("display");
    const QString web = ini.value(section, QStringLiteral("web"));
    if (!web.isEmpty()) {
        // The port after the last colon, so that "[::]:8080" keeps its address whole.
        const qsizetype colon = web.lastIndexOf(u':');
        // "[::]:8080" gives "[::]", which the next lines unbracket to "::" with port 8080. "8080"
        // or ":8080" has no colon past position 0, so ok stays false and the entry is refused.
        QString address = colon > 0 ? web.left(colon) : QString();
        if (address.startsWith(u'[') && address.endsWith(u']'))
            address = address.mid(1, address.size() - 2);
        bool ok = false;
        const uint port = colon > 0 ? web.mid(colon + 1).toUInt(&ok) : 0;
        // Only "*", "localhost" in any case, or a parseable IP address is accepted; host names are
        // not resolved.
        const bool known = address == u"*" || address.compare(u"localhost", Qt::CaseInsensitive) == 0
            || !QHostAddress(address).isNull();
        if (!ok || port == 0 || port > 65535 || !known)
            throw StationError(StationTexts::webDisplayBadAddress(web));
        settings.displayWebAddress = address;
        settings.displayWebPort = quint16(port);
    }
    // A missing or empty websound= counts as no. Matching is case-insensitive, and the error
    // repeats the value as written.
    const QString sound = ini.value(section, QStringLiteral("websound"), QStringLiteral("no")).toLower();
    if (sound == u"yes" || sound == u"true" || sound == u"1")
        settings.displayWebSound = true;
    else if (sound == u"no" || sound == u"false" || sound == u"0" || sound.isEmpty())
        settings.displayWebSound = false;
    else
        throw StationError(StationTexts::webDisplayBadSound(ini.value(section, QStringLiteral("websound"))));
}

// [audio]: the device the numbers are called on, as written ("plughw:1,0"
// keeps its comma), without the quotes an installer may put around it.
QString readSoundDevice(const IniFile &ini, const QString &fallback)
{
    QString device = ini.value(QStringLiteral("audio"), QStringLiteral("device"));
    // Quotes are stripped only when both ends have one. '""' leaves an empty name, which falls
    // back to the default device.
    if (device.size() >= 2 && device.startsWith(u'"') && device.endsWith(u'"'))
        device = device.mid(1, device.size() - 2).trimmed();
    return device.isEmpty() ? fallback : device;
}

} // namespace

ConnectionSettings ConnectionSettings::read(const QString &directory)
{
    // station.ini first: it gives the code page of a Ch.txt without a byte-order mark.
    ConnectionSettings settings = fromWorkingDirectory(directory, QString());
    // Named as the station names it when it reads its own folder.
    const QString path = QDir(directory) == QDir::current()
        ? ConnectionFile::fileName()
        : QDir(directory).filePath(ConnectionFile::fileName());
    const ConnectionFile file = ConnectionFile::read(path, settings.codepage);
    settings.connectionFile = file.path();
    settings.database = file.database();
    // A blank first line gives an empty database text, which is refused just like a missing line.
    if (settings.database.isEmpty())
        throw StationError(StationTexts::connectionFileNoDatabase(QDir::toNativeSeparators(file.path())));
    // With a single line, serverLabel stays empty and requireServerLabel() reports it.
    if (file.lines().size() > 1)
        settings.serverLabel = file.serverLabel();
    return settings;
}

QString ConnectionSettings::requireServerLabel() const
{
    // The file holds exactly one line here, because read() already threw for an empty file.
    if (!serverLabel)
        throw StationError(StationTexts::connectionFileShort(QDir::toNativeSeparators(connectionFile), 1, 2,
                                                             StationTexts::connectionLineServer()));
    return *serverLabel;
}

ConnectionSettings ConnectionSettings::fromWorkingDirectory(const QString &directory, const QString &database)
{
    ConnectionSettings settings;
    settings.database = database;

    const QString path = QDir(directory).filePath(QStringLiteral("station.ini"));
    const IniFile ini = IniFile::read(path);
    const QString section = QStringLiteral("database");
    // Each current member is passed as the fallback, so a missing key keeps the struct's default.
    settings.password = ini.value(section, QStringLiteral("password"), settings.password);
    settings.codepage = ini.value(section, QStringLiteral("codepage"), settings.codepage);
    settings.clientLibrary = ini.value(section, QStringLiteral("clientlibrary"), settings.clientLibrary);
    // A missing key keeps the fallback and "0" is allowed. "-1" or "3s" throws, naming the key and
    // the text.
    const auto seconds = [&](const QString &key, int fallback) {
        if (!ini.contains(section, key))
            return fallback;
        const QString text = ini.value(section, key);
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < 0)
            throw StationError(StationTexts::notSeconds(key, text));
        return value;
    };
    settings.lockTimeoutSeconds = seconds(QStringLiteral("locktimeout"), settings.lockTimeoutSeconds);
    // The fallback here is the station's 3 seconds, not the struct's 0.
    settings.callTimeoutSeconds = seconds(QStringLiteral("calltimeout"), stationCallTimeoutSeconds);
    checkCodepage(settings.codepage);
    readDisplay(ini, settings);
    settings.soundDevice = readSoundDevice(ini, settings.soundDevice);
    return settings;
}

void ConnectionSettings::checkCodepage(const QString &codepage)
{
    const QByteArray name = codepage.toLatin1();
    // The code page must both decode and encode, because the database's texts are read and written
    // in it. An empty name is refused.
    if (codepage.isEmpty() || !QStringDecoder(name.constData()).isValid()
        || !QStringEncoder(name.constData()).isValid())
        throw StationError(StationTexts::unknownIniCodepage(codepage));
}
