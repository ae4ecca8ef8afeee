#pragma once
// What the ranking service and its replay workers say to each other over a
// worker's standard input and output, written in one place for both sides:
//
//   in:  u32 length, then the play record's bytes
//   out: 16 bytes: i32 answered (1: the record was replayed), i32 score,
//        i32 finished (1: the game's score became final), u32 frames
//
// Numbers are little-endian. Header-only: the worker links none of the
// service's libraries.
//
//   WriteAll(fd, data, size)       every byte written (EINTR retried); false when the other side is gone
//   PutU32(out, v) / GetU32(in)    one number of the pipe
//   ReplayAnswer::Encode / Decode  the worker's answer in its 16 bytes

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace replay_pipe {

inline void PutU32(unsigned char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline uint32_t GetU32(const unsigned char* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

inline bool WriteAll(int fd, const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

struct ReplayAnswer {
    static constexpr size_t kBytes = 16;

    bool answered = false;
    int32_t score = 0;
    bool finished = false;
    uint32_t frames = 0;

    void Encode(unsigned char* out) const {
        PutU32(out, answered ? 1 : 0);
        PutU32(out + 4, static_cast<uint32_t>(score));
        PutU32(out + 8, finished ? 1 : 0);
        PutU32(out + 12, frames);
    }
    static ReplayAnswer Decode(const unsigned char* in) {
        ReplayAnswer answer;
        answer.answered = GetU32(in) == 1;
        answer.score = static_cast<int32_t>(GetU32(in + 4));
        answer.finished = GetU32(in + 8) != 0;
        answer.frames = GetU32(in + 12);
        return answer;
    }
};

}  // namespace replay_pipe
