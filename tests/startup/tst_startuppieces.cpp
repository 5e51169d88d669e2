// The host's address and the fonts that start-up registers.

#include "app/Fonts.h"
#include "app/LocalIPAddress.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The slots check pieces that start-up uses on their own, without building the main window; each
// _data slot fills the rows that the slot of the same name fetches.
class StartupPiecesTest : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data();
    void addresses();
    void localAddress();
    void addressAsTheNetworkSeesIt_data();
    void addressAsTheNetworkSeesIt();
    void fontFiles();
    void fontFileNamesWhateverTheCase_data();
    void fontFileNamesWhateverTheCase();
    void substitutes_data();
    void substitutes();
};

// lastIPv4AddressOf hands back a dotted IPv4 address unchanged, resolves a name such as localhost,
// and gives an empty string rather than failing when the name is empty or does not resolve.
void StartupPiecesTest::addresses_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("address");
    QTest::newRow("loopback name") << "localhost"
                                   << "127.0.0.1";
    QTest::newRow("dotted address") << "10.1.2.3"
                                    << "10.1.2.3";
    // The .invalid top-level name is reserved and never resolves, so this row does not depend on
    // the network the test runs on.
    QTest::newRow("name that does not resolve") << "no-such-host.invalid"
                                                << "";
    QTest::newRow("empty name") << ""
                                << "";
}

void StartupPiecesTest::addresses()
{
    QFETCH(QString, host);
    QFETCH(QString, address);
    QCOMPARE(lastIPv4AddressOf(host), address);
}

// LocalIPAddress runs against the real host, so only properties that hold on any host are checked.
void StartupPiecesTest::localAddress()
{
    // Whatever the resolver says of this host: an IPv4 address or nothing.
    const QString address = LocalIPAddress();
    if (!address.isEmpty())
        QCOMPARE(QHostAddress(address).protocol(), QAbstractSocket::IPv4Protocol);

    // This host as the network sees it: where a card is up with an IPv4
    // address, the address is one of the cards', never the loopback (the
    // resolver says 127.0.0.1, or 127.0.1.1 on a stock Debian).
    QStringList cards;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    // Only interfaces that are up and not flagged as loopback are looked at, and of their
    // addresses only IPv4 ones that are not loopback addresses.
    for (const QNetworkInterface &interface : interfaces) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp)
            || interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                cards << entry.ip().toString();
        }
    }
    // A host with no such card gives nothing to compare against, so the test is skipped rather
    // than failed.
    if (cards.isEmpty())
        QSKIP("no network card with an IPv4 address is up on this host");
    // Any card's address is accepted, since the test does not fix which card is picked on a host
    // with several.
    QVERIFY2(cards.contains(address), qPrintable(address + u" not among "_s + cards.join(u", "_s)));
    QVERIFY(!QHostAddress(address).isLoopback());
}

void StartupPiecesTest::addressAsTheNetworkSeesIt_data()
{
    // Rows hand hostIPv4Address a made-up list of interfaces, so the choice is checked without the
    // host's own cards.
    QTest::addColumn<QList<HostInterface>>("interfaces");
    QTest::addColumn<QString>("address");

    const auto lo = [](bool up = true) {
        return HostInterface { up, true, { QHostAddress(u"127.0.0.1"_s), QHostAddress(u"::1"_s) } };
    };
    const auto nic = [](QStringList addresses, bool up = true) {
        HostInterface entry { up, false, {} };
        for (const QString &address : addresses)
            entry.addresses << QHostAddress(address);
        return entry;
    };
    // The first interface that is up, not flagged as loopback and holding an IPv4 address gives
    // its first IPv4 address, ahead of a loopback listed before it.
    QTest::newRow("loopback first, then the network card")
        << QList<HostInterface> { lo(), nic({ u"192.168.1.20"_s }) } << u"192.168.1.20"_s;
    QTest::newRow("first address of the card")
        << QList<HostInterface> { lo(), nic({ u"10.0.0.5"_s, u"10.0.0.6"_s }) } << u"10.0.0.5"_s;
    QTest::newRow("IPv6 before IPv4 on the card")
        << QList<HostInterface> { lo(), nic({ u"fe80::1"_s, u"172.16.0.9"_s }) } << u"172.16.0.9"_s;
    QTest::newRow("first card that is up")
        << QList<HostInterface> { lo(), nic({ u"10.0.0.1"_s }, false), nic({ u"192.168.0.2"_s }),
                                  nic({ u"192.168.0.3"_s }) }
        << u"192.168.0.2"_s;
    // Only when no card qualifies does the loopback's IPv4 address come back, and only if the
    // loopback is up; with nothing usable the result is empty.
    QTest::newRow("only the loopback") << QList<HostInterface> { lo() } << u"127.0.0.1"_s;
    QTest::newRow("a card that is down: the loopback")
        << QList<HostInterface> { lo(), nic({ u"10.0.0.1"_s }, false) } << u"127.0.0.1"_s;
    QTest::newRow("a card with IPv6 only: the loopback")
        << QList<HostInterface> { lo(), nic({ u"2001:db8::1"_s }) } << u"127.0.0.1"_s;
    QTest::newRow("Debian's host address on a card is no more than the loopback")
        << QList<HostInterface> { nic({ u"127.0.1.1"_s }), lo() } << u"127.0.1.1"_s;
    QTest::newRow("loopback down, nothing else") << QList<HostInterface> { lo(false) } << QString();
    QTest::newRow("no interface") << QList<HostInterface> {} << QString();
}

