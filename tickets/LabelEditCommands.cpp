/*
 * Implements the label designer's undoable edits on a QUndoStack. Most edits derive from
 * AttributeEditCommand, whose constructor runs the edit once on copies of each element's
 * attributes and stores the lists from before and after. After that, redo and undo only write one
 * list back through attributesForEdit and announce the change through notifyChanged. Adding and
 * deleting objects, and adding and removing bands, instead insert into and remove from page and
 * band lists at fixed indexes. Each of these needs the report to be in the state its constructor
 * saw, which holds while every change goes through the same stack.
 */
#include "tickets/LabelEditCommands.h"

#include "data/StationTexts.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// An edit of an object's attributes made through the object's own setters.
std::function<void(LabelElementRef, LabelAttributes &)>
throughObject(LabelDesignDocument *document, const std::function<void(LabelElementRef, LabelObject &)> &edit)
{
    // The object is copied from the document, but its attributes are replaced by the ones being
    // built. The object's setters then decide under which names and in which form a property is
    // stored, and the result is copied back.
    return [document, edit](LabelElementRef ref, LabelAttributes &attributes) {
        LabelObject object = document->object(ref);
        object.attributes() = attributes;
        edit(ref, object);
        attributes = object.attributes();
    };
}
} // namespace

AttributeEditCommand::AttributeEditCommand(
    Id id, const QString &text, LabelDesignDocument *document, const QList<LabelElementRef> &refs,
    const std::function<void(LabelElementRef, LabelAttributes &)> &edit, int mergeKey)
    : QUndoCommand(text)
    , m_id(id)
    , m_document(document)
    , m_refs(refs)
    , m_mergeKey(mergeKey)
{
    // Both states are taken here, once, from the document as it is now. Redo later writes m_after
    // without calling edit again, and m_refs, m_before and m_after stay aligned by index.
    for (const LabelElementRef &ref : refs) {
        m_before.append(document->attributes(ref));
        LabelAttributes after = m_before.last();
        edit(ref, after);
        m_after.append(after);
    }
    // An edit that changes nothing is not kept on the stack.
    setObsolete(m_before == m_after);
}

// Writes entry i to the element m_refs[i], then calls notifyChanged once for all of them, which
// emits nothing while a macro is batched.
void AttributeEditCommand::apply(const QList<LabelAttributes> &attributes)
{
    for (qsizetype i = 0; i < m_refs.size(); ++i)
        m_document->attributesForEdit(m_refs.at(i)) = attributes.at(i);
    m_document->notifyChanged();
}

void AttributeEditCommand::undo()
{
    apply(m_before);
}

void AttributeEditCommand::redo()
{
    apply(m_after);
}

// QUndoStack offers a merge only to a command with the same id(), so the cast stays within this
// class.
bool AttributeEditCommand::mergeWith(const QUndoCommand *other)
{
    const auto *edit = static_cast<const AttributeEditCommand *>(other);
    // A merge needs the same non-zero key on both and the same refs in the same order.
    if (m_mergeKey == 0 || edit->m_mergeKey != m_mergeKey || edit->m_refs != m_refs)
        return false;
    // The first command keeps its m_before and takes the newest m_after. A drag from x 10 through
    // 15 to 20 is therefore undone straight back to 10. If the object is dragged back to 10, the
    // command becomes obsolete and the stack drops it.
    m_after = edit->m_after;
    setObsolete(m_before == m_after);
    return true;
}

// The lambda captures refs and geometries by reference; that is enough, because the base
// constructor calls it before this constructor returns.
MoveResizeCommand::MoveResizeCommand(LabelDesignDocument *document, const QList<LabelElementRef> &refs,
                                     const QList<QRectF> &geometries, int mergeKey)
    : AttributeEditCommand(
        Geometry, refs.size() == 1 ? StationTexts::designerMoveObject() : StationTexts::designerMoveObjects(),
        document, refs,
        throughObject(document,
                      [&](LabelElementRef ref, LabelObject &object) {
                          // geometries runs parallel to refs, so the ref found at index 2 gets
                          // geometries[2].
                          object.setGeometry(geometries.at(refs.indexOf(ref)));
                      }),
        mergeKey)
{
}

