// What the cook reads in the validated-orders column, and how the window
// answers while it works: the grid's columns fitted to its width, long texts
// ending in an ellipsis, the header in Arabic, the article box, the calendar's
// language, the no-sound notice, and the busy cursor over a locked row.

#include "StationFixture.h"
#include "app/ErrorBox.h"
#include "app/StationLanguage.h"
#include "forms/StatusBar.h"
#include "forms/TF_liste_commande.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <atomic>
#include <numeric>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

/// A paint device that keeps the texts drawn on it, where and in which
/// direction: what a person reads on the widget rendered into it.
class TextRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF at;
        bool rightToLeft = false;
        QFont font;
    };

    explicit TextRecorder(QSize size)
        : m_size(size)
        , m_engine(this)
    {
    }
    ~TextRecorder() override = default;

    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }
    const QList<Text> &texts() const { return m_texts; }

    /// The texts drawn in a horizontal band [left, right) of the device.
    QStringList textsBetween(qreal left, qreal right) const
    {
        QStringList result;
        for (const Text &text : m_texts) {
            if (text.at.x() >= left && text.at.x() < right)
                result << text.text;
        }
        return result;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder *device)
            : QPaintEngine(AllFeatures)
            , m_device(device)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawPath(const QPainterPath &) override { }
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { }
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            m_device->m_texts.append({ item.text(), m_transform.map(at),
                                       item.renderFlags().testFlag(QTextItem::RightToLeft), item.font() });
        }
        Type type() const override { return User; }

    private:
        TextRecorder *m_device;
        QTransform m_transform;
    };

    QSize m_size;
    Engine m_engine;
    QList<Text> m_texts;
};

/// The texts that a widget shows, as drawn.
std::unique_ptr<TextRecorder> textsOf(QWidget *widget)
{
    auto recorder = std::make_unique<TextRecorder>(widget->size());
    widget->render(recorder.get(), QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder;
}

FixtureLine validated(int number, const QString &article, TimeOfDay time)
{
    return { .NUM_VENTE = number, .VALIDE = u"True"_s, .ARTICLE = article, .TIME_ORDER = time };
}

/// The widths of the visible columns; their specified widths in specified.
QList<int> visibleWidths(const GridView *grid, QList<int> *specified = nullptr)
{
    QList<int> widths;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        widths << grid->columnWidth(column);
        if (specified)
            *specified << grid->column(column).width;
    }
    return widths;
}

int sum(const QList<int> &values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

// The visible columns fill the viewport exactly; with no text to keep whole
// (no rows), each has its share in proportion to its width.
void checkFitted(const GridView *grid)
{
    QList<int> specified;
    const QList<int> widths = visibleWidths(grid, &specified);
    const int available = grid->viewport()->width();
    QCOMPARE(sum(widths), available);
    if (grid->model()->rowCount() > 0)
        return;
    for (int i = 0; i < widths.size(); ++i) {
        const double share = double(specified.at(i)) * available / sum(specified);
        QVERIFY2(qAbs(widths.at(i) - share) <= 1.0,
                 qPrintable(u"column %1: %2 for a share of %3"_s.arg(i).arg(widths.at(i)).arg(share)));
    }
}

} // namespace

class TestReadablePanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void columnsShareTheWidth_data();
    void columnsShareTheWidth();
    void dialogColumnsShareTheWidth();
    void longTextsEndInAnEllipsis();
    void headerInArabic();
    void articleBoxShowsTheBeginning();
    void calendarFollowsTheRestoredLanguage();
    void noSoundNoticeGoesWhenSoundIsBack();
    void busyCursorWhileARowIsLocked_data();
    void busyCursorWhileARowIsLocked();

private:
    QStringList m_errors;
};

void TestReadablePanel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestReadablePanel::init()
{
    m_errors.clear();
}

void TestReadablePanel::cleanup()
{
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestReadablePanel::columnsShareTheWidth_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("no line") << 0 << false;
    QTest::newRow("three lines") << 3 << false;
    QTest::newRow("thirty lines: the scroll bar takes its part") << 30 << true;
}

