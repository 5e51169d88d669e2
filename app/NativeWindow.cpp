/*
 * Works on a top-level window's title through the X server connection Qt already holds, to blank
 * it or read it back. When the xcb headers are present at build time, small helpers fetch that
 * connection, intern atoms by name and read a property as UTF-8. Without the headers, or on
 * another platform at run time, both functions do nothing and return empty.
 */
#include "app/NativeWindow.h"

#include <QGuiApplication>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define STATION_HAVE_XCB 1
#endif

namespace {
#ifdef STATION_HAVE_XCB
xcb_connection_t *x11Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // With only_if_exists 0 the server creates the atom when it is new; the call waits for the
    // reply.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    free(reply);
    return result;
}

QString property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name)
{
    // The length is counted in 32-bit units, so at most 4096 bytes of the value are read.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    if (!reply)
        return {};
    const QString text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                           xcb_get_property_value_length(reply));
    free(reply);
    return text;
}
#endif
} // namespace

namespace NativeWindow {

void clearTitle(QWindow *window)
{
#ifdef STATION_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    // handle() is null before the native window exists, and winId() would create it, so an
    // uncreated window is left alone.
    if (!connection || !window || !window->handle())
        return;
    const auto id = xcb_window_t(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    const xcb_atom_t netName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, "");
    // Requests wait in the connection's buffer until flushed.
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

QString titleOnDesktop(QWindow *window)
{
#ifdef STATION_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window || !window->handle())
        return {};
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netName = atom(connection, "_NET_WM_NAME");
    if (netName != XCB_ATOM_NONE) {
        const QString text = property(connection, id, netName);
        if (!text.isEmpty())
            return text;
    }
    return property(connection, id, XCB_ATOM_WM_NAME);
#else
    Q_UNUSED(window);
    return {};
#endif
}

} // namespace NativeWindow
