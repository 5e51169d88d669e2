// A restaurant's own recordings in Voix/: the ones that fit replace the
// built-in clips of their names, the others are refused by name with a reason,
// at the station's start-up and by kitchen-tool clips --folder.

#include "TestHelpers.h"
#include "calling/Announcer.h"
#include "calling/ClipLibrary.h"
#include "calling/RecordingSink.h"
#include "calling/VoiceFolder.h"
#include "forms/StatusBar.h"
#include "forms/TVente_au_comptoir_zedivad.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Writes a tone (half a second unless told) with sox, as a recording program would, in the
// format its arguments give ("-r 44100", "-c 2", ...).
void recordTone(const QString &path, const QStringList &format, int frequency = 440,
                const QString &seconds = u"0.5"_s)
{
    // sox -n generates the tone from nothing ("synth <seconds> sine <frequency>"). If sox fails,
    // its standard error becomes the failure message.
    QProcess sox;
    sox.start(u"sox"_s,
              QStringList { u"-n"_s } + format
                  + QStringList { path, u"synth"_s, seconds, u"sine"_s, QString::number(frequency) });
    QVERIFY2(sox.waitForFinished(30000) && sox.exitCode() == 0, sox.readAllStandardError().constData());
}

// This is the clips' own format, 24000 Hz, mono, 16-bit PCM, which the format refusals ask for.
const QStringList clipFormat { u"-r"_s, u"24000"_s, u"-c"_s, u"1"_s, u"-b"_s, u"16"_s };

// An unreadable file gives an empty array, so a later comparison fails instead of the test
// stopping.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Voix/ as a restaurant may leave it: one good recording (its name in another
// case), and next to it one file for each way of getting it wrong.
void makeVoiceFolder(const QString &folder)
{
    QDir().mkpath(folder);
    // Only fa7.WAV fits. Its name and extension are in a case other than the clip's FA7.
    recordTone(folder + u"/fa7.WAV"_s, clipFormat);
    // Each of the following files fails one rule: sample rate (FA8), channels (FA9), 32-bit float
    // samples (FA10), a name no clip has (FA1000), and a length of 6 s or 60 s against a 5 s limit
    // (FA11, FA12). Together with the two files below, that makes 8 refusals.
    recordTone(folder + u"/FA8.wav"_s, { u"-r"_s, u"44100"_s, u"-c"_s, u"1"_s, u"-b"_s, u"16"_s });
    recordTone(folder + u"/FA9.wav"_s, { u"-r"_s, u"24000"_s, u"-c"_s, u"2"_s, u"-b"_s, u"16"_s });
    recordTone(folder + u"/FA10.wav"_s,
               { u"-r"_s, u"24000"_s, u"-c"_s, u"1"_s, u"-b"_s, u"32"_s, u"-e"_s, u"floating-point"_s });
    recordTone(folder + u"/FA1000.wav"_s, clipFormat);
    recordTone(folder + u"/FA11.wav"_s, clipFormat, 440, u"6"_s);
    recordTone(folder + u"/FA12.wav"_s, clipFormat, 440, u"60"_s);
    // A copy cut off half-way.
    recordTone(folder + u"/TALABIA.wav"_s, clipFormat);
    QFile cut(folder + u"/TALABIA.wav"_s);
    // Halving the file after sox wrote it leaves a header that promises more data than the file
    // holds.
    QVERIFY(cut.resize(cut.size() / 2));
    QFile text(folder + u"/WA.wav"_s);
    QVERIFY(text.open(QIODevice::WriteOnly));
    // WA.wav holds plain text with no RIFF header at all.
    text.write("wa, the word for and\n");
}

} // namespace

class TestVoiceFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The folder is built once here, under m_directory, and every test below checks it again
        // with VoiceFolder::check.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_directory.isValid());
        makeVoiceFolder(voix());
    }

    void fittingRecordingReplacesItsClip()
    {
        const VoiceFolder voice = VoiceFolder::check(voix());
        // Only FA7 is accepted. The key is the clip's own name, and the value keeps the file's
        // path with its original case.
        QCOMPARE(voice.recordings.keys(), QStringList { u"FA7"_s });
        QCOMPARE(voice.recordings.value(u"FA7"_s), voix() + u"/fa7.WAV"_s);
    }

    void refusedFileIsNamedWithItsReason_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong sample rate") << u"FA8.wav"_s << u"FA8.wav : enregistré en 44100 Hz, mono"_s;
        QTest::newRow("stereo") << u"FA9.wav"_s << u"FA9.wav : enregistré en 24000 Hz, stéréo"_s;
        QTest::newRow("floating point") << u"FA10.wav"_s << u"32 bits non PCM"_s;
        QTest::newRow("too long") << u"FA11.wav"_s
                                  << u"FA11.wav : dure 6.0 s, une annonce en prend au plus 5 s"_s;
        QTest::newRow("far too long, not read")
            << u"FA12.wav"_s << u"FA12.wav : dure 60.0 s, une annonce en prend au plus 5 s"_s;
        QTest::newRow("unknown name") << u"FA1000.wav"_s << u"FA1000.wav : aucune annonce ne porte ce nom"_s;
        QTest::newRow("cut off") << u"TALABIA.wav"_s << u"TALABIA.wav : fichier WAVE abîmé ou tronqué"_s;
        QTest::newRow("not a sound file") << u"WA.wav"_s << u"WA.wav : ce n'est pas un fichier WAVE"_s;
    }

    void refusedFileIsNamedWithItsReason()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const VoiceFolder voice = VoiceFolder::check(voix());
        // All eight files other than fa7.WAV are refused, each as its own refusal.
        QCOMPARE(voice.refused.size(), 8);
        const auto refusal
            = std::find_if(voice.refused.cbegin(), voice.refused.cend(),
                           [&file](const VoiceFolder::Refusal &r) { return r.fileName == file; });
        QVERIFY2(refusal != voice.refused.cend(), qPrintable(voice.refusedFiles().join(u", "_s)));
        QVERIFY2(refusal->reason.contains(reason), qPrintable(refusal->reason));
        // Refusals for a wrong format also end with the format that is needed.
        if (reason.contains(u"enregistré en"_s))
            QVERIFY2(refusal->reason.endsWith(u"il faut 24000 Hz, mono, 16 bits PCM"_s),
                     qPrintable(refusal->reason));
    }

    // The call goes through the recording in place of FA7, and through the
    // built-in clips everywhere a file was refused.
    void announcementPlaysTheRecording()
    {
        const ClipLibrary builtIn;
        const ClipLibrary voice = builtIn.withRecordings(VoiceFolder::check(voix()));
        auto recording = std::make_unique<RecordingSink>();
        RecordingSink *sink = recording.get();
        Announcer announcer(std::move(recording), voice);

        announcer.appel(7);
        const QByteArray tone = WaveClip::parse(u"fa7"_s, fileBytes(voix() + u"/fa7.WAV"_s)).samples;
        // Half a second at 24000 Hz is 12000 frames of 2 bytes each, which is 24000 bytes.
        QCOMPARE(tone.size(), 24000); // half a second
        // The call for 7 is the built-in TALABIA followed directly by the recorded tone, with
        // nothing between them.
        QCOMPARE(sink->streams().last().samples, builtIn.clip(u"TALABIA"_s).samples + tone);

        announcer.appel(8);
        // FA8.wav was refused, so the call for 8 uses the built-in FA8.
        QCOMPARE(sink->streams().last().samples,
                 builtIn.clip(u"TALABIA"_s).samples + builtIn.clip(u"FA8"_s).samples);
    }

    void twoFilesForOneClipKeepTheFirst()
    {
        QTemporaryDir folder;
        recordTone(folder.filePath(u"FA5.wav"_s), clipFormat, 300);
        recordTone(folder.filePath(u"fa5.wav"_s), clipFormat, 600);
        const VoiceFolder voice = VoiceFolder::check(folder.path());
        // FA5.wav and fa5.wav both name the clip FA5. FA5.wav is kept, and the other file is
        // refused with a reason that names the file that was kept.
        QCOMPARE(voice.recordings.value(u"FA5"_s), folder.filePath(u"FA5.wav"_s));
        QCOMPARE(voice.refused.size(), 1);
        QCOMPARE(voice.refused.first().fileName, u"fa5.wav"_s);
        QVERIFY2(voice.refused.first().reason.contains(u"FA5.wav"_s),
                 qPrintable(voice.refused.first().reason));
    }

    void folderWithoutRecordings()
    {
        // A missing folder is not an error: it gives no recordings and no refusals.
        const VoiceFolder missing = VoiceFolder::check(m_directory.filePath(u"no such folder"_s));
        QVERIFY(missing.recordings.isEmpty());
        QVERIFY(missing.refused.isEmpty());
    }

    // The station starts in a working directory with that Voix/: the status
    // bar names every refused file, the tool tip gives each reason, and its
    // voice takes the recording.
    void stationSaysRefusedFilesAtStartUp()
    {
        const QString previous = QDir::currentPath();
        // The window reads Voix/ from the current directory while it is being built. The directory
        // is restored right after construction so that later tests do not run inside m_directory.
        QVERIFY(QDir::setCurrent(m_directory.path()));
        TVente_au_comptoir_zedivad window;
        QVERIFY(QDir::setCurrent(previous));
        window.show();

        QLabel *notice = window.dxStatusBar1->panel(TVente_au_comptoir_zedivad::soundPanel);
        QVERIFY(notice->isVisible());
        // The status bar counts the refused files and names each one. The tool tip carries each
        // reason and says that the built-in voice is used in their place.
        QVERIFY2(notice->text().startsWith(u"Voix : 8 fichiers refusés : "_s), qPrintable(notice->text()));
        const VoiceFolder voice = VoiceFolder::check(voix());
        for (const VoiceFolder::Refusal &refusal : voice.refused) {
            QVERIFY2(notice->text().contains(refusal.fileName), qPrintable(notice->text()));
            QVERIFY2(notice->toolTip().contains(refusal.reason), qPrintable(notice->toolTip()));
        }
        // The accepted recording is not listed among the refused files.
        QVERIFY(!notice->text().contains(u"fa7.WAV"_s));
        QVERIFY2(notice->toolTip().startsWith(u"La voix d'origine les remplace :\n"_s),
                 qPrintable(notice->toolTip()));
        // The window's announcer holds the bytes of fa7.WAV for FA7, while the refused FA8 keeps
        // the built-in image.
        QCOMPARE(window.announcer().clips().image(u"FA7"_s), fileBytes(voix() + u"/fa7.WAV"_s));
        QCOMPARE(window.announcer().clips().image(u"FA8"_s), ClipLibrary().image(u"FA8"_s));
    }

    void stationWithoutVoiceFolderSaysNothing()
    {
        QTemporaryDir empty;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(empty.path()));
        TVente_au_comptoir_zedivad window;
        QVERIFY(QDir::setCurrent(previous));
        // Without a Voix/ folder the sound panel stays empty and every clip stays built-in.
        QCOMPARE(window.dxStatusBar1->panelText(TVente_au_comptoir_zedivad::soundPanel), QString());
        QCOMPARE(window.announcer().clips().image(u"FA7"_s), ClipLibrary().image(u"FA7"_s));
    }

    void kitchenToolChecksTheFolder()
    {
        const TestHelpers::ToolRun run = TestHelpers::runKitchenTool({ u"clips"_s, u"--folder"_s, voix() });
        // Any refusal makes the tool exit with status 1, yet it still lists every clip. Each line
        // gives the clip's name, its duration and then its source: the accepted file's name, or
        // "voix d'origine" for a built-in clip.
        QCOMPARE(run.status, 1);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), ClipLibrary::names().size());
        QVERIFY2(lines.contains(u"FA7\t0.500 s\tfa7.WAV"_s), qPrintable(run.out));
        QVERIFY2(lines.filter(u"FA8\t"_s).value(0).endsWith(u"\tvoix d'origine"_s), qPrintable(run.out));
        const VoiceFolder voice = VoiceFolder::check(voix());
        for (const VoiceFolder::Refusal &refusal : voice.refused)
            QVERIFY2(run.err.contains(refusal.reason), qPrintable(run.err));

        // Only what fits: nothing to say, status 0.
        QTemporaryDir good;
        // The copy is renamed FA7.wav, so the name is in another case than the accepted source
        // file.
        QVERIFY(QFile::copy(voix() + u"/fa7.WAV"_s, good.filePath(u"FA7.wav"_s)));
        const TestHelpers::ToolRun clean
            = TestHelpers::runKitchenTool({ u"clips"_s, u"--folder"_s, good.path() });
        // A folder where everything fits gives status 0 and nothing on standard error.
        QCOMPARE(clean.status, 0);
        QCOMPARE(clean.err, QString());
    }

private:
    // Voix/ lives inside m_directory, so the tests can point the station at it by making
    // m_directory the current directory.
    QString voix() const { return m_directory.filePath(u"Voix"_s); }

    // The temporary directory, and the Voix/ folder inside it, are removed when the test object is
    // destroyed.
    QTemporaryDir m_directory;
};

QTEST_MAIN(TestVoiceFolder)
#include "tst_voicefolder.moc"
