#pragma once
// Small sound files made by code for the audio tests.
//
//   sineWav(seconds)      16-bit mono 22.05 kHz PCM WAV of a 440 Hz tone
//   silentMp3(frames)     MPEG-1 Layer III, 44.1 kHz mono, 128 kbit/s frames of digital silence
//   writeFile(path, bytes)

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace fixtures {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

inline std::vector<uint8_t> sineWav(double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + samples * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);          // PCM
    put16(b, 1);          // mono
    put32(b, rate);
    put32(b, rate * 2);   // bytes per second
    put16(b, 2);          // block align
    put16(b, 16);         // bits
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        auto s = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.141592653589793 * 440.0 * i / rate));
        put16(b, static_cast<uint16_t>(s));
    }
    return b;
}

inline std::vector<uint8_t> silentMp3(int frames) {
    // Header: sync, MPEG-1, Layer III, no CRC; 128 kbit/s, 44.1 kHz, no padding; mono.
    // Zero side information means no coded samples: the frame decodes to silence.
    const size_t frameBytes = 144 * 128000 / 44100;  // 417
    std::vector<uint8_t> b;
    for (int f = 0; f < frames; ++f) {
        size_t start = b.size();
        b.insert(b.end(), {0xFF, 0xFB, 0x90, 0xC0});
        b.resize(start + frameBytes, 0);
    }
    return b;
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace fixtures
