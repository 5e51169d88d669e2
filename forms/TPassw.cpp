/*
 * Runs the login dialog. The constructor builds fixed-geometry widgets and registers their
 * captions with a translator. Two injected functions list the names and check a login. Showing the
 * dialog stops the host's start-up timer and fills the user box, and each activation puts the
 * focus back there. Keys in the user box go through eventFilter to a prefix search that keeps only
 * listed names in it. "Entrer" either hands the user to the host and accepts, or counts a failure;
 * the third failure ends the program through the host's quit or QCoreApplication::exit.
 */
#include "forms/TPassw.h"

#include "app/ErrorBox.h"
#include "app/Translator.h"
#include "data/StationTexts.h"
#include "forms/TVente_au_comptoir_zedivad.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

namespace {

// Paints both the dialog's 2-pixel frame and the top band Panel1.
const QColor bandColour(0x54, 0x9E, 0x8A);
const QColor labelColour(0x40, 0x00, 0x00);

// Sizes are in pixels, as are all the fixed geometries in buildLayout.
QFont calibri(int pixels, bool bold)
{
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Without setAutoFillBackground a child widget does not paint its palette's Window colour, so the
// colour would not show.
void fill(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The label is created as a child of parent, which owns and deletes it.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

// The focused look of both boxes: thick dark border, light background.
const QString boxStyle = QStringLiteral(
    "QComboBox, QLineEdit { border: 1px solid #A0A0A0; background: white; padding: 0 4px; }"
    "QComboBox:focus, QLineEdit:focus { border: 3px solid #401A59; background: #E4DDD1; }"
    "QComboBox QLineEdit, QComboBox QLineEdit:focus { border: none; background: transparent; padding: 0; }");

/// Accepts the start of a listed name (without case) and nothing else.
class UserNameValidator : public QValidator
{
public:
    // Parented to the box, so it is deleted with it. m_box is read at every validation, so the
    // check follows whatever fillUserBox last put in the list.
    explicit UserNameValidator(QComboBox *box)
        : QValidator(box)
        , m_box(box)
    {
    }

    // With the items "alice" and "bob": "AL" gives Intermediate, "Alice" gives Acceptable and "x"
    // gives Invalid. An empty input stays Intermediate so that the box can be cleared.
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        for (int i = 0; i < m_box->count(); ++i) {
            const QString name = m_box->itemText(i);
            if (name.compare(input, Qt::CaseInsensitive) == 0)
                return Acceptable;
            if (name.startsWith(input, Qt::CaseInsensitive))
                return Intermediate;
        }
        return Invalid;
    }

private:
    QComboBox *m_box;
};

} // namespace

// Both lambdas capture station by reference, so the station must outlive the dialog.
TPassw::TPassw(Station &station, TLocalizer *localizer, Host host, QWidget *parent)
    : TPassw([&station] { return station.loginNames(); },
             [&station](const QString &name, const QString &password) {
                 return station.checkLogin(name, password);
             },
             localizer, std::move(host), parent)
{
}

// The delegated constructor neither lists names nor checks a login; both happen only on show or on
// a click. Setting m_names and m_checkLogin afterwards is therefore in time.
TPassw::TPassw(DbConnection &connection, TLocalizer *localizer, Host host, QWidget *parent)
    : TPassw({}, {}, localizer, std::move(host), parent)
{
    m_ownLogin = std::make_unique<UserLogin>(connection);
    m_names = [this] { return m_ownLogin->names(); };
    m_checkLogin = [this](const QString &name, const QString &password) {
        return m_ownLogin->attempt(name, password);
    };
}

TPassw::TPassw(
    std::function<QStringList()> names,
    std::function<std::optional<LoggedUser>(const QString &name, const QString &password)> checkLogin,
    TLocalizer *localizer, Host host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_names(std::move(names))
    , m_checkLogin(std::move(checkLogin))
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("Passw"));
    setWindowTitle(StationTexts::loginCaption());
    // The dialog deletes itself once closed, so a pointer from create must not be used after the
    // dialog closes.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();

