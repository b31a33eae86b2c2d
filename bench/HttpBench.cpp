/*
 * Compares how fast the engine's HTTP client and the curl command fetch one small page from a
 * loopback server. The server is scripted once, then each iteration runs our batch to its end
 * before curl's starts, so the two never compete for it. Each helper times its own batch and
 * returns requests per second, which become the counters.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <string>

#include "engine/core/Player.h"
#include "foundation/core/HttpClient.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Requests per second of `count` GETs issued at once through HttpClient and driven by frames.
double OursPerSecond(const std::string& url, int count) {
    engine::Player player;
    int done = 0, ok = 0;
    auto start = Clock::now();
    // The callbacks hold references to the locals done and ok, so the function may return only
    // after all of them have run; the frame loop below ensures that.
    for (int i = 0; i < count; ++i)
        Kestrel::Core::HttpClient::Get(url, [&](const Kestrel::Core::HttpRet& ret) {
            // Failures count here too, so a failed request still lets the loop end.
            ++done;
            ok += ret.isOk();
        });
    while (done < count) player.Frame();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (ok != count) std::fprintf(stderr, "only %d of %d requests succeeded\n", ok, count);
    return count / seconds;
}

// The same fetches by curl's command-line client, one process for all of them.
double CurlPerSecond(const std::string& url, int count, bool parallel) {
    std::string config = "/tmp/kestrel_http_bench_" + std::to_string(::getpid()) + ".curl";
    {
        std::ofstream out(config);
        // One url/output pair per request; the enclosing scope closes the file before curl reads
        // it.
        for (int i = 0; i < count; ++i) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
    }
    std::string command = "curl -s --no-progress-meter " + std::string(parallel ? "--parallel --parallel-max 50 " : "") + "-K " + config;
    // The span covers starting the shell and curl as well as the transfers.
    auto start = Clock::now();
    int rc = std::system(command.c_str());
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::remove(config.c_str());
    if (rc != 0) std::fprintf(stderr, "curl exited with %d\n", rc);
    return count / seconds;
}

// 1,000 loopback GETs; counters give both rates and our rate over curl's.
void BM_HttpClientVsCurl(benchmark::State& state) {
    const bool parallel = state.range(0) != 0;
    const int count = 1000;
    testing_support::LoopbackHttpServer server;
    server.Script("/b", {testing_support::ScriptedReply::Ok(std::string(256, 'x'))});
    const std::string url = server.Url("/b");
    double ours = 0, curl = 0;
    for (auto _ : state) {
        ours = OursPerSecond(url, count);
        curl = CurlPerSecond(url, count, parallel);
    }
    state.counters["ours_rps"] = ours;
    state.counters["curl_rps"] = curl;
    // Above 1 means ours is faster: 6,000 against 4,000 gives 1.5.
    state.counters["ratio"] = ours / curl;
}
BENCHMARK(BM_HttpClientVsCurl)->ArgName("curlParallel")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
