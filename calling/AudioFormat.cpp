/*
 * Builds a readable format description: mono for one channel, stereo for two, otherwise the
 * channel count.
 */
#include "calling/AudioFormat.h"

#include "data/StationTexts.h"

using namespace Qt::StringLiterals;

QString AudioFormat::description() const
{
    const QString layout = channels == 1 ? StationTexts::soundMono()
        : channels == 2                  ? StationTexts::soundStereo()
                                         : StationTexts::soundChannels(channels);
    return StationTexts::soundFormat(sampleRate, layout, bitsPerSample);
}
