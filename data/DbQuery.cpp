/*
 * A query that reads its whole result into memory when opened and then browses the cached rows by
 * index. With an updating table set, the statement text gets the table's RDB$DB_KEY as a hidden
 * first column, kept in a separate list, one key per row. edit() or insert() fill a buffer through
 * setField(); post() writes only the assigned fields by key in a transaction of its own, reads the
 * stored row back in that transaction and, once committed, swaps it into the cache. Every step
 * that moves the cursor drops a pending edit.
 */
#include "data/DbQuery.h"

#include "data/DbPrivate.h"
#include "data/StationTexts.h"

#include <QHash>

namespace {

// Doubles every inner double quote: a"b becomes "a""b", so any field name the server reported can
// go into generated SQL.
QString quoted(const QString &name)
{
    QString text = name;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// "Select <list> from table ..." as "Select table.RDB$DB_KEY, <list> from
// table ...", a bare "*" list qualified, since it may not follow another column.
QString withDbKey(const QString &sql, const QString &table)
{
    // Comments and white space before the first keyword are skipped but stay in the text returned.
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const qsizetype skipped = SqlText::skipNonCode(sql, i);
        if (skipped != i) {
            i = skipped;
        } else if (sql.at(i).isSpace()) {
            ++i;
        } else {
            break;
        }
    }
    const QString keyword = QStringLiteral("select");
    // Requires select as a whole word, so a text that starts with selection throws just as an
    // update does.
    if (QStringView(sql).mid(i, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0
        || (i + keyword.size() < n && isNameChar(sql.at(i + keyword.size()))))
        throw DbError(StationTexts::updatableQueryNotSelect(table, sql));
    const qsizetype afterSelect = i + keyword.size();
    qsizetype list = afterSelect;
    while (list < n && sql.at(list).isSpace())
        ++list;
    QString rest = sql.mid(list);
    if (rest.startsWith(QLatin1Char('*')))
        rest = table + QStringLiteral(".*") + rest.mid(1);
    // With table T, "select * from T" becomes "select T.RDB$DB_KEY, T.* from T", so the key is
    // always column 0.
    return sql.left(afterSelect) + QLatin1Char(' ') + table + QStringLiteral(".RDB$DB_KEY, ") + rest;
}

// Whether a loaded field holds exactly the value a caller looks for: texts
// case-sensitive and whole, numbers and dates after converting the wanted
// value to the field's type; NULL matches NULL only.
bool sameValue(const DbValue &field, const DbValue &wanted)
{
    if (field.isNull() || wanted.isNull())
        return field.isNull() && wanted.isNull();
    try {
        switch (field.type()) {
        case DbValue::Type::Integer:
            // An integer field compared with a float: field 3 matches a wanted 3.0 but not 3.5.
            if (wanted.type() == DbValue::Type::Float)
                return double(field.toInteger()) == wanted.toFloat();
            return field.toInteger() == wanted.toInteger();
        case DbValue::Type::Float:
            return field.toFloat() == wanted.toFloat();
        case DbValue::Type::Text:
            return field.toText() == wanted.toText();
        case DbValue::Type::Date:
            return field.toDate() == wanted.toDate();
        case DbValue::Type::Time:
            return field.toTime() == wanted.toTime();
        case DbValue::Type::Timestamp:
            return field.toDateTime() == wanted.toDateTime();
        case DbValue::Type::Null:
            break;
        }
    } catch (const StationError &) {
        // a value that does not even convert to the field's type is not in it
    }
    return false;
}

} // namespace

struct DbQuery::Private
{
    Private(DbConnection &connection, QString sql)
        : connection(connection)
        , sql(std::move(sql))
        , params(SqlText::Parameters::parse(this->sql).names, StationTexts::ownerQuery())
    {
    }

    enum class State { Browse, Edit, Insert };

    DbConnection &connection;
    QString sql;
    ParameterValues params;
    QString updatingTable;
    std::unique_ptr<PreparedSql> prepared;

    bool isOpen = false;
    QStringList fields;
    // Keys are upper-case, so field names match in any letter case.
    QHash<QString, int> fieldIndex; // upper-cased name -> index
    QList<DbRow> rows;
    QList<QByteArray> keys; // RDB$DB_KEY of each row of an updatable query
    int current = -1;
    bool eof = true;

    State state = State::Browse;
    DbRow buffer;
    QList<bool> assigned;

    DbConnectionPrivate &c() const { return DbConnectionPrivate::get(connection); }

    PreparedSql &statement()
    {
        // Built on first use; setUpdatingTable() drops it so the next call builds the text with or
        // without the key column.
        if (!prepared)
            prepared = std::make_unique<PreparedSql>(
                connection, updatingTable.isEmpty() ? sql : withDbKey(sql, updatingTable));
        return *prepared;
    }

