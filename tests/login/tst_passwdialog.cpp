// The login dialog as a window: layout, mirroring and translation, keys, the
// user box's search. The database paths are in tst_login.cpp.

#include "app/ErrorBox.h"
#include "app/Fonts.h"
#include "app/StationLanguage.h"
#include "app/Translator.h"
#include "data/DbConnection.h"
#include "forms/TPassw.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Drives TPassw as a window against a DbConnection that is never opened, so both the user list and
// the login fail and report through ErrorBox; each test reads the widgets' geometry, texts and
// focus directly.
class tst_PasswDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void mirroredUnderArabicOnly_data();
    void mirroredUnderArabicOnly();
    void followsALaterSwitch();
    void catalogMissingATextKeepsTheFrench();
    void attemptsMessageLookUp();
    void enterMovesThenLogsIn();
    void closingKeys_data();
    void closingKeys();
    void quitterCloses();
    void showPasswordToggles();
    void userBoxSearch_data();
    void userBoxSearch();
    void userBoxShowsTheNameInCalibriBold19();
    void userBoxTakesNoPastedName();

private:
    TPassw *showDialog(TLocalizer *localizer, const QStringList &names = {});
    // Sends every message ErrorBox shows for this dialog into m_errors, so a test can count them,
    // as enterMovesThenLogsIn does.
    void recordErrors(QWidget &dialog)
    {
        ErrorBox::setPresenter(dialog, [this](const QString &message) { m_errors.append(message); });
    }

    DbConnection m_connection; // never opened: the user list cannot load here
    // Filled by recordErrors and emptied in init, so each test counts only its own messages.
    QStringList m_errors;
    // Rebuilt in init and dropped in cleanup; a fresh one starts in Arabic, which
    // followsALaterSwitch and attemptsMessageLookUp expect without setting it.
    std::unique_ptr<StationLanguage> m_language;
};

void tst_PasswDialog::initTestCase()
{
    // Points QStandardPaths at test locations, so what the station reads or writes there stays
    // apart from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    Fonts::substituteMissingFamilies(); // as the station starts: Carlito stands in for Calibri
}

void tst_PasswDialog::init()
{
    // Dialogs are checked through their layoutDirection, so the application's direction is reset
    // first and each test starts left to right whatever the previous one left.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    m_language = std::make_unique<StationLanguage>();
    m_errors.clear();
}

void tst_PasswDialog::cleanup()
{
    // Only heap dialogs from showDialog can remain here, since stack ones have already gone out of
    // scope; QPointer turns any dialog freed meanwhile into null, and deleting null does nothing.
    QList<QPointer<TPassw>> dialogs;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<TPassw *>(w))
            dialogs.append(dialog);
    qDeleteAll(dialogs);
    // Dialogs go first, so none outlives the language whose localizer it may hold.
    m_language.reset();
}

// Builds a heap dialog, shows it and waits for it to become the active window, returning nullptr
// otherwise so callers can QVERIFY it; closing it or cleanup frees it.
TPassw *tst_PasswDialog::showDialog(TLocalizer *localizer, const QStringList &names)
{
    auto *dialog = new TPassw(m_connection, localizer, {});
    recordErrors(*dialog);
    dialog->show();
    if (!QTest::qWaitForWindowActive(dialog))
        return nullptr;
    // the list from the database failed to load (no connection): fill it here
    dialog->cxTextEdit1->addItems(names);
    // addItems on an empty box makes the first name current and puts it in the edit text, so the
    // text is cleared and every test starts from an empty box.
    dialog->cxTextEdit1->setEditText(QString());
    return dialog;
}

