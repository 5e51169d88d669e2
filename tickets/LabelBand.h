#pragma once

#include "tickets/LabelAttributes.h"
#include "tickets/LabelChildList.h"
#include "tickets/LabelObject.h"
#include "tickets/LabelSource.h"

#include <optional>

/// A band of a page: a strip as wide as the printable width that holds
/// objects and is printed as its kind says (the report title once per run, a
/// master data band once per row of its dataset, ...).
class LabelBand
{
public:
    enum class Kind {
        ReportTitle,
        PageHeader,
        MasterData,
        ReportSummary,
        PageFooter,
        Header, ///< above the rows of a data band
        Footer, ///< below them
        DetailData,
        SubdetailData,
        GroupHeader,
        GroupFooter,
        Child, ///< printed after the band that names it as its child
        ColumnHeader,
        ColumnFooter,
        Overlay,
    };

    explicit LabelBand(Kind kind = Kind::ReportTitle, const QString &tag = {});

    static QString tagName(Kind kind);
    static std::optional<Kind> kindOfTag(QStringView tag);

    Kind kind() const { return m_kind; }
    QString tagName() const { return m_tag.isEmpty() ? tagName(m_kind) : m_tag; }
    bool isData() const
    {
        return m_kind == Kind::MasterData || m_kind == Kind::DetailData || m_kind == Kind::SubdetailData;
    }

    const LabelAttributes &attributes() const { return m_attributes; }
    LabelAttributes &attributes() { return m_attributes; }
    const LabelSource &source() const { return m_source; }
    LabelSource &source() { return m_source; }
    const LabelChildList<LabelObject> &objects() const { return m_objects; }
    LabelChildList<LabelObject> &objects() { return m_objects; }

    QString name() const;
    void setName(const QString &name);
    bool isVisible() const;
    /// Pixels of 1/96 inch.
    double height() const;
    void setHeight(double height);
    qint64 fillColor() const;
    LabelFrame frame() const;

    /// A master data band: the dataset it runs over (its user name, or the
    /// name of the dataset component), empty when it is bound to none, and
    /// how often it prints when it is bound to none.
    QString dataSetName() const;
    int rowCount() const;

    /// Where the band stands in the designer (pixels from the top of the
    /// page's design area); bands are run in this order.
    double top() const;
    /// Page header and footer: whether they print on the first and the last page.
    bool printsOnFirstPage() const;
    bool printsOnLastPage() const;
    /// The name of the child band printed after this one; empty for none.
    QString childName() const;
    /// A group header: the expression whose change starts a new group.
    QString condition() const;

    bool operator==(const LabelBand &) const = default;

private:
    Kind m_kind;
    QString m_tag;
    LabelAttributes m_attributes;
    LabelSource m_source;
    LabelChildList<LabelObject> m_objects;
};
