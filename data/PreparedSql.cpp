/*
 * Wraps one Firebird DSQL statement through the client's C API. prepare() sends the text with its
 * named parameters turned into markers, then describes the output and input columns into
 * SqlDescriptors. bind() turns DbValues into input buffers, and columnValue() turns fetched output
 * buffers back into DbValues. A statement handle belongs to the connection's attachment
 * generation, so after a reattach it counts as unprepared and prepare() starts again. The calls go
 * prepare(), bind(), execute(), then fetch() until it returns false for a select, or
 * affectedRows() for a change.
 */
#include "data/DbPrivate.h"
#include "data/StationTexts.h"

#include <QDateTime>
#include <cmath>
#include <cstring>

namespace {

constexpr int JulianDayOfIscEpoch = 2400001; // ISC_DATE 0 is 1858-11-17

ISC_DATE toIscDate(QDate date)
{
    // Julian day numbers turn the offset into a plain subtraction; the day after the epoch gives
    // 1.
    return ISC_DATE(date.toJulianDay() - JulianDayOfIscEpoch);
}

QDate fromIscDate(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + JulianDayOfIscEpoch);
}

qint64 powerOfTen(int exponent)
{
    qint64 value = 1;
    // A scale is zero or negative, so callers pass -scale as the number of decimal digits; scale
    // -2 gives 100, and any exponent of 0 or less gives 1.
    while (exponent-- > 0)
        value *= 10;
    return value;
}

// A value for an integer column of the given scale (-2 for NUMERIC(x, 2)): a
// number with a fraction is rounded to the column's last digit.
qint64 scaledInteger(const DbValue &value, int scale)
{
    if (scale == 0)
        return value.toInteger();
    // An integer needs no rounding: 12 for a NUMERIC(x, 2) column becomes 1200.
    if (value.type() == DbValue::Type::Integer)
        return value.toInteger() * powerOfTen(-scale);
    // 3.456 at scale -2 becomes 345.6 and std::round makes it 346, with halves going away from
    // zero.
    const double scaled = std::round(value.toFloat() * double(powerOfTen(-scale)));
    // The bound stays under the qint64 limit of about 9.22e18, so the cast below cannot overflow;
    // NaN and infinities are refused too.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
        throw DbError(StationTexts::outOfRange(value.toText()));
    return qint64(scaled);
}

// A boolean parameter: the texts "true" and "false" (any case, blanks around
// them ignored), otherwise a number, true when not 0.
bool booleanOf(const DbValue &value)
{
    const QString text = value.toText().trimmed();
    // Only a Text value is checked for the two words; any other text goes through toInteger() like
    // a number.
    if (value.type() == DbValue::Type::Text
        && (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
            || text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0))
        return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return value.toInteger() != 0;
}

template<typename T>
T readAs(const char *data)
{
    T value;
    // memcpy reads the value from the byte buffer without the alignment and aliasing rules that a
    // pointer cast would face.
    std::memcpy(&value, data, sizeof value);
    return value;
}

QString typeText(int type)
{
    // Names a column type for error messages; types outside the listed families fall back to their
    // numeric code.
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return StationTexts::typeText();
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return StationTexts::typeInteger();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return StationTexts::typeNumber();
    case SQL_TYPE_DATE:
        return StationTexts::typeDate();
    case SQL_TYPE_TIME:
        return StationTexts::typeTime();
    case SQL_TIMESTAMP:
        return StationTexts::typeTimestamp();
    case SQL_BLOB:
        return StationTexts::typeBlob();
    case SQL_BOOLEAN:
        return StationTexts::typeBoolean();
    default:
        return StationTexts::typeCode(type);
    }
}

} // namespace

// --- SqlDescriptors --------------------------------------------------------------

SqlDescriptors::SqlDescriptors()
{
    // An XSQLDA exists from the start, even before any statement has been described.
    reserve(1);
    get()->sqld = 0;
}