    // Label3 and Label5 are not registered, so apply leaves their texts as buildLayout set them.
    Translator1 = new TTranslator(this, localizer, true);
    Translator1->addCaption(this);
    Translator1->addCaption(cButton1);
    Translator1->addCaption(Label1);
    Translator1->addCaption(Label2);
    Translator1->addCaption(Label4);
    Translator1->addCaption(cxButton1);
    // Registered so that failedAttempt can fetch the message translated through GetText.
    Translator1->addLiteral(threeAttemptsMessage());
    // As the window is created: mirrored under a right-to-left language, then
    // the captions of the current one.
    Translator1->apply();
}

TPassw::~TPassw() = default;

// The hooks capture main by reference. Parenting to main lets showEvent centre the dialog over it,
// and main's destructor deletes the dialog if it is still open.
TPassw *TPassw::create(TVente_au_comptoir_zedivad &main)
{
    Host host;
    host.stopStartupTimer = [&main] { main.Timer1->stop(); };
    host.loggedIn = [&main](const LoggedUser &user) { main.loginSucceeded(user); };
    host.presentMessage = main.loginMessagePresenter();
    host.quit = main.loginQuitFunction();
    return new TPassw(main.station(), &main.LAnge, std::move(host), &main);
}

// exec blocks in a local event loop until the dialog closes, and the dialog deletes itself as it
// closes, so no pointer is kept.
void TPassw::execute(TVente_au_comptoir_zedivad &main)
{
    create(main)->exec();
}

