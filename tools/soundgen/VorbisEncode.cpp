/*
 * Compresses float samples into an Ogg Vorbis stream held in memory. Samples enter libvorbis in
 * chunks, come out as blocks, become packets and are gathered into pages that AppendPage copies to
 * the result. A setup the encoder rejects gives an empty vector.
 */
#include "VorbisEncode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

// The page points into memory owned by the stream, so its bytes are copied before the next libogg
// call.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// The length comes from left alone, so a non-empty right must hold at least as many samples.
std::vector<std::uint8_t> EncodeVorbis(const std::vector<float>& left, const std::vector<float>& right, int rate,
                                       float quality) {
    const int channels = right.empty() ? 1 : 2;
    vorbis_info info;
    vorbis_info_init(&info);
    std::vector<std::uint8_t> out;
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x51464E31);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing here ends the header pages, because Vorbis audio must begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    const std::size_t total = left.size();
    std::size_t fed = 0;
    bool done = false;
    while (!done) {
        // 10000 frames go in as 4096, 4096 and 1808; the next pass gets 0, which marks the end of
        // the stream.
        std::size_t n = std::min<std::size_t>(4096, total - fed);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(left.begin() + fed, left.begin() + fed + n, buffer[0]);
            if (channels == 2) std::copy(right.begin() + fed, right.begin() + fed + n, buffer[1]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            fed += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
            }
        }
        // Set only after the drain above, so the last blocks released by the end mark are still
        // encoded.
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