void TestReadablePanel::columnsShareTheWidth()
{
    QFETCH(int, lines);
    QFETCH(bool, scrollBar);
    StationFixture station;
    station.recordErrors(m_errors);
    for (int i = 0; i < lines; ++i)
        station.db.insertLine(validated(100 + i, u"Soupe"_s, TimeOfDay::fromHms(10, i, 0)));
    station.login();
    GridView *grid = station.window->cxGrid2DBTableView1;
    QTRY_COMPARE(grid->verticalScrollBar()->isVisible(), scrollBar);
    // "Heure" among them, and nothing beyond the right edge
    QVERIFY(!grid->isColumnHidden(TVente_au_comptoir_zedivad::cxGrid2DBTableView1Column3));
    checkFitted(grid);
    const int heure = TVente_au_comptoir_zedivad::cxGrid2DBTableView1Column3;
    QCOMPARE(grid->columnViewportPosition(heure) + grid->columnWidth(heure), grid->viewport()->width());
    // The order numbers read whole, however narrow the plain share would be.
    if (lines > 0) {
        const int number = TVente_au_comptoir_zedivad::cxGrid2DBTableView1NUM_VENTE;
        const qreal left = grid->columnViewportPosition(number);
        const QStringList numbers
            = textsOf(grid->viewport())->textsBetween(left, left + grid->columnWidth(number));
        QVERIFY2(!numbers.isEmpty(), "no number drawn");
        for (const QString &drawn : numbers)
            QVERIFY2(drawn.size() == 3 && !drawn.contains(u'…'), qPrintable(drawn));
    }

    // a wider window does not widen the column; the grid keeps its share out
    station.window->resize(station.window->width() + 100, station.window->height());
    checkFitted(grid);
}

void TestReadablePanel::dialogColumnsShareTheWidth()
{
    StationFixture station;
    station.recordErrors(m_errors);
    for (int i = 0; i < 30; ++i)
        station.db.insertLine(validated(200 + i, u"Tajine"_s, TimeOfDay::fromHms(11, i, 0)));
    station.login();
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<TF_liste_commande *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        const auto closeIt = qScopeGuard([dialog] { dialog->cxButton1->click(); });
        QCOMPARE(dialog->windowTitle(), u"Liste Commande  "_s);
        GridView *grid = dialog->cxGrid2DBTableView1;
        QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
        checkFitted(grid);
        checked = true;
    });
    QTest::mouseClick(station.window->cxButton5, Qt::LeftButton);
    QVERIFY(checked);
}

void TestReadablePanel::longTextsEndInAnEllipsis()
{
    StationFixture station;
    station.recordErrors(m_errors);
    station.db.insertLine({ .NUM_VENTE = 123456789,
                            .NUMERO_TABLE = 7.0,
                            .VALIDE = u"True"_s,
                            .QTE = 3.0,
                            .TIME_ORDER = TimeOfDay::fromHms(12, 34, 56) });
    for (int i = 0; i < 20; ++i)
        station.db.insertLine(validated(i + 1, u"Soupe"_s, TimeOfDay::fromHms(10, i, 0)));
    station.login();
    GridView *grid = station.window->cxGrid2DBTableView1;
    QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
    QCOMPARE(station.currentGridRow(), 0);

    const auto drawn = textsOf(grid->viewport());
    const auto columnTexts = [&](int column) {
        const qreal left = grid->columnViewportPosition(column);
        return drawn->textsBetween(left, left + grid->columnWidth(column));
    };
    // The number does not fit its column: it ends in an ellipsis, nothing is cut.
    const QStringList numbers = columnTexts(TVente_au_comptoir_zedivad::cxGrid2DBTableView1NUM_VENTE);
    QVERIFY2(!numbers.isEmpty(), "no number drawn");
    QVERIFY2(numbers.first().endsWith(u'…'), qPrintable(numbers.first()));
    QVERIFY(u"123456789"_s.startsWith(numbers.first().chopped(1)));
    // The time: whole where it fits, else its beginning and an ellipsis.
    const QStringList times = columnTexts(TVente_au_comptoir_zedivad::cxGrid2DBTableView1Column3);
    QVERIFY2(times.size() > 1, "no time drawn");
    for (const auto &[drawnTime, stored] :
         { std::pair { times.at(0), u"12:34:56"_s }, { times.at(1), u"10:19:00"_s } }) {
        QVERIFY2(drawnTime == stored || (drawnTime.endsWith(u'…') && stored.startsWith(drawnTime.chopped(1))),
                 qPrintable(drawnTime));
    }
    // No text is wider than its cell: nothing is cut at a cell's edge.
    for (const TextRecorder::Text &text : drawn->texts()) {
        const int column = grid->columnAt(int(text.at.x()));
        QVERIFY2(column >= 0, qPrintable(text.text));
        const qreal cellRight = grid->columnViewportPosition(column) + grid->columnWidth(column);
        QVERIFY2(text.at.x() + QFontMetricsF(text.font).horizontalAdvance(text.text) <= cellRight + 0.5,
                 qPrintable(text.text));
    }
    // every text drawn starts inside the viewport
    for (const TextRecorder::Text &text : drawn->texts())
        QVERIFY2(text.at.x() >= 0 && text.at.x() < grid->viewport()->width(), qPrintable(text.text));
}