void TPassw::buildLayout()
{
    // A frame of 2 pixels in the band's colour around a client area of 500 x 342.
    setFixedSize(504, 346);
    // Panel1 and Panel2 cover all but the frame: 2 + 500 + 2 = 504 wide and 2 + 57 + 285 + 2 = 346
    // high.
    fill(this, bandColour);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(2, 2, 500, 57);
    Panel1->setLayoutDirection(Qt::RightToLeft);
    fill(Panel1, bandColour);

    Label4 = label(Panel1, QStringLiteral("Label4"), StationTexts::loginVersion(), QRect(8, 6, 80, 18));
    Label4->setFont(calibri(13, false));
    // Hidden, yet its caption is still registered with the translator.
    Label4->hide();
    Label3 = label(Panel1, QStringLiteral("Label3"), StationTexts::loginTitle(), QRect(10, 18, 480, 22));
    Label3->setFont(calibri(16, true));
    Label3->setAlignment(Qt::AlignCenter);
    {
        QPalette p = Label3->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        Label3->setPalette(p);
    }

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(2, 59, 500, 285);
    Panel2->setLayoutDirection(Qt::RightToLeft);
    fill(Panel2, Qt::white);
    Panel2->setStyleSheet(boxStyle);

    QPalette labelPalette;
    labelPalette.setColor(QPalette::WindowText, labelColour);

    Label1 = label(Panel2, QStringLiteral("Label1"), StationTexts::loginUser(), QRect(163, 40, 100, 18));
    Label2 = label(Panel2, QStringLiteral("Label2"), StationTexts::loginPassword(), QRect(163, 102, 100, 18));
    for (QLabel *l : { Label1, Label2 }) {
        l->setFont(calibri(15, false));
        l->setPalette(labelPalette);
        l->setLayoutDirection(Qt::LeftToRight);
    }

    cxTextEdit1 = new QComboBox(Panel2);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit1->setGeometry(159, 59, 223, 32);
    cxTextEdit1->setFont(calibri(19, true));
    cxTextEdit1->setEditable(true);
    // NoInsert means typed text never becomes a new item; the list holds only what fillUserBox put
    // there.
    cxTextEdit1->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the prefix search in userBoxKey is the only thing that completes a name.
    cxTextEdit1->setCompleter(nullptr);
    cxTextEdit1->setMaxVisibleItems(12);
    // Style sheets stop the combo box's font from reaching its line edit: the name is shown in its own.
    cxTextEdit1->lineEdit()->setFont(calibri(19, true));
    // Whatever comes in by another way than a key (the X selection's middle
    // click, an input method) must still be the start of a listed name.
    cxTextEdit1->setValidator(new UserNameValidator(cxTextEdit1));
    // AlignAbsolute keeps the text on the right even though the panel's layout direction is right
    // to left.
    cxTextEdit1->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    // With no context menu and no drops, text only comes in through the keys that eventFilter
    // handles and through the validator's routes.
    cxTextEdit1->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    cxTextEdit1->lineEdit()->setAcceptDrops(false);
    cxTextEdit1->lineEdit()->installEventFilter(this);
    cxTextEdit1->installEventFilter(this);

    cxTextEdit2 = new QLineEdit(Panel2);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setGeometry(159, 121, 223, 32);
    cxTextEdit2->setFont(calibri(19, false));
    cxTextEdit2->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    // cxButton4Click toggles this between Password and Normal.
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    cxTextEdit2->setPlaceholderText(StationTexts::loginPasswordHint());
    cxTextEdit2->installEventFilter(this);

    cxButton4 = new QToolButton(Panel2);
    cxButton4->setObjectName(QStringLiteral("cxButton4"));
    cxButton4->setGeometry(388, 124, 38, 28);
    cxButton4->setAutoRaise(true);
    // Clicking the eye does not take the focus from the password box.
    cxButton4->setFocusPolicy(Qt::NoFocus);
    cxButton4->setIcon(QIcon(QStringLiteral(":/login/eye.svg")));
    cxButton4->setIconSize(QSize(32, 32));
    connect(cxButton4, &QToolButton::clicked, this, &TPassw::cxButton4Click);

    cButton1 = new QPushButton(StationTexts::loginEnter(), Panel2);
    cButton1->setObjectName(QStringLiteral("cButton1"));
    cButton1->setGeometry(167, 158, 107, 45);
    cButton1->setFont(calibri(15, true));
    cButton1->setIcon(QIcon(QStringLiteral(":/login/enter.svg")));
    cButton1->setIconSize(QSize(32, 32));
    cButton1->setStyleSheet(QStringLiteral("QPushButton { background: #CEED01; border: 1px solid #8FA500; }"
                                           "QPushButton:pressed { background: #B5D000; }"));
    connect(cButton1, &QPushButton::clicked, this, &TPassw::cButton1Click);

    cxButton1 = new QPushButton(StationTexts::loginQuit(), Panel2);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setGeometry(280, 164, 101, 45);
    cxButton1->setFont(calibri(15, false));
    cxButton1->setFlat(true);
    cxButton1->setIcon(QIcon(QStringLiteral(":/login/quit.svg")));
    cxButton1->setIconSize(QSize(32, 32));
    cxButton1->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"
                                            "QPushButton:pressed { background: #E4DDD1; }"));
    connect(cxButton1, &QPushButton::clicked, this, &TPassw::cxButton1Click);

    // The buttons never take focus and are never default, so Enter reaches only eventFilter. In
    // the user box it moves to the password box, and in the password box it clicks cButton1.
    for (QPushButton *button : { cButton1, cxButton1 }) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(13, 40, 125, 126);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QIcon(QStringLiteral(":/login/picture.svg")).pixmap(QSize(100, 111)));
    // Decoration only: it takes no clicks (drawn normally, not greyed).
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Label5 = label(Panel2, QStringLiteral("Label5"), StationTexts::loginSupport(), QRect(10, 250, 480, 20));
    Label5->setFont(calibri(13, false));
    Label5->setAlignment(Qt::AlignCenter);

    cxProgressBar1 = new QProgressBar(Panel2);
    cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
    // The bar sits on the bottom 8 pixels of Panel2: 285 - 8 = 277.
    cxProgressBar1->setGeometry(0, 285 - 8, 500, 8);
    cxProgressBar1->setRange(0, 0); // runs back and forth; tells nothing of progress
    cxProgressBar1->setTextVisible(false);
    {
        QPalette p = cxProgressBar1->palette();
        p.setColor(QPalette::Highlight, QColor(0x6E, 0x6E, 0x6E));
        cxProgressBar1->setPalette(p);
    }

    setTabOrder(cxTextEdit1, cxTextEdit2);
}