void tst_PasswDialog::layout()
{
    // No localizer: the dialog keeps its French source texts and is never mirrored.
    TPassw dialog(m_connection, nullptr, {});
    recordErrors(dialog);
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(dialog.size(), QSize(504, 346)); // 500 x 342 inside a frame of 2
    // Panel1's height of 57 plus Panel2's 285 gives the 342 inside the frame; both start at x = 2.
    QCOMPARE(dialog.Panel1->geometry(), QRect(2, 2, 500, 57));
    QCOMPARE(dialog.Panel2->geometry(), QRect(2, 59, 500, 285));
    QCOMPARE(dialog.Label1->geometry(), QRect(163, 40, 100, 18));
    QCOMPARE(dialog.Label2->geometry(), QRect(163, 102, 100, 18));
    QCOMPARE(dialog.cxTextEdit1->geometry().topLeft(), QPoint(159, 59));
    QCOMPARE(dialog.cxTextEdit1->width(), 223);
    QCOMPARE(dialog.cxTextEdit2->geometry().topLeft(), QPoint(159, 121));
    QCOMPARE(dialog.cxButton4->geometry(), QRect(388, 124, 38, 28));
    QCOMPARE(dialog.cButton1->geometry(), QRect(167, 158, 107, 45));
    QCOMPARE(dialog.cxButton1->geometry(), QRect(280, 164, 101, 45));
    QCOMPARE(dialog.Image1->geometry(), QRect(13, 40, 125, 126));
    // In Panel2's coordinates: y 277 plus height 8 reaches 285, its bottom edge.
    QCOMPARE(dialog.cxProgressBar1->geometry(), QRect(0, 277, 500, 8));
    QCOMPARE(dialog.cxProgressBar1->maximum(), 0); // animated, no progress

    QCOMPARE(dialog.cxTextEdit2->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.cxTextEdit2->placeholderText(), u"Saisse le mot de passe"_s);
    // isVisibleTo rather than isVisible, because the dialog is never shown here; it tells whether
    // Label4 would appear once it is.
    QVERIFY(!dialog.Label4->isVisibleTo(&dialog));
    // Buttons that take no focus leave it in the edit boxes; showPasswordToggles relies on this.
    for (QWidget *button :
         { static_cast<QWidget *>(dialog.cButton1), static_cast<QWidget *>(dialog.cxButton1),
           static_cast<QWidget *>(dialog.cxButton4) })
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0x54, 0x9E, 0x8A));
    QCOMPARE(dialog.Label1->palette().color(QPalette::WindowText), QColor(0x40, 0x00, 0x00));
    QCOMPARE(dialog.Label1->font().pixelSize(), 15);
    QVERIFY(dialog.cxTextEdit1->font().bold());
    QCOMPARE(dialog.cxTextEdit1->font().pixelSize(), 19);
    QVERIFY(dialog.cxTextEdit2->alignment().testFlag(Qt::AlignRight));
}

void tst_PasswDialog::mirroredUnderArabicOnly_data()
{
    QTest::addColumn<QString>("setUp"); // how the language came about
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QString>("entrer");
    QTest::addColumn<QString>("quitter");
    QTest::addColumn<QString>("utilisateur");

    QTest::newRow("Arabic at start-up (restored A)")
        << u"A"_s << true << u"دخول"_s << u"خروج"_s << u"المستخدم"_s;
    QTest::newRow("French restored") << u"F"_s << false << u"Entrer"_s << u"Quitter"_s << u"Utilisateur"_s;
    QTest::newRow("French by a click")
        << u"click Fr"_s << false << u"Entrer"_s << u"Quitter"_s << u"Utilisateur"_s;
    QTest::newRow("Arabic by a click")
        << u"click Fr, Ar"_s << true << u"دخول"_s << u"خروج"_s << u"المستخدم"_s;
}

