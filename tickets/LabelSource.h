#pragma once

#include "tickets/LabelAttributes.h"

#include <QString>

/// How an element of a layout stood in the file it was read from, so that an
/// element written back unchanged is the very text it was: the blanks and
/// comments before it, its start tag with its own quoting, and what followed
/// the start tag up to the end tag.
///
/// It is not part of what the layout means: two layouts that differ only in
/// it compare equal.
struct LabelSource
{
    /// The text between the element and what came before it (blanks, comments).
    QString leading;
    /// The start tag as written, "<Tag ...>" or "<Tag .../>"; empty for an
    /// element that was not read from a file.
    QString startTag;
    /// The attributes that startTag holds.
    LabelAttributes attributes;
    /// From the end of the element's last child to the end of its end tag;
    /// for an object, all that follows the start tag. Empty for "<Tag/>".
    QString closing;
    /// The element's place among its parent's children in the file; -1 when new.
    int order = -1;

    bool isRead() const { return !startTag.isEmpty(); }
    bool operator==(const LabelSource &) const { return true; }
};