bool SqlDescriptors::reserve(int n)
{
    const int wanted = qMax(n, 1);
    // Answers false when the area already has room for wanted entries, which tells prepare() that
    // no second describe is needed.
    if (!m_storage.empty() && get()->sqln >= wanted)
        return false;
    // XSQLDA_LENGTH counts the header plus wanted XSQLVARs; the storage is whole qint64 words,
    // rounded up, which keeps the area 8-byte aligned and zero-filled.
    const size_t bytes = XSQLDA_LENGTH(size_t(wanted));
    m_storage.assign((bytes + sizeof(qint64) - 1) / sizeof(qint64), 0);
    XSQLDA *da = get();
    da->version = SQLDA_VERSION1;
    da->sqln = ISC_SHORT(wanted);
    da->sqld = 0;
    return true;
}

void SqlDescriptors::allocateBuffers()
{
    const int n = count();
    // Every buffer is allocated anew on each call, so each output var gets fresh sqldata and
    // sqlind pointers.
    m_buffers.assign(size_t(n), {});
    m_indicators.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = var(i);
        // The low bit of sqltype is the nullable flag, so masking it off leaves the base type.
        const int type = v.sqltype & ~1;
        qsizetype size = v.sqllen;
        // A VARYING value starts with a 2-byte length, so a column of 10 bytes needs 12; SQL_NULL
        // carries no data but still gets a byte.
        if (type == SQL_VARYING)
            size += 2;
        else if (type == SQL_NULL)
            size = 1;
        // The size is rounded up to whole qint64 words: 12 bytes take 2 words, and a zero size
        // still takes one.
        m_buffers[size_t(i)].assign(size_t(qMax<qsizetype>(size, 1) + 7) / 8, 0);
        v.sqldata = reinterpret_cast<char *>(m_buffers[size_t(i)].data());
        v.sqlind = &m_indicators[size_t(i)];
        // every column reports NULL through its indicator
        v.sqltype = ISC_SHORT(v.sqltype | 1);
    }
}

char *SqlDescriptors::inputBuffer(int i, qsizetype size)
{
    // The lists grow when the input descriptors hold more vars than the last allocation covered.
    if (m_buffers.size() < size_t(count())) {
        m_buffers.resize(size_t(count()));
        m_indicators.resize(size_t(count()), 0);
    }
    // Each bind gives the input fresh zeroed storage of the bound size, so sqldata must be pointed
    // at it again right after.
    m_buffers[size_t(i)].assign(size_t(qMax<qsizetype>(size, 1) + 7) / 8, 0);
    XSQLVAR &v = var(i);
    v.sqldata = reinterpret_cast<char *>(m_buffers[size_t(i)].data());
    v.sqlind = &m_indicators[size_t(i)];
    return v.sqldata;
}

// --- PreparedSql -----------------------------------------------------------------

PreparedSql::PreparedSql(DbConnection &connection, const QString &sql)
    : m_connection(connection)
    , m_sql(sql)
    , m_parameters(SqlText::Parameters::parse(sql))
{
}

PreparedSql::~PreparedSql()
{
    free();
}

void PreparedSql::free() noexcept
{
    if (m_statement == 0)
        return;
    // A handle of an older attachment died with it.
    if (m_generation == c().generation && c().db != 0) {
        FbStatus status;
        c().fb->freeStatement(status, &m_statement, DSQL_drop);
    }
    // The handle is cleared even when it was not dropped, so isPrepared() is false and the next
    // prepare() allocates a new one.
    m_statement = 0;
    m_cursorOpen = false;
}

