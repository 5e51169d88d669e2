// The login dialog against a real database: the user list, the count of
// attempts and the end of the program on the third. Which name and password
// log in is the station's rule (tests/station).

#include "LoginUsers.h"
#include "TestDatabase.h"
#include "app/ErrorBox.h"
#include "app/StationLanguage.h"
#include "data/DbConnection.h"
#include "forms/TPassw.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace LoginUsers;

namespace {

// One try at the dialog: the text put in the name box and in the password box.
struct Attempt
{
    QString name;
    QString password;
};

} // namespace

using Attempts = QList<Attempt>;
// Lets Attempts, a list of Attempt, serve as a QTest data column.
Q_DECLARE_METATYPE(Attempt)

class tst_Login : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    // Only the Arabic case sets the language; it is dropped after each case so later cases start
    // without it.
    void cleanup() { m_language.reset(); }

    void login_data();
    void login();
    void userListOffersOnlyWhoMayLogIn();
    void userListIsReadAfreshWhenShown();
    void databaseErrorDuringLoginKeepsTheDialog();
    void unencodablePasswordIsNeverShown_data();
    void unencodablePasswordIsNeverShown();
    void thirdFailureMessageInArabic();
    void typedLogin_data();
    void typedLogin();

private:
    /// host, with the dialog's boxes and the program's end recorded.
    TPassw::Host recording(TPassw::Host host = {});
    void recordErrors(QWidget &dialog);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<StationLanguage> m_language;
    QStringList m_messages; // "icon|caption|text"
    QStringList m_errors;
    int m_quits = 0;
};

void tst_Login::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // One database shared by most cases, holding the standard users plus those from LoginUsers;
    // cases that add rows build their own database.
    m_db = std::make_unique<TestDatabase>(TestDatabase::schema() + TestDatabase::users() + moreUsers());
}

TPassw::Host tst_Login::recording(TPassw::Host host)
{
    // Boxes are recorded as icon|caption|text, with the icon reduced to error, plain or other, so
    // expected values are plain strings.
    host.presentMessage = [this](QMessageBox::Icon icon, const QString &caption, const QString &text) {
        m_messages.append(u"%1|%2|%3"_s.arg(icon == QMessageBox::Critical     ? u"error"_s
                                                : icon == QMessageBox::NoIcon ? u"plain"_s
                                                                              : u"other"_s,
                                            caption, text));
    };
    // The program's end is counted rather than carried out, so the test process survives a third
    // failure.
    host.quit = [this] { ++m_quits; };
    return host;
}

void tst_Login::recordErrors(QWidget &dialog)
{
    // Errors go into m_errors instead of a modal box that would block the test.
    ErrorBox::setPresenter(dialog, [this](const QString &message) { m_errors.append(message); });
}

void tst_Login::init()
{
    // Recorded boxes and the quit count belong to one case only.
    m_messages.clear();
    m_errors.clear();
    m_quits = 0;
}

// Each row types its attempts into one dialog. Every failure brings the error box except the
// third, where the end message replaces it and quit is called once.
void tst_Login::login_data()
{
    QTest::addColumn<Attempts>("attempts");
    QTest::addColumn<QString>("loggedIn"); // "CLE_USER|NAME|POSTE", empty when nobody
    QTest::addColumn<int>("errorBoxes");
    QTest::addColumn<bool>("ended");

    QTest::newRow("right name and password")
        << Attempts { { u"Cuisine"_s, u"1234"_s } } << u"2|Cuisine|Cuisine 1"_s << 0 << false;
    QTest::newRow("wrong password") << Attempts { { u"Cuisine"_s, u"4321"_s } } << QString() << 1 << false;
    // A success on the third try does not end the program, even after two failures.
    QTest::newRow("success on the third try after two failures")
        << Attempts { { u"Cuisine"_s, u"1"_s }, { u"Ancien"_s, u"0000"_s }, { u"Cuisine"_s, u"1234"_s } }
        << u"2|Cuisine|Cuisine 1"_s << 2 << false;
    QTest::newRow("third failure ends the program")
        << Attempts { { u"Cuisine"_s, u"1"_s }, { u"Cuisine"_s, u"2"_s }, { u"admin"_s, u"x"_s } }
        << QString() << 2 << true;
}

