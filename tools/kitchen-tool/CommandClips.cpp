// kitchen-tool clips [--folder DIR]: lists every voice clip with its duration:
// the built-in ones, or what the station would play with DIR as its Voix/
// folder of recordings (each recording accepted, the built-in clip for the
// rest) and, on standard error, each file it would refuse and why.

#include "ToolCommand.h"
#include "calling/ClipLibrary.h"
#include "calling/VoiceFolder.h"
#include "data/StationError.h"
#include "data/StationTexts.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int clips(const QStringList &arguments, QTextStream &out)
{
    ClipLibrary library;
    bool folderGiven = false;
    if (arguments.size() == 2 && arguments.first() == u"--folder")
        folderGiven = true;
    else if (!arguments.isEmpty())
        throw StationError(u"clips: unexpected argument %1 (clips [--folder DIR])"_s.arg(arguments.first()));

    QTextStream err(stderr);
    int problems = 0;
    if (folderGiven) {
        if (!QFileInfo(arguments.at(1)).isDir())
            throw StationError(u"clips: %1 is not a folder"_s.arg(arguments.at(1)));
        const VoiceFolder voice = VoiceFolder::check(arguments.at(1));
        for (const VoiceFolder::Refusal &refusal : voice.refused)
            err << refusal.reason << '\n';
        problems += int(voice.refused.size());
        library = library.withRecordings(voice);
    }

    // Every clip is read as the station reads it; one that cannot be goes to
    // standard error, and the status says whether everything can be used.
    for (const QString &name : ClipLibrary::names()) {
        try {
            const WaveClip clip = library.clip(name);
            out << name << '\t' << QString::number(clip.seconds(), 'f', 3) << " s";
            if (folderGiven)
                out << '\t'
                    << (library.isRecorded(name) ? QFileInfo(library.source(name)).fileName()
                                                 : StationTexts::voiceBuiltIn());
            out << '\n';
        } catch (const StationError &error) {
            err << error.message() << '\n';
            ++problems;
        }
    }
    return problems == 0 ? 0 : 1;
}

const ToolCommand::Registration registration({ u"clips"_s, u"clips [--folder DIR]"_s, clips });

} // namespace