void PreparedSql::prepare(isc_tr_handle *transaction)
{
    DbConnectionPrivate &connection = c();
    connection.requireOpen();
    // A statement prepared on the current attachment is kept; one from an older attachment is
    // dropped by free() and prepared again.
    if (isPrepared())
        return;
    free();

    const FbClient &fb = *connection.fb;
    FbStatus status;
    isc_stmt_handle statement = 0;
    fb.allocateStatement(status, &connection.db, &statement);
    fb.check(status);
    // The handle is stored before the prepare, so a failure below lets free() drop it.
    m_statement = statement;
    m_generation = connection.generation;

    try {
        const QByteArray text = m_connection.encode(m_parameters.sql);
        // The first guess is 16 columns; the prepare reports the real count in sqld.
        m_out.reserve(16);
        fb.prepare(status, transaction, &m_statement, 0, text.constData(), SQL_DIALECT_V6, m_out.get());
        fb.check(status);
        // reserve() answers true only when it had to grow, and the grown area is empty, so
        // describe must fill it again.
        if (m_out.reserve(m_out.count())) {
            fb.describe(status, &m_statement, SQLDA_VERSION1, m_out.get());
            fb.check(status);
        }
        m_out.allocateBuffers();

        // The input side follows the same guess, grow and describe-again steps.
        m_in.reserve(16);
        fb.describeBind(status, &m_statement, SQLDA_VERSION1, m_in.get());
        fb.check(status);
        if (m_in.reserve(m_in.count())) {
            fb.describeBind(status, &m_statement, SQLDA_VERSION1, m_in.get());
            fb.check(status);
        }
        // Binding maps input i to markers[i], so the server's input count must equal the number of
        // markers found in the text.
        if (m_in.count() != m_parameters.markers.size())
            throw DbError(StationTexts::parameterCountMismatch(int(m_parameters.markers.size()),
                                                               int(m_in.count()), m_sql));
        m_inDescribed.clear();
        // The described type, scale, subtype and length are kept here because binding overwrites
        // sqltype, sqllen and sqlscale of each input var with those of the bound value.
        for (int i = 0; i < m_in.count(); ++i) {
            const XSQLVAR &v = m_in.var(i);
            m_inDescribed.push_back({ ISC_SHORT(v.sqltype & ~1), v.sqlscale, v.sqlsubtype, v.sqllen,
                                      m_parameters.names.at(m_parameters.markers.at(i)) });
        }

        const QByteArray info = sqlInfo(char(isc_info_sql_stmt_type), 16);
        // The info reply is the item code, a 2-byte length, then the value from offset 3; a reply
        // that does not start with the item leaves type 0, so isSelect() answers false.
        m_type = info.size() >= 3 && info.at(0) == char(isc_info_sql_stmt_type)
            ? int(fb.vaxInteger(info.constData() + 3, short(fb.vaxInteger(info.constData() + 1, 2))))
            : 0;
    } catch (...) {
        // Dropping the half-prepared handle keeps isPrepared() false, so the next call starts
        // again from the allocation.
        free();
        throw;
    }
}

bool PreparedSql::isPrepared() const
{
    return m_statement != 0 && m_generation == c().generation;
}

bool PreparedSql::isSelect() const
{
    // A select, including SELECT ... FOR UPDATE, opens a cursor in execute(); every other type
    // runs at once.
    return m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
}

QString PreparedSql::columnName(int i) const
{
    const XSQLVAR &v = m_out.var(i);
    // The alias is the name a column is looked up by; it equals the field name unless the query
    // renames the column.
    return QString::fromUtf8(v.aliasname, v.aliasname_length);
}

int PreparedSql::columnType(int i) const
{
    return m_out.var(i).sqltype & ~1;
}

QByteArray PreparedSql::sqlInfo(char item, int size)
{
    // The client writes its reply into this zero-filled buffer of the given size.
    QByteArray buffer(size, '\0');
    FbStatus status;
    c().fb->sqlInfo(status, &m_statement, 1, &item, short(buffer.size()), buffer.data());
    c().fb->check(status);
    return buffer;
}

void PreparedSql::bind(const QList<DbValue> &values, const QList<std::optional<QByteArray>> &raw)
{
    // Inputs are bound in marker order, each taking the value at its parameter position, so a name
    // used twice binds the same value twice. Raw bytes take precedence over a value, and a
    // position beyond both lists binds NULL.
    for (int i = 0; i < m_in.count(); ++i) {
        const int position = m_parameters.markers.at(i);
        if (position < raw.size() && raw.at(position))
            bindBytes(i, *raw.at(position));
        else
            bindValue(i, position < values.size() ? values.at(position) : DbValue());
    }
}