void tst_Login::login()
{
    QFETCH(Attempts, attempts);
    QFETCH(QString, loggedIn);
    QFETCH(int, errorBoxes);
    QFETCH(bool, ended);

    DbConnection connection;
    connection.open(m_db->settings());
    QStringList logins;
    int timerStops = 0;
    TPassw::Host host;
    // Showing the dialog must stop the start-up timer exactly once, before any attempt.
    host.stopStartupTimer = [&] { ++timerStops; };
    host.loggedIn = [&](const LoggedUser &user) {
        logins.append(user.key + u'|' + user.name + u'|' + user.workstation);
    };
    // The QPointer turns null when the dialog deletes itself, which is how a successful login is
    // detected.
    QPointer<TPassw> dialog = new TPassw(connection, nullptr, recording(host));
    recordErrors(*dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(timerStops, 1);

    for (const Attempt &attempt : attempts) {
        // Stops with a clear message if the dialog closed before the attempts ran out.
        QVERIFY2(dialog, "the dialog closed before the last attempt");
        // as a preset or a pick from the list would put it
        dialog->cxTextEdit1->setEditText(attempt.name);
        dialog->cxTextEdit2->setText(attempt.password);
        dialog->cButton1->click();
    }

    QCOMPARE(logins, loggedIn.isEmpty() ? QStringList() : QStringList { loggedIn });
    QStringList expectedMessages;
    // One error box for each failed attempt, then the end message if the third attempt failed.
    for (int i = 0; i < errorBoxes; ++i)
        expectedMessages.append(u"error|Erreur|utilisateur eronnée"_s);
    if (ended)
        expectedMessages.append(u"plain|%1|Vous n'avez le droit qu'au 3 essais..."_s.arg(
            QGuiApplication::applicationDisplayName()));
    QCOMPARE(m_messages, expectedMessages);
    QCOMPARE(m_quits, ended ? 1 : 0);
    QCOMPARE(m_errors, QStringList());

    if (!loggedIn.isEmpty()) {
        QTRY_VERIFY(!dialog); // closed and freed
    } else if (!ended) {
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->failedAttempts(), errorBoxes);
        QCOMPARE(dialog->cxTextEdit2->text(), attempts.last().password); // left in the box
        QTRY_VERIFY(dialog->cxTextEdit1->hasFocus());
    }
    // delete on a null pointer does nothing, so this line serves both the closed and the open
    // dialog.
    delete dialog;
}

// The list holds only users who may log in; admin and Ancien, used in other cases, are not among
// them, and nothing is preselected.
void tst_Login::userListOffersOnlyWhoMayLogIn()
{
    DbConnection connection;
    connection.open(m_db->settings());
    TPassw dialog(connection, nullptr, recording());
    recordErrors(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList names;
    for (int i = 0; i < dialog.cxTextEdit1->count(); ++i)
        names.append(dialog.cxTextEdit1->itemText(i));
    // Sorted so the check does not depend on the order in which the query returns rows.
    names.sort();
    QCOMPARE(names,
             (QStringList { u"Blanc"_s, u"Cuisine"_s, u"Fin"_s, u"Nomade"_s, u"SansMot"_s, u"طباخ"_s }));
    QCOMPARE(dialog.cxTextEdit1->currentText(), QString());
}

// User 9 is added after the dialog is built but before it is shown. Typing nou must complete to
// Nouveau, so the list has to be read when the dialog is shown, not when it is built.
void tst_Login::userListIsReadAfreshWhenShown()
{
    TestDatabase db(TestDatabase::schema() + TestDatabase::users());
    DbConnection connection;
    connection.open(db.settings());
    TPassw dialog(connection, nullptr, recording());
    recordErrors(dialog);
    db.run(user(9, u"Nouveau"_s, u"9"_s, u"False"_s, u"Four"_s));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *edit = dialog.cxTextEdit1->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, u"nou"_s);
    QCOMPARE(edit->text(), u"Nouveau"_s);
}

