/*
 * Renders a sound recipe to one mono clip. The first pass over the lines collects voices and
 * notes, so a voice must be defined before a note uses it, while echo and peak may stand anywhere.
 * The clip length is then worked out from the notes and the echo tail, each note is rendered into
 * a dry and a send mix, and the echo is applied once. The result is folded to mono and scaled to
 * the peak.
 */
#include "sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "echo.h"
#include "harmony.h"
#include "normalise.h"
#include "recipe_text.h"
#include "voice.h"

namespace soundgen {
namespace {

// Note names are tried first, and anything else must be a plain number in Hz, so "A4" and "440"
// give the same pitch.
double pitchHz(const std::string& text, const Where& where) {
    const auto midi = parseNoteName(text);
    return midi ? midiToHz(*midi) : toNumber(text, where);
}

// The voice pointer refers to an entry of the voices map in renderSound. std::map doesn't move its
// entries when more are added, so it stays valid while later voice lines are read.
struct PlacedNote {
    const Voice* voice;
    NoteEvent event;
};

}  // namespace

std::vector<float> renderSound(const std::string& path) {
    std::map<std::string, Voice> voices;
    std::vector<PlacedNote> notes;
    Echo echo;
    double peak = 0.7;

    for (const RecipeLine& line : readRecipe(path)) {
        const Where where{path, line.number};
        const std::string& head = line.words[0];
        if (head == "peak" && line.words.size() == 2) {
            peak = toNumber(line.words[1], where);
        } else if (head == "echo") {
            echo = parseEcho(keyValues(line.words, 1, where), where, 0.0);
        } else if (head == "voice" && line.words.size() >= 2) {
            if (!voices.emplace(line.words[1], parseVoice(keyValues(line.words, 2, where), where))
                     .second) {
                where.fail("voice '" + line.words[1] + "' defined twice");
            }
        } else if (head == "note" && line.words.size() >= 2) {
            const auto voice = voices.find(line.words[1]);
            if (voice == voices.end()) {
                where.fail("unknown voice '" + line.words[1] + "'");
            }
            NoteEvent event;
            double glideTo = 0.0;
            for (const auto& [key, value] : keyValues(line.words, 2, where)) {
                if (key == "at") {
                    event.startSeconds = toNumber(value, where);
                } else if (key == "len") {
                    event.gateSeconds = toNumber(value, where);
                } else if (key == "pitch") {
                    event.hz = pitchHz(value, where);
                } else if (key == "to") {
                    glideTo = pitchHz(value, where);
                } else if (key == "vel") {
                    event.velocity = toNumber(value, where);
                } else {
                    where.fail("unknown note key '" + key + "'");
                }
            }
            // The target becomes the note's main pitch and the written pitch its starting point.
            // pitch=A4 to=A5 glides from 440 to 880 Hz over the whole of len. This waits until all
            // keys are read, as they may come in any order.
            if (glideTo > 0.0) {
                event.fromHz = event.hz;
                event.hz = glideTo;
                event.glideSeconds = event.gateSeconds;
            }
            if (event.startSeconds < 0.0 || event.gateSeconds <= 0.0) {
                where.fail("a note needs at >= 0 and len > 0");
            }
            notes.push_back({&voice->second, event});
        } else {
            where.fail("unknown line '" + head + "'");
        }
    }
    if (notes.empty()) {
        throw RecipeError(path + ": no notes");
    }

    // The longest-reaching note sets the end, which need not be the last one written. noteSeconds
    // is asked instead of using len alone, because the voice has a say in the length.
    double end = 0.0;
    for (const PlacedNote& note : notes) {
        end = std::max(end, note.event.startSeconds + noteSeconds(*note.voice, note.event));
    }
    // Rounds up and adds the echo tail plus one frame, so the buffers cover the end of the last
    // note.
    const long long frames =
        static_cast<long long>(std::ceil(end * kSampleRate)) + echoTailFrames(echo) + 1;
    Mix dry(static_cast<size_t>(frames));
    Mix send(static_cast<size_t>(frames));
    // Seeds follow the order of note lines, so equal notes get different seeds and a repeated
    // build gets the same ones.
    unsigned long long seed = 1;
    for (const PlacedNote& note : notes) {
        renderNote(*note.voice, note.event, seed++, dry, &send);
    }
    applyEcho(echo, send, dry);

    std::vector<float> mono(dry.frames());
    for (size_t i = 0; i < mono.size(); ++i) {
        // Averages the two sides, so a signal equal on both keeps its level.
        mono[i] = 0.5f * (dry.left[i] + dry.right[i]);
    }
    // Comes after the echo and the fold to mono, so the peak holds for the samples that are
    // returned.
    normalisePeak(mono, peak);
    return mono;
}

}  // namespace soundgen
