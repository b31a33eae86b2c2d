/*
 * Answers NTP requests on loopback UDP from a single worker thread, with the kind of reply chosen
 * by the test. The constructor binds the socket and starts the thread, which records each request,
 * copies the current settings and then builds a reply or stays silent. The setters and Requests()
 * share one mutex with the worker, so they can be called while it runs. The destructor wakes the
 * worker through an eventfd and joins it.
 */
#include "tests/support/LoopbackNtpResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {
// Fills the eight bytes from last to first, giving network byte order: 0x0102 becomes six zero
// bytes, then 01 02.
void Put64(uint8_t* at, uint64_t value) {
    for (int i = 7; i >= 0; --i) {
        at[i] = static_cast<uint8_t>(value & 0xff);
        value >>= 8;
    }
}
}  // namespace

struct LoopbackNtpResponder::Impl {
    int fd = -1;
    int wakeFd = -1;
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::thread worker;
    mutable std::mutex mutex;
    Mode mode = Mode::Good;
    int64_t unixSeconds = 1700000000;
    uint32_t fraction = 0;
    std::chrono::milliseconds delay{0};
    std::vector<Packet> requests;

    void Loop() {
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            // Checked before the socket, so stopping wins over requests still queued.
            if (stopping) return;
            if (!(fds[0].revents & POLLIN)) continue;
            Packet in{};
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            long n = recvfrom(fd, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n <= 0) continue;
            Mode m;
            int64_t seconds;
            uint32_t frac;
            std::chrono::milliseconds wait;
            {
                // Settings are copied at receipt and the lock dropped before any wait or send:
                // setters never block on a late reply, and changing them mid-wait does not alter
                // it.
                std::lock_guard<std::mutex> lock(mutex);
                requests.push_back(in);
                m = mode;
                seconds = unixSeconds;
                frac = fraction;
                wait = delay;
            }
            if (m == Mode::Silent) continue;
            if (m == Mode::Late) {
                auto until = std::chrono::steady_clock::now() + wait;
                // Sleeps in 5 ms slices so that destruction need not sit out the whole delay.
                while (!stopping && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (stopping) return;
            }
            Packet out{};
            uint8_t version = (in[0] >> 3) & 7;
            // Echoes the client's version beside the mode: a first byte of 0x23 (version 4, mode
            // 3) is answered with 0x24, or 0x23 for WrongMode.
            out[0] = static_cast<uint8_t>((0 << 6) | (version << 3) | (m == Mode::WrongMode ? 3 : 4));
            out[1] = m == Mode::KissOfDeath ? 0 : 2;  // stratum
            out[2] = in[2];
            out[3] = static_cast<uint8_t>(-20);
            uint64_t stamp = ToNtp(seconds, frac);
            Put64(out.data() + 16, stamp);  // reference
            std::memcpy(out.data() + 24, in.data() + 40, 8);  // origin echoes the request's transmit
            // XOR with a nonzero constant always changes the byte, so the origin can never match
            // the request.
            if (m == Mode::Spoofed) out[31] ^= 0x5a;
            Put64(out.data() + 32, stamp);  // receive
            Put64(out.data() + 40, m == Mode::ZeroTime ? 0 : stamp);
            // 40 bytes end just before the transmit time stamp.
            size_t length = m == Mode::Short ? 40 : out.size();
            sendto(fd, out.data(), length, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        }
    }
};

LoopbackNtpResponder::LoopbackNtpResponder() : m_impl(std::make_unique<Impl>()) {
    Impl& s = *m_impl;
    s.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("loopback NTP responder cannot bind");
    socklen_t len = sizeof addr;
    // The bind asked for port 0, so the port actually assigned has to be read back.
    getsockname(s.fd, reinterpret_cast<sockaddr*>(&addr), &len);
    s.port = ntohs(addr.sin_port);
    s.wakeFd = eventfd(0, EFD_CLOEXEC);
    s.worker = std::thread([&s] { s.Loop(); });
}

LoopbackNtpResponder::~LoopbackNtpResponder() {
    Impl& s = *m_impl;
    // Set before the write, so the worker sees it once poll returns.
    s.stopping = true;
    uint64_t one = 1;
    (void)!write(s.wakeFd, &one, sizeof one);
    // Joined before the descriptors are closed, since the loop still uses both.
    s.worker.join();
    close(s.fd);
    close(s.wakeFd);
}

uint16_t LoopbackNtpResponder::port() const { return m_impl->port; }

void LoopbackNtpResponder::SetMode(Mode mode) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->mode = mode;
}

void LoopbackNtpResponder::SetTime(int64_t unixSeconds, uint32_t fraction) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->unixSeconds = unixSeconds;
    m_impl->fraction = fraction;
}

void LoopbackNtpResponder::SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->delay = delay;
}

std::vector<LoopbackNtpResponder::Packet> LoopbackNtpResponder::Requests() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->requests;
}

uint64_t LoopbackNtpResponder::ToNtp(int64_t unixSeconds, uint32_t fraction) {
    // Shifts the epoch from 1970 to 1900: 1700000000 becomes 3908988800. The mask wraps at 2^32,
    // so Unix 2085978496 gives 0.
    uint64_t seconds = static_cast<uint64_t>(unixSeconds + 2208988800LL) & 0xffffffffULL;
    return (seconds << 32) | fraction;
}

}  // namespace testing_support
