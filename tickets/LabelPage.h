#pragma once

#include "tickets/LabelAttributes.h"
#include "tickets/LabelBand.h"
#include "tickets/LabelChildList.h"
#include "tickets/LabelSource.h"

#include <QMarginsF>
#include <QSizeF>

/// A page of a layout: the paper size and margins in millimetres, its bands,
/// and the objects that stand on the page itself, outside every band (printed
/// on every page, at their place within the margins).
class LabelPage
{
public:
    /// Paper size codes as layouts store them.
    static constexpr int PaperA4 = 9;
    static constexpr int PaperCustom = 256;

    const LabelAttributes &attributes() const { return m_attributes; }
    LabelAttributes &attributes() { return m_attributes; }
    const LabelChildList<LabelBand> &bands() const { return m_bands; }
    LabelChildList<LabelBand> &bands() { return m_bands; }
    const LabelChildList<LabelObject> &objects() const { return m_objects; }
    LabelChildList<LabelObject> &objects() { return m_objects; }
    const LabelSource &source() const { return m_source; }
    LabelSource &source() { return m_source; }

    QString name() const;
    void setName(const QString &name);

    /// Millimetres, as the page is printed (already turned for landscape).
    QSizeF paperSize() const;
    void setPaperSize(const QSizeF &size);
    int paperSizeCode() const;
    bool isLandscape() const;
    void setLandscape(bool landscape);
    /// Millimetres.
    QMarginsF margins() const;
    void setMargins(const QMarginsF &margins);

    /// A new page with the designer's defaults: A4 portrait, margins of 10 mm.
    static LabelPage newPage(const QString &name);

    bool operator==(const LabelPage &) const = default;

private:
    LabelAttributes m_attributes;
    LabelChildList<LabelBand> m_bands;
    LabelChildList<LabelObject> m_objects;
    LabelSource m_source;
};
