#include "app/SplashScreen.h"

#include "app/SplashScreenBitmap.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

/// The splash window: draws the premultiplied bitmap it was given, replacing
/// the (transparent) background, so that alpha 0 lets the desktop through.
class SplashWindow : public QWidget
{
public:
    SplashWindow()
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("SplashForm"));
    }

    void setBitmap(const QImage &bitmap)
    {
        m_bitmap = bitmap;
        update();
    }
    const QImage &bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.drawImage(0, 0, m_bitmap);
    }

private:
    QImage m_bitmap;
};

/// The pixels whose alpha is not 0.
QRegion opaqueRegion(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage shape(argb.size(), QImage::Format_MonoLSB);
    shape.setColorCount(2);
    shape.setColor(0, qRgb(255, 255, 255)); // outside
    shape.setColor(1, qRgb(0, 0, 0)); // inside: a bitmap's set pixels make the region
    shape.fill(0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                shape.setPixel(x, y, 1);
        }
    }
    return QRegion(QBitmap::fromImage(shape));
}

} // namespace

TSplash::TSplash()
    : SplashForm(std::make_unique<SplashWindow>())
{
}

TSplash::TSplash(const QImage &Image)
    : TSplash()
{
    setImage(Image);
}

TSplash::~TSplash()
{
    SplashForm.reset();
    FImage = QImage();
}

void TSplash::setImage(const QImage &Image)
{
    // QImage shares its pixels until one side writes: a change the caller
    // makes to its image afterwards never reaches the splash.
    FImage = Image;
}

void TSplash::Show(bool StayOnTop)
{
    if (FImage.isNull())
        return;
    SplashForm->setWindowFlag(Qt::FramelessWindowHint, true);
    SplashForm->setFixedSize(FImage.size());
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    SplashForm->move(desktop.x() + (desktop.width() - FImage.width()) / 2,
                     desktop.y() + (desktop.height() - FImage.height()) / 2);
    SplashForm->setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    ApplyLayeredImage();
    SplashForm->show();

    // The caller blocks the thread right after this (the second of start-up):
    // the window must be mapped and drawn before that, since nothing is
    // processed while it waits.
    const QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired() && !(SplashForm->windowHandle() && SplashForm->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    SplashForm->repaint();
    QCoreApplication::processEvents();
}

void TSplash::Close()
{
    SplashForm->close();
}

void TSplash::ApplyLayeredImage()
{
    QImage bitmap;
    PremultiplyBitmap(bitmap, FImage);
    static_cast<SplashWindow *>(SplashForm.get())->setBitmap(bitmap);
    // Fully transparent pixels are no part of the window: without a
    // compositing window manager the system would show them black. With one
    // the shape changes nothing, since those pixels are invisible anyway.
    SplashForm->setMask(opaqueRegion(FImage));
}

QImage TSplash::logo()
{
    return QImage(QStringLiteral(":/splash/LOGO"));
}

std::unique_ptr<TSplash> TSplash::showStartup(std::chrono::milliseconds duration)
{
    auto splash = [] {
        const QImage image = logo();
        return Create(image);
    }(); // the loaded image is freed here; the splash holds its own copy
    splash->Show(true);
    QThread::msleep(static_cast<unsigned long>(duration.count()));
    splash->Close();
    return splash;
}
