// The station's windows on a real X server without a compositing window
// manager, as a person sees them: the splash lets the desktop through where
// its picture is transparent, the customer display has no title text and the
// program's icon, the validated-orders dialog's caption stands alone, and a
// second copy brings the station forward without hiding the dialog open over it.

#include "app/ErrorBox.h"
#include "app/NativeWindow.h"
#include "app/SingleInstance.h"
#include "app/SplashScreen.h"
#include "data/DbConnection.h"
#include "forms/StationLook.h"
#include "forms/TFAfficher_Numero.h"
#include "forms/TF_liste_commande.h"
#include "forms/TVente_au_comptoir_zedivad.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

bool exposed(QWidget &widget)
{
    return widget.windowHandle() && widget.windowHandle()->isExposed();
}

/// The top-level X windows, bottom first, as the X server stacks them.
QList<xcb_window_t> stacking()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QList<xcb_window_t> result;
    xcb_query_tree_reply_t *tree
        = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return result;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        result << children[i];
    free(tree);
    return result;
}

} // namespace

class TestDesktopWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splashShowsTheDesktopWhereAlphaIsZero();
    void customerDisplayHasNoTitleAndTheIcon();
    void dialogCaptionStandsAlone();
    void secondCopyKeepsTheDialogInFront();
};

void TestDesktopWindows::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server (the test runs under xvfb-run)");
    // as the station names itself
    QCoreApplication::setApplicationName(u"Station cuisine"_s);
}

void TestDesktopWindows::splashShowsTheDesktopWhereAlphaIsZero()
{
    // the desktop: a green window over the whole screen
    QWidget desktop(nullptr, Qt::FramelessWindowHint);
    desktop.setAutoFillBackground(true);
    QPalette palette = desktop.palette();
    palette.setColor(QPalette::Window, Qt::green);
    desktop.setPalette(palette);
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.show();
    QTRY_VERIFY(exposed(desktop));

    // left half fully transparent (red underneath), right half opaque blue
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 0, 0, 0));
    for (int y = 0; y < 100; ++y) {
        for (int x = 100; x < 200; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 255, 255));
    }
    TSplash splash(picture);
    splash.Show(true);
    QTest::qWait(200);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint origin = screen.center() - QPoint(100, 50);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const auto at = [&](int x, int y) { return QColor(shot.pixel(origin + QPoint(x, y))); };
    QCOMPARE(at(50, 50), QColor(Qt::green)); // the desktop shows through
    QCOMPARE(at(0, 0), QColor(Qt::green));
    QCOMPARE(at(150, 50), QColor(Qt::blue)); // the picture keeps its colours
    QCOMPARE(at(199, 99), QColor(Qt::blue));
    splash.Close();
}

void TestDesktopWindows::customerDisplayHasNoTitleAndTheIcon()
{
    TFAfficher_Numero display;
    display.showInFront();
    QTRY_VERIFY(exposed(display));
    QCOMPARE(display.windowTitle(), QString());
    // not even the program's name, which the desktop would put in place of an empty title
    QTRY_COMPARE(NativeWindow::titleOnDesktop(display.windowHandle()), QString());
    QCOMPARE(display.windowIcon().pixmap(32).toImage(), StationLook::windowIcon().pixmap(32).toImage());
    QCOMPARE(display.windowHandle()->icon().pixmap(32).toImage(),
             StationLook::windowIcon().pixmap(32).toImage());

    // closed and opened again, still without a title
    display.close();
    display.showInFront();
    QTRY_VERIFY(exposed(display));
    QCOMPARE(NativeWindow::titleOnDesktop(display.windowHandle()), QString());
}

void TestDesktopWindows::dialogCaptionStandsAlone()
{
    DbConnection connection; // never opened: only the window is looked at
    TF_liste_commande dialog(connection, {}, {});
    ErrorBox::setPresenter(dialog, [](const QString &) {});
    dialog.show();
    QTRY_VERIFY(exposed(dialog));
    QCOMPARE(NativeWindow::titleOnDesktop(dialog.windowHandle()), u"Liste Commande  "_s);
    dialog.close();
}

void TestDesktopWindows::secondCopyKeepsTheDialogInFront()
{
    TVente_au_comptoir_zedivad window;
    ErrorBox::setPresenter(window, [](const QString &) {});
    const QString identity = u"TST_DESKTOPWINDOWS_%1"_s.arg(QCoreApplication::applicationPid());
    QVERIFY(window.installDesktopComponents(identity));
    window.show();
    QTRY_VERIFY(exposed(window));

    // a modal dialog over the window, as the login dialog is
    QDialog login(&window);
    login.setWindowModality(Qt::ApplicationModal);
    login.resize(300, 200);
    login.show();
    QTRY_VERIFY(exposed(login));
    QTRY_VERIFY(stacking().indexOf(xcb_window_t(login.winId()))
                > stacking().indexOf(xcb_window_t(window.winId())));

    // the cook starts the station a second time
    SingleInstance second(identity);
    QVERIFY(second.isSecondCopy());
    QTest::qWait(300);
    QTRY_VERIFY(window.isVisible());
    const QList<xcb_window_t> order = stacking();
    QVERIFY2(order.indexOf(xcb_window_t(login.winId())) > order.indexOf(xcb_window_t(window.winId())),
             "the dialog went behind the main window");
    QCOMPARE(QApplication::activeModalWidget(), &login);
}

QTEST_MAIN(TestDesktopWindows)
#include "tst_desktopwindows.moc"