// stayOnTop applies only to the local box; the host's presenter gets just the icon, caption and
// text.
void TPassw::present(QMessageBox::Icon icon, const QString &caption, const QString &text,
                     bool stayOnTop) const
{
    if (m_host.presentMessage) {
        m_host.presentMessage(icon, caption, text);
        return;
    }
    // No owner window: the box is centred on the screen.
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    if (stayOnTop)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// Runs on each activation, not only the first, so the focus goes back to the user box whenever the
// dialog becomes active again.
bool TPassw::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

// Spontaneous show events come from the window system, for example on a restore. Only the
// program's own show moves the dialog and refills the box, and FormShow runs after QDialog's
// handling.
void TPassw::showEvent(QShowEvent *event)
{
    // Centred over the window that opened it (the main window).
    if (!event->spontaneous() && parentWidget())
        move(parentWidget()->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// QDialog's own handler would call reject on Escape, which is why the key is eaten here.
void TPassw::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the dialog: only "Quitter" and Ctrl+F4 do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Installed on the user box, its line edit and the password box. Ctrl+F4 acts on key release from
// any of them, without Alt.
bool TPassw::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 && (key->modifiers() & Qt::ControlModifier)
            && !(key->modifiers() & Qt::AltModifier)) {
            close();
            return true;
        }
    }
    // Input-method events in the user box are always consumed, even with an empty commit, so
    // composing text never reaches the line edit itself.
    if (event->type() == QEvent::InputMethod
        && (watched == cxTextEdit1 || watched == cxTextEdit1->lineEdit())) {
        // Letters composed by an input method search as typed letters do.
        auto *input = static_cast<QInputMethodEvent *>(event);
        if (!input->commitString().isEmpty())
            searchUserBox(input->commitString());
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Both the main Return key and the keypad Enter count.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == cxTextEdit1->lineEdit() || watched == cxTextEdit1) {
        if (enter) {
            cxTextEdit2->setFocus(Qt::TabFocusReason);
            return true;
        }
        // The focus rests on the box, which hands its keys to its line edit
        // directly (past this filter): the search must see them here.
        return userBoxKey(key);
    }
    // Goes through cButton1Click just as a mouse click on "Entrer" does.
    if (watched == cxTextEdit2 && enter) {
        cButton1->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

/// Typing in the user box is a search: the typed letters are the start of a
/// listed name (without case: "al", "AL" and "Al" all find "alice"), the box
/// shows the first such name in list order with the rest selected. A letter
/// that no name continues is refused; Backspace takes back the last typed
/// letter. The box thus never holds anything but a listed name, or nothing.
QString TPassw::typedInUserBox() const
{
    // Example: the text "alice" with "ice" selected from index 2 gives 2 + 3 = 5, the text's size,
    // so "al" is returned. A selection that does not reach the end returns the whole text.
    const QLineEdit *edit = cxTextEdit1->lineEdit();
    const QString text = edit->text();
    // What was typed: the text before the selected completion.
    const bool completionSelected
        = edit->hasSelectedText() && edit->selectionStart() + edit->selectedText().size() == text.size();
    return completionSelected ? text.left(edit->selectionStart()) : text;
}

// Items "Bob", "alice", "Albert" with prefix "al": "Bob" fails, so index 1 "alice" is shown, with
// 3 characters selected from index 2. An empty prefix clears both the index and the text.
bool TPassw::showUserBoxSearch(const QString &prefix)
{
    QLineEdit *edit = cxTextEdit1->lineEdit();
    if (prefix.isEmpty()) {
        cxTextEdit1->setCurrentIndex(-1);
        edit->clear();
        return true;
    }
    for (int i = 0; i < cxTextEdit1->count(); ++i) {
        const QString name = cxTextEdit1->itemText(i);
        if (name.startsWith(prefix, Qt::CaseInsensitive)) {
            cxTextEdit1->setCurrentIndex(i);
            edit->setText(name);
            edit->setSelection(int(prefix.size()), int(name.size() - prefix.size()));
            return true;
        }
    }
    return false; // refused: the box keeps what it showed
}

// The letters replace the selected completion. With "al" typed and "alice" shown, "b" searches
// "alb" and shows "Albert" from the list above.
void TPassw::searchUserBox(const QString &letters)
{
    showUserBoxSearch(typedInUserBox() + letters);
}

// Paste, cut, undo and redo are swallowed so that the line edit cannot change the text outside the
// search.
bool TPassw::userBoxKey(QKeyEvent *key)
{
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)
        || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        return true;
    const QString typed = typedInUserBox();
    if (key->key() == Qt::Key_Backspace) {
        // Example: "al" typed with "alice" shown gives "a", which shows the first name starting
        // with "a". The empty check keeps chopped(1) off an empty string.
        showUserBoxSearch(typed.isEmpty() ? QString() : typed.chopped(1));
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        // Delete empties the box whatever the cursor position.
        showUserBoxSearch(QString());
        return true;
    }
    const QString letters = key->text();
    // Ctrl, Alt or Meta with a key are shortcuts and are passed on instead of searched.
    const bool printable = !letters.isEmpty() && letters.at(0).isPrint()
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable) {
        searchUserBox(letters);
        return true;
    }
    return false; // moving the cursor, Up and Down through the list, Tab
}