void PreparedSql::bindValue(int i, const DbValue &value)
{
    const Described &described = m_inDescribed[size_t(i)];
    // A NULL value binds NULL. An input the server describes as SQL_NULL, as in "? IS NULL",
    // carries only its indicator, which is set from the value.
    if (value.isNull() || described.type == SQL_NULL) {
        bindNull(i, value.isNull());
        return;
    }
    try {
        switch (described.type) {
        case SQL_TEXT:
        case SQL_VARYING:
            return bindText(i, value);
        case SQL_BLOB:
            throw DbError(StationTexts::blobParameter());
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return bindInteger(i, value);
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return bindFloat(i, value);
        case SQL_TYPE_DATE:
            return bindDate(i, value);
        case SQL_TYPE_TIME:
            return bindTime(i, value);
        case SQL_TIMESTAMP:
            return bindTimestamp(i, value);
        case SQL_BOOLEAN:
            return bindBoolean(i, value);
        default:
            throw DbError(
                StationTexts::parameterOfType(typeText(described.type)));
        }
    } catch (const StationError &error) {
        // Any StationError from the conversion comes back as a DbError that names the parameter.
        throw DbError(StationTexts::parameterError(described.name, error.message()));
    }
}

void PreparedSql::setInput(int i, int type, const void *data, qsizetype size)
{
    XSQLVAR &v = m_in.var(i);
    // The value is copied into the var's own buffer, so the caller's local may go out of scope,
    // and an indicator of 0 marks it as not NULL.
    std::memcpy(m_in.inputBuffer(i, size), data, size_t(size));
    // The var takes the type of the bound value, not the described one, and the server converts it
    // to the column's type.
    v.sqltype = ISC_SHORT(type | 1);
    v.sqllen = ISC_SHORT(size);
    *v.sqlind = 0;
}

void PreparedSql::bindNull(int i, bool isNull)
{
    const Described &described = m_inDescribed[size_t(i)];
    XSQLVAR &v = m_in.var(i);
    // room for a value of the described size, whatever the client reads of a NULL
    m_in.inputBuffer(i, qsizetype(described.length) + 2);
    // The described type is restored, since an earlier bind of this input may have changed it.
    v.sqltype = ISC_SHORT(described.type | 1);
    v.sqllen = described.type == SQL_NULL ? 0 : described.length;
    *v.sqlind = isNull ? -1 : 0;
}

void PreparedSql::bindBytes(int i, const QByteArray &bytes)
{
    // The bytes go as fixed-length text of their exact size.
    setInput(i, SQL_TEXT, bytes.constData(), bytes.size());
    XSQLVAR &v = m_in.var(i);
    v.sqlscale = 0;
    // The described subtype is kept because for text it carries the character set the server reads
    // the bytes in.
    v.sqlsubtype = m_inDescribed[size_t(i)].subtype;
}

void PreparedSql::bindText(int i, const DbValue &value)
{
    const QByteArray bytes = m_connection.encode(value.toText());
    // sqllen is an ISC_SHORT, whose largest value is 32767; the limit counts encoded bytes, not
    // characters.
    if (bytes.size() > 32767)
        throw DbError(StationTexts::parameterTextTooLong());
    bindBytes(i, bytes);
}

void PreparedSql::bindInteger(int i, const DbValue &value)
{
    const ISC_SHORT scale = m_inDescribed[size_t(i)].scale;
    const qint64 number = scaledInteger(value, scale);
    // The value goes as an INT64 that carries the column's scale, so the server reads 346 at scale
    // -2 as 3.46.
    setInput(i, SQL_INT64, &number, 8);
    m_in.var(i).sqlscale = scale;
}

void PreparedSql::bindFloat(int i, const DbValue &value)
{
    const double number = value.toFloat();
    // Every floating column is bound as a double, and the server narrows it for FLOAT.
    setInput(i, SQL_DOUBLE, &number, 8);
    m_in.var(i).sqlscale = 0;
}

void PreparedSql::bindDate(int i, const DbValue &value)
{
    const ISC_DATE date = toIscDate(value.toDate());
    setInput(i, SQL_TYPE_DATE, &date, 4);
}

void PreparedSql::bindTime(int i, const DbValue &value)
{
    const TimeOfDay time = value.toTime();
    // The ticks go straight into an ISC_TIME, so an invalid time of day is refused first.
    if (!time.isValid())
        throw DbError(StationTexts::notATimeOfDay(time.ticks()));
    const ISC_TIME ticks = time.ticks();
    setInput(i, SQL_TYPE_TIME, &ticks, 4);
}

