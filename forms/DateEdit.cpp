/*
 * A masked line editor holds one date, with the null QDate meaning none, and its trailing
 * drop-down action opens a calendar popup. Typed text becomes the date once its last digit is
 * typed at the end, or on Enter or leaving the editor. A calendar click or a popup button goes
 * through pick, which also closes the popup. Each accepted date passes through commit, which emits
 * changed and then editValueChanged. Keystrokes that settle no date emit only changed, and hiding
 * the popup emits closeUp.
 */
#include "forms/DateEdit.h"

#include "data/StationTexts.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A filled black down arrow on a transparent 12 by 12 pixmap, the icon of the drop-down action.
QIcon dropDownIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPointF arrow[] = { { 2, 4 }, { 10, 4 }, { 6, 9 } };
    painter.drawPolygon(arrow, 3);
    return QIcon(pixmap);
}
} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The slashes stay when digits are erased, so the text of an emptied editor is only the two
    // slashes that textTyped checks for.
    setInputMask(QStringLiteral("99/99/9999;_"));
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textEdited, this, &DateEdit::textTyped);

    QAction *dropDown = addAction(dropDownIcon(), QLineEdit::TrailingPosition);
    dropDown->setObjectName(QStringLiteral("dropDown"));
    connect(dropDown, &QAction::triggered, this, &DateEdit::showPopup);

    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("calendarPopup"));
    m_popup->setFrameShape(QFrame::Box);
    // Lets eventFilter see the popup's Hide event, however the popup closes.
    m_popup->installEventFilter(this);
    auto *column = new QVBoxLayout(m_popup);
    column->setContentsMargins(2, 2, 2, 2);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    column->addWidget(m_calendar);
    auto *buttons = new QHBoxLayout;
    m_clearButton = new QPushButton(StationTexts::dateClear(), m_popup);
    m_nowButton = new QPushButton(StationTexts::dateNow(), m_popup);
    m_todayButton = new QPushButton(StationTexts::dateToday(), m_popup);
    for (QAbstractButton *button : { m_clearButton, m_nowButton, m_todayButton }) {
        button->setFont(QFont()); // the calendar keeps the system's look, not the editor's large font
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    m_calendar->setFont(QFont());

    connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pick);
    // Clear picks the null date, while Now and Today both pick the current date.
    connect(m_clearButton, &QAbstractButton::clicked, this, [this] { pick(QDate()); });
    connect(m_nowButton, &QAbstractButton::clicked, this, [this] { pick(QDate::currentDate()); });
    connect(m_todayButton, &QAbstractButton::clicked, this, [this] { pick(QDate::currentDate()); });

    showDate();
}

void DateEdit::setDate(QDate date)
{
    // Every invalid date becomes the null date, so it matches an empty editor.
    if (!date.isValid())
        date = QDate();
    if (date == m_date) {
        showDate(); // drops a half-typed text
        return;
    }
    commit(date, false);
}

bool DateEdit::isPopupVisible() const
{
    return m_popup->isVisible();
}

void DateEdit::showPopup()
{
    // Month and day names in the language chosen since the editor was made
    // (the language is restored after the windows are built).
    m_calendar->setLocale(QLocale());
    // With no date, the calendar opens on today.
    m_calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Popup 250 wide, editor 100: the popup moves 150 to the left. A narrower popup stays at the
    // editor's left edge.
    at.rx()
        -= qMax(0, m_popup->width() - width()); // right edges aligned: the editor sits at the window's right
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus();
}

void DateEdit::hidePopup()
{
    m_popup->hide();
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    // Focus going to the open popup's calendar takes nothing from the text.
    if (!m_popup->isVisible())
        acceptTyped();
    QLineEdit::focusOutEvent(event);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        showPopup();
        return;
    }
    // Enter is not passed on to QLineEdit.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        acceptTyped();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup && event->type() == QEvent::Hide)
        emit closeUp();
    return QLineEdit::eventFilter(watched, event);
}

void DateEdit::commit(QDate date, bool fromTyping)
{
    m_date = date;
    // While typing, the text is left alone so the cursor stays where it is.
    if (!fromTyping)
        showDate();
    emit changed();
    emit editValueChanged();
}

QDate DateEdit::typedDate() const
{
    // A blank digit makes the input unacceptable, which gives the null date.
    return hasAcceptableInput() ? QDate::fromString(text(), displayFormat()) : QDate();
}

void DateEdit::textTyped()
{
    if (text() == QStringLiteral("//")) { // every digit erased
        if (m_date.isValid())
            commit(QDate(), true);
        else
            emit changed();
        return;
    }
    // Typing over a date passes through other valid dates; the date is taken
    // once its last digit is typed (or when the editor is left, see acceptTyped).
    const QDate date = typedDate();
    // Only with the cursor at the end: retyping the day of a date may pass through other valid
    // dates.
    if (date.isValid() && date != m_date && cursorPosition() == text().size()) {
        commit(date, true);
        return;
    }
    emit changed();
}

void DateEdit::acceptTyped()
{
    const QDate date = typedDate();
    if (date.isValid() && date != m_date)
        commit(date, false);
    else
        showDate(); // an incomplete or impossible date is not kept
}

void DateEdit::showDate()
{
    setText(m_date.isValid() ? m_date.toString(displayFormat()) : QString());
}

void DateEdit::pick(QDate date)
{
    setDate(date);
    // Hiding after setDate makes closeUp come after changed.
    hidePopup();
}
