/*
 * Checks how the station's language is set at creation, restored from a one-letter langue.txt and
 * switched by the language button, and what each step writes to disk and does to the default
 * QLocale and the application's layout direction. init() gives each case a fresh temporary folder
 * and resets the locale to US English and the direction to left to right, because StationLanguage
 * changes both for the whole process. Most cases drive StationLanguage and LanguageFile directly.
 * The last case goes through the main window's creation handler and a real click, with station.ini
 * faults present in the working folder.
 */
#include "app/ErrorBox.h"
#include "app/LanguageFile.h"
#include "app/StationLanguage.h"
#include "data/StationError.h"
#include "forms/StationButton.h"
#include "forms/TVente_au_comptoir_zedivad.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Button text colours the tests expect: yellow for the initial caption, light green after a
// restore or a click to French, and red after a click to Arabic.
const QColor yellow(255, 255, 0);
const QColor lightGreen(128, 255, 0);
const QColor red(255, 0, 0);
// Code page given to each LanguageFile in the cases that are not about the code page itself.
const QString codepage = u"windows-1256"_s;

// Writes raw bytes, so each case controls the exact line ends and byte-order marks. QVERIFY
// returns only from this helper, so a failed open marks the case failed while the caller keeps
// running.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns a marker text rather than an empty array, so a missing file fails a QCOMPARE with a
// visible reason and stays distinct from an empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

} // namespace

class tst_Language : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode sends QStandardPaths to test locations, so nothing the station stores lands in the
    // user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();

    void creationLeavesArabicFormatsAndLeftToRight();
    void unreadableCatalogStopsStartUp();
    void restore_data();
    void restore();
    void restoreOfUnreadableFileReportsIt();
    void clickSequenceWritesExactBytes();
    void clickOnAnotherCaptionDoesNothing();
    void nextStartRestoresLastChoice_data();
    void nextStartRestoresLastChoice();
    void oneFileWhateverTheCase();
    void failedWriteChangesNothing();
    void readOnlyFolderWithoutFileChangesNothing();
    void fileIsWrittenInTheCodePage();
    void unknownCodePageKeepsTheLanguage_data();
    void unknownCodePageKeepsTheLanguage();

