#pragma once

#include <QGuiApplication>

/// The wait cursor over every window of the station for as long as it lives:
/// a change that waits for a row another program holds locked says that the
/// station is busy. The cursor comes back on every way out, an error included.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