    void requireOpen() const
    {
        if (!isOpen)
            throw DbError(StationTexts::closedDataset());
    }

    int indexOf(const QString &name) const
    {
        const int index = fieldIndex.value(name.toUpper(), -1);
        if (index < 0)
            throw DbError(StationTexts::fieldNotFound(name));
        return index;
    }

    void requireUpdatable() const
    {
        requireOpen();
        if (updatingTable.isEmpty())
            throw DbError(StationTexts::queryHasNoTable());
    }

    // The stored row, read back in the same transaction as the change, so that
    // the loaded copy shows what the table holds (defaults, triggers, padding).
    DbRow storedRow(isc_tr_handle *transaction, const QByteArray &key, const DbRow &fallback)
    {
        PreparedSql reread(connection,
                           QStringLiteral("select * from %1 where RDB$DB_KEY = :DB_KEY").arg(updatingTable));
        reread.prepare(transaction);
        reread.bind({ DbValue() }, { key });
        reread.execute(transaction);
        DbRow stored;
        // The key is bound as raw bytes at position 0, the one parameter :DB_KEY.
        const bool found = reread.fetch(transaction, stored);
        reread.closeCursor();
        DbRow row = fallback;
        // When the row cannot be read back, the cache gets what the caller set.
        if (!found)
            return row;
        for (int column = 0; column < reread.columnCount(); ++column) {
            // Columns of the table that the query does not show are ignored, and fields the table
            // lacks keep their fallback value.
            const int index = fieldIndex.value(reread.columnName(column).toUpper(), -1);
            if (index >= 0)
                row[index] = stored.at(column);
        }
        return row;
    }

    void postEdit()
    {
        QStringList assignments;
        QList<DbValue> values;
        for (int i = 0; i < fields.size(); ++i) {
            if (!assigned.at(i))
                continue;
            // Parameters are numbered in the order of the assigned fields: with NAME and QTY set,
            // the text is "NAME" = :V0, "QTY" = :V1, and :DB_KEY comes last.
            assignments.append(QStringLiteral("%1 = :V%2").arg(quoted(fields.at(i))).arg(values.size()));
            values.append(buffer.at(i));
        }
        // Posting an edit with no field set writes nothing and just returns to browsing.
        if (assignments.isEmpty()) {
            state = State::Browse;
            return;
        }
        const QByteArray key = keys.at(current);
        TransactionScope transaction(c(), DbConnectionPrivate::TransactionKind::Write);
        PreparedSql update(connection, QStringLiteral("update %1 set %2 where RDB$DB_KEY = :DB_KEY")
                                           .arg(updatingTable, assignments.join(QStringLiteral(", "))));
        update.prepare(transaction.handle());
        QList<std::optional<QByteArray>> raw(values.size() + 1);
        // The key is the last parameter and the only one bound raw; the entry in values for that
        // position is a placeholder.
        raw[values.size()] = key;
        values.append(DbValue());
        update.bind(values, raw);
        update.execute(transaction.handle());
        // No row updated means another program deleted the row or changed its key; the error
        // leaves the query in Edit with the buffer intact.
        if (update.affectedRows() == 0)
            throw DbError(StationTexts::rowGone(updatingTable));
        const DbRow stored = storedRow(transaction.handle(), key, buffer);
        transaction.commit();
        // The cache changes only after a successful commit, so a failure anywhere above leaves the
        // loaded rows as they were.
        rows[current] = stored;
        state = State::Browse;
    }

