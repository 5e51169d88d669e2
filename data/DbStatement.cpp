/*
 * Runs a parameterized statement through one PreparedSql kept for the object's life and a
 * ParameterValues list built from the parameter names that PreparedSql found in the text. setParam
 * only stores values. execute() does the work inside runWrite: it opens a write transaction,
 * prepares, binds the stored values, executes, reads the changed-row count and commits. plan()
 * uses a read transaction and commits nothing.
 */
#include "data/DbStatement.h"

#include "data/DbPrivate.h"
#include "data/StationTexts.h"

struct DbStatement::Private
{
    // params is built from prepared.parameters(), so prepared must be declared before params;
    // fields are constructed in declaration order, and swapping the two would read a PreparedSql
    // that is not yet constructed.
    Private(DbConnection &connection, const QString &sql)
        : connection(connection)
        , prepared(connection, sql)
        , params(prepared.parameters().names, StationTexts::ownerStatement())
    {
    }
    DbConnection &connection;
    PreparedSql prepared;
    ParameterValues params;
};

DbStatement::DbStatement(DbConnection &connection, QString sql)
    : d(std::make_unique<Private>(connection, sql))
{
}

DbStatement::~DbStatement() = default;

const QString &DbStatement::sql() const
{
    return d->prepared.sql();
}

int DbStatement::paramCount() const
{
    return d->params.count();
}

QStringList DbStatement::paramNames() const
{
    return d->params.names();
}

void DbStatement::setParam(int position, const DbValue &value)
{
    d->params.set(position, value);
}

void DbStatement::setParam(const QString &name, const DbValue &value)
{
    d->params.set(name, value);
}

DbValue DbStatement::param(int position) const
{
    return d->params.at(position);
}

int DbStatement::execute()
{
    DbConnectionPrivate &connection = DbConnectionPrivate::get(d->connection);
    return runWrite(connection, [&] {
        // prepare, execute and commit all use the handle of this one transaction, so the
        // statement's changes are committed together with the count read from them.
        TransactionScope transaction(connection, DbConnectionPrivate::TransactionKind::Write);
        d->prepared.prepare(transaction.handle());
        d->prepared.bind(d->params.values());
        d->prepared.execute(transaction.handle());
        // A SELECT text opens a cursor when executed, but no rows are fetched here, so the cursor
        // is closed before the count is read and the transaction commits.
        if (d->prepared.isSelect())
            d->prepared.closeCursor();
        const int rows = d->prepared.affectedRows();
        transaction.commit();
        return rows;
    });
}

QString DbStatement::plan()
{
    DbConnectionPrivate &connection = DbConnectionPrivate::get(d->connection);
    // A plan changes nothing, so a read transaction is enough and no commit follows.
    TransactionScope transaction(connection, DbConnectionPrivate::TransactionKind::Read);
    return d->prepared.plan(transaction.handle());
}
