#pragma once
// Whether a sound file decodes, without an audio backend: a WAV must be RIFF
// PCM with a non-empty data chunk, an MP3 must start with an MPEG audio frame
// header (after an optional ID3v2 tag).
//
//   readWav(bytes, out, error)        parse a 16-bit PCM WAV into mono samples (first channel)
//   checkMp3(bytes, error)            true when the first frame header is valid
//   loopSeam(samples)                 size of the jump from the last sample back to the first
//   largestStep(samples)              largest jump between neighbouring samples

#include <cstdint>
#include <string>
#include <vector>

namespace treeline_assets {

struct WavData {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;  // first channel
};

bool readWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);
bool checkMp3(const std::vector<uint8_t>& bytes, std::string& error);
int loopSeam(const std::vector<int16_t>& samples);
int largestStep(const std::vector<int16_t>& samples);

}  // namespace treeline_assets
