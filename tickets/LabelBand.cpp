/*
 * Gives one band of a label layout typed access to its attributes. The band's kind is matched to a
 * tag name through a fixed table. Each getter reads one attribute through LabelAttributes on every
 * call, with a default when the attribute is missing or unreadable, so a value changed through
 * setName or setHeight shows at once. Writes go into the same attribute list, which keeps
 * attributes that no getter knows.
 */
#include "tickets/LabelBand.h"

#include "tickets/LabelTagTable.h"

#include <cmath>

namespace {
// tagName and kindOfTag both look up this one table, in opposite directions.
constexpr LabelTag<LabelBand::Kind> kindTags[] = {
    { LabelBand::Kind::ReportTitle, u"TfrxReportTitle" },
    { LabelBand::Kind::PageHeader, u"TfrxPageHeader" },
    { LabelBand::Kind::MasterData, u"TfrxMasterData" },
    { LabelBand::Kind::ReportSummary, u"TfrxReportSummary" },
    { LabelBand::Kind::PageFooter, u"TfrxPageFooter" },
    { LabelBand::Kind::Header, u"TfrxHeader" },
    { LabelBand::Kind::Footer, u"TfrxFooter" },
    { LabelBand::Kind::DetailData, u"TfrxDetailData" },
    { LabelBand::Kind::SubdetailData, u"TfrxSubdetailData" },
    { LabelBand::Kind::GroupHeader, u"TfrxGroupHeader" },
    { LabelBand::Kind::GroupFooter, u"TfrxGroupFooter" },
    { LabelBand::Kind::Child, u"TfrxChild" },
    { LabelBand::Kind::ColumnHeader, u"TfrxColumnHeader" },
    { LabelBand::Kind::ColumnFooter, u"TfrxColumnFooter" },
    { LabelBand::Kind::Overlay, u"TfrxOverlay" },
};
} // namespace

LabelBand::LabelBand(Kind kind, const QString &tag)
    : m_kind(kind)
    , m_tag(tag)
{
}

QString LabelBand::tagName(Kind kind)
{
    return labelTagName(kindTags, kind);
}

std::optional<LabelBand::Kind> LabelBand::kindOfTag(QStringView tag)
{
    return labelKindOfTag(kindTags, tag);
}

QString LabelBand::name() const
{
    return m_attributes.value(u"Name");
}

void LabelBand::setName(const QString &name)
{
    m_attributes.setValue(QStringLiteral("Name"), name);
}

bool LabelBand::isVisible() const
{
    // A missing Visible, or any value other than True or False in any case, counts as visible.
    return m_attributes.boolean(u"Visible", true);
}

double LabelBand::height() const
{
    // A missing Height, or one that is not a finite number, reads as 0.
    return m_attributes.number(u"Height", 0);
}

void LabelBand::setHeight(double height)
{
    // updateNumber leaves the text alone when the value is unchanged, so a height written "4.0"
    // stays "4.0".
    m_attributes.updateNumber(QStringLiteral("Height"), height);
}

qint64 LabelBand::fillColor() const
{
    return LabelColor::fillOf(m_attributes);
}

LabelFrame LabelBand::frame() const
{
    LabelFrame frame;
    frame.readFrom(m_attributes);
    return frame;
}

QString LabelBand::dataSetName() const
{
    const QString name = m_attributes.value(u"DataSetName");
    // An empty or missing DataSetName falls back to DataSet.
    return name.isEmpty() ? m_attributes.value(u"DataSet") : name;
}

int LabelBand::rowCount() const
{
    // A missing RowCount means one row. The value is rounded to the nearest whole number, with
    // halves going away from zero: "2.5" gives 3.
    return int(std::lround(m_attributes.number(u"RowCount", 1)));
}

double LabelBand::top() const
{
    return m_attributes.number(u"Top", 0);
}

bool LabelBand::printsOnFirstPage() const
{
    // Printing on the first page, and on the last below, is the default unless the attribute says
    // False.
    return m_attributes.boolean(u"PrintOnFirstPage", true);
}

bool LabelBand::printsOnLastPage() const
{
    return m_attributes.boolean(u"PrintOnLastPage", true);
}

QString LabelBand::childName() const
{
    return m_attributes.value(u"Child");
}

QString LabelBand::condition() const
{
    return m_attributes.value(u"Condition");
}
