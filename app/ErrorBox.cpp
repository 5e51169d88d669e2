/*
 * Sends error text either to a presenter function or to a modal critical message box. setPresenter
 * stores the function in a hidden child object of the window. show climbs from parent through its
 * ancestors and uses the first holder it finds; if none is found, it opens the box over parent, or
 * unparented when parent is null.
 */
#include "app/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace ErrorBox {

namespace {

// The presenter a window holds, as a child object: the dialogs the window
// opens find it through their parent.
class PresenterHolder : public QObject
{
public:
    PresenterHolder(Presenter presenter, QObject *owner)
        : QObject(owner)
        , presenter(std::move(presenter))
    {
    }
    Presenter presenter;
};

PresenterHolder *holderOf(const QObject *object)
{
    for (QObject *child : object->children()) {
        if (auto *holder = dynamic_cast<PresenterHolder *>(child))
            return holder;
    }
    return nullptr;
}

} // namespace

void show(const QString &message, QWidget *parent)
{
    for (const QObject *object = parent; object; object = object->parent()) {
        if (const PresenterHolder *holder = holderOf(object)) {
            holder->presenter(message);
            return;
        }
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message, QMessageBox::Ok,
                    parent);
    box.exec();
}

void setPresenter(QWidget &window, Presenter presenter)
{
    // Dropping the old holder first keeps at most one per window.
    delete holderOf(&window);
    if (presenter)
        new PresenterHolder(std::move(presenter), &window);
}

} // namespace ErrorBox