    void postInsert()
    {
        QStringList columns;
        QStringList markers;
        QList<DbValue> values;
        for (int i = 0; i < fields.size(); ++i) {
            if (!assigned.at(i))
                continue;
            columns.append(quoted(fields.at(i)));
            markers.append(QStringLiteral(":V%1").arg(values.size()));
            values.append(buffer.at(i));
        }
        // With no field set, the row is inserted with the table's defaults only.
        const QString sql = columns.isEmpty()
                                ? QStringLiteral("insert into %1 default values returning RDB$DB_KEY").arg(updatingTable)
                                : QStringLiteral("insert into %1 (%2) values (%3) returning RDB$DB_KEY")
                                      .arg(updatingTable, columns.join(QStringLiteral(", ")),
                                           markers.join(QStringLiteral(", ")));
        TransactionScope transaction(c(), DbConnectionPrivate::TransactionKind::Write);
        PreparedSql insert(connection, sql);
        insert.prepare(transaction.handle());
        insert.bind(values);
        insert.execute(transaction.handle());
        QByteArray key;
        // The key is returned as the raw bytes of the one RETURNING column.
        insert.singletonRow(transaction.handle(), &key);
        const DbRow stored = storedRow(transaction.handle(), key, buffer);
        transaction.commit();
        rows.append(stored);
        keys.append(key);
        // The new row is appended at the end of the cache and becomes current, whatever the order
        // of the query.
        current = int(rows.size()) - 1;
        eof = false;
        state = State::Browse;
    }
};

DbQuery::DbQuery(DbConnection &connection, QString sql)
    : d(std::make_unique<Private>(connection, std::move(sql)))
{
}

DbQuery::~DbQuery() = default;

const QString &DbQuery::sql() const
{
    return d->sql;
}

DbConnection &DbQuery::connection() const
{
    return d->connection;
}

int DbQuery::paramCount() const
{
    return d->params.count();
}

QStringList DbQuery::paramNames() const
{
    return d->params.names();
}

void DbQuery::setParam(int position, const DbValue &value)
{
    d->params.set(position, value);
}

void DbQuery::setParam(const QString &name, const DbValue &value)
{
    d->params.set(name, value);
}

DbValue DbQuery::param(int position) const
{
    return d->params.at(position);
}

void DbQuery::open()
{
    // The previous result and any pending edit go first, so a failed open leaves the query closed.
    close();
    DbConnectionPrivate &connection = d->c();
    PreparedSql &statement = d->statement();
    // Whether the query only reads is known once it is prepared: at its first
    // open and after a new attachment it is prepared in a transaction of its
    // own; every open then runs in one transaction.
    if (!statement.isPrepared()) {
        TransactionScope preparation(connection, DbConnectionPrivate::TransactionKind::Read);
        statement.prepare(preparation.handle());
        preparation.commit();
    }
    const bool select = statement.isSelect();
    // Neither a select nor a statement with output columns, so it has no rows to show.
    if (!select && statement.columnCount() == 0)
        throw DbError(StationTexts::queryReturnsNoRows(d->sql));
    // an INSERT ... RETURNING is a query of one row that writes: it commits at once
    TransactionScope transaction(connection,
                                 select ? DbConnectionPrivate::TransactionKind::Read
                                        : DbConnectionPrivate::TransactionKind::Write);
    // Does nothing when the prepare above already ran on this attachment.
    statement.prepare(transaction.handle());
    statement.bind(d->params.values());
    statement.execute(transaction.handle());

    const bool updatable = !d->updatingTable.isEmpty();
    QStringList fields;
    QHash<QString, int> index;
    // Column 0 of an updatable query is the key added by withDbKey() and never shows as a field.
    for (int column = updatable ? 1 : 0; column < statement.columnCount(); ++column) {
        const QString name = statement.columnName(column);
        // With two columns of the same name, the later one takes the name in the index.
        index.insert(name.toUpper(), int(fields.size()));
        fields.append(name);
    }
    QList<DbRow> rows;
    QList<QByteArray> keys;
    if (select) {
        try {
            DbRow row;
            QByteArray key;
            while (statement.fetch(transaction.handle(), row, updatable ? &key : nullptr)) {
                rows.append(row);
                if (updatable)
                    keys.append(key);
            }
        } catch (...) {
            // The cursor is closed before the error goes on; the scope then rolls back its
            // transaction.
            statement.closeCursor();
            throw;
        }
    } else {
        QByteArray key;
        rows.append(statement.singletonRow(transaction.handle(), updatable ? &key : nullptr));
        if (updatable)
            keys.append(key);
    }
    // Members are set only after the commit, so a failure during the fetch leaves the query closed
    // with nothing loaded.
    transaction.commit();

    d->fields = fields;
    d->fieldIndex = index;
    d->rows = std::move(rows);
    d->keys = std::move(keys);
    d->isOpen = true;
    d->current = d->rows.isEmpty() ? -1 : 0;
    d->eof = d->rows.isEmpty();
}

void DbQuery::close()
{
    d->state = Private::State::Browse;
    d->isOpen = false;
    d->rows.clear();
    d->keys.clear();
    d->fields.clear();
    d->fieldIndex.clear();
    d->current = -1;
    d->eof = true;
}

void DbQuery::refresh()
{
    // Reruns the query with the current parameters and moves to the first row.
    open();
}

bool DbQuery::isOpen() const
{
    return d->isOpen;
}

QString DbQuery::plan()
{
    // A read transaction is enough here; on this path nothing checks whether the statement was
    // prepared.
    TransactionScope transaction(d->c(), DbConnectionPrivate::TransactionKind::Read);
    return d->statement().plan(transaction.handle());
}

int DbQuery::rowCount() const
{
    d->requireOpen();
    return int(d->rows.size());
}

bool DbQuery::first()
{
    d->requireOpen();
    d->state = Private::State::Browse;
    // An empty result leaves no current row (-1) and eof true.
    d->current = d->rows.isEmpty() ? -1 : 0;
    d->eof = d->rows.isEmpty();
    return !d->rows.isEmpty();
}

bool DbQuery::next()
{
    d->requireOpen();
    d->state = Private::State::Browse;
    // With 3 rows and current at 2, next() returns false, sets eof and leaves current at 2.
    if (d->current + 1 < d->rows.size()) {
        ++d->current;
        d->eof = false;
        return true;
    }
    d->eof = true;
    return false;
}

bool DbQuery::last()
{
    d->requireOpen();
    d->state = Private::State::Browse;
    // On an empty result this is -1, as first() gives.
    d->current = int(d->rows.size()) - 1;
    d->eof = d->rows.isEmpty();
    return !d->rows.isEmpty();
}

bool DbQuery::eof() const
{
    d->requireOpen();
    return d->eof;
}

int DbQuery::currentRow() const
{
    d->requireOpen();
    return d->current;
}

void DbQuery::setCurrentRow(int row)
{
    d->requireOpen();
    // Valid rows run from 0 to rowCount() - 1.
    if (row < 0 || row >= d->rows.size())
        throw DbError(StationTexts::rowNotInQuery(row, d->rows.size()));
    d->state = Private::State::Browse;
    d->current = row;
    d->eof = false;
}

QStringList DbQuery::fieldNames() const
{
    // Empty while the query is closed, since close() clears the list; no error is thrown.
    return d->fields;
}

int DbQuery::fieldIndex(const QString &name) const
{
    // -1 for an unknown name, where field() and setField() throw.
    return d->fieldIndex.value(name.toUpper(), -1);
}

const DbRow &DbQuery::row(int index) const
{
    d->requireOpen();
    if (index < 0 || index >= d->rows.size())
        throw DbError(StationTexts::rowNotInQuery(index, d->rows.size()));
    return d->rows.at(index);
}

DbValue DbQuery::field(const QString &name) const
{
    d->requireOpen();
    const int index = d->indexOf(name);
    // While editing or inserting, reads come from the buffer, so a caller sees what it has set
    // before post().
    if (d->state != Private::State::Browse)
        return d->buffer.at(index);
    // With no current row, the value is NULL.
    if (d->current < 0)
        return DbValue();
    return d->rows.at(d->current).at(index);
}

void DbQuery::setUpdatingTable(const QString &table)
{
    // Setting the same table again keeps the loaded rows open.
    if (table == d->updatingTable)
        return;
    close();
    // The query is closed and must be opened again, since its statement text changes.
    d->updatingTable = table;
    d->prepared.reset();
}

bool DbQuery::locate(const QString &field1, const DbValue &value1, const QString &field2,
                     const DbValue &value2)
{
    d->requireOpen();
    const int index1 = d->indexOf(field1);
    const int index2 = d->indexOf(field2);
    d->state = Private::State::Browse;
    // The first row from the top that matches both values becomes current; with no match the
    // current row stays where it was.
    for (int i = 0; i < d->rows.size(); ++i) {
        const DbRow &row = d->rows.at(i);
        if (sameValue(row.at(index1), value1) && sameValue(row.at(index2), value2)) {
            d->current = i;
            d->eof = false;
            return true;
        }
    }
    return false;
}

void DbQuery::edit()
{
    d->requireUpdatable();
    if (d->current < 0)
        throw DbError(StationTexts::noRowToEdit());
    d->state = Private::State::Edit;
    // The buffer starts as a copy of the current row, but only fields set afterwards are written
    // by post().
    d->buffer = d->rows.at(d->current);
    d->assigned = QList<bool>(d->fields.size(), false);
}

void DbQuery::insert()
{
    d->requireUpdatable();
    d->state = Private::State::Insert;
    // A row of fields.size() fresh values; a field never set is left out of the INSERT, so its
    // column gets the table's default.
    d->buffer = DbRow(d->fields.size());
    d->assigned = QList<bool>(d->fields.size(), false);
}

void DbQuery::setField(const QString &name, const DbValue &value)
{
    d->requireOpen();
    if (d->state == Private::State::Browse)
        throw DbError(StationTexts::queryNotEdited());
    const int index = d->indexOf(name);
    d->buffer[index] = value;
    d->assigned[index] = true;
}

void DbQuery::post()
{
    d->requireOpen();
    switch (d->state) {
    case Private::State::Browse:
        throw DbError(StationTexts::queryNotEdited());
    case Private::State::Edit:
        // runWrite() turns a lock conflict into the row-locked message; on any error the edit
        // state and buffer stay, so the caller may retry or cancel().
        runWrite(d->c(), [&] { d->postEdit(); });
        break;
    case Private::State::Insert:
        runWrite(d->c(), [&] { d->postInsert(); });
        break;
    }
}

void DbQuery::cancel()
{
    // Nothing is written; the buffer is left as it is and is no longer read once the state is
    // Browse.
    d->state = Private::State::Browse;
}
