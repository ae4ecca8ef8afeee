/*
 * Parses just enough of WAV and MP3 data to tell whether it is well formed, and measures jumps in
 * the samples. readWav walks the chunks and keeps the first channel, which loopSeam and
 * largestStep can then measure: a loop joins well when its seam is no larger than steps inside the
 * sound. checkMp3 looks at one frame header and decodes nothing.
 */
#include "SoundCheck.h"

#include <cstdlib>
#include <cstring>

namespace treeline_assets {

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// Samples are appended to out, so pass a fresh WavData; after a failure its fields may be partly
// filled.
bool readWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error) {
    const uint8_t* b = bytes.data();
    if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    // The first chunk follows RIFF, the file size and WAVE, 4 bytes each.
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        uint32_t size = le32(b + pos + 4);
        const uint8_t* body = b + pos + 8;
        // Checked before the body is read, so the reads below stay inside the buffer.
        if (pos + 8 + size > bytes.size()) {
            error = "chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(b + pos, "fmt ", 4) == 0 && size >= 16) {
            if (le16(body) != 1) {
                error = "not PCM";
                return false;
            }
            out.channels = le16(body + 2);
            out.rate = static_cast<int>(le32(body + 4));
            out.bits = le16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            // The format must come first, because the frame size depends on its channel count.
            if (!haveFormat || out.bits != 16 || out.channels < 1) {
                error = "data before a 16-bit format chunk";
                return false;
            }
            size_t frame = 2u * static_cast<size_t>(out.channels);
            // For stereo a frame is 4 bytes and the first 2 are kept; an incomplete frame at the
            // end is dropped.
            for (size_t i = 0; i + frame <= size; i += frame) out.samples.push_back(static_cast<int16_t>(le16(body + i)));
            if (out.samples.empty()) {
                error = "no samples";
                return false;
            }
            return true;
        }
        // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    error = "no data chunk";
    return false;
}

bool checkMp3(const std::vector<uint8_t>& bytes, std::string& error) {
    size_t pos = 0;
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        // The tag length has 7 bits per byte and leaves out the 10-byte tag header: bytes 0, 0, 2,
        // 1 mean 257, so the frame starts at 267.
        pos = 10 + (static_cast<size_t>(bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 |
                    (bytes[9] & 0x7f));
    }
    if (pos + 4 > bytes.size()) {
        error = "too short for an MPEG frame";
        return false;
    }
    const uint8_t* h = bytes.data() + pos;
    bool sync = h[0] == 0xff && (h[1] & 0xe0) == 0xe0;
    bool version = ((h[1] >> 3) & 3) != 1;     // 1 is reserved
    bool layer = ((h[1] >> 1) & 3) != 0;       // 0 is reserved
    bool bitrate = (h[2] >> 4) != 0 && (h[2] >> 4) != 15;
    bool rate = ((h[2] >> 2) & 3) != 3;
    if (!(sync && version && layer && bitrate && rate)) {
        error = "no valid MPEG audio frame header";
        return false;
    }
    return true;
}

// Fewer than two samples have no seam and give 0.
int loopSeam(const std::vector<int16_t>& samples) {
    if (samples.size() < 2) return 0;
    return std::abs(samples.front() - samples.back());
}

int largestStep(const std::vector<int16_t>& samples) {
    int most = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        // The subtraction is done in int, so even the full range from -32768 to 32767 gives 65535
        // without overflow.
        int step = std::abs(samples[i] - samples[i - 1]);
        if (step > most) most = step;
    }
    return most;
}

}  // namespace treeline_assets
