// Calling a number out: which clips, in which order, in one stream, and what
// happens when a clip or the sound device is missing.

#include "calling/AnnouncementPlan.h"
#include "calling/Announcer.h"
#include "calling/ClipLibrary.h"
#include "calling/RecordingSink.h"
#include "calling/WavFileSink.h"
#include "calling/WaveWriter.h"
#include "data/StationError.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

using namespace Qt::StringLiterals;

namespace {

// The format every built-in clip must have (checked in builtInClipsAreCompleteAndInTheClipFormat)
// and the format of each recorded stream: 24000 frames a second, one channel, 16 bits.
const AudioFormat clipFormat { 24000, 1, 16 };

// A clip whose samples tell it apart: frames of its own value.
QByteArray samplesOf(char value, int frames)
{
    // Each frame is two bytes, the value then a zero byte: samplesOf(1, 50) gives 100 bytes, and
    // at 24000 frames a second that is about 2 ms of sound.
    QByteArray bytes;
    for (int i = 0; i < frames; ++i)
        bytes.append(value).append('\0');
    return bytes;
}

void writeClip(const QString &folder, const QString &name, const QByteArray &image)
{
    // The clip is the name with ".wav" in the folder given; a ClipLibrary built on that folder is
    // what reads it.
    QFile file(folder + u'/' + name + u".wav"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
}

// Pairs the announcer with the recording sink it was given, so a test can read what was played
// through sink while announcer holds the sink.
struct Station
{
    RecordingSink *sink;
    std::unique_ptr<Announcer> announcer;
};

// With no argument the library is the default-constructed ClipLibrary, which
// builtInClipsAreCompleteAndInTheClipFormat checks holds every name of ClipLibrary::names().
Station stationWith(const ClipLibrary &clips = ClipLibrary())
{
    auto sink = std::make_unique<RecordingSink>();
    RecordingSink *raw = sink.get();
    return { raw, std::make_unique<Announcer>(std::move(sink), clips) };
}

} // namespace

class TestAnnouncement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plan_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("clips");

