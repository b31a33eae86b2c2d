/*
 * Asks all configured NTP servers in parallel, each over its own UDP socket and blocking thread. A
 * thread queues its answer and then its completion for the main thread, where the answers are
 * compared and the completions counted. The last completion of a pass schedules the next one
 * unless the clock is fixed. Each query carries the generation it started in, and a reset raises
 * that number before joining the threads, so leftovers of an earlier run do nothing.
 */
#include "foundation/time/NTPTimeClient.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "foundation/core/K_SDK_DelayCallAction.h"
#include "foundation/core/Log.h"
#include "foundation/time/GetServerTime.h"
#include "foundation/time/ServerTimeUtil.h"
#include "foundation/time/TimeSourceSetting.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

namespace {

constexpr int64_t kNtpToUnix = 2208988800LL;  // seconds from 1900 to 1970

// Results of a query thread are dropped once the run it belongs to is reset.
std::atomic<uint64_t> g_generation{1};

// A worker sets done as its last step, which lets others tell a finished thread from one still
// waiting for a reply.
struct QueryThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};
std::mutex g_threadsLock;
std::vector<QueryThread> g_threads;

// Joins only threads that have set done, so the caller does not sit through a receive time-out.
// The join must precede the erase: destroying a std::thread that is still joinable terminates the
// program.
void ReapFinished() {
    std::lock_guard<std::mutex> lock(g_threadsLock);
    for (auto& q : g_threads)
        if (q.done->load() && q.thread.joinable()) q.thread.join();
    std::erase_if(g_threads, [](const QueryThread& q) { return !q.thread.joinable(); });
}

// Reads network byte order, highest byte first: the bytes 0, 0, 1, 2 give 258. Widening before the
// shift keeps a top byte of 128 or more out of the sign bit of int.
uint32_t Get32(const uint8_t* at) {
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}
uint64_t Get64(const uint8_t* at) { return (uint64_t(Get32(at)) << 32) | Get32(at + 4); }

// The generator is shared by the query threads, hence the lock.
uint64_t RandomNonce() {
    static std::mutex lock;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard<std::mutex> guard(lock);
    // Zero is excluded because a reply with a blank origin field would match it.
    uint64_t n = 0;
    while (n == 0) n = generator();
    return n;
}


}  // namespace

NTPTimeClient::Packet NTPTimeClient::MakeRequest(uint64_t nonce) {
    Packet p{};
    p[0] = 0x1B;  // leap 0, version 3, client
    // Highest byte first, the order in which Get64 reads the value back from the reply.
    for (int i = 0; i < 8; ++i) p[40 + i] = static_cast<uint8_t>(nonce >> (56 - 8 * i));
    return p;
}

// For example, 2208988800 with fraction 0x80000000 is 500 ms after the Unix epoch and rounds to 1;
// with fraction 0x40000000 it is 250 ms and gives 0. A seconds field of 0 is taken as 2^32 and
// gives 2085978496, in February 2036.
int64_t NTPTimeClient::ToUnix(uint32_t seconds, uint32_t fraction) {
    int64_t s = seconds;
    if (seconds < 0x80000000u) s += int64_t(1) << 32;  // era 1, from 2036-02-07 on
    // The product needs 64 bits; the shift by 32 then divides by 2^32, leaving 0 to 999 ms.
    int64_t ms = s * 1000 + static_cast<int64_t>((uint64_t(fraction) * 1000) >> 32);
    int64_t unixMs = ms - kNtpToUnix * 1000;
    return unixMs >= 0 ? (unixMs + 500) / 1000 : -((-unixMs + 499) / 1000);
}

std::optional<int64_t> NTPTimeClient::ReadReply(const uint8_t* reply, size_t length, uint64_t nonce) {
    // 48 bytes is the fixed NTP header. Longer replies are accepted and the rest is ignored.
    if (length < 48) return std::nullopt;
    int leap = reply[0] >> 6;
    int mode = reply[0] & 7;
    int stratum = reply[1];
    // Stratum 0 marks a server's refusal to serve, not a time.
    if (mode != 4 || leap == 3 || stratum < 1 || stratum > 15) return std::nullopt;
    // A server copies the request's transmit stamp into bytes 24 to 31, so a late reply to another
    // query fails here.
    if (Get64(reply + 24) != nonce) return std::nullopt;
    uint32_t seconds = Get32(reply + 40), fraction = Get32(reply + 44);
    if (seconds == 0 && fraction == 0) return std::nullopt;
    int64_t unix = ToUnix(seconds, fraction);
    // Seconds from 2^31 up to the Unix epoch fall in 1968 to 1970 and come out as zero or
    // negative.
    if (unix <= 0) return std::nullopt;
    return unix;
}

