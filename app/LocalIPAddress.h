#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

/// One network interface as the address choice sees it.
struct HostInterface
{
    bool up = false;
    bool loopback = false;
    QList<QHostAddress> addresses; ///< in the order the system lists them
};

/// The host's IPv4 address in dotted-decimal form, as the network sees it:
/// the first IPv4 address of an interface that is up and is not the loopback;
/// the loopback address only when there is no other; an empty text when the
/// host has no IPv4 address at all.
QString LocalIPAddress();

/// The choice of LocalIPAddress over a list of interfaces, in the system's order.
QString hostIPv4Address(const QList<HostInterface> &interfaces);

/// The host's interfaces as the system lists them.
QList<HostInterface> hostInterfaces();

/// The last IPv4 address that the resolver lists for hostName, or an empty text.
QString lastIPv4AddressOf(const QString &hostName);
