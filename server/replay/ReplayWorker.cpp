// treeline-replay-worker RESOURCE_DIR: replays play records for the ranking
// service, one at a time, with the game's own replayer (headless: no window, no
// drawing, no sound). The service starts it and speaks to it over its standard
// input and output (the messages of ReplayPipe.h: a record in, its answer out). It
// ends when its input ends, or with status 1 on a length over the record's cap.
//
// Whatever the game's code prints goes to standard error: standard output
// carries the answers only. It runs at a lower priority than the service
// (nice 10): a proof's answer may wait, the service's other answers should not.

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PlayRecord.h"
#include "PlayReplayer.h"
#include "ReplayPipe.h"

namespace {

bool ReadAll(int fd, uint8_t* data, size_t size, bool& ended) {
    ended = false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = done == 0 && n == 0;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: treeline-replay-worker RESOURCE_DIR\n");
        return 2;
    }
    // The answers get a descriptor of their own; standard output becomes standard error.
    errno = 0;
    if (nice(10) == -1 && errno != 0) std::fprintf(stderr, "treeline-replay-worker: cannot lower its priority\n");
    const int answers = dup(1);
    if (answers < 0 || dup2(2, 1) < 0) return 1;
    PlayReplayer replayer(argv[1]);
    std::vector<uint8_t> record;
    for (;;) {
        uint8_t length[4];
        bool ended = false;
        if (!ReadAll(0, length, 4, ended)) return ended ? 0 : 1;
        const uint32_t size = replay_pipe::GetU32(length);
        if (size > PlayRecord::kMaxBytes) return 1;
        record.resize(size);
        if (!ReadAll(0, record.data(), size, ended)) return 1;
        PlayRecord parsed;
        replay_pipe::ReplayAnswer answer;
        if (PlayRecord::Parse(record.data(), record.size(), parsed) == PlayRecord::kOk) {
            const PlayReplayer::_tResult result = replayer.replay(parsed);
            answer.answered = result.ok;
            answer.score = result.score;
            answer.finished = result.finished;
            answer.frames = result.frames;
        }
        unsigned char bytes[replay_pipe::ReplayAnswer::kBytes];
        answer.Encode(bytes);
        if (!replay_pipe::WriteAll(answers, bytes, sizeof bytes)) return 1;
    }
}
