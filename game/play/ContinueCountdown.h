#pragma once
// The trees a player must still cross before a fall can be continued. It starts
// at the mode's first count when a game is built, goes down by one per tree
// crossed (and may go below 0), and restarts at the mode's next count whenever an
// offer is made, accepted or not.
//
//   start(first)                 a new game
//   crossed()                    one more tree crossed
//   offer(videoLoaded, next)     after a fall: true when an offer is made (a video is loaded and
//                                the countdown is 0 or less), which restarts the countdown at next
//   remaining()                  the countdown

class ContinueCountdown {
public:
    void start(int first) { m_remaining = first; }
    void crossed() { --m_remaining; }
    bool offer(bool videoLoaded, int next) {
        if (!videoLoaded || m_remaining > 0) return false;
        m_remaining = next;
        return true;
    }
    int remaining() const { return m_remaining; }

private:
    int m_remaining = 0;
};