void PreparedSql::bindTimestamp(int i, const DbValue &value)
{
    const QDateTime dateTime = value.toDateTime();
    ISC_TIMESTAMP stamp;
    stamp.timestamp_date = toIscDate(dateTime.date());
    // The date and time are sent as they stand, with no time zone conversion, the same way
    // columnValue() reads timestamps.
    stamp.timestamp_time = TimeOfDay::fromQTime(dateTime.time()).ticks();
    setInput(i, SQL_TIMESTAMP, &stamp, sizeof stamp);
}

void PreparedSql::bindBoolean(int i, const DbValue &value)
{
    const char flag = booleanOf(value) ? 1 : 0;
    setInput(i, SQL_BOOLEAN, &flag, 1);
}

void PreparedSql::execute(isc_tr_handle *transaction)
{
    const FbClient &fb = *c().fb;
    FbStatus status;
    // Executing a select again closes its previous cursor first.
    if (m_cursorOpen)
        closeCursor();
    if (isSelect()) {
        fb.execute(status, transaction, &m_statement, SQLDA_VERSION1, m_in.get());
        fb.check(status);
        m_cursorOpen = true;
    } else if (m_out.count() > 0) {
        fb.execute2(status, transaction, &m_statement, SQLDA_VERSION1, m_in.get(), m_out.get());
        fb.check(status);
    } else {
        fb.execute(status, transaction, &m_statement, SQLDA_VERSION1, m_in.get());
        fb.check(status);
    }
}

bool PreparedSql::fetch(isc_tr_handle *transaction, DbRow &row, QByteArray *firstColumnRaw)
{
    FbStatus status;
    const ISC_STATUS result = c().fb->fetch(status, &m_statement, SQLDA_VERSION1, m_out.get());
    // A result of 100 ends the rows: the cursor is closed and false is returned before check(), so
    // the end is not an error.
    if (result == 100) {
        closeCursor();
        return false;
    }
    c().fb->check(status);
    // The row is built from the output buffers now, because the next fetch overwrites them.
    row = singletonRow(transaction, firstColumnRaw);
    return true;
}

DbRow PreparedSql::singletonRow(isc_tr_handle *transaction, QByteArray *firstColumnRaw)
{
    DbRow row;
    const int n = m_out.count();
    int first = 0;
    // With firstColumnRaw, the first column is handed back as its raw sqllen bytes (empty for
    // NULL) and left out of the row, so the row holds n-1 values.
    if (firstColumnRaw) {
        const XSQLVAR &v = m_out.var(0);
        *firstColumnRaw = *v.sqlind < 0 ? QByteArray() : QByteArray(v.sqldata, v.sqllen);
        first = 1;
    }
    row.reserve(n - first);
    for (int i = first; i < n; ++i)
        row.append(columnValue(transaction, i));
    return row;
}

void PreparedSql::closeCursor()
{
    if (!m_cursorOpen)
        return;
    // The flag is cleared before the close call, so it reads false even if the call fails.
    m_cursorOpen = false;
    FbStatus status;
    c().fb->freeStatement(status, &m_statement, DSQL_close);
}

int PreparedSql::affectedRows()
{
    // The records item holds sub-items, each with its own 2-byte length. Insert, update and delete
    // counts are summed and the select count is ignored; e.g. an update of 3 rows gives 3.
    const QByteArray info = sqlInfo(char(isc_info_sql_records), 64);
    if (info.at(0) != char(isc_info_sql_records))
        return 0;
    const FbClient &fb = *c().fb;
    int total = 0;
    // Offset 3 skips the outer item code and its 2-byte length.
    const char *p = info.constData() + 3;
    const char *end = info.constData() + info.size();
    while (p < end && *p != char(isc_info_end)) {
        const char item = *p++;
        const short length = short(fb.vaxInteger(p, 2));
        p += 2;
        const int count = int(fb.vaxInteger(p, length));
        p += length;
        if (item == char(isc_info_req_insert_count) || item == char(isc_info_req_update_count)
            || item == char(isc_info_req_delete_count))
            total += count;
    }
    return total;
}

