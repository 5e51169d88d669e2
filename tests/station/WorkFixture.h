#pragma once

#include "TestDatabase.h"
#include "TestWorkingDirectory.h"
#include "calling/RecordingSink.h"
#include "data/DbQuery.h"
#include "data/DbStatement.h"
#include "data/QueryDataSource.h"
#include "station/PendingTileModel.h"
#include "station/Station.h"
#include "tickets/LabelReport.h"
#include "tickets/RecordingPrintTarget.h"
#include "tickets/TicketPrinting.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

/// The station's work with no window: a Station on a real database in a
/// working directory with the label layout, announcements going to a
/// recording sink, labels to a recording printer, and what it asks the
/// customer display to show recorded.
struct WorkFixture
{
    /// server: the database's server ("localhost/3061"); empty, as the environment says.
    explicit WorkFixture(const QString &schema = TestDatabase::schema() + TestDatabase::users(),
                         const QString &server = QString())
        : db(schema, server.isEmpty() ? TestDatabase::serverFromEnvironment() : server)
        , directory(db)
    {
        directory.writeFile(QStringLiteral("Etat/Etiquette_2X4.fr3"), LabelReport::builtInFile());

        auto recording = std::make_unique<RecordingSink>();
        sink = recording.get();
        station = std::make_unique<Station>(std::move(recording));
        station->ticketPrinting().setPrintTarget(&printer);
        QObject::connect(
            station.get(), &Station::displayChanged, station.get(),
            [this](const QString &number, const QString &article) { displayed << number + u'|' + article; });
        station->open(db.settings());
    }

    /// The cook "Cuisine" logs in and today becomes the working date, as the
    /// main window takes it from the outcome.
    LoginOutcome login()
    {
        const LoginOutcome outcome = station->logIn(QStringLiteral("Cuisine"), QStringLiteral("1234"));
        if (!outcome.succeeded())
            qFatal("the fixture's cook cannot log in");
        station->setWorkingDate(outcome.workingDate);
        return outcome;
    }

    /// The first tile with that number (and that size, when given: an empty
    /// text for a NULL size), as the board holds it.
    std::optional<PendingTile> tile(int number, std::optional<QString> size = std::nullopt,
                                    bool nullSize = false) const
    {
        for (const PendingTile &tile : station->board()->tiles()) {
            if (tile.number == QString::number(number)
                && (!size || (tile.size == *size && tile.sizeIsNull == nullSize)))
                return tile;
        }
        return std::nullopt;
    }

    int tilesNumbered(int number) const
    {
        int count = 0;
        for (const PendingTile &tile : station->board()->tiles())
            count += tile.number == QString::number(number);
        return count;
    }

    /// The clips of every announcement so far, one list each.
    QList<QStringList> announcements() const
    {
        QList<QStringList> result;
        for (const RecordingSink::Stream &stream : sink->streams())
            result << stream.clips;
        return result;
    }

    /// The texts of every label printed so far, one list each.
    QList<QStringList> labels() const
    {
        QList<QStringList> result;
        for (const RecordingPrintTarget::Job &job : printer.jobs()) {
            QStringList texts;
            for (const PreparedLabel::Page &page : job.label.pages) {
                for (const PreparedLabel::Item &item : page.items)
                    texts << item.text;
            }
            result << texts;
        }
        return result;
    }

    /// One field of the validated lines, top row first, as a grid shows them.
    QStringList validatedColumn(const QString &field) const
    {
        QueryTableModel *model = station->validatedLines()->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->value(row, field).toText();
        return texts;
    }

    int currentRow() const { return station->validatedLines()->currentRow(); }

    QString valide(qint64 key) const { return field(key, QStringLiteral("VALIDE")).toText(); }
    DbValue timeOrder(qint64 key) const { return field(key, QStringLiteral("TIME_ORDER")); }

    DbValue field(qint64 key, const QString &name) const
    {
        auto connection = db.connect();
        DbQuery query(*connection,
                      QStringLiteral("select * from LISTE_COMMANDE where CLE_LISTE_COMMANDE = :K"));
        query.setParam(0, key);
        query.open();
        return query.field(name);
    }

    /// An administrator ends the station's attachment: its next call fails as
    /// after a lost server.
    void cutConnection()
    {
        DbQuery me(station->connection(), QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"));
        me.open();
        auto admin = db.connect();
        DbStatement kill(*admin, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"));
        kill.setParam(0, me.field(QStringLiteral("CURRENT_CONNECTION")));
        if (kill.execute() != 1)
            qFatal("the station's attachment could not be ended");
    }

    TestDatabase db;
    TestWorkingDirectory directory;
    RecordingPrintTarget printer;
    RecordingSink *sink = nullptr;
    std::unique_ptr<Station> station;
    /// "number|article" of every line the station asked the display to show.
    QStringList displayed;
};
