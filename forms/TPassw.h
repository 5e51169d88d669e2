#pragma once

#include "data/StationTexts.h"
#include "station/Station.h"

#include <QDialog>
#include <QMessageBox>
#include <functional>
#include <memory>

class DbConnection;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TLocalizer;
class TTranslator;
class TVente_au_comptoir_zedivad;

/// The login dialog: the user picks a name among those who may log in, types
/// the password and presses "Entrer". A wrong name or password is answered by
/// an error box and the third failure ends the program; "Quitter" (or Ctrl+F4)
/// closes the dialog without a user.
///
/// Created when needed, shown modally, and freed when it closes.
class TPassw : public QDialog
{
    Q_OBJECT

public:
    using MessagePresenter
        = std::function<void(QMessageBox::Icon, const QString &caption, const QString &text)>;

    /// What the dialog does to the window that opened it.
    struct Host
    {
        /// When the dialog is shown: the start-up timer goes off.
        std::function<void()> stopStartupTimer;
        /// After the login found the user: what the window that opened the
        /// dialog shows of it.
        std::function<void(const LoggedUser &user)> loggedIn;
        /// Boxes the dialog shows (tests record them); none: modal message boxes.
        MessagePresenter presentMessage;
        /// How the program ends after the third failure (tests record it);
        /// none: the application ends.
        std::function<void()> quit;
    };

    /// The station's login: the users it offers, and a successful login
    /// opens the station for the user (Station::logIn). localizer: the
    /// switching localizer whose culture the dialog's translator follows
    /// (none: French, not mirrored).
    TPassw(Station &station, TLocalizer *localizer, Host host, QWidget *parent = nullptr);
    /// A login over connection alone: it checks the name and the password,
    /// and the outcome names the user only.
    TPassw(DbConnection &connection, TLocalizer *localizer, Host host, QWidget *parent = nullptr);
    ~TPassw() override;

    /// The dialog of the main window: over its station, following its
    /// language, centred over it, showing its boxes and ending the program as
    /// the window's login hooks say; the window shows a successful login
    /// (TVente_au_comptoir_zedivad::loginSucceeded). Not shown yet.
    static TPassw *create(TVente_au_comptoir_zedivad &main);
    /// The start-up timer's last step: the dialog, shown modally; returns once
    /// it has closed (and freed itself).
    static void execute(TVente_au_comptoir_zedivad &main);
    static QString wrongUserMessage() { return StationTexts::wrongUser(); }
    static QString threeAttemptsMessage() { return StationTexts::threeAttempts(); }

    int failedAttempts() const { return m_failedAttempts; }

    // Handlers.
    void FormShow();
    void FormActivate();
    void cButton1Click();
    void cxButton1Click();
    void cxButton4Click();

    QWidget *Panel1; ///< top band
    QWidget *Panel2; ///< body
    QLabel *Label3; ///< contact text of the top band
    QLabel *Label4; ///< "Version :", hidden
    QLabel *Label1; ///< "Utilisateur"
    QComboBox *cxTextEdit1; ///< user box
    QLabel *Label2; ///< "Mot de passe"
    QLineEdit *cxTextEdit2; ///< password box
    QToolButton *cxButton4; ///< show-password button
    QPushButton *cButton1; ///< "Entrer"
    QPushButton *cxButton1; ///< "Quitter"
    QLabel *Image1; ///< decorative picture
    QLabel *Label5; ///< contact text of the body
    QProgressBar *cxProgressBar1; ///< activity bar
    TTranslator *Translator1;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void fillUserBox();
    bool userBoxKey(QKeyEvent *key);
    QString typedInUserBox() const;
    bool showUserBoxSearch(const QString &prefix);
    void searchUserBox(const QString &letters);
    void failedAttempt();
    void present(QMessageBox::Icon icon, const QString &caption, const QString &text, bool stayOnTop) const;

    TPassw(std::function<QStringList()> names,
           std::function<std::optional<LoggedUser>(const QString &name, const QString &password)> checkLogin,
           TLocalizer *localizer, Host host, QWidget *parent);

    // The dialog's own login when it was given a connection alone.
    std::unique_ptr<UserLogin> m_ownLogin;
    std::function<QStringList()> m_names;
    std::function<std::optional<LoggedUser>(const QString &name, const QString &password)> m_checkLogin;
    Host m_host;
    int m_failedAttempts = 0;
};