// Unlike most edits, this one works on the raw attributes. Because mergeWith also compares refs,
// the fixed key 1 merges only edits of one and the same object.
EditTextCommand::EditTextCommand(LabelDesignDocument *document, const LabelElementRef &ref,
                                 const QString &text)
    : AttributeEditCommand(
        Text, StationTexts::designerEditText(), document, { ref },
        [&](LabelElementRef, LabelAttributes &attributes) {
            attributes.setValue(QStringLiteral("Text"), text);
            // What is typed is what is printed: a field binding would hide it.
            attributes.remove(u"DataField");
        },
        // Every keystroke in the same object is one step.
        1)
{
}

ChangeFontCommand::ChangeFontCommand(LabelDesignDocument *document, const QList<LabelElementRef> &refs,
                                     const LabelFont &font)
    : AttributeEditCommand(
        Font, StationTexts::designerChangeFont(), document, refs,
        throughObject(document, [&](LabelElementRef, LabelObject &object) { object.setFont(font); }), 0)
{
}

ChangeAlignmentCommand::ChangeAlignmentCommand(LabelDesignDocument *document,
                                               const QList<LabelElementRef> &refs, LabelObject::HAlign hAlign,
                                               LabelObject::VAlign vAlign, bool wordWrap)
    : AttributeEditCommand(Alignment, StationTexts::designerChangeAlignment(), document, refs,
                           throughObject(document,
                                         [&](LabelElementRef, LabelObject &object) {
                                             // Each setter runs only when the value differs. An
                                             // object that is already aligned so keeps its
                                             // attributes untouched, and when all of them are, the
                                             // command stays obsolete.
                                             if (object.hAlign() != hAlign)
                                                 object.setHAlign(hAlign);
                                             if (object.vAlign() != vAlign)
                                                 object.setVAlign(vAlign);
                                             if (object.wordWrap() != wordWrap)
                                                 object.setWordWrap(wordWrap);
                                         }),
                           0)
{
}

// Works on raw attributes. LabelFrame::writeTo compares with what the attributes already hold and
// writes only what differs, plus Frame.Typ when it is missing.
ChangeFrameCommand::ChangeFrameCommand(LabelDesignDocument *document, const QList<LabelElementRef> &refs,
                                       const LabelFrame &frame)
    : AttributeEditCommand(
        Frame, StationTexts::designerChangeFrame(), document, refs,
        [&](LabelElementRef, LabelAttributes &attributes) { frame.writeTo(attributes); }, 0)
{
}

ChangeFillCommand::ChangeFillCommand(LabelDesignDocument *document, const QList<LabelElementRef> &refs,
                                     qint64 color)
    : AttributeEditCommand(
        Fill, StationTexts::designerChangeFill(), document, refs,
        throughObject(document, [&](LabelElementRef, LabelObject &object) { object.setFillColor(color); }), 0)
{
}

ChangePageCommand::ChangePageCommand(LabelDesignDocument *document, int page, const QSizeF &paperSize,
                                     const QMarginsF &margins, bool landscape)
    : AttributeEditCommand(
        Page, StationTexts::designerChangePage(), document, { LabelElementRef { page, -1, -1 } },
        [&](LabelElementRef, LabelAttributes &attributes) {
            // A blank LabelPage is given the page's attributes, so its setters turn size, margins
            // and orientation into attribute values. The ref {page, -1, -1} names the page itself.
            LabelPage edited;
            edited.attributes() = attributes;
            edited.setPaperSize(paperSize);
            edited.setMargins(margins);
            // The orientation setter runs only on a change, so an unchanged orientation leaves its
            // attributes as they are.
            if (edited.isLandscape() != landscape)
                edited.setLandscape(landscape);
            attributes = edited.attributes();
        },
        0)
{
}

ChangeBandHeightCommand::ChangeBandHeightCommand(LabelDesignDocument *document, const LabelElementRef &band,
                                                 double height)
    : AttributeEditCommand(
        BandHeight, StationTexts::designerChangeBandHeight(), document, { band },
        [&](LabelElementRef, LabelAttributes &attributes) {
            attributes.updateNumber(QStringLiteral("Height"), height);
        },
        0)
{
}

AddObjectCommand::AddObjectCommand(LabelDesignDocument *document, const LabelElementRef &ref,
                                   const LabelObject &object, std::optional<LabelBand> newBand,
                                   const QString &text)
    : QUndoCommand(text.isEmpty() ? StationTexts::designerAddText() : text)
    , m_document(document)
    , m_ref(ref)
    , m_object(object)
    , m_newBand(std::move(newBand))
{
}