private:
    // Recreated by init() for each case; the folder and its contents are removed when the pointer
    // is replaced or the test object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Language::init()
{
    // Every case starts as a fresh process would.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // A click in one case changes the process-wide locale and direction, so both are put back
    // before each case; otherwise one case would leak into the next.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A new folder for each case keeps one case's langue.txt out of the others.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Checks the state right after construction with nothing to restore: Arabic formats and a
// right-to-left LAnge, while the application is still laid out left to right.
void tst_Language::creationLeavesArabicFormatsAndLeftToRight()
{
    StationLanguage language;
    QCOMPARE(language.LAnge.Culture(), u"ar-DZ"_s);
    QCOMPARE(language.AR.Culture(), u"ar-DZ"_s);
    QCOMPARE(language.Fr.Culture(), u"fr-FR"_s);
    QVERIFY(language.LAnge.isRightToLeft());
    // Only LAnge adjusts the formats; Fr, applied last, set the reading order.
    QCOMPARE(QLocale().name(), u"ar_DZ"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // The initial button offers Fr in yellow; restore and the main window both start from this
    // state.
    QCOMPARE(StationLanguage::initialButton(), (LanguageButtonState { u"Fr"_s, yellow }));
}

// A missing catalog and one whose content cannot be parsed must both throw StationError from the
// constructor, and the message must name the file so the user can tell which one failed.
void tst_Language::unreadableCatalogStopsStartUp()
{
    const QString missing = m_dir->filePath(u"NC_VELK.i18n"_s);
    const QString damaged = m_dir->filePath(u"damaged.i18n"_s);
    writeBytes(damaged, "[ar-DZ]\nTPassw.Caption\n");
    // The missing path is never created; only the second path is written.
    for (const QString &uri : { missing, damaged }) {
        try {
            StationLanguage language(uri);
            // Reached only if the constructor returns; QFAIL then ends the case.
            QFAIL("the station started without its catalog");
        } catch (const StationError &error) {
            QVERIFY2(error.message().contains(uri), qPrintable(error.message()));
        }
    }
}

// Each row writes one file and restores from the folder. Only a first line that is exactly A or F
// changes the button, after an optional byte-order mark and with CRLF, LF, CR or no line end.
// Anything else leaves the initial yellow Fr and Arabic formats.
void tst_Language::restore_data()
{
    QTest::addColumn<QString>("fileName"); // empty: no file
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("buttonChanged");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("culture");
    QTest::addColumn<QString>("formats");

    // The exact name the station looks for; later rows change its case.
    const QString name = u"langue.txt"_s;
    QTest::newRow("no file") << QString() << QByteArray() << false << u"Fr"_s << yellow << u"ar-DZ"_s
                             << u"ar_DZ"_s;
    // Restoring A changes only the colour: Arabic is already current, so the caption stays Fr and
    // the formats stay ar_DZ.
    QTest::newRow("A") << name << QByteArray("A\r\n") << true << u"Fr"_s << lightGreen << u"ar-DZ"_s
                       << u"ar_DZ"_s;
    QTest::newRow("F") << name << QByteArray("F\r\n") << true << u"Ar"_s << lightGreen << u"fr-FR"_s
                       << u"fr_FR"_s;
    QTest::newRow("F without line end")
        << name << QByteArray("F") << true << u"Ar"_s << lightGreen << u"fr-FR"_s << u"fr_FR"_s;
    QTest::newRow("lowercase a") << name << QByteArray("a\r\n") << false << u"Fr"_s << yellow << u"ar-DZ"_s
                                 << u"ar_DZ"_s;
    QTest::newRow("lowercase f") << name << QByteArray("f\r\n") << false << u"Fr"_s << yellow << u"ar-DZ"_s
                                 << u"ar_DZ"_s;
    QTest::newRow("blank before A") << name << QByteArray(" A\r\n") << false << u"Fr"_s << yellow
                                    << u"ar-DZ"_s << u"ar_DZ"_s;
    QTest::newRow("blank after F") << name << QByteArray("F \r\n") << false << u"Fr"_s << yellow << u"ar-DZ"_s
                                   << u"ar_DZ"_s;
    QTest::newRow("AF") << name << QByteArray("AF\r\n") << false << u"Fr"_s << yellow << u"ar-DZ"_s
                        << u"ar_DZ"_s;
    // Only the first line counts, whichever of CRLF, LF or CR ends it.
    QTest::newRow("F then A: first line counts")
        << name << QByteArray("F\r\nA\r\n") << true << u"Ar"_s << lightGreen << u"fr-FR"_s << u"fr_FR"_s;
    QTest::newRow("F then A with LF")
        << name << QByteArray("F\nA\n") << true << u"Ar"_s << lightGreen << u"fr-FR"_s << u"fr_FR"_s;
    QTest::newRow("F then A with CR")
        << name << QByteArray("F\rA") << true << u"Ar"_s << lightGreen << u"fr-FR"_s << u"fr_FR"_s;
    QTest::newRow("empty file") << name << QByteArray() << false << u"Fr"_s << yellow << u"ar-DZ"_s
                                << u"ar_DZ"_s;
    QTest::newRow("empty first line")
        << name << QByteArray("\r\nF\r\n") << false << u"Fr"_s << yellow << u"ar-DZ"_s << u"ar_DZ"_s;
    QTest::newRow("UTF-8 with byte-order mark") << name
                                                << QByteArray("\xEF\xBB\xBF"
                                                              "F\r\n")
                                                << true << u"Ar"_s << lightGreen << u"fr-FR"_s << u"fr_FR"_s;
    // UTF-16 little-endian: F and CRLF take two bytes each. The length 8 must be given because the
    // content holds zero bytes, which would otherwise end the literal early.
    QTest::newRow("UTF-16 with byte-order mark") << name
                                                 << QByteArray("\xFF\xFE"
                                                               "F\0\r\0\n\0",
                                                               8)
                                                 << true << u"Ar"_s << lightGreen << u"fr-FR"_s << u"fr_FR"_s;
    // The file name matches in any letter case.
    QTest::newRow("name in capitals") << u"LANGUE.TXT"_s << QByteArray("F\r\n") << true << u"Ar"_s
                                      << lightGreen << u"fr-FR"_s << u"fr_FR"_s;
    QTest::newRow("name as the button writes it") << u"langue.TXT"_s << QByteArray("F\r\n") << true << u"Ar"_s
                                                  << lightGreen << u"fr-FR"_s << u"fr_FR"_s;
    // Only the whole name matches; a copy with a suffix is ignored.
    QTest::newRow("other file names do not count") << u"langue.txt.bak"_s << QByteArray("F\r\n") << false
                                                   << u"Fr"_s << yellow << u"ar-DZ"_s << u"ar_DZ"_s;
}

void tst_Language::restore()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, buttonChanged);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(QString, culture);
    QFETCH(QString, formats);

    // An empty name means no file at all; the empty-file row writes zero bytes instead.
    if (!fileName.isEmpty())
        writeBytes(m_dir->filePath(fileName), content);
    StationLanguage language;
    // restore returns a button state only when the file chose a language. Otherwise value_or gives
    // the initial button, which is what the window would keep showing.
    const auto state = language.restore(LanguageFile(m_dir->path(), codepage));

    QCOMPARE(state.has_value(), buttonChanged);
    const LanguageButtonState shown = state.value_or(StationLanguage::initialButton());
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.colour, colour);
    QCOMPARE(language.LAnge.Culture(), culture);
    QCOMPARE(QLocale().name(), formats);
    // A restore never turns the reading order to right to left: Arabic is
    // already current, and French reads left to right.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // and reading never writes
    if (!fileName.isEmpty())
        QCOMPARE(readBytes(m_dir->filePath(fileName)), content);
}

