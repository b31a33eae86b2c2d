#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace testing_support {

// A UDP time server on 127.0.0.1 and a port the system picks, answering 48-byte packets.
class LoopbackNtpResponder {
public:
    enum class Mode {
        Good,         // a proper server reply carrying the set time
        Spoofed,      // a proper reply whose origin time stamp does not echo the request
        ZeroTime,     // transmit time stamp zero
        KissOfDeath,  // stratum 0
        WrongMode,    // mode 3 (a client packet) instead of 4
        Short,        // only 40 bytes
        Silent,       // reads and never answers
        Late,         // answers after `delay`
    };
    using Packet = std::array<uint8_t, 48>;

    LoopbackNtpResponder();
    ~LoopbackNtpResponder();
    LoopbackNtpResponder(const LoopbackNtpResponder&) = delete;

    uint16_t port() const;
    void SetMode(Mode mode);
    // The time it answers with: Unix seconds and the fraction in units of 2^-32 s.
    void SetTime(int64_t unixSeconds, uint32_t fraction = 0);
    void SetDelay(std::chrono::milliseconds delay);
    std::vector<Packet> Requests() const;

    // The 64-bit NTP form of a Unix time (seconds since 1900 in the high half, modulo 2^32).
    static uint64_t ToNtp(int64_t unixSeconds, uint32_t fraction);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace testing_support
