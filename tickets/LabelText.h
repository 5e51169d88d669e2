#pragma once

#include "data/DbValue.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

class LabelDataset;
class LabelObject;
class LabelReport;

/// What a text object shows: its text with every [expression] replaced by its
/// value, or the field it is bound to.
///
/// An expression names a field of a dataset, [Ticet."ARTICLE"] (or
/// [Ticet.ARTICLE]), or one of Date, Time, Page#, TotalPages#, Line#. A field
/// of a dataset that is not there, or that the dataset lacks, is an error; a
/// name is a variable of the layout, empty when the layout has no such
/// variable; any other expression stays in the text as it is written.
class LabelText
{
public:
    struct Context
    {
        const QList<LabelDataset> *datasets = nullptr;
        /// The row of each dataset that fields read (same order as datasets);
        /// a dataset with no row reads as empty.
        QList<int> rows;
        QDate date = QDate::currentDate();
        QTime time = QTime::currentTime();
        int page = 1;
        int totalPages = 1;
        int line = 1; ///< the row number within the running master data band, from 1
        /// The layout's variables by name (any case: names are kept in lower case).
        QHash<QString, QString> variables;
    };

    /// The values of the variables a layout lists: a quoted text, a number or
    /// a field expression each.
    static QHash<QString, QString> variablesOf(const LabelReport &report);

    /// What a bar code or a two-dimensional code encodes: its expression
    /// (Expression, between < > or [ ] or bare), the field it is bound to, or
    /// its text with [expressions].
    static QString codeValue(const LabelObject &code, const Context &context);

    /// Throws StationError naming the object and the expression for a field
    /// that is not there.
    static QString evaluate(const LabelObject &memo, const Context &context);
    /// The same for a piece of text with the usual delimiters.
    static QString evaluate(const QString &text, const Context &context, const QString &objectName = {});

    /// The expression that shows a field: [Ticet."FIELD"].
    static QString fieldExpression(const QString &dataset, const QString &field);

    /// How a text object shows the values of its expressions (DisplayFormat.*
    /// for all of them, or one item of its Formats list for each):
    /// fkNumeric with a format such as "%2.2f", "%d", "%n", "%m";
    /// fkDateTime with one such as "dd/mm/yyyy hh:nn"; fkBoolean with
    /// "no,yes"; fkText or nothing: the value as it is.
    struct DisplayFormat
    {
        QString kind;
        QString format;
        QString decimalSeparator;
    };
    static QList<DisplayFormat> displayFormats(const LabelObject &memo);
    static QString formatValue(const DbValue &value, const DisplayFormat &format);

private:
    static QString evaluate(const QString &text, const QString &open, const QString &close,
                            const Context &context, const QString &objectName,
                            const QList<DisplayFormat> &formats = {});
    static DbValue fieldRaw(const QString &dataset, const QString &field, const Context &context,
                            const QString &objectName);
    static QString fieldValue(const QString &dataset, const QString &field, const Context &context,
                              const QString &objectName);
};