void TPassw::FormShow()
{
    // The host's start-up timer is stopped before the list is read.
    if (m_host.stopStartupTimer)
        m_host.stopStartupTimer();
    ErrorBox::guard([this] { fillUserBox(); }, this);
}

void TPassw::fillUserBox()
{
    // The name shown is kept across a refill only if it is still listed. indexOf gives -1 for a
    // missing name, which clears the index and then the text.
    const QString current = cxTextEdit1->currentText();
    const QStringList names = m_names();
    cxTextEdit1->clear();
    cxTextEdit1->addItems(names);
    cxTextEdit1->setCurrentIndex(int(names.indexOf(current)));
    cxTextEdit1->setEditText(names.contains(current) ? current : QString());
}

void TPassw::FormActivate()
{
    cxTextEdit1->setFocus(Qt::ActiveWindowFocusReason);
}

void TPassw::cxButton1Click()
{
    close();
}

void TPassw::cxButton4Click()
{
    // The password box keeps its text; only what it shows changes.
    cxTextEdit2->setEchoMode(cxTextEdit2->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                            : QLineEdit::Password);
}

// currentText includes the selected completion, so with "al" typed and "alice" shown the login is
// tried as "alice".
void TPassw::cButton1Click()
{
    ErrorBox::guard(
        [this] {
            // the name as shown, the password as typed
            const std::optional<LoggedUser> user
                = m_checkLogin(cxTextEdit1->currentText(), cxTextEdit2->text());
            if (!user) {
                failedAttempt();
                return;
            }
            // The host hears of the user before done closes the dialog, which then deletes itself.
            if (m_host.loggedIn)
                m_host.loggedIn(*user);
            done(QDialog::Accepted);
        },
        this);
}

// The counter is never reset in the dialog's life. Failures 1 and 2 show the error box and put the
// focus on the user box, with the password left as typed; failure 3 shows the translated message
// and quits.
void TPassw::failedAttempt()
{
    ++m_failedAttempts;
    if (m_failedAttempts >= 3) {
        present(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                Translator1->GetText(threeAttemptsMessage()), false);
        if (m_host.quit)
            m_host.quit();
        else
            QCoreApplication::exit(0);
        return;
    }
    present(QMessageBox::Critical, StationTexts::loginErrorCaption(), wrongUserMessage(), true);
    cxTextEdit1->setFocus(Qt::OtherFocusReason);
}
