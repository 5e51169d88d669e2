#pragma once

#include "data/StationError.h"

#include <QString>
#include <functional>

class QWidget;

/// The standard error box of the station: an error that a handler lets
/// through is shown with its own text, and the program goes on.
namespace ErrorBox {

using Presenter = std::function<void(const QString &)>;

/// Shows message in a modal error box over parent, or hands it to the
/// presenter of parent or of the nearest widget above it that has one.
void show(const QString &message, QWidget *parent = nullptr);

/// Replaces the message box over window and the dialogs it opens (its
/// children), for tests: each error shown there goes to presenter instead.
/// An empty function restores the message box.
void setPresenter(QWidget &window, Presenter presenter);

/// Runs a handler; an error it lets through ends it and is shown with its own
/// text. Returns false when the handler failed.
template<typename Handler> bool guard(Handler &&handler, QWidget *parent = nullptr)
{
    try {
        handler();
        return true;
    } catch (const StationError &error) {
        show(error.message(), parent);
    } catch (const std::exception &error) {
        show(QString::fromLocal8Bit(error.what()), parent);
    }
    return false;
}

} // namespace ErrorBox