void TestReadablePanel::headerInArabic()
{
    StationFixture station;
    station.recordErrors(m_errors);
    station.login();
    // "Fr" then "Ar": the station speaks Arabic and reads right to left, the main window does not
    QTest::mouseClick(station.window->cxButton87, Qt::LeftButton);
    QCOMPARE(station.window->cxButton87->text(), u"Ar"_s);
    QTest::mouseClick(station.window->cxButton87, Qt::LeftButton);
    QCOMPARE(station.window->cxButton87->text(), u"Fr"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);

    GridView *grid = station.window->cxGrid2DBTableView1;
    QHeaderView *header = grid->horizontalHeader();
    QCOMPARE(header->layoutDirection(), Qt::LeftToRight);
    const auto drawn = textsOf(header->viewport());
    const int number = TVente_au_comptoir_zedivad::cxGrid2DBTableView1NUM_VENTE;
    bool found = false;
    for (const TextRecorder::Text &text : drawn->texts()) {
        if (text.at.x() >= header->sectionViewportPosition(number)
            && text.at.x() < header->sectionViewportPosition(number) + header->sectionSize(number)) {
            QCOMPARE(text.text, u"N°"_s);
            QVERIFY2(!text.rightToLeft, "drawn right to left: it reads °N");
            found = true;
        }
    }
    QVERIFY2(found, "no header text in the first column");
    QCOMPARE(header->sectionViewportPosition(number), 0);
}

void TestReadablePanel::articleBoxShowsTheBeginning()
{
    StationFixture station;
    station.recordErrors(m_errors);
    const QString article = u"Pizza quatre fromages, champignons de Paris et olives noires"_s;
    station.db.insertLine(validated(5, article, TimeOfDay::fromHms(10, 0, 0)));
    station.db.insertLine(validated(6, u"Soupe"_s, TimeOfDay::fromHms(9, 0, 0)));
    station.login();
    QLineEdit *box = station.window->cxDBTextEdit1;
    QCOMPARE(box->text(), article);
    QVERIFY(box->fontMetrics().horizontalAdvance(article) > box->width());

    const auto drawn = textsOf(box);
    QVERIFY(!drawn->texts().isEmpty());
    // the text starts at the box's left edge or after it: its beginning is in sight
    QVERIFY2(drawn->texts().first().at.x() >= 0, qPrintable(QString::number(drawn->texts().first().at.x())));

    // and again when the cook picks another line and comes back
    GridView *grid = station.window->cxGrid2DBTableView1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(box->text(), u"Soupe"_s);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    QCOMPARE(box->text(), article);
    QVERIFY(textsOf(box)->texts().first().at.x() >= 0);
}

void TestReadablePanel::calendarFollowsTheRestoredLanguage()
{
    StationFixture station;
    station.recordErrors(m_errors);
    station.directory.writeFile(u"langue.txt"_s, "F\r\n");
    // the start-up's own steps: splash, fonts, language; the connection is the fixture's
    station.window->ForcatmCreate();
    station.window->Timer1->stop();
    QCOMPARE(station.window->cxButton87->text(), u"Ar"_s);
    station.login();

    DateEdit *editor = station.window->cxDateEdit2;
    editor->showPopup();
    QTRY_VERIFY(editor->isPopupVisible());
    auto *calendar = editor->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    auto *month = calendar->findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
    QVERIFY(month);
    const QDate today = QDate::currentDate();
    QCOMPARE(month->text(), QLocale(QLocale::French).standaloneMonthName(today.month()));
    editor->hidePopup();

    // switched to Arabic, the calendar follows at its next opening
    QTest::mouseClick(station.window->cxButton87, Qt::LeftButton);
    editor->showPopup();
    QTRY_VERIFY(editor->isPopupVisible());
    QCOMPARE(month->text(), QLocale(u"ar-DZ"_s).standaloneMonthName(today.month()));
    editor->hidePopup();
}