        QTest::newRow("0 is two clips") << 0 << QStringList { u"TALABIA"_s, u"FA0"_s };
        QTest::newRow("7") << 7 << QStringList { u"TALABIA"_s, u"FA7"_s };
        QTest::newRow("99") << 99 << QStringList { u"TALABIA"_s, u"FA99"_s };
        QTest::newRow("100 is a number clip") << 100 << QStringList { u"TALABIA"_s, u"FA100"_s };
        // Above 100 a number is its hundred clip, WA, then one clip for the rest under 100: 101
        // gives FA100, WA, FA1, and 199 gives FA100, WA, FA99.
        QTest::newRow("101 is four clips")
            << 101 << QStringList { u"TALABIA"_s, u"FA100"_s, u"WA"_s, u"FA1"_s };
        QTest::newRow("110") << 110 << QStringList { u"TALABIA"_s, u"FA100"_s, u"WA"_s, u"FA10"_s };
        QTest::newRow("200 is a whole hundred") << 200 << QStringList { u"TALABIA"_s, u"FA200"_s };
        QTest::newRow("250") << 250 << QStringList { u"TALABIA"_s, u"FA200"_s, u"WA"_s, u"FA50"_s };
        // A rest of 05 is called as FA5; a whole hundred such as 200 or 900 has no WA and no rest.
        QTest::newRow("305 drops the zero")
            << 305 << QStringList { u"TALABIA"_s, u"FA300"_s, u"WA"_s, u"FA5"_s };
        QTest::newRow("999") << 999 << QStringList { u"TALABIA"_s, u"FA900"_s, u"WA"_s, u"FA99"_s };
        QTest::newRow("900") << 900 << QStringList { u"TALABIA"_s, u"FA900"_s };
        QTest::newRow("199") << 199 << QStringList { u"TALABIA"_s, u"FA100"_s, u"WA"_s, u"FA99"_s };
        // No thousands among the clips: such numbers are called digit by digit
        // rather than as their first three digits (1234 as 123).
        QTest::newRow("1000 digit by digit")
            << 1000 << QStringList { u"TALABIA"_s, u"FA1"_s, u"FA0"_s, u"FA0"_s, u"FA0"_s };
        QTest::newRow("1234 digit by digit")
            << 1234 << QStringList { u"TALABIA"_s, u"FA1"_s, u"FA2"_s, u"FA3"_s, u"FA4"_s };
        QTest::newRow("2005 digit by digit")
            << 2005 << QStringList { u"TALABIA"_s, u"FA2"_s, u"FA0"_s, u"FA0"_s, u"FA5"_s };
        // INT_MAX has ten digits, so the plan is TALABIA followed by ten single-digit clips.
        QStringList biggest { u"TALABIA"_s };
        for (const QChar digit : u"2147483647"_s)
            biggest << u"FA"_s + digit;
        QTest::newRow("largest order number") << INT_MAX << biggest;
    }

    void plan()
    {
        QFETCH(int, number);
        QFETCH(QStringList, clips);
        QCOMPARE(AnnouncementPlan::clipsFor(number), clips);
    }

    // Numbers from 0 up to 2999 cover both the hundreds path and the digit-by-digit path from
    // 1000. Every plan starts with TALABIA, never uses WAJBA, and only asks for the 112 names the
    // library offers, none of them repeated.
    void everyPlannedClipIsInTheSet()
    {
        const QStringList set = ClipLibrary::names();
        QCOMPARE(set.size(), 112);
        QCOMPARE(QSet<QString>(set.cbegin(), set.cend()).size(), 112);
        for (int number = 0; number < 3000; ++number) {
            const QStringList clips = AnnouncementPlan::clipsFor(number);
            QCOMPARE(clips.first(), u"TALABIA"_s);
            QVERIFY(!clips.contains(u"WAJBA"_s));
            for (const QString &clip : clips)
                QVERIFY2(set.contains(clip), qPrintable(u"%1 asks for %2"_s.arg(number).arg(clip)));
        }
    }

    void builtInClipsAreCompleteAndInTheClipFormat()
    {
        const ClipLibrary clips;
        for (const QString &name : ClipLibrary::names()) {
            const QByteArray image = clips.image(name);
            const WaveClip clip = WaveClip::parse(name, image);
            QCOMPARE(clip.format, clipFormat);
            QVERIFY2(clip.seconds() > 0.2 && clip.seconds() < 3.0, qPrintable(name));
            // A 16-byte fmt chunk right after the header. (The delivered clips also
            // carry a LIST/INFO chunk; a recording that replaces one need not.)
            QCOMPARE(image.sliced(12, 8), QByteArray("fmt \x10\0\0\0", 8));
        }
    }

    void negativeNumbersAreRefusedBeforeAnySound_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("-1") << -1;
        QTest::newRow("-250") << -250;
        QTest::newRow("smallest int") << INT_MIN;
    }

    // openAttempts() being zero shows that the refusal comes before the sink is even opened, and
    // the message quotes the number, INT_MIN included.
    void negativeNumbersAreRefusedBeforeAnySound()
    {
        QFETCH(int, number);
        Station station = stationWith();
        try {
            station.announcer->appel(number);
            QFAIL("a negative number was called");
        } catch (const StationError &error) {
            QVERIFY2(error.message().contains(QString::number(number)), qPrintable(error.message()));
        }
        QCOMPARE(station.sink->openAttempts(), 0);
    }

    void announcementIsTheClipsBackToBack_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("7") << 7;
        QTest::newRow("250") << 250;
        QTest::newRow("1234") << 1234;
    }

    // One call is one stream, closed at its end. Its samples are the clips' samples back to back,
    // in plan order, with nothing between them: 1234 is five clips.
    void announcementIsTheClipsBackToBack()
    {
        QFETCH(int, number);
        Station station = stationWith();
        station.announcer->appel(number);

        QCOMPARE(station.sink->streams().size(), 1);
        const RecordingSink::Stream &stream = station.sink->streams().first();
        QVERIFY(stream.closed);
        QCOMPARE(stream.format, clipFormat);
        QCOMPARE(stream.clips, AnnouncementPlan::clipsFor(number));

        QByteArray expected;
        for (const QString &name : stream.clips)
            expected += ClipLibrary().clip(name).samples;
        QCOMPARE(stream.samples.size(), expected.size());
        QVERIFY(stream.samples == expected);
    }

    void missingOrDamagedClipEndsTheAnnouncement_data()
    {
        QTest::addColumn<QByteArray>("fa5");
        QTest::addColumn<QString>("error");

        QTest::newRow("missing") << QByteArray() << u"Resource FA5 not found"_s;
        // The image of 100 frames loses its last 20 bytes, so it is no longer a whole clip.
        QTest::newRow("truncated") << WaveWriter::image(clipFormat, samplesOf(5, 100)).chopped(20)
                                   << u"Le son FA5 ne peut pas être joué"_s;
        // Stereo at 44100 Hz is not the clip format, and the message names the rate it found.
        QTest::newRow("another format") << WaveWriter::image({ 44100, 2, 16 }, samplesOf(5, 100))
                                        << u"Le son FA5 ne peut pas être joué : il est en 44100 Hz"_s;
    }

    void missingOrDamagedClipEndsTheAnnouncement()
    {
        QFETCH(QByteArray, fa5);
        QFETCH(QString, error);

        // The folder holds TALABIA and, in two of the rows, FA5. Number 5's plan is TALABIA then
        // FA5, so the failure comes at the second clip.
        QTemporaryDir folder;
        writeClip(folder.path(), u"TALABIA"_s, WaveWriter::image(clipFormat, samplesOf(1, 50)));
        if (!fa5.isEmpty())
            writeClip(folder.path(), u"FA5"_s, fa5);
        Station station = stationWith(ClipLibrary(folder.path()));

        try {
            station.announcer->appel(5);
            QFAIL("the announcement went through");
        } catch (const StationError &e) {
            // Only the start of the message is compared; the text after it is free.
            QCOMPARE(e.message().left(error.size()), error);
        }
        // What was played before the failing clip stays played, and the stream is finished.
        QCOMPARE(station.sink->streams().size(), 1);
        QCOMPARE(station.sink->streams().first().clips, QStringList { u"TALABIA"_s });
        // The 100 bytes of the TALABIA clip reached the sink before FA5 failed.
        QCOMPARE(station.sink->streams().first().samples, samplesOf(1, 50));
        QVERIFY(station.sink->streams().first().closed);
    }

    void noSoundDeviceSkipsAndSaysSoOnce()
    {
        Station station = stationWith();
        // The sink refuses to open from now on, as a station with no sound card would.
        station.sink->setAvailable(false);
        QSignalSpy unavailable(station.announcer.get(), &Announcer::soundUnavailable);

        station.announcer->appel(12);
        station.announcer->appel(305);
        // Each call still tries to open the device, but soundUnavailable is sent only for the
        // first failure, not for every call, and nothing is recorded.
        QCOMPARE(station.sink->openAttempts(), 2);
        QCOMPARE(unavailable.size(), 1);
        QVERIFY(!unavailable.first().first().toString().isEmpty());
        QVERIFY(station.sink->streams().isEmpty());

        // A missing clip is still an error when there is no device to play it on.
        QTemporaryDir empty;
        // The folder holds no clip at all, so TALABIA is missing. The clips are still looked up
        // when no device opens, and the missing one throws StationError.
        Station bare = stationWith(ClipLibrary(empty.path()));
        bare.sink->setAvailable(false);
        QVERIFY_THROWS_EXCEPTION(StationError, bare.announcer->appel(1));
    }

    // The WAV file sink writes the whole announcement as one file; it is parsed back to compare
    // its format and its samples with the clips of 250 laid end to end.
    void wavFileHoldsTheWholeAnnouncement()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"call.wav"_s);
        Announcer announcer(std::make_unique<WavFileSink>(file), ClipLibrary());
        announcer.appel(250);

        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const WaveClip whole = WaveClip::parse(u"call"_s, written.readAll());
        QCOMPARE(whole.format, clipFormat);
        QByteArray expected;
        for (const QString &name : AnnouncementPlan::clipsFor(250))
            expected += ClipLibrary().clip(name).samples;
        QVERIFY(whole.samples == expected);
    }

    // The folder has TALABIA but no FA5, so calling 5 fails part way through. The file written
    // beforehand must still read "earlier": a failed call leaves an existing file as it was.
    void failedAnnouncementLeavesTheWavFileAlone()
    {
        QTemporaryDir folder;
        writeClip(folder.path(), u"TALABIA"_s, WaveWriter::image(clipFormat, samplesOf(1, 50)));
        const QString file = folder.filePath(u"call.wav"_s);
        {
            QFile before(file);
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("earlier");
        }
        Announcer announcer(std::make_unique<WavFileSink>(file), ClipLibrary(folder.path()));
        QVERIFY_THROWS_EXCEPTION(StationError, announcer.appel(5));
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), "earlier"_ba);
    }
};

QTEST_GUILESS_MAIN(TestAnnouncement)
#include "tst_announcement.moc"
