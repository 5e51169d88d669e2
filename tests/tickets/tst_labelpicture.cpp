// Pictures on a label: every stored format, both stored forms, the ways a
// picture fills its box, and a picture that is only a file's path.

#include "TicketTestSupport.h"
#include "tickets/LabelLayoutFile.h"
#include "tickets/LabelRenderer.h"

#include <QTemporaryDir>
#include <QTest>

using namespace TicketTestSupport;

namespace {

constexpr double dpi = 96; // a pixel of the layout to a pixel of the image

QRgb pixelAt(const QImage &image, double x, double y)
{
    return image.pixel(int(x), int(y));
}

bool isRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80;
}

bool isBlue(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80;
}

bool isWhite(QRgb c)
{
    return qGray(c) > 240;
}

/// The picture of pictures.fr3 (20 x 10 pixels, the left half blue, the
/// right half red) as a PNG, in one object of 40 x 40 px at (10, 10) with the
/// given attributes.
LabelReport onePicture(const QString &attributes)
{
    const QString png = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage Name=\"Page1\" "
        "PaperWidth=\"20\" "
        "PaperHeight=\"20\" LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0\" BottomMargin=\"0\">"
        "<TfrxReportTitle Name=\"ReportTitle1\" Height=\"70\"><TfrxPictureView Name=\"Picture1\" Left=\"10\" "
        "Top=\"10\" Width=\"40\" Height=\"40\" %1/></TfrxReportTitle></TfrxReportPage></TfrxReport>");
    return LabelLayoutFile::fromXml(png.arg(attributes).toUtf8(), QStringLiteral("picture.fr3"));
}

QString storedPng()
{
    const LabelReport pictures = LabelLayoutFile::read(fixture(QStringLiteral("pictures.fr3")));
    return pictures.pages().at(0).bands().at(0).objects().at(0).attributes().value(u"Picture.PropData");
}

QImage render(const LabelReport &layout)
{
    return LabelRenderer::renderImage(LabelRenderer::prepare(layout, {}).pages.at(0), dpi);
}

} // namespace

class TestLabelPicture : public QObject
{
    Q_OBJECT

private slots:
    void everyFormat_data();
    void everyFormat();
    void fill_data();
    void fill();
    void pictureFromAFile();
};

void TestLabelPicture::everyFormat_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("PNG") << 0;
    QTest::newRow("JPEG, its length first") << 1;
    QTest::newRow("bitmap, its length first") << 2;
    QTest::newRow("GIF") << 3;
    QTest::newRow("PNG in the newer form, without class name") << 4;
}

void TestLabelPicture::everyFormat()
{
    QFETCH(int, index);
    // Each picture stretched over its 40 x 40 px box, 50 px apart from the left.
    const QImage image = render(LabelLayoutFile::read(fixture(QStringLiteral("pictures.fr3"))));
    keepScreenshot(QStringLiteral("label-pictures.png"), image);
    const double left = index * 50;
    const double top = 18.89765 * 0; // the title band starts at the paper's top
    QVERIFY(isBlue(pixelAt(image, left + 10, top + 20)));
    QVERIFY(isRed(pixelAt(image, left + 30, top + 20)));
    QVERIFY(isWhite(pixelAt(image, left + 45, top + 20)));
}

void TestLabelPicture::fill_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QRect>("blue"); // the blue half where it is expected, in pixels
    QTest::addColumn<QRect>("white"); // part of the box the picture leaves empty

    QTest::newRow("stretched over the box")
        << QStringLiteral("KeepAspectRatio=\"False\"") << QRect(10, 10, 20, 40) << QRect();
    QTest::newRow("in proportion, at the top")
        << QStringLiteral("KeepAspectRatio=\"True\"") << QRect(10, 10, 20, 20) << QRect(10, 31, 40, 19);
    QTest::newRow("in proportion and centred")
        << QStringLiteral("Center=\"True\"") << QRect(10, 20, 20, 20) << QRect(10, 10, 40, 9);
    QTest::newRow("its own size") << QStringLiteral("Stretched=\"False\"") << QRect(10, 10, 10, 10)
                                  << QRect(31, 21, 19, 29);
    QTest::newRow("its own size, centred") << QStringLiteral("Stretched=\"False\" Center=\"True\"")
                                           << QRect(20, 25, 10, 10) << QRect(10, 10, 40, 14);
}

void TestLabelPicture::fill()
{
    QFETCH(QString, attributes);
    QFETCH(QRect, blue);
    QFETCH(QRect, white);

    const QImage image
        = render(onePicture(attributes + QStringLiteral(" Picture.PropData=\"%1\"").arg(storedPng())));
    // Inside the expected rectangle (one pixel in from its edges) all blue.
    for (int y = blue.top() + 1; y < blue.bottom(); ++y) {
        for (int x = blue.left() + 1; x < blue.right(); ++x)
            QVERIFY2(isBlue(image.pixel(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    QVERIFY(!isBlue(image.pixel(blue.right() + 2, blue.center().y())));
    for (int y = white.top() + 1; y < white.bottom(); ++y) {
        for (int x = white.left() + 1; x < white.right(); ++x)
            QVERIFY2(isWhite(image.pixel(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
}

void TestLabelPicture::pictureFromAFile()
{
    // A picture that is only a path: drawn when the file is there, an empty
    // box without error when it is not.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QVERIFY(logo.save(path));
    const QImage drawn
        = render(onePicture(QStringLiteral("KeepAspectRatio=\"False\" FileLink=\"%1\"").arg(path)));
    QVERIFY(isBlue(drawn.pixel(30, 30)));

    const QImage missing
        = render(onePicture(QStringLiteral("FileLink=\"%1\"").arg(dir.filePath(u"absent.png"_qs))));
    QVERIFY(isWhite(missing.pixel(30, 30)));
}

QTEST_MAIN(TestLabelPicture)
#include "tst_labelpicture.moc"
