#pragma once

#include <QString>

/// Every text that the station shows a person (error messages, captions,
/// notices), in French, in one place, so that another language can be added
/// later by replacing this one file's texts. Texts that other programs or the
/// stored files rely on (captions, file names, SQL) stand as they always were,
/// misspellings included.
///
/// Each text is a function; a text with values takes them as arguments.
namespace StationTexts {

// Label designer: opening and zoom
/// The designer's zoom that shows the whole page as large as the canvas allows.
inline QString designerWholePage()
{
    return QStringLiteral("Page entière");
}

} // namespace StationTexts