void tst_PasswDialog::mirroredUnderArabicOnly()
{
    QFETCH(QString, setUp);
    QFETCH(bool, mirrored);
    QFETCH(QString, entrer);
    QFETCH(QString, quitter);
    QFETCH(QString, utilisateur);

    QTemporaryDir dir;
    const LanguageFile file(dir.path(), u"windows-1256"_s);
    // A and F are written to the language file and restored, as at start-up; the other rows click
    // cxButton87, Fr first and then Ar when the row ends with it.
    if (setUp == u"A" || setUp == u"F") {
        file.write(setUp);
        m_language->restore(file);
    } else {
        m_language->cxButton87Click(u"Fr"_s, file);
        if (setUp.endsWith(u"Ar"))
            m_language->cxButton87Click(u"Ar"_s, file);
    }

    // Built once the language is settled, so its first layout already follows it.
    TPassw dialog(m_connection, &m_language->LAnge, {});
    recordErrors(dialog);

    QCOMPARE(dialog.Translator1->isMirrored(), mirrored);
    QCOMPARE(dialog.layoutDirection(), mirrored ? Qt::RightToLeft : Qt::LeftToRight);
    // left := 500 - left - width, inside the body
    QCOMPARE(dialog.Label1->geometry(), mirrored ? QRect(237, 40, 100, 18) : QRect(163, 40, 100, 18));
    // The user box mirrored: 500 - 159 - 223 = 118.
    QCOMPARE(dialog.cxTextEdit1->x(), mirrored ? 118 : 159);
    // The show-password button mirrored: 500 - 388 - 38 = 74.
    QCOMPARE(dialog.cxButton4->geometry(), mirrored ? QRect(74, 124, 38, 28) : QRect(388, 124, 38, 28));
    // The image mirrored: 500 - 13 - 125 = 362.
    QCOMPARE(dialog.Image1->x(), mirrored ? 362 : 13);
    // Panels span the whole width, so mirroring leaves their geometry as it was.
    QCOMPARE(dialog.Panel2->geometry(), QRect(2, 59, 500, 285));
    QCOMPARE(dialog.cxProgressBar1->geometry(), QRect(0, 277, 500, 8));

    QCOMPARE(dialog.cButton1->text(), entrer);
    QCOMPARE(dialog.cxButton1->text(), quitter);
    QCOMPARE(dialog.Label1->text(), utilisateur);
    // The French title is Passw; the Arabic one comes from the language.
    QCOMPARE(dialog.windowTitle(), mirrored ? u"تسجيل الدخول"_s : u"Passw"_s);
}

void tst_PasswDialog::followsALaterSwitch()
{
    QTemporaryDir dir;
    const LanguageFile file(dir.path(), u"windows-1256"_s);
    // Bound to a fresh StationLanguage, which starts in Arabic, hence mirrored before any click.
    TPassw dialog(m_connection, &m_language->LAnge, {});
    recordErrors(dialog);
    QVERIFY(dialog.Translator1->isMirrored());
    // The dialog is not rebuilt: the switch reaches it through the bound localizer and lays it out
    // and translates it again in place.
    m_language->cxButton87Click(u"Fr"_s, file);
    QVERIFY(!dialog.Translator1->isMirrored());
    QCOMPARE(dialog.Label1->geometry(), QRect(163, 40, 100, 18));
    QCOMPARE(dialog.Label2->text(), u"Mot de passe"_s);
    m_language->cxButton87Click(u"Ar"_s, file);
    // Back to 500 - 163 - 100 = 237 once Arabic returns.
    QCOMPARE(dialog.Label1->geometry(), QRect(237, 40, 100, 18));
    QCOMPARE(dialog.Label2->text(), u"كلمة المرور"_s);
}

