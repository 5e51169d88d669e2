// Where "2eme Ecran" opens the customer display: on the screen that does not
// hold the main window when there are two, where it always opened when there
// is one. Run once per screen set (see CMakeLists.txt); under Xvfb with two X
// screens it runs the same way, and STATION_SCREENSHOT_DIR, when set, gets a
// picture of each screen.

#include "forms/StationButton.h"
#include "forms/TFAfficher_Numero.h"
#include "forms/TVente_au_comptoir_zedivad.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDisplayScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void opensOnTheOtherScreen_data()
    {
        QTest::addColumn<int>("mainScreen");
        const int screens = int(QGuiApplication::screens().size());
        for (int i = 0; i < screens; ++i)
            QTest::addRow("main window on screen %d of %d", i, screens) << i;
    }

    void opensOnTheOtherScreen()
    {
        QFETCH(int, mainScreen);
        const QList<QScreen *> screens = QGuiApplication::screens();
        QScreen *kitchen = screens.at(mainScreen);

        TVente_au_comptoir_zedivad window;
        window.setScreen(kitchen);
        window.move(kitchen->geometry().topLeft() + QPoint(20, 20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), kitchen);
        TFAfficher_Numero *display = window.createCustomerDisplay();

        QTest::mouseClick(window.cxButton4, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QVERIFY(display->windowState() & Qt::WindowMaximized);
        QVERIFY(window.displayOpen());

        if (screens.size() == 1) {
            QCOMPARE(display->screen(), kitchen);
        } else {
            // the first screen that is not the kitchen's, filled
            QScreen *customers = screens.at(mainScreen == 0 ? 1 : 0);
            QCOMPARE(display->screen(), customers);
            QTRY_VERIFY(customers->availableGeometry().contains(display->geometry()));
            QTRY_VERIFY(display->width() * 10 >= customers->availableGeometry().width() * 9);
            QCOMPARE(window.screen(), kitchen);
        }
        display->afficherNumero(u"42"_s, u"Pizza"_s);
        shoot(mainScreen);

        // Closed and opened again: on the customers' screen again, still one window.
        display->close();
        QVERIFY(!window.displayOpen());
        QTest::mouseClick(window.cxButton4, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QCOMPARE(display->screen(), screens.size() == 1 ? kitchen : screens.at(mainScreen == 0 ? 1 : 0));
        QCOMPARE(QApplication::topLevelWidgets().count(display), 1);
    }

private:
    // Under X, a picture of each screen for a person to look at.
    static void shoot(int mainScreen)
    {
        const QString folder = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(500);
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i)
            screens.at(i)->grabWindow(0).save(
                QDir(folder).filePath(u"main-on-%1-screen-%2.png"_s.arg(mainScreen).arg(i)));
    }
};

QTEST_MAIN(TestDisplayScreens)
#include "tst_displayscreens.moc"