void StartupPiecesTest::addressAsTheNetworkSeesIt()
{
    QFETCH(QList<HostInterface>, interfaces);
    QFETCH(QString, address);
    QCOMPARE(hostIPv4Address(interfaces), address);
}

void StartupPiecesTest::fontFiles()
{
    // fontFiles lists the five paths relative to the folder that is later given to
    // registerFontFiles.
    QCOMPARE(Fonts::fontFiles(),
             (QStringList { u"Font/calibrib.TTF"_s, u"Font/calibrii.TTF"_s, u"Font/calibril.TTF"_s,
                            u"Font/calibrili.TTF"_s, u"Font/calibriz.TTF"_s }));

    // Two files of the five, one of them damaged: the good one registers, the
    // others are passed over.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Font")));
    // The good file is a copy of an installed Carlito face, so the test needs that font file at
    // this path on the host.
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf"),
                        dir.filePath(QStringLiteral("Font/calibrib.TTF"))));
    QFile damaged(dir.filePath(QStringLiteral("Font/calibrii.TTF")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a font");
    damaged.close();

    // registerFontFiles returns the families of the files that registered: the three missing files
    // and the damaged one add nothing and raise no error.
    QCOMPARE(Fonts::registerFontFiles(dir.path()), QStringList { QStringLiteral("Carlito") });
    // A folder that does not exist gives an empty list.
    QCOMPARE(Fonts::registerFontFiles(dir.filePath(QStringLiteral("nowhere"))), QStringList {});
}

void StartupPiecesTest::fontFileNamesWhateverTheCase_data()
{
    QTest::addColumn<QString>("name");
    // File names are matched without regard to case, so each spelling here must still be found and
    // registered.
    QTest::newRow("lower-case extension, as copied from a Windows PC") << u"calibrib.ttf"_s;
    QTest::newRow("upper-case name") << u"CALIBRIB.TTF"_s;
    QTest::newRow("mixed") << u"Calibrib.Ttf"_s;
}

void StartupPiecesTest::fontFileNamesWhateverTheCase()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Font"_s));
    QVERIFY(QFile::copy(u"/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf"_s,
                        dir.filePath(u"Font/"_s + name)));
    // found and registered: the file brought its family
    QCOMPARE(Fonts::registerFontFiles(dir.path()), QStringList { u"Carlito"_s });
}

void StartupPiecesTest::substitutes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("shownAs");
    QTest::newRow("Calibri") << "Calibri"
                             << "Carlito";
    QTest::newRow("Tahoma") << "Tahoma"
                            << "DejaVu Sans";
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Arabic Transparent") << "Arabic Transparent"
                                        << "Noto Sans Arabic";
}

void StartupPiecesTest::substitutes()
{
    QFETCH(QString, family);
    QFETCH(QString, shownAs);
    // Where the real family is installed, Qt would show it instead of the substitute and the
    // comparison would prove nothing.
    if (QFontDatabase::hasFamily(family))
        QSKIP("the family is installed here");
    // After substituteMissingFamilies, asking for the family yields a font whose resolved family
    // is the substitute; the substitute must itself be installed for the row to pass.
    Fonts::substituteMissingFamilies();
    QCOMPARE(QFontInfo(QFont(family)).family(), shownAs);
}

// QTEST_MAIN builds a GUI application object, which QFontDatabase and QFontInfo need.
QTEST_MAIN(StartupPiecesTest)
#include "tst_startuppieces.moc"