void tst_PasswDialog::catalogMissingATextKeepsTheFrench()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"partial.i18n"_s);
    QFile catalog(path);
    QVERIFY(catalog.open(QIODevice::WriteOnly));
    // The Arabic section gives only cButton1's caption, so every other text must fall back to the
    // French written in the dialog.
    catalog.write("[ar-DZ]\nTPassw.cButton1.Caption = دخول\n[fr-FR]\n");
    catalog.close();

    StationLanguage language(path);
    TPassw dialog(m_connection, &language.LAnge, {});
    recordErrors(dialog);
    QCOMPARE(dialog.cButton1->text(), u"دخول"_s);
    QCOMPARE(dialog.Label1->text(), u"Utilisateur"_s);
    QCOMPARE(dialog.cxButton1->text(), u"Quitter"_s);
    QCOMPARE(dialog.Translator1->GetText(TPassw::threeAttemptsMessage()), TPassw::threeAttemptsMessage());
    QVERIFY(dialog.Translator1->isMirrored()); // the layout follows the culture all the same

    // a culture the catalog has no section for
    const LanguageFile file(dir.path(), u"windows-1256"_s);
    language.cxButton87Click(u"Fr"_s, file);
    // After the switch the Arabic caption is gone and the French source shows again.
    QCOMPARE(dialog.cButton1->text(), u"Entrer"_s);
}

void tst_PasswDialog::attemptsMessageLookUp()
{
    TPassw arabic(m_connection, &m_language->LAnge, {});
    recordErrors(arabic);
    // threeAttemptsMessage is found in the Arabic catalog and translated.
    QCOMPARE(arabic.Translator1->GetText(TPassw::threeAttemptsMessage()), u"لا يحق لك إلا ثلاث محاولات..."_s);
    // only listed literals are looked up
    QCOMPARE(arabic.Translator1->GetText(u"Entrer"_s), u"Entrer"_s);
    // wrongUserMessage comes back unchanged even under Arabic.
    QCOMPARE(arabic.Translator1->GetText(TPassw::wrongUserMessage()), TPassw::wrongUserMessage());

    // With no localizer GetText returns its argument and nothing is mirrored.
    TPassw unbound(m_connection, nullptr, {});
    recordErrors(unbound);

    QCOMPARE(unbound.Translator1->GetText(TPassw::threeAttemptsMessage()), TPassw::threeAttemptsMessage());
    QVERIFY(!unbound.Translator1->isMirrored());
}

void tst_PasswDialog::enterMovesThenLogsIn()
{
    // One listed name; showDialog leaves the box itself empty.
    TPassw *dialog = showDialog(nullptr, { u"alice"_s });
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->cxTextEdit1->hasFocus());
    QSignalSpy entrer(dialog->cButton1, &QPushButton::clicked);
    // Return in the user box only moves focus to the password box and must not click Entrer.
    QTest::keyClick(dialog->cxTextEdit1->lineEdit(), Qt::Key_Return);
    QVERIFY(dialog->cxTextEdit2->hasFocus());
    QCOMPARE(entrer.count(), 0);
    QTest::keyClicks(dialog->cxTextEdit2, u"12"_s);
    // Key_Enter, the keypad key, in the password box clicks Entrer once.
    QTest::keyClick(dialog->cxTextEdit2, Qt::Key_Enter);
    QCOMPARE(entrer.count(), 1);
    // the login failed on the closed connection: shown, and the dialog stays
    QCOMPARE(m_errors.size(), 2); // the user list, then the login
    QVERIFY(dialog->isVisible());
    // A login that fails on the connection is not counted as a wrong attempt, so the counter stays
    // at 0.
    QCOMPARE(dialog->failedAttempts(), 0);
}

void tst_PasswDialog::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Ctrl+F4") << int(Qt::Key_F4) << int(Qt::ControlModifier) << true;
    QTest::newRow("Alt+F4 has no handler of its own") << int(Qt::Key_F4) << int(Qt::AltModifier) << false;
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

void tst_PasswDialog::closingKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QPointer<TPassw> dialog = showDialog(nullptr);
    QVERIFY(dialog);
    // Each key is tried in both edit boxes; a closing key frees the dialog at the first box, and
    // the null QPointer then ends the loop.
    for (QWidget *target : { static_cast<QWidget *>(dialog->cxTextEdit1->lineEdit()),
                             static_cast<QWidget *>(dialog->cxTextEdit2) }) {
        if (!dialog)
            break;
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (closes) {
            QTRY_VERIFY(!dialog); // closed and freed
        } else {
            // Lets any close queued by the key run before checking that the dialog is still there.
            QCoreApplication::processEvents();
            QVERIFY(dialog && dialog->isVisible());
        }
    }
}

