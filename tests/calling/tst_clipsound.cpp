// The built-in voice as a customer hears it across a noisy room: every clip
// spoken whole from its vowelled words, every clip as loud as the others, and
// the clips of a call joined without a pause that splits the number.

#include "calling/Announcer.h"
#include "calling/ClipLibrary.h"
#include "calling/RecordingSink.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// 10 ms at the clips' 24 kHz.
constexpr int blockFrames = 240;

// Mean square of each 10 ms block of 16-bit mono samples, full scale = 1.
QList<double> blockPowers(const QByteArray &samples)
{
    QList<double> powers;
    const qsizetype frames = samples.size() / 2;
    for (qsizetype start = 0; start + blockFrames <= frames; start += blockFrames) {
        double sum = 0;
        for (qsizetype i = start; i < start + blockFrames; ++i) {
            const double value = qFromLittleEndian<qint16>(samples.constData() + 2 * i) / 32768.0;
            sum += value * value;
        }
        powers << sum / blockFrames;
    }
    return powers;
}

double decibels(double power)
{
    return 10 * std::log10(power);
}

// The speech level of a clip in dBFS: the RMS over its blocks that are at most
// 30 dB below its loudest, i.e. over the speech and not the pauses (the way
// tools/make-clips.sh measures it when it sets the level).
double speechLevel(const QByteArray &samples)
{
    const QList<double> powers = blockPowers(samples);
    const double top = *std::max_element(powers.cbegin(), powers.cend());
    double sum = 0;
    int kept = 0;
    for (double power : powers) {
        if (power >= top / 1000) {
            sum += power;
            ++kept;
        }
    }
    return decibels(sum / kept);
}

// The longest run of blocks below -50 dBFS between the first and the last
// block above it, in milliseconds.
int longestInnerSilence(const QByteArray &samples)
{
    const QList<double> powers = blockPowers(samples);
    const double quiet = std::pow(10.0, -50.0 / 10);
    const auto loud = [quiet](double power) { return power >= quiet; };
    const auto first = std::find_if(powers.cbegin(), powers.cend(), loud);
    const auto last = std::find_if(powers.crbegin(), powers.crend(), loud).base();
    int longest = 0;
    int run = 0;
    for (auto block = first; block < last; ++block) {
        run = loud(*block) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest * 10;
}

struct ClipWords
{
    QString name;
    QString text;
};

// tools/clip-words.tsv, the words tools/make-clips.sh speaks for each clip.
QList<ClipWords> clipWords()
{
    QFile file(qEnvironmentVariable("STATION_SOURCE_DIR") + u"/tools/clip-words.tsv"_s);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("tools/clip-words.tsv cannot be read: %s", qPrintable(file.errorString()));
    QList<ClipWords> words;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        words.append({ QString::fromUtf8(fields.value(0)), QString::fromUtf8(fields.value(1)) });
    }
    return words;
}

// The text of a LIST/INFO entry of a WAVE image (the clips carry their words
// as ICMT), empty when there is none.
QString infoText(const QByteArray &image, const char *id)
{
    const qsizetype at = image.indexOf(id);
    if (at < 0 || at + 8 > image.size())
        return QString();
    const quint32 size = qFromLittleEndian<quint32>(image.constData() + at + 4);
    return QString::fromUtf8(image.sliced(at + 8, std::min<qsizetype>(size, image.size() - at - 8)))
        .section(QChar(0), 0, 0);
}

// What espeak-ng's Arabic voice says for a text, in its phoneme mnemonics.
QString phonemes(const QString &text)
{
    QProcess espeak;
    espeak.start(u"espeak-ng"_s, { u"-v"_s, u"ar"_s, u"-x"_s, u"-q"_s, text });
    if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0)
        return QString();
    return QString::fromUtf8(espeak.readAllStandardOutput()).simplified();
}

// Why a word of espeak-ng's transcription is not spoken whole, or nothing. In
// its mnemonics a, e, i, o, u are the vowels (":" lengthens), "'" "," "." mark
// stress and syllables, "[" makes the consonant before it emphatic, and "dZ"
// is one consonant. A whole word has a vowel, starts with at most one
// consonant, ends with at most two and has at most two between vowels:
// otherwise some syllable has no vowel ("m?t" for a bare "mi'ah").
QString unspokenSyllables(const QString &word)
{
    QString shape;
    const QString plain = QString(word).replace(u"dZ"_s, u"J"_s).remove(QRegularExpression(u"[',.:\\[]"_s));
    for (QChar c : plain)
        shape += QStringView(u"aeiou").contains(c) ? u'V' : u'C';
    if (!shape.contains(u'V'))
        return u"no vowel at all"_s;
    if (shape.startsWith(u"CC"))
        return u"two consonants before its first vowel"_s;
    if (shape.contains(u"VCCCV"_s) || shape.contains(u"VCCCC"_s))
        return u"three consonants together"_s;
    if (shape.endsWith(u"CCC"))
        return u"three consonants after its last vowel"_s;
    return QString();
}

} // namespace