void AddObjectCommand::redo()
{
    // When m_newBand is set, m_ref.band is the index at which that band goes in, so the band is
    // inserted before the object is put into it.
    LabelPage &page = m_document->reportForEdit().pages()[m_ref.page];
    if (m_newBand)
        page.bands().insert(m_ref.band, *m_newBand);
    page.bands()[m_ref.band].objects().insert(m_ref.object, m_object);
    m_document->notifyChanged();
}

void AddObjectCommand::undo()
{
    LabelPage &page = m_document->reportForEdit().pages()[m_ref.page];
    // The reverse order of redo: the object comes out first, then the band that was added for it.
    page.bands()[m_ref.band].objects().removeAt(m_ref.object);
    if (m_newBand)
        page.bands().removeAt(m_ref.band);
    m_document->notifyChanged();
}

DeleteObjectsCommand::DeleteObjectsCommand(LabelDesignDocument *document, const QList<LabelElementRef> &refs)
    : QUndoCommand(refs.size() == 1 ? StationTexts::designerDeleteObject()
                                    : StationTexts::designerDeleteObjects())
    , m_document(document)
    , m_refs(refs)
{
    // The defaulted <=> compares page, then band, then object. Sorting with it and dropping
    // duplicates means an object selected twice is removed once.
    std::sort(m_refs.begin(), m_refs.end());
    m_refs.erase(std::unique(m_refs.begin(), m_refs.end()), m_refs.end());
    // Copies are taken in the same sorted order, so m_objects pairs with m_refs by index.
    for (const LabelElementRef &ref : std::as_const(m_refs))
        m_objects.append(document->object(ref));
}

void DeleteObjectsCommand::redo()
{
    // From the last, so that the places of the others stay right.
    for (qsizetype i = m_refs.size() - 1; i >= 0; --i) {
        const LabelElementRef &ref = m_refs.at(i);
        m_document->reportForEdit().pages()[ref.page].bands()[ref.band].objects().removeAt(ref.object);
    }
    m_document->notifyChanged();
}

void DeleteObjectsCommand::undo()
{
    // Forward order mirrors redo. Objects 1 and 3 of a band are removed as 3 then 1 and put back
    // as 1 then 3, so when 3 is inserted, index 1 is filled again and 3 lands where it was.
    for (qsizetype i = 0; i < m_refs.size(); ++i) {
        const LabelElementRef &ref = m_refs.at(i);
        m_document->reportForEdit().pages()[ref.page].bands()[ref.band].objects().insert(ref.object,
                                                                                         m_objects.at(i));
    }
    m_document->notifyChanged();
}

ChangeBandCommand::ChangeBandCommand(LabelDesignDocument *document, const LabelElementRef &band,
                                     const QList<LabelAttributes::Attribute> &values)
    : AttributeEditCommand(
        BandProperties, StationTexts::labelBandProperties(), document, { band },
        [&](LabelElementRef, LabelAttributes &attributes) {
            // A null value removes the attribute. Any other value is set only when it differs from
            // what is there, so a list that repeats the current values leaves the command
            // obsolete.
            for (const LabelAttributes::Attribute &value : values) {
                if (value.value.isNull())
                    attributes.remove(value.name);
                else if (attributes.value(value.name) != value.value)
                    attributes.setValue(value.name, value.value);
            }
        },
        0)
{
}

AddBandCommand::AddBandCommand(LabelDesignDocument *document, int page, int index, const LabelBand &band)
    : QUndoCommand(StationTexts::labelAddBand())
    , m_document(document)
    , m_page(page)
    , m_index(index)
    , m_band(band)
{
}

void AddBandCommand::redo()
{
    m_document->reportForEdit().pages()[m_page].bands().insert(m_index, m_band);
    m_document->notifyChanged();
}

void AddBandCommand::undo()
{
    m_document->reportForEdit().pages()[m_page].bands().removeAt(m_index);
    m_document->notifyChanged();
}

// The band is copied here together with its objects, so undo puts the whole band back at its old
// index.
RemoveBandCommand::RemoveBandCommand(LabelDesignDocument *document, const LabelElementRef &band)
    : QUndoCommand(StationTexts::labelRemoveBand())
    , m_document(document)
    , m_ref(band)
    , m_band(document->band(band))
{
}

void RemoveBandCommand::redo()
{
    m_document->reportForEdit().pages()[m_ref.page].bands().removeAt(m_ref.band);
    m_document->notifyChanged();
}

void RemoveBandCommand::undo()
{
    m_document->reportForEdit().pages()[m_ref.page].bands().insert(m_ref.band, m_band);
    m_document->notifyChanged();
}