void tst_PasswDialog::quitterCloses()
{
    QPointer<TPassw> dialog = showDialog(nullptr);
    QVERIFY(dialog);
    // Quitter frees the dialog, which the QPointer shows by turning null.
    QTest::mouseClick(dialog->cxButton1, Qt::LeftButton);
    QTRY_VERIFY(!dialog);
}

void tst_PasswDialog::showPasswordToggles()
{
    TPassw *dialog = showDialog(nullptr);
    QVERIFY(dialog);
    dialog->cxTextEdit2->setFocus();
    // A leading blank and a mix of digits and letters, so the final check shows both toggles leave
    // the text untouched.
    QTest::keyClicks(dialog->cxTextEdit2, u" 1a"_s);
    QTest::mouseClick(dialog->cxButton4, Qt::LeftButton);
    QCOMPARE(dialog->cxTextEdit2->echoMode(), QLineEdit::Normal);
    QVERIFY(dialog->cxTextEdit2->hasFocus()); // the button never takes it
    QTest::mouseClick(dialog->cxButton4, Qt::LeftButton);
    QCOMPARE(dialog->cxTextEdit2->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog->cxTextEdit2->text(), u" 1a"_s);
}

void tst_PasswDialog::userBoxSearch_data()
{
    QTest::addColumn<QString>("keys"); // '<' stands for Backspace
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    // Traced: a completes to Amine; d would give ad, which no name starts, so it is dropped; m, i
    // and n follow Amine, leaving Amine with e selected.
    QTest::newRow("admin cannot be typed in: the d is refused") << u"admin"_s << u"Amine"_s << u"e"_s;
    QTest::newRow("one letter: first name in list order") << u"a"_s << u"Amine"_s << u"mine"_s;
    // After a, l gives al: Amine does not continue, alice is next in list order, so alice with ice
    // selected.
    QTest::newRow("two letters") << u"al"_s << u"alice"_s << u"ice"_s;
    QTest::newRow("case of the list is kept") << u"AL"_s << u"alice"_s << u"ice"_s;
    QTest::newRow("letter no name continues is refused") << u"ax"_s << u"Amine"_s << u"mine"_s;
    // A complete name leaves nothing selected; in the next row the further z continues no name and
    // is dropped.
    QTest::newRow("whole name") << u"bachir"_s << u"Bachir"_s << QString();
    QTest::newRow("nothing past a whole name") << u"bachirz"_s << u"Bachir"_s << QString();
    QTest::newRow("backspace takes back a letter") << u"al<"_s << u"Amine"_s << u"mine"_s;
    QTest::newRow("backspace to nothing") << u"a<"_s << QString() << QString();
    QTest::newRow("unknown first letter") << u"z"_s << QString() << QString();
    QTest::newRow("Arabic name") << u"بل"_s << u"بلال"_s << u"ال"_s;
    // ali gives alice by list order; the blank fits only ali ben, and b leaves en selected.
    QTest::newRow("blank inside a name") << u"ali b"_s << u"ali ben"_s << u"en"_s;
}

void tst_PasswDialog::userBoxSearch()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    TPassw *dialog = showDialog(nullptr, { u"Amine"_s, u"alice"_s, u"Bachir"_s, u"بلال"_s, u"ali ben"_s });
    QVERIFY(dialog);
    QLineEdit *edit = dialog->cxTextEdit1->lineEdit();
    // The keyboard sends its keys to the focused widget: the box itself,
    // which hands them to its line edit; a key may also reach the line edit first.
    QTRY_VERIFY(dialog->cxTextEdit1->hasFocus());
    for (QWidget *target : { QApplication::focusWidget(), static_cast<QWidget *>(edit) }) {
        // Delete must empty the whole box: on the second pass it still holds the first pass's
        // result.
        QTest::keyClick(target, Qt::Key_Delete); // an empty box
        QCOMPARE(edit->text(), QString());
        // Key_unknown carries no key code, so the box can act only on the event's text, the same
        // for Latin and Arabic letters.
        for (QChar c : keys) {
            if (c == u'<')
                QTest::keyClick(target, Qt::Key_Backspace);
            else // any letter, Arabic ones too, as a keyboard sends it
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QCOMPARE(edit->text(), text);
        // selectedText is the completed tail the user did not type.
        QCOMPARE(edit->selectedText(), selected);
        // The combo box's own text must agree with its line edit.
        QCOMPARE(dialog->cxTextEdit1->currentText(), text);
    }
}