NTPTimeClient::RequestNtp::Outcome NTPTimeClient::RequestNtp::GetTime(const std::string& url, uint16_t port,
                                                                       int receiveTimeoutMs) {
    Outcome out;
    addrinfo hints{};
    hints.ai_family = AF_INET;  // the socket below is IPv4
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    // The lookup blocks the calling thread, and the receive time-out set below does not cover it.
    if (int rc = getaddrinfo(url.c_str(), service.c_str(), &hints, &found); rc != 0 || !found) {
        out.error = std::string("cannot resolve host: ") + gai_strerror(rc);
        return out;
    }
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        freeaddrinfo(found);
        out.error = std::string("socket: ") + std::strerror(errno);
        return out;
    }
    // Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000. A zero
    // time-out would mean waiting without limit.
    timeval tv{receiveTimeoutMs / 1000, (receiveTimeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // For UDP this sends nothing; it fixes the peer, so send and recv need no address. Only the
    // first resolved address is tried.
    int rc = connect(fd, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (rc != 0) {
        out.error = std::string("connect: ") + std::strerror(errno);
        close(fd);
        return out;
    }
    uint64_t nonce = RandomNonce();
    Packet request = MakeRequest(nonce);
    if (send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        out.error = std::string("send: ") + std::strerror(errno);
        close(fd);
        return out;
    }
    // A connected socket only hears its peer; replies that do not match are skipped until
    // the time-out, so a forged packet cannot crowd out the real one.
    for (;;) {
        uint8_t reply[128];
        ssize_t n = recv(fd, reply, sizeof reply, 0);
        if (n < 0) {
            out.error = errno == EAGAIN || errno == EWOULDBLOCK ? "receive timed out" : std::string("receive: ") + std::strerror(errno);
            break;
        }
        // An empty datagram gives n = 0 and is rejected as too short, so the loop goes on
        // listening.
        if (auto time = ReadReply(reply, static_cast<size_t>(n), nonce)) {
            out.time = *time;
            break;
        }
    }
    close(fd);
    return out;
}

// Settings and generation are read here, on the caller's thread, and passed to the worker by
// value.
void NTPTimeClient::RequestNtp::AsyncStart() {
    const TimeSourceSetting& setting = TimeSourceSetting::Current();
    uint16_t port = setting.ntpPort;
    int timeoutMs = setting.ntpReceiveTimeoutMs;
    uint64_t generation = g_generation.load();
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The thread owns its copy of the query and touches nothing else until it hands over.
    auto self = std::make_shared<RequestNtp>(*this);
    std::thread worker([self, port, timeoutMs, generation, done] {
        Outcome outcome = GetTime(self->ntpUrl, port, timeoutMs);
        const std::string& host = self->ntpUrl;
        if (outcome.error.empty()) {
            self->NTPTime = outcome.time;
            Log::i("===NTPServer:[" + host + "], NTPTime:[" + std::to_string(outcome.time) + "]");
            // Queued ahead of the completion, so that when the last completion runs this answer
            // has been compared and may already have fixed the clock.
            engine::MainThreadQueue::Enqueue([host, time = outcome.time, generation] {
                if (generation == g_generation.load()) ServerTimeUtil::AddTime(host, time);
            });
        } else {
            Log::i("====NTPServer:[" + host + "], " + outcome.error);
        }
        // Sent after a failure as well; otherwise the count would not reach the number of hosts
        // and no further pass would follow.
        engine::MainThreadQueue::Enqueue([completion = self->callBack, generation] {
            if (generation == g_generation.load() && completion) completion();
        });
        *done = true;
    });
    std::lock_guard<std::mutex> lock(g_threadsLock);
    g_threads.push_back({std::move(worker), std::move(done)});
}

void NTPTimeClient::GetTimeAsync() {
    *s_pause = kFirstPause;
    RunPass();
}

void NTPTimeClient::RunPass() {
    GetServerTime::RegisterReset();
    ReapFinished();
    const TimeSourceSetting& setting = TimeSourceSetting::Current();
    std::vector<std::string> hosts = Tools::IsChinese() ? setting.ntpUrl_cn : setting.ntpUrl_en;
    // With no hosts there is no completion either, so the passes end here.
    if (hosts.empty()) return;
    Tools::IsDev();  // settles the log gate on this thread before the queries log
    // Must be zero before the first thread starts, because the completions count up from it.
    s_cbCount = 0;
    ++s_passes;
    const int total = static_cast<int>(hosts.size());
    for (const std::string& host : hosts) {
        RequestNtp query(host, [total] {
            // With three hosts the first two completions stop at 1 < 3 and 2 < 3; the third goes
            // on to schedule a pass.
            if (++s_cbCount < total || GetServerTime::IsGetServerTime()) return;
            // Offline every pass fails: wait longer each time, as the HTTP sources do.
            const double pause = *s_pause;
            *s_pause = std::min(pause * 2, kMaxPause);
            if (auto* delay = DelayCallAction::Instance()) delay->DelayStart(static_cast<float>(pause), [] { RunPass(); });
        });
        query.AsyncStart();
    }
}

void NTPTimeClient::ResetForTests() {
    ++g_generation;
    std::vector<QueryThread> threads;
    {
        std::lock_guard<std::mutex> lock(g_threadsLock);
        // The list is taken out under the lock and joined after its release. A join can last as
        // long as a lookup or receive still under way.
        threads.swap(g_threads);
    }
    for (auto& q : threads)
        if (q.thread.joinable()) q.thread.join();
    s_cbCount = 0;
    s_passes = 0;
    *s_pause = kFirstPause;
}

}  // namespace K_SDK
