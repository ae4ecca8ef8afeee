/*
 * Sends given bytes to a loopback port and splits what comes back into status and body. Post
 * builds a form request and hands it to Send, which gets its socket from Connect, writes, and
 * reads until the other side closes. Each call uses a connection of its own and no state is kept
 * between calls.
 */
#include "HttpProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>

int HttpProbe::Connect(int port, const char* from) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // Binding before connecting fixes the address the server sees as the sender; port 0 lets the
    // system choose a free one.
    if (inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        close(fd);
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // No answer within 15 s counts as a failure rather than a hung test.
    timeval limit{15, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool HttpProbe::Send(int port, const std::string& bytes, _tReply& reply, const char* from) {
    reply = {};
    int fd = Connect(port, from);
    if (fd < 0) return false;
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would
        // end the test program.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may answer and close before taking everything
        sent += static_cast<size_t>(n);
    }
    char buffer[8192];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.raw.append(buffer, static_cast<size_t>(n));
    close(fd);
    // Also false for an empty or shorter reply. The status number starts right after these nine
    // characters.
    if (reply.raw.compare(0, 9, "HTTP/1.1 ") != 0) return false;
    reply.status = std::atoi(reply.raw.c_str() + 9);
    size_t head = reply.raw.find("\r\n\r\n");
    if (head == std::string::npos) return false;
    // Without a length in the head, npos makes substr take all the rest. With one, bytes of a
    // second answer stay out of the body and remain in raw.
    size_t length = std::string::npos;
    size_t field = reply.raw.find("Content-Length: ");
    if (field != std::string::npos && field < head) length = std::strtoul(reply.raw.c_str() + field + 16, nullptr, 10);
    reply.body = reply.raw.substr(head + 4, length);
    return true;
}

bool HttpProbe::Post(int port, const std::string& path, const std::string& body, _tReply& reply,
                     const std::string& contentType, const char* from) {
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!contentType.empty()) request += "Content-Type: " + contentType + "\r\n";
    // Send reads until the close, so a connection kept open would hold it until the 15 s limit.
    request += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return Send(port, request, reply, from);
}