QString PreparedSql::plan(isc_tr_handle *transaction)
{
    prepare(transaction);
    QByteArray info = sqlInfo(char(isc_info_sql_get_plan), 4096);
    // A reply without the plan item gives an empty text.
    if (info.at(0) != char(isc_info_sql_get_plan))
        return QString();
    const short length = short(c().fb->vaxInteger(info.constData() + 1, 2));
    // The plan text starts after the item code and its 2-byte length; whitespace around it is
    // trimmed.
    return QString::fromUtf8(info.constData() + 3, length).trimmed();
}

DbValue PreparedSql::columnValue(isc_tr_handle *transaction, int i) const
{
    const XSQLVAR &v = m_out.var(i);
    // A negative indicator means NULL, whatever the buffer holds.
    if (*v.sqlind < 0)
        return DbValue();
    const int type = v.sqltype & ~1;
    const char *data = v.sqldata;
    switch (type) {
    case SQL_TEXT: {
        // fixed-width text comes padded with blanks; the value is what was written
        qsizetype length = v.sqllen;
        while (length > 0 && data[length - 1] == ' ')
            --length;
        return DbValue(m_connection.decode(QByteArray(data, length)));
    }
    case SQL_VARYING: {
        // VARYING data begins with its length in bytes, then the text.
        const auto length = readAs<quint16>(data);
        return DbValue(m_connection.decode(QByteArray(data + 2, length)));
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 number = type == SQL_SHORT ? qint64(readAs<qint16>(data))
            : type == SQL_LONG                  ? qint64(readAs<qint32>(data))
                                                : readAs<qint64>(data);
        // A scaled integer becomes a double, so 346 at scale -2 reads as 3.46; an unscaled one
        // stays an integer.
        if (v.sqlscale == 0)
            return DbValue(number);
        return DbValue(double(number) / double(powerOfTen(-v.sqlscale)));
    }
    case SQL_FLOAT:
        return DbValue(double(readAs<float>(data)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return DbValue(readAs<double>(data));
    case SQL_TYPE_DATE:
        return DbValue(fromIscDate(readAs<ISC_DATE>(data)));
    case SQL_TYPE_TIME:
        return DbValue(TimeOfDay(readAs<ISC_TIME>(data)));
    case SQL_TIMESTAMP: {
        const auto stamp = readAs<ISC_TIMESTAMP>(data);
        // wall-clock values: no time zone shift
        return DbValue(
            QDateTime(fromIscDate(stamp.timestamp_date), TimeOfDay(stamp.timestamp_time).toQTime()));
    }
    case SQL_BOOLEAN:
        // A boolean reads back as the integer 0 or 1.
        return DbValue(qint64(data[0] != 0));
    case SQL_BLOB: {
        const FbClient &fb = *c().fb;
        FbStatus status;
        isc_blob_handle blob = 0;
        // The column holds only the blob id; the contents are read in segments of up to 8192 bytes
        // and joined.
        auto id = readAs<ISC_QUAD>(data);
        fb.openBlob(status, &c().db, transaction, &blob, &id, 0, nullptr);
        fb.check(status);
        QByteArray bytes;
        char segment[8192];
        for (;;) {
            unsigned short got = 0;
            const ISC_STATUS result = fb.getSegment(status, &blob, &got, sizeof segment, segment);
            // isc_segment marks a partial segment with more to come; any other non-zero result
            // ends the loop, including the end of the blob.
            if (result != 0 && result != isc_segment)
                break;
            bytes.append(segment, got);
        }
        // The end of the blob is the normal stop; any other failure is reported only after the
        // blob has been closed, so the handle is not left open.
        const bool failed = status.failed() && status.vector[1] != isc_segstr_eof;
        FbStatus closeStatus;
        fb.closeBlob(closeStatus, &blob);
        if (failed)
            fb.check(status);
        return DbValue(m_connection.decode(bytes));
    }
    default:
        // A type none of the cases handle is refused with the column's name and type.
        throw DbError(StationTexts::columnUnreadable(columnName(i), typeText(type)));
    }
}
