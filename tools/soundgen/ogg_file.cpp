/*
 * Writes and reads Ogg Vorbis files for the Audio type through libvorbis, libogg and vorbisfile.
 * When writing, interleaved samples go to the encoder in chunks, which yields blocks, then
 * packets, then Ogg pages that are appended to the file. Three header packets must come before the
 * audio, and a zero-length write must end it. Reading runs the decoder to the end and interleaves
 * its per-channel output again.
 */
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "audio_file.h"

namespace soundgen {
namespace {

// The header and body point into the ogg stream's own buffers, so a page has to be written before
// the stream is used again.
void writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

void writeOgg(const std::string& path, const Audio& audio, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, audio.channels, audio.sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error(path + ": vorbis encoder refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7e55a401);  // fixed serial: same input, same bytes

    std::ofstream out(path, std::ios::binary);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even though they don't fill a page, so the audio starts on a
    // fresh page as the Vorbis format requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(out, page);
    }

    const size_t frames = audio.frames();
    const size_t chunk = 4096;
    bool done = false;
    // Ends on the encoder's last page and not on the last sample, since packets still come out
    // after the input runs out. 10000 frames go in as 4096, 4096 and 1808, then a count of 0.
    for (size_t at = 0; !done;) {
        const size_t count = std::min(chunk, frames - at);
        if (count == 0) {
            // Zero frames tells the encoder that the input is over, which makes it mark the final
            // packet as end of stream.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (int c = 0; c < audio.channels; ++c) {
                    buffer[c][i] = audio.samples[(at + i) * static_cast<size_t>(audio.channels) +
                                                 static_cast<size_t>(c)];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Hands out a page only once enough packets have gathered or the stream has ended,
                // so many packets produce none at first.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(out, page);
                    if (ogg_page_eos(&page) != 0) {
                        done = true;
                    }
                }
            }
        }
    }

    // The info is cleared last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // A failed write leaves the stream in a failed state, so one test here covers the open and the
    // page writes.
    if (!out) {
        throw std::runtime_error(path + ": cannot write");
    }
}

Audio readOgg(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        throw std::runtime_error(path + ": not an Ogg Vorbis file");
    }
    const vorbis_info* info = ov_info(&file, -1);
    Audio audio;
    audio.channels = info->channels;
    audio.sampleRate = static_cast<int>(info->rate);
    audio.bitsPerSample = 0;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total is negative when the length can't be determined, and casting that to size_t would
    // ask for an enormous reservation.
    if (total > 0) {
        audio.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(audio.channels));
    }
    int section = 0;
    while (true) {
        float** pcm = nullptr;
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == 0) {
            break;
        }
        // Gaps in the data are also reported as negative values, so a file with a hole is rejected
        // instead of being read with samples missing.
        if (got < 0) {
            ov_clear(&file);
            throw std::runtime_error(path + ": damaged Vorbis stream");
        }
        // got counts frames per channel, and pcm belongs to the decoder until its next read, so
        // the samples are copied out at once.
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < audio.channels; ++c) {
                audio.samples.push_back(pcm[c][i]);
            }
        }
    }
    ov_clear(&file);
    return audio;
}

}  // namespace soundgen
