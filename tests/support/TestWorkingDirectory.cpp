/*
 * Gives a test a temporary working folder holding the two files the station reads, Ch.txt with the
 * database path and a server label and station.ini with the password and code page, and makes it
 * the process's current directory until the object goes. Both constructors make the folder and
 * share setUp, and the destructor returns to the directory that was current before. writeFile and
 * removeFile let tests change those files in place.
 */
#include "TestWorkingDirectory.h"

#include "TestDatabase.h"
#include "data/StationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestWorkingDirectory::TestWorkingDirectory(const TestDatabase &database, const QString &serverLabel)
    : m_directory(QDir::tempPath() + QStringLiteral("/station-work-XXXXXX"))
{
    setUp(database.settings(), serverLabel);
}

TestWorkingDirectory::TestWorkingDirectory(const ConnectionSettings &settings, const QString &serverLabel)
    : m_directory(QDir::tempPath() + QStringLiteral("/station-work-XXXXXX"))
{
    setUp(settings, serverLabel);
}

void TestWorkingDirectory::setUp(const ConnectionSettings &settings, const QString &serverLabel)
{
    if (!m_directory.isValid())
        throw StationError(
            QStringLiteral("Cannot make a temporary folder: %1").arg(m_directory.errorString()));
    // UTF-8 with its byte-order mark, which the station reads whatever its code page
    writeFile(
        QStringLiteral("Ch.txt"),
        QByteArray("\xEF\xBB\xBF")
            + (settings.database + QStringLiteral("\r\n") + serverLabel + QStringLiteral("\r\n")).toUtf8());
    writeFile(QStringLiteral("station.ini"),
              QStringLiteral("[database]\npassword=%1\ncodepage=%2\n")
                  .arg(settings.password, settings.codepage)
                  .toUtf8());
    // The current directory changes only after both files are written, so a throw leaves it
    // untouched and nothing needs restoring.
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_directory.path());
}

TestWorkingDirectory::~TestWorkingDirectory()
{
    QDir::setCurrent(m_previous);
}

QString TestWorkingDirectory::filePath(const QString &name) const
{
    return m_directory.filePath(name);
}

void TestWorkingDirectory::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = filePath(name);
    // Parent folders are made first, so names with subfolders work; Truncate replaces earlier
    // contents.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw StationError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void TestWorkingDirectory::removeFile(const QString &name) const
{
    // A failed removal, such as an absent file, is ignored.
    QFile::remove(filePath(name));
}