// Write-only permission makes the open fail. That must surface as StationError and leave the
// language as it was constructed.
void tst_Language::restoreOfUnreadableFileReportsIt()
{
    // Root ignores permission bits, so the open would succeed and the case would prove nothing.
    if (::geteuid() == 0)
        QSKIP("root reads any file");
    const QString path = m_dir->filePath(u"langue.txt"_s);
    writeBytes(path, "F\r\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    StationLanguage language;
    QVERIFY_THROWS_EXCEPTION(StationError, language.restore(LanguageFile(m_dir->path(), codepage)));
    QCOMPARE(language.LAnge.Culture(), u"ar-DZ"_s);
}

// Three clicks in a row, each given the caption returned by the previous click, as the window
// does. Each click rewrites langue.txt as one letter plus CRLF and switches LAnge and the default
// locale. Only the click to Arabic turns the application right to left.
void tst_Language::clickSequenceWritesExactBytes()
{
    StationLanguage language;
    const LanguageFile file(m_dir->path(), codepage);
    const QString path = m_dir->filePath(u"langue.txt"_s);

    auto state = language.cxButton87Click(u"Fr"_s, file);
    QCOMPARE(readBytes(path), QByteArray("F\r\n"));
    QCOMPARE(state, (LanguageButtonState { u"Ar"_s, lightGreen }));
    QCOMPARE(language.LAnge.Culture(), u"fr-FR"_s);
    QCOMPARE(QLocale().name(), u"fr_FR"_s);
    // French formats put the day before the month and use a narrow no-break space as the thousands
    // separator: 1234.5 becomes 1 234,5.
    QCOMPARE(QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat), u"05/03/2024"_s);
    QCOMPARE(QLocale().toString(1234.5, 'f', 1), u"1\u202f234,5"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    state = language.cxButton87Click(state->caption, file);
    QCOMPARE(readBytes(path), QByteArray("A\r\n"));
    QCOMPARE(state, (LanguageButtonState { u"Fr"_s, red }));
    QCOMPARE(language.LAnge.Culture(), u"ar-DZ"_s);
    QCOMPARE(QLocale().name(), u"ar_DZ"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);

    state = language.cxButton87Click(state->caption, file);
    QCOMPARE(readBytes(path), QByteArray("F\r\n"));
    QCOMPARE(state, (LanguageButtonState { u"Ar"_s, lightGreen }));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // Every write goes to the same file; no second spelling or temporary copy remains.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { u"langue.txt"_s });
}

// Captions are compared exactly. A different letter case, an empty text or a trailing blank gives
// no state, writes nothing and keeps Arabic.
void tst_Language::clickOnAnotherCaptionDoesNothing()
{
    StationLanguage language;
    const LanguageFile file(m_dir->path(), codepage);
    for (const QString &caption : { u"fr"_s, u"AR"_s, QString(), u"Fr "_s }) {
        QVERIFY(!language.cxButton87Click(caption, file));
        QVERIFY(!file.exists());
        QCOMPARE(language.LAnge.Culture(), u"ar-DZ"_s);
    }
}

// Odd click counts end in French and even ones in Arabic; the restored caption offers the other
// language.
void tst_Language::nextStartRestoresLastChoice_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("culture");
    QTest::addColumn<QString>("caption");
    QTest::newRow("one click: French") << 1 << u"fr-FR"_s << u"Ar"_s;
    QTest::newRow("two clicks: Arabic") << 2 << u"ar-DZ"_s << u"Fr"_s;
    QTest::newRow("three clicks: French") << 3 << u"fr-FR"_s << u"Ar"_s;
}