void tst_PasswDialog::userBoxShowsTheNameInCalibriBold19()
{
    // ali sits before alice, so typing al completes to ali with only i selected.
    TPassw *dialog = showDialog(nullptr, { u"Amine"_s, u"ali"_s, u"alice"_s });
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->cxTextEdit1->hasFocus());
    QTest::keyClicks(dialog->cxTextEdit1, u"al"_s); // case does not count: "AL" finds it too
    QLineEdit *edit = dialog->cxTextEdit1->lineEdit();
    QCOMPARE(edit->text(), u"ali"_s);
    QCOMPARE(edit->selectedText(), u"i"_s);

    // The face the name is drawn in: Calibri, or what stands in for it here.
    const QFontInfo shown = edit->fontInfo();
    QFont calibri(u"Calibri"_s);
    calibri.setPixelSize(19);
    // Compared with what Calibri resolves to here, not with the name, since a substituted family
    // may be drawn instead.
    QCOMPARE(shown.family(), QFontInfo(calibri).family());
    // Must differ from the application font, or the box would pass merely by using the default
    // face; the family is printed on failure.
    QVERIFY2(shown.family() != QFontInfo(QApplication::font()).family(), qPrintable(shown.family()));
    QCOMPARE(shown.pixelSize(), 19);
    QVERIFY(shown.bold());
}

void tst_PasswDialog::userBoxTakesNoPastedName()
{
    TPassw *dialog = showDialog(nullptr, { u"Amine"_s, u"alice"_s });
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->cxTextEdit1->hasFocus());
    QLineEdit *edit = dialog->cxTextEdit1->lineEdit();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(u"admin"_s);
    // Both paste keys, Ctrl+V and Shift+Insert, must leave the box empty.
    QTest::keyClick(dialog->cxTextEdit1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(dialog->cxTextEdit1, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QString());
    // Letters composed by an input method search as typed ones.
    for (const auto &[letters, shown] : { std::pair { u"admin"_s, QString() }, { u"AL"_s, u"alice"_s } }) {
        QInputMethodEvent composed;
        // Committed whole: admin leaves the box empty, while AL is taken and completes to alice in
        // the list's case.
        composed.setCommitString(letters);
        QCoreApplication::sendEvent(dialog->cxTextEdit1, &composed);
        QCOMPARE(edit->text(), shown);
    }
    // Empties the box before the selection is pasted.
    QTest::keyClick(dialog->cxTextEdit1, Qt::Key_Delete);
    // Only where the platform keeps a selection clipboard; elsewhere the middle-click checks are
    // skipped.
    if (clipboard->supportsSelection()) {
        // X11: a middle click pastes the selection
        clipboard->setText(u"admin"_s, QClipboard::Selection);
        // Waits until the selection really holds the text before clicking.
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), u"admin"_s);
        QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
        QCOMPARE(edit->text(), QString());
        // the start of a listed name may come that way, as it may be typed
        clipboard->setText(u"ALI"_s, QClipboard::Selection);
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), u"ALI"_s);
        QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
        // Kept as pasted, neither completed to the listed name nor recased.
        QCOMPARE(edit->text(), u"ALI"_s);
    }
}

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot above in turn.
QTEST_MAIN(tst_PasswDialog)
#include "tst_passwdialog.moc"
