// Makes tests/audio/tone_22050_stereo.ogg, the sound tests' file of another rate and channel
// count than the game's own: half a second at 22050 Hz, 440 Hz on the left and 660 Hz on the
// right at half scale. Built and run by hand with libvorbis-dev:
//   g++ -O2 scripts/make_test_audio.cpp -o /tmp/make_test_audio -lvorbisenc -lvorbis -logg
//   /tmp/make_test_audio tests/audio/tone_22050_stereo.ogg
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    const int rate = 22050, frames = rate / 2;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, 0.4f) != 0) return 1;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, size_t(page.header_len), out);
        std::fwrite(page.body, 1, size_t(page.body_len), out);
    }
    const double pi = std::acos(-1.0);
    for (int at = 0; at <= frames;) {
        int n = at < frames ? std::min(1024, frames - at) : 0; // 0: the end
        float** buffer = vorbis_analysis_buffer(&dsp, 1024);
        for (int i = 0; i < n; ++i) {
            buffer[0][i] = float(0.5 * std::sin(2 * pi * 440 * (at + i) / rate));
            buffer[1][i] = float(0.5 * std::sin(2 * pi * 660 * (at + i) / rate));
        }
        vorbis_analysis_wrote(&dsp, n);
        at += n > 0 ? n : 1;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) || (packet.e_o_s && ogg_stream_flush(&stream, &page))) {
                    std::fwrite(page.header, 1, size_t(page.header_len), out);
                    std::fwrite(page.body, 1, size_t(page.body_len), out);
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(out) == 0 ? 0 : 1;
}