void tst_Login::databaseErrorDuringLoginKeepsTheDialog()
{
    DbConnection connection;
    connection.open(m_db->settings());
    QPointer<TPassw> dialog = new TPassw(connection, nullptr, recording());
    recordErrors(*dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Closing the connection makes the login query fail: one error box, no failed attempt counted,
    // no failure message, and the dialog stays.
    connection.close();
    dialog->cxTextEdit1->setEditText(u"Cuisine"_s);
    dialog->cxTextEdit2->setText(u"1234"_s);
    dialog->cButton1->click();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->failedAttempts(), 0);
    QCOMPARE(m_messages, QStringList());
    delete dialog;
}

// Passwords holding characters outside the database's code page; the box shown afterwards must not
// echo them back.
void tst_Login::unencodablePasswordIsNeverShown_data()
{
    QTest::addColumn<QString>("password");

    QTest::newRow("Chinese") << u"\u5BC6\u7801"_s;
    QTest::newRow("one Cyrillic letter among Latin ones") << u"1234\u0416"_s;
    QTest::newRow("emoji") << u"pass\U0001F600"_s;
}

void tst_Login::unencodablePasswordIsNeverShown()
{
    QFETCH(QString, password);

    DbConnection connection;
    connection.open(m_db->settings()); // windows-1256: Arabic and French letters only
    bool loggedIn = false;
    TPassw::Host host;
    host.loggedIn = [&](const LoggedUser &) { loggedIn = true; };
    QPointer<TPassw> dialog = new TPassw(connection, nullptr, recording(host));
    recordErrors(*dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClicks(dialog->cxTextEdit1->lineEdit(), u"Cuisine"_s);
    dialog->cxTextEdit2->setFocus();
    // typed one character at a time, as a keyboard of another script sends it
    // (QTest::keyClicks takes Latin-1 only)
    for (qsizetype i = 0; i < password.size(); ++i) {
        // A character beyond the Basic Multilingual Plane is stored as a surrogate pair and is
        // sent as one event, so the emoji row ends with a single two-unit event.
        const qsizetype length = password.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, dialog->cxTextEdit2, Qt::Key_unknown, password.mid(i, length),
                            Qt::NoModifier);
        // Skips the low surrogate already sent; together with the loop's increment this moves on
        // by length.
        i += length - 1;
    }
    QCOMPARE(dialog->cxTextEdit2->text(), password);
    QTest::mouseClick(dialog->cButton1, Qt::LeftButton);

    QVERIFY(!loggedIn);
    // Exactly one box of either kind must appear.
    const QStringList boxes = m_errors + m_messages;
    QCOMPARE(boxes.size(), 1);
    const QString box = boxes.first();
    QVERIFY2(!box.contains(password), qPrintable(box));
    // Besides the whole password, no single non-ASCII character of it may appear, so a box that
    // shows part of the password also fails.
    for (const QChar c : password) {
        if (c.unicode() > 0x7F)
            QVERIFY2(!box.contains(c), qPrintable(box));
    }
    // it says what is wrong with the password, or counts a failed attempt
    QVERIFY2(box == u"Le mot de passe contient un caractère que la base de données ne peut pas enregistrer."_s
                 || box == u"error|Erreur|utilisateur eronnée"_s,
             qPrintable(box));
    QVERIFY(dialog && dialog->isVisible());
    delete dialog;
}

