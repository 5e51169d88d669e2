// The board in the main window against a real database: an unchanged board
// is not repainted, and a database error during a tick is said in the banner
// over the board, not in a box. What the board holds and how it comes back
// after a lost connection is the station's work (tests/station).

#include "BoardLines.h"
#include "PaintCounter.h"
#include "TestDatabase.h"
#include "app/ErrorBox.h"
#include "data/DbQuery.h"
#include "data/DbStatement.h"
#include "forms/DateEdit.h"
#include "forms/TVente_au_comptoir_zedivad.h"
#include "forms/TileBoard.h"
#include "station/PendingTileModel.h"

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QDate today = QDate::currentDate();

/// The tile with that number, if the board has one.
std::optional<PendingTile> tileNumbered(const PendingTileModel &model, int number)
{
    for (const PendingTile &tile : model.tiles()) {
        if (tile.number == QString::number(number))
            return tile;
    }
    return std::nullopt;
}

} // namespace

class BoardRefreshTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void unchangedBoardIsNotRepainted();
    void databaseErrorDuringTick();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TVente_au_comptoir_zedivad> m_window;
    QStringList m_errorBoxes;
};

void BoardRefreshTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The quantity's decimal separator is the system's; the station runs in French.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    m_db = std::make_unique<TestDatabase>();
    insertBoardLines(*m_db);
}

void BoardRefreshTest::cleanupTestCase()
{
    m_db.reset();
}

void BoardRefreshTest::init()
{
    m_errorBoxes.clear();
    m_window = std::make_unique<TVente_au_comptoir_zedivad>();
    ErrorBox::setPresenter(*m_window, [this](const QString &message) { m_errorBoxes.append(message); });
    m_window->UniConnection1.open(m_db->settings());
    m_window->cxDateEdit2->setDate(today);
}

void BoardRefreshTest::cleanup()
{
    m_window.reset();
    QVERIFY2(m_errorBoxes.isEmpty(), qPrintable(m_errorBoxes.join(u'\n')));
}

void BoardRefreshTest::unchangedBoardIsNotRepainted()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QSignalSpy resets(m_window->Groupe1, &QAbstractItemModel::modelReset);
    QSignalSpy ticks(m_window->Timer2, &QTimer::timeout);
    PaintCounter counter(m_window->Categories);
    // The working date set in init() has rebuilt the board already: the
    // placeholder went, the tiles came.
    QVERIFY(!m_window->Groupe1->placeholderShown());
    QVERIFY(m_window->Groupe1->rowCount() > 0);
    m_window->Categories->update(); // one paint of the board as it stands
    m_window->Timer2->start();
    QTRY_VERIFY(counter.count > 0);
    const int painted = counter.count;
    const int ticked = int(ticks.size());

    QTRY_VERIFY(ticks.size() >= ticked + 20);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(counter.count, painted);
}

void BoardRefreshTest::databaseErrorDuringTick()
{
    m_window->show();
    m_window->Timer2->start();
    QTRY_VERIFY(m_window->Groupe1->rowCount() > 0);
    const QList<PendingTile> before = m_window->Groupe1->tiles();
    QSignalSpy ticks(m_window->Timer2, &QTimer::timeout);

    // The connection is gone: every tick fails.
    m_window->UniConnection1.close();
    QTRY_VERIFY(m_window->boardErrorBanner()->isVisible());
    const QString message = m_window->boardErrorBanner()->text();
    QVERIFY(!message.isEmpty());
    const int ticked = int(ticks.size());
    QTRY_VERIFY(ticks.size() >= ticked + 10);
    // One banner, no box per tick; the last tiles stay; the refresh goes on.
    QVERIFY(m_errorBoxes.isEmpty());
    QCOMPARE(m_window->Groupe1->tiles(), before);
    QVERIFY(m_window->Timer2->isActive());
    QCOMPARE(m_window->boardErrorBanner()->text(), message);
    QVERIFY(m_window->boardErrorBanner()->geometry().intersects(m_window->Categories->geometry()));

    // Back: the next tick succeeds and the banner goes.
    m_window->UniConnection1.open(m_db->settings());
    m_db->insertLine({ .NUM_VENTE = 32 });
    QTRY_VERIFY(m_window->boardErrorBanner()->isHidden());
    QTRY_VERIFY(tileNumbered(*m_window->Groupe1, 32).has_value());
}

QTEST_MAIN(BoardRefreshTest)
#include "tst_boardrefresh.moc"