void TestReadablePanel::noSoundNoticeGoesWhenSoundIsBack()
{
    StationFixture station;
    station.recordErrors(m_errors);
    station.sink->setAvailable(false);
    station.db.insertLine(validated(8, u"Soupe"_s, TimeOfDay::fromHms(10, 0, 0)));
    station.login();
    station.openDisplay();
    QLabel *notice = station.window->dxStatusBar1->panel(TVente_au_comptoir_zedivad::soundPanel);

    QTest::mouseClick(station.window->cxButton3, Qt::LeftButton);
    QCOMPARE(notice->text(), u"Sans son : les numéros ne sont pas annoncés"_s);
    QVERIFY(!notice->toolTip().isEmpty());

    // the device is back: the next call is heard and the notice goes
    station.sink->setAvailable(true);
    QTest::mouseClick(station.window->cxButton3, Qt::LeftButton);
    QCOMPARE(station.announcements(), (QList<QStringList> { { u"TALABIA"_s, u"FA8"_s } }));
    QCOMPARE(notice->text(), QString());
    QCOMPARE(notice->toolTip(), QString());

    // and comes again when the device goes again
    station.sink->setAvailable(false);
    QTest::mouseClick(station.window->cxButton3, Qt::LeftButton);
    QCOMPARE(notice->text(), u"Sans son : les numéros ne sont pas annoncés"_s);
}

void TestReadablePanel::busyCursorWhileARowIsLocked_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("tile validation") << u"tile"_s;
    QTest::newRow("line withdrawal") << u"withdrawal"_s;
    QTest::newRow("order withdrawal in the dialog") << u"dialog"_s;
}

void TestReadablePanel::busyCursorWhileARowIsLocked()
{
    QFETCH(QString, command);
    StationFixture station;
    station.recordErrors(m_errors);
    const qint64 pending = station.db.insertLine({ .NUM_VENTE = 31 });
    const qint64 done = station.db.insertLine(validated(32, u"Soupe"_s, TimeOfDay::fromHms(10, 0, 0)));
    // the station waits one to two seconds for a locked row
    ConnectionSettings settings = station.db.settings();
    settings.lockTimeoutSeconds = 2;
    station.window->UniConnection1.close();
    station.window->UniConnection1.open(settings);
    station.login();
    station.openDisplay();
    station.window->Timer2->stop();

    // another program holds the row locked in a transaction it does not end
    auto counter = station.db.connect();
    counter->startTransaction();
    DbStatement hold(*counter, u"update LISTE_COMMANDE set QTE = 3 where CLE_LISTE_COMMANDE = :K"_s);
    hold.setParam(0, command == u"tile" ? pending : done);
    hold.execute();
    const auto release = qScopeGuard([&counter] { counter->rollback(); });

    // What the cursor is half-way through the wait, seen from beside the waiting window.
    std::atomic<int> during { -1 };
    std::atomic<bool> stop { false };
    std::thread watcher([&] {
        for (int i = 0; i < 50 && !stop; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stop)
            return;
        const QCursor *cursor = QGuiApplication::overrideCursor();
        during = cursor ? int(cursor->shape()) : int(Qt::ArrowCursor);
    });
    const auto join = qScopeGuard([&] {
        stop = true;
        if (watcher.joinable())
            watcher.join();
    });

    QVERIFY(!QGuiApplication::overrideCursor());
    if (command == u"tile") {
        QVERIFY(station.touch(31));
    } else if (command == u"withdrawal") {
        QTest::mouseClick(station.window->cxButton2, Qt::LeftButton);
    } else {
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TF_liste_commande *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const auto closeIt = qScopeGuard([dialog] { dialog->cxButton1->click(); });
            QTest::mouseClick(dialog->cxButton2, Qt::LeftButton);
        });
        QTest::mouseClick(station.window->cxButton5, Qt::LeftButton);
    }
    watcher.join();
    QCOMPARE(during.load(), int(Qt::WaitCursor));
    // the wait ended in the error box, and the cursor came back before it
    QCOMPARE(m_errors.size(), 1);
    m_errors.clear();
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(TestReadablePanel)
#include "tst_readablepanel.moc"