void tst_Login::thirdFailureMessageInArabic()
{
    // Kept in a member so that cleanup() frees it after the case.
    m_language = std::make_unique<StationLanguage>();
    DbConnection connection;
    connection.open(m_db->settings());
    // Other cases pass nullptr here; this one passes LAnge of a StationLanguage in its
    // constructed, Arabic state.
    QPointer<TPassw> dialog = new TPassw(connection, &m_language->LAnge, recording());
    recordErrors(*dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    for (int i = 0; i < 3; ++i) {
        dialog->cxTextEdit1->setEditText(u"Cuisine"_s);
        dialog->cxTextEdit2->setText(u"0"_s);
        dialog->cButton1->click();
    }
    QCOMPARE(m_messages.size(), 3);
    QCOMPARE(m_messages.at(0), u"error|Erreur|utilisateur eronnée"_s); // the error box is not translated
    // Only the third box, the end message, must be in Arabic.
    QVERIFY2(m_messages.at(2).endsWith(u"|لا يحق لك إلا ثلاث محاولات..."_s), qPrintable(m_messages.at(2)));
    QCOMPARE(m_quits, 1);
    delete dialog;
}

// Each row types as a person would: a name prefix is completed from the list, Enter moves to the
// password box, and Enter again logs in.
void tst_Login::typedLogin_data()
{
    QTest::addColumn<QString>("nameKeys");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("loggedIn"); // "CLE_USER|NAME|POSTE", empty when nobody

    QTest::newRow("the start of the name, any case") << u"cUI"_s << u"1234"_s << u"2|Cuisine|Cuisine 1"_s;
    QTest::newRow("Arabic name") << u"ط"_s << u"1111"_s << u"3|طباخ|مطبخ 2"_s;
    // admin is not in the list, so typing it selects no such user and the attempt fails.
    QTest::newRow("admin cannot be typed in") << u"admin"_s << u"admin"_s << QString();
    QTest::newRow("password too long for the PASS column")
        << u"Cuisine"_s << u"1234567890abcdefghijk"_s << QString();
    QTest::newRow("password outside the code page") << u"Cuisine"_s << u"1234π密"_s << QString();
}

// As a person logs in: keys into the box that has the focus, Enter to go on.
void tst_Login::typedLogin()
{
    QFETCH(QString, nameKeys);
    QFETCH(QString, password);
    QFETCH(QString, loggedIn);
    DbConnection connection;
    connection.open(m_db->settings());
    QStringList logins;
    TPassw::Host host;
    host.loggedIn = [&](const LoggedUser &user) {
        logins.append(user.key + u'|' + user.name + u'|' + user.workstation);
    };
    QPointer<TPassw> dialog = new TPassw(connection, nullptr, recording(host));
    recordErrors(*dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // The focus starts in the name box, so keys go there without a click.
    QTRY_VERIFY(dialog->cxTextEdit1->hasFocus());
    // Sends each character as its own key event to whichever widget has the focus, since
    // QTest::keyClicks takes Latin-1 only.
    const auto type = [](const QString &text) {
        for (QChar c : text) // as the keyboard sends each letter, Arabic and Chinese ones too
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    };
    type(nameKeys);
    if (!loggedIn.isEmpty())
        QCOMPARE(dialog->cxTextEdit1->currentText(), loggedIn.section(u'|', 1, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter in the name box moves the focus on instead of submitting.
    QCOMPARE(QApplication::focusWidget(), dialog->cxTextEdit2);
    type(password);
    QCOMPARE(dialog->cxTextEdit2->text(), password);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(logins, loggedIn.isEmpty() ? QStringList() : QStringList { loggedIn });
    // A failure is the usual box: no database error, and the password is never shown.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    QCOMPARE(m_messages,
             loggedIn.isEmpty() ? QStringList { u"error|Erreur|utilisateur eronnée"_s } : QStringList());
    if (loggedIn.isEmpty()) {
        QVERIFY(dialog);
        QCOMPARE(dialog->failedAttempts(), 1);
        QCOMPARE(dialog->cxTextEdit2->text(), password); // left in the box, masked
        QCOMPARE(dialog->cxTextEdit2->echoMode(), QLineEdit::Password);
        // The typed admin never became the selected name.
        QVERIFY(dialog->cxTextEdit1->currentText() != u"admin"_s);
    }
    delete dialog;
}

QTEST_MAIN(tst_Login)
#include "tst_login.moc"
