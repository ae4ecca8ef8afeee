#pragma once
// A raw HTTP/1.1 client over loopback sockets, so that tests can send exactly
// the bytes they mean, malformed ones included.
//
//   HttpProbe::Send(port, bytes, reply)         send bytes, read until the server closes; false on a socket error
//   HttpProbe::Post(port, path, body, reply)    a form POST with Connection: close
//   HttpProbe::Connect(port)                    a connected socket (-1 on failure), for tests that pace their own bytes
//
// Every connection comes from the loopback address `from` (default 127.0.0.1;
// any 127.0.0.x will do, so that a test can stand for several hosts).
//
// The reply holds the status and body of the first answer and all bytes read.

#include <string>

class HttpProbe {
public:
    struct _tReply {
        int status = 0;
        std::string body;
        std::string raw;
    };

    static constexpr const char* kHost = "127.0.0.1";

    static bool Send(int port, const std::string& bytes, _tReply& reply, const char* from = kHost);
    static bool Post(int port, const std::string& path, const std::string& body, _tReply& reply,
                     const std::string& contentType = "application/x-www-form-urlencoded", const char* from = kHost);
    static int Connect(int port, const char* from = kHost);
};