class TestClipSound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // install-deps installs espeak-ng: without it the words cannot be checked.
        QVERIFY2(!QStandardPaths::findExecutable(u"espeak-ng"_s).isEmpty(), "espeak-ng is not installed");
    }

    void wordsTableNamesEveryClipInOrder()
    {
        QStringList names;
        for (const ClipWords &words : clipWords())
            names << words.name;
        QCOMPARE(names, ClipLibrary::names());
    }

    void clipIsSpokenWhole_data()
    {
        QTest::addColumn<QString>("text");
        for (const ClipWords &words : clipWords())
            QTest::newRow(qPrintable(words.name)) << words.text;
    }

    // Each clip speaks the vowelled words of the table (the script wrote them
    // into the clip's ICMT), and espeak-ng says every syllable of them.
    void clipIsSpokenWhole()
    {
        QFETCH(QString, text);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QCOMPARE(infoText(ClipLibrary().image(name), "ICMT"), text);
        const QString spoken = phonemes(text);
        QVERIFY2(!spoken.isEmpty(), "espeak-ng failed");
        for (const QString &word : spoken.split(u' ')) {
            const QString fault = unspokenSyllables(word);
            QVERIFY2(fault.isEmpty(),
                     qPrintable(u"%1 is spoken \"%2\": \"%3\" has %4"_s.arg(text, spoken, word, fault)));
        }
    }

    void transcriptionCheckCatchesBareConsonants_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("whole");
        QTest::newRow("mi'ah without vowel marks") << u"m?t"_s << false;
        QTest::newRow("arba'ah without vowel marks") << u"?RbAt"_s << false;
        QTest::newRow("mi'ah vowelled") << u"m'i?ah"_s << true;
        QTest::newRow("sifr ends on two consonants") << u"s['i.fR"_s << true;
        QTest::newRow("wajbah, dZ is one consonant") << u"w'adZbah"_s << true;
        QTest::newRow("three consonants inside") << u"t'isRbAah"_s << false;
    }

    void transcriptionCheckCatchesBareConsonants()
    {
        QFETCH(QString, word);
        QFETCH(bool, whole);
        QCOMPARE(unspokenSyllables(word).isEmpty(), whole);
    }

    void clipLoudness_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("median");
        QList<double> levels;
        for (const QString &name : ClipLibrary::names())
            levels << speechLevel(ClipLibrary().clip(name).samples);
        QList<double> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.at(sorted.size() / 2);
        for (qsizetype i = 0; i < levels.size(); ++i)
            QTest::newRow(qPrintable(ClipLibrary::names().at(i))) << levels.at(i) << median;
    }

    // Within 0.5 dB of the median, so that any two clips are within 1 dB of
    // each other: the quietest number is heard as well as the opening word.
    void clipLoudness()
    {
        QFETCH(double, level);
        QFETCH(double, median);
        QVERIFY2(std::abs(level - median) <= 0.5,
                 qPrintable(u"speech level %1 dBFS, the clips' median %2 dBFS"_s.arg(level).arg(median)));
        // Loud enough for a kitchen, with room below full scale.
        QVERIFY2(level > -24 && level < -12, qPrintable(u"speech level %1 dBFS"_s.arg(level)));
    }

    void callHasNoPauseInside_data()
    {
        QTest::addColumn<int>("number");
        for (int number : { 0, 7, 17, 100, 101, 250, 305, 888, 999 })
            QTest::newRow(qPrintable(QString::number(number))) << number;
    }

    // A pause of 100 ms or more between words is heard as a break, and the
    // call as separate words ("three hundred ... and ... five") instead of one
    // number; the words of connected speech join with less. The built-in set
    // joins clips with 50 to 60 ms; espeak-ng's own margins left untrimmed
    // make about 440 ms.
    void callHasNoPauseInside()
    {
        QFETCH(int, number);
        auto recording = std::make_unique<RecordingSink>();
        RecordingSink *sink = recording.get();
        Announcer announcer(std::move(recording), ClipLibrary());
        announcer.appel(number);
        QCOMPARE(sink->streams().size(), 1);
        const int silence = longestInnerSilence(sink->streams().first().samples);
        QVERIFY2(silence < 100, qPrintable(u"a pause of %1 ms inside the call"_s.arg(silence)));
    }
};

QTEST_GUILESS_MAIN(TestClipSound)
#include "tst_clipsound.moc"
