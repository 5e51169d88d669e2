// kitchen-tool announce and clips, run as an installer runs them.

#include "TestHelpers.h"
#include "calling/ClipLibrary.h"
#include "calling/WaveClip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Run = TestHelpers::ToolRun;

// Every run goes through TestHelpers::runKitchenTool, and the tests read only the exit status,
// standard output and standard error of the Run it returns.
Run kitchenTool(const QStringList &arguments)
{
    return TestHelpers::runKitchenTool(arguments);
}

} // namespace

// Each test starts a separate kitchen-tool process, so no state carries from one test to the next.
class TestToolCalling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void announcePlan_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");

        // With --plan the tool prints one clip name per line, in the order the clips are played:
        // 305 becomes the opening clip, the hundreds, WA and the units.
        QTest::newRow("305") << QStringList { u"announce"_s, u"305"_s, u"--plan"_s }
                             << u"TALABIA\nFA300\nWA\nFA5\n"_s;
        // Options may come before the number as well as after it.
        QTest::newRow("option first")
            << QStringList { u"announce"_s, u"--plan"_s, u"100"_s } << u"TALABIA\nFA100\n"_s;
        // Past 999 the expected plan speaks the number digit by digit, so 1234 is four
        // single-digit clips and not a thousands clip.
        QTest::newRow("1234") << QStringList { u"announce"_s, u"1234"_s, u"--plan"_s }
                              << u"TALABIA\nFA1\nFA2\nFA3\nFA4\n"_s;
    }

    void announcePlan()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        const Run run = kitchenTool(arguments);
        QCOMPARE(run.status, 0);
        // The comparison is exact, so any extra line or a missing final newline fails.
        QCOMPARE(run.out, out);
    }

    void badNumbersFail_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        // Each refused input must exit with status 1, print nothing on standard output, and name
        // the offending token on standard error. When there is no number at all, the error asks
        // which order number to announce.
        QTest::newRow("negative") << QStringList { u"announce"_s, u"-3"_s, u"--plan"_s } << u"-3"_s;
        QTest::newRow("not a number") << QStringList { u"announce"_s, u"12a"_s, u"--plan"_s } << u"12a"_s;
        QTest::newRow("too large") << QStringList { u"announce"_s, u"99999999999"_s, u"--plan"_s }
                                   << u"99999999999"_s;
        QTest::newRow("no number") << QStringList { u"announce"_s, u"--plan"_s } << u"which order number"_s;
        QTest::newRow("--wav without a file")
            << QStringList { u"announce"_s, u"5"_s, u"--wav"_s } << u"--wav"_s;
        // A second number is refused and named, rather than being ignored.
        QTest::newRow("two numbers") << QStringList { u"announce"_s, u"5"_s, u"6"_s } << u"6"_s;
    }

    void badNumbersFail()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = kitchenTool(arguments);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void announceToWavFile()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"250.wav"_s);
        const Run run = kitchenTool({ u"announce"_s, u"250"_s, u"--wav"_s, file });
        QCOMPARE(run.status, 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The frame count of the written file must equal the sum of the four clips that 250 is
        // planned as. Any silence or padding added between clips would make the call longer than
        // this sum.
        const WaveClip call = WaveClip::parse(u"250.wav"_s, written.readAll());
        qint64 frames = 0;
        for (const QString &name : { u"TALABIA"_s, u"FA200"_s, u"WA"_s, u"FA50"_s })
            frames += ClipLibrary().clip(name).frameCount();
        QCOMPARE(call.frameCount(), frames);
        // The file keeps the clips' own format: 24000 Hz, mono, 16 bits.
        QCOMPARE(call.format, (AudioFormat { 24000, 1, 16 }));
    }

    void clipsListsEveryClip()
    {
        const Run run = kitchenTool({ u"clips"_s });
        QCOMPARE(run.status, 0);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // There is one line per built-in clip. Each line starts with the clip's name and a tab,
        // and ends with a duration in seconds.
        QCOMPARE(lines.size(), ClipLibrary::names().size());
        QVERIFY2(lines.first().startsWith(u"TALABIA\t"_s) && lines.first().endsWith(u" s"_s),
                 qPrintable(lines.first()));

        // A folder of replacements with one clip missing and one damaged.
        QTemporaryDir folder;
        // The replacements are copied from the built-in resources, except FA7.
        for (const QString &name : ClipLibrary::names()) {
            if (name != u"FA7")
                QFile::copy(u":/voice/"_s + name + u".wav"_s, folder.filePath(name + u".wav"_s));
        }
        // QFile::copy does not overwrite an existing file, so the copy of WA is removed first and
        // then rewritten with a bare four-byte "RIFF".
        QFile::remove(folder.filePath(u"WA.wav"_s));
        QFile damaged(folder.filePath(u"WA.wav"_s));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("RIFF");
        damaged.close();
        const Run check = kitchenTool({ u"clips"_s, u"--folder"_s, folder.path() });
        // Both faults are reported on standard error with status 1. The two clips are left out of
        // the listing and every other clip still gets its line.
        QCOMPARE(check.status, 1);
        QVERIFY2(check.err.contains(u"Resource FA7 not found"_s), qPrintable(check.err));
        QVERIFY2(check.err.contains(u"WA ne peut pas être joué"_s), qPrintable(check.err));
        QCOMPARE(check.out.split(u'\n', Qt::SkipEmptyParts).size(), ClipLibrary::names().size() - 2);
    }
};

QTEST_GUILESS_MAIN(TestToolCalling)
#include "tst_toolcalling.moc"
