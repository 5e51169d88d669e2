#pragma once

#include "tickets/LabelAttributes.h"
#include "tickets/LabelChildList.h"
#include "tickets/LabelPage.h"
#include "tickets/LabelSource.h"

/// A whole label layout: the report's settings (print options, ...), the
/// datasets it lists, and its pages.
class LabelReport
{
public:
    const LabelAttributes &attributes() const { return m_attributes; }
    LabelAttributes &attributes() { return m_attributes; }
    const LabelChildList<LabelPage> &pages() const { return m_pages; }
    LabelChildList<LabelPage> &pages() { return m_pages; }

    /// The items of the dataset list (DataSet, DataSetName, ...).
    const QList<LabelAttributes> &datasets() const { return m_datasets; }
    QList<LabelAttributes> &datasets() { return m_datasets; }
    /// Whether the layout has a dataset list element (written back only then).
    bool hasDatasetList() const { return m_hasDatasetList; }
    void setHasDatasetList(bool has) { m_hasDatasetList = has; }
    /// Lists dataSet under the name dataSetName, unless it is listed already.
    void addDataset(const QString &dataSet, const QString &dataSetName);

    bool isEmpty() const { return m_pages.size() == 0; }

    /// How the file was written: before the root element (the XML
    /// declaration as it was) in leading, after it in trailing; its encoding
    /// and whether it started with a byte-order mark.
    const LabelSource &source() const { return m_source; }
    LabelSource &source() { return m_source; }
    struct FileForm
    {
        QString trailing;
        QString encoding;
        bool byteOrderMark = false;
        /// The line end the file uses ("\r\n" as Windows writes it, or "\n").
        QString lineEnd = QStringLiteral("\n");
        /// The dataset list as read: its text with what came before it, where
        /// the element starts in that text, its place among the report's children.
        QString datasetsText;
        qsizetype datasetsElementStart = 0;
        int datasetsOrder = -1;
        QList<LabelAttributes> datasetsRead;
        bool operator==(const FileForm &) const { return true; }
    };
    const FileForm &fileForm() const { return m_fileForm; }
    FileForm &fileForm() { return m_fileForm; }

    /// The printer the layout asks for; empty for the system's default printer
    /// (no printer named, or "Default").
    QString printerName() const;
    int copies() const;

    /// The layout the station holds from start-up until a layout file is
    /// loaded: the 40 x 20 mm label with the order number and the article.
    static LabelReport builtIn();
    /// The built-in label's layout file, as the program carries it.
    static QByteArray builtInFile();

    bool operator==(const LabelReport &) const = default;

private:
    LabelAttributes m_attributes;
    QList<LabelAttributes> m_datasets;
    bool m_hasDatasetList = false;
    LabelChildList<LabelPage> m_pages;
    LabelSource m_source;
    FileForm m_fileForm;
};