void tst_Language::nextStartRestoresLastChoice()
{
    QFETCH(int, clicks);
    QFETCH(QString, culture);
    QFETCH(QString, caption);
    const LanguageFile file(m_dir->path(), codepage);
    {
        StationLanguage language;
        LanguageButtonState state = StationLanguage::initialButton();
        for (int i = 0; i < clicks; ++i)
            state = *language.cxButton87Click(state.caption, file);
    }
    StationLanguage next;
    const auto state = next.restore(file);
    QVERIFY(state);
    QCOMPARE(next.LAnge.Culture(), culture);
    QCOMPARE(state->caption, caption);
    QCOMPARE(state->colour, lightGreen); // restored, not clicked
}

// A file saved under another letter case of the name is found, restored and overwritten in place,
// instead of a new lower-case file being added beside it.
void tst_Language::oneFileWhateverTheCase()
{
    const QString existing = m_dir->filePath(u"langue.TXT"_s);
    writeBytes(existing, "A\r\n");
    StationLanguage language;
    const LanguageFile file(m_dir->path(), codepage);
    // path() reports the spelling that exists on disk, not the one asked for.
    QCOMPARE(file.path(), existing);
    QVERIFY(language.restore(file));
    language.cxButton87Click(u"Fr"_s, file);
    QCOMPARE(readBytes(existing), QByteArray("F\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { u"langue.TXT"_s });

    // Where the exact name exists beside another spelling, the exact name wins
    // for reading and writing alike.
    const QString exact = m_dir->filePath(u"langue.txt"_s);
    writeBytes(exact, "A\r\n");
    // path() is not fixed at construction: once the exact name appears, it is the one returned.
    QCOMPARE(file.path(), exact);
    // Clicking Ar writes A into the exact file, while the other spelling keeps the F written
    // before.
    language.cxButton87Click(u"Ar"_s, file);
    QCOMPARE(readBytes(exact), QByteArray("A\r\n"));
    QCOMPARE(readBytes(existing), QByteArray("F\r\n"));
}

void tst_Language::failedWriteChangesNothing()
{
    // A folder where the file should be: the write fails even for root.
    QVERIFY(QDir(m_dir->path()).mkdir(u"langue.txt"_s));
    StationLanguage language;
    const LanguageFile file(m_dir->path(), codepage);
    try {
        language.cxButton87Click(u"Fr"_s, file);
        QFAIL("a failed write was not reported");
    } catch (const StationError &error) {
        // The message must name the path that could not be written.
        QVERIFY2(error.message().contains(m_dir->filePath(u"langue.txt"_s)), qPrintable(error.message()));
    }
    // Nothing switches when the write fails: the language, formats and direction stay as
    // constructed, so the running state matches what the next start will read.
    QCOMPARE(language.LAnge.Culture(), u"ar-DZ"_s);
    QCOMPARE(QLocale().name(), u"ar_DZ"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

// Without write permission on the folder, langue.txt cannot be created; the click must throw and
// keep Arabic.
void tst_Language::readOnlyFolderWithoutFileChangesNothing()
{
    // Root can still create the file, so the click would not fail.
    if (::geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    StationLanguage language;
    const LanguageFile file(m_dir->path(), codepage);
    QVERIFY_THROWS_EXCEPTION(StationError, language.cxButton87Click(u"Fr"_s, file));
    QCOMPARE(language.LAnge.Culture(), u"ar-DZ"_s);
    // Puts the owner's write permission back before the folder is removed at the end of the case.
    QFile::setPermissions(m_dir->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// write encodes the letter and CRLF in the LanguageFile's code page. UTF-16LE gives two bytes per
// character and no byte-order mark. A code page that cannot be used must throw before anything is
// written, leaving the earlier file and Arabic untouched.
void tst_Language::fileIsWrittenInTheCodePage()
{
    const LanguageFile utf16(m_dir->path(), u"UTF-16LE"_s);
    utf16.write(u"F"_s);
    QCOMPARE(readBytes(utf16.path()), QByteArray("F\0\r\0\n\0", 6)); // no byte-order mark

    const LanguageFile unknown(m_dir->path(), u"no-such-code-page"_s);
    StationLanguage language;
    QVERIFY_THROWS_EXCEPTION(StationError, language.cxButton87Click(u"Ar"_s, unknown));
    QCOMPARE(readBytes(utf16.path()), QByteArray("F\0\r\0\n\0", 6));
    QCOMPARE(language.LAnge.Culture(), u"ar-DZ"_s);
}

void tst_Language::unknownCodePageKeepsTheLanguage_data()
{
    // Faulty station.ini settings in the working folder; none of them may stop langue.txt from
    // taking effect.
    QTest::addColumn<QByteArray>("stationIni");
    QTest::newRow("unknown code page") << QByteArray("[database]\ncodepage=klingon\n");
    QTest::newRow("empty code page") << QByteArray("[database]\ncodepage=\n");
    QTest::newRow("lock timeout not a number") << QByteArray("[database]\nlocktimeout=soon\n");
}

void tst_Language::unknownCodePageKeepsTheLanguage()
{
    // The station starts in French as langue.txt says; what is wrong in
    // station.ini is for the connection to report, not the language.
    QFETCH(QByteArray, stationIni);
    writeBytes(m_dir->filePath(u"station.ini"_s), stationIni);
    writeBytes(m_dir->filePath(u"langue.txt"_s), "F\r\n");
    // The window is built with the temporary folder as the current directory. The scope guard
    // moves back even when a check returns from the case early.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const auto back = qScopeGuard([&previous] { QDir::setCurrent(previous); });
    QStringList errors;

    TVente_au_comptoir_zedivad window;
    // Error boxes are collected instead of shown, so the case can check that none appeared.
    ErrorBox::setPresenter(window, [&errors](const QString &message) { errors << message; });
    window.ForcatmCreate();
    // Stops the start-up timer that creation arms, so it does not fire during the checks.
    window.Timer1->stop();
    QCOMPARE(errors, QStringList());
    QCOMPARE(window.cxButton87->text(), u"Ar"_s);
    QCOMPARE(window.LAnge.Culture(), window.Fr.Culture());
    QCOMPARE(QLocale().language(), QLocale::French);

    // and a click still switches, writing the letter the station reads back
    QTest::mouseClick(window.cxButton87, Qt::LeftButton);
    QCOMPARE(errors, QStringList());
    QCOMPARE(window.cxButton87->text(), u"Fr"_s);
    QCOMPARE(readBytes(m_dir->filePath(u"langue.txt"_s)), QByteArray("A\r\n"));
}

// Defines main with an application object, which the layout-direction calls and the window need.
QTEST_MAIN(tst_Language)
#include "tst_language.moc"
