#include "app/LocalIPAddress.h"

#include <QNetworkInterface>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

QString LocalIPAddress()
{
    const QString chosen = hostIPv4Address(hostInterfaces());
    if (!chosen.isEmpty())
        return chosen;
    // No interface to ask (a system that does not list them): what the
    // resolver says of the host's own name.
    char name[64] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return lastIPv4AddressOf(QString::fromLocal8Bit(name));
}

QString hostIPv4Address(const QList<HostInterface> &interfaces)
{
    QString loopback;
    for (const HostInterface &interface : interfaces) {
        if (!interface.up)
            continue;
        for (const QHostAddress &address : interface.addresses) {
            if (address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            // A loopback-range address on another interface is no more seen by the network.
            if (interface.loopback || address.isLoopback()) {
                if (loopback.isEmpty())
                    loopback = address.toString();
                continue;
            }
            return address.toString();
        }
    }
    return loopback;
}

QList<HostInterface> hostInterfaces()
{
    QList<HostInterface> result;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : all) {
        HostInterface entry;
        entry.up = interface.flags().testFlag(QNetworkInterface::IsUp);
        entry.loopback = interface.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry &address : interface.addressEntries())
            entry.addresses.append(address.ip());
        result.append(entry);
    }
    return result;
}

QString lastIPv4AddressOf(const QString &hostName)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // One entry per address: without a socket type the resolver repeats each
    // address for every type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (getaddrinfo(hostName.toLocal8Bit().constData(), nullptr, &hints, &list) != 0)
        return {};

    QString result;
    for (const addrinfo *entry = list; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            result = QString::fromLatin1(text);
    }
    freeaddrinfo(list);
    return result;
}
