// OSC receive path to Global: the drain cost of one control frame with 100 queued messages, and
// 10,000 messages sent over loopback in batches between 30-per-second control frames, with the
// drain cost per frame and the latency from sending a value to the frame that applies it; and the
// cost of the check each received datagram passes.
#include "Global.h"
#include "oscControl.h"
#include "ofxOscValidate.h"

#include <osc/OscOutboundPacketStream.h>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

std::vector<char> packet(const std::string& address, float value) {
    std::vector<char> buffer(256);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    p << osc::BeginMessage(address.c_str()) << value << osc::EndMessage;
    buffer.resize(p.Size());
    return buffer;
}

int freePort(int& fd) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

struct Rig {
    Rig() {
        osc.setup(&gl);
        int a = -1;
        const int receive = freePort(a);
        controllerPort = freePort(controllerFd);
        close(a);
        gl.oscPort1 = std::to_string(receive);
        gl.oscPort2 = std::to_string(controllerPort);
        gl.oscRemote = "127.000.0.1";
        ++gl.oscBindRequests;
        osc._update();
        senderFd = socket(AF_INET, SOCK_DGRAM, 0);
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(uint16_t(receive));
    }
    ~Rig() {
        close(senderFd);
        close(controllerFd);
    }
    void send(const std::vector<char>& d) {
        sendto(senderFd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    void receiveSide() { osc.drain(); }
    Global gl;
    oscControl osc;
    int senderFd = -1, controllerFd = -1, controllerPort = 0;
    sockaddr_in to{};
};

// The addresses a controller sends most: rotaries of both layouts and the two parameters.
std::string addressFor(int i) {
    static const char* names[] = {"/nuvix2/rotary1", "/nuvix/rotary2", "/nuvix2/rotary5", "/nuvix/par2"};
    return names[i % 4];
}

void BM_DrainHundredQueued(benchmark::State& state) {
    Rig rig;
    IpEndpointName from(IpEndpointName::ANY_ADDRESS, 9);
    std::vector<std::vector<char>> batch;
    for (int i = 0; i < 100; ++i)
        batch.push_back(packet(addressFor(i), float(i % 50)));
    rig.receiveSide();
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& d : batch)
            rig.osc.link().getReceiver().ProcessPacket(d.data(), int(d.size()), from);
        state.ResumeTiming();
        rig.receiveSide();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DrainHundredQueued)->Unit(benchmark::kMicrosecond);

// The check every datagram passes before oscpack parses it, per datagram: a controller's one-float
// message (0), a bundle of 8 such messages (1), one message of 60 arguments of every type (2).
void BM_CheckDatagram(benchmark::State& state) {
    std::vector<char> buffer(4096);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    if (state.range(0) == 0) {
        p << osc::BeginMessage("/nuvix2/rotary3") << 37.5f << osc::EndMessage;
    } else if (state.range(0) == 1) {
        p << osc::BeginBundleImmediate;
        for (int i = 0; i < 8; ++i)
            p << osc::BeginMessage(addressFor(i).c_str()) << float(i) << osc::EndMessage;
        p << osc::EndBundle;
    } else {
        const char blob[5] = {1, 2, 3, 4, 5};
        p << osc::BeginMessage("/nuvix/par1");
        for (int i = 0; i < 6; ++i)
            p << osc::int32(i) << float(i) << "text" << osc::Symbol("sym") << osc::Blob(blob, 5)
              << osc::int64(i) << osc::TimeTag(i) << double(i) << true << osc::Nil;
        p << osc::EndMessage;
    }
    buffer.resize(p.Size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ofxOscValidatePacket(buffer.data(), buffer.size()));
    state.SetBytesProcessed(state.iterations() * int64_t(buffer.size()));
}
BENCHMARK(BM_CheckDatagram)->Arg(0)->Arg(1)->Arg(2);

// 100 batches of 100 messages, one batch after each control frame; the batch's last message sets
// par1 to a value the previous batch did not, so the frame that applies it is known.
void BM_LoopbackTenThousand(benchmark::State& state) {
    for (auto _ : state) {
        Rig rig;
        rig.receiveSide();
        const auto period = std::chrono::microseconds(33333);
        std::vector<double> drainUs, latencyMs;
        int latencyFrames = 0, maxFrames = 0;
        auto next = Clock::now();
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < 99; ++i)
                rig.send(packet(addressFor(i), float((b + i) % 50)));
            const int value = b % 2 == 0 ? 60 + b % 30 : -60 - b % 30;
            const auto sentAt = Clock::now();
            rig.send(packet("/nuvix/par1", float(value)));
            for (int frames = 1;; ++frames) {
                next += period;
                std::this_thread::sleep_until(next);
                const auto t0 = Clock::now();
                rig.receiveSide();
                const auto t1 = Clock::now();
                drainUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                if (rig.gl.par1 == value || frames == 10) {
                    latencyMs.push_back(std::chrono::duration<double, std::milli>(t1 - sentAt).count());
                    latencyFrames += frames;
                    maxFrames = std::max(maxFrames, frames);
                    break;
                }
            }
        }
        std::sort(drainUs.begin(), drainUs.end());
        double sum = 0;
        for (double d : drainUs)
            sum += d;
        state.counters["drain_us_mean"] = sum / double(drainUs.size());
        state.counters["drain_us_max"] = drainUs.back();
        state.counters["latency_frames_mean"] = double(latencyFrames) / 100.0;
        state.counters["latency_frames_max"] = maxFrames;
        double l = 0;
        for (double d : latencyMs)
            l += d;
        state.counters["latency_ms_mean"] = l / double(latencyMs.size());
        state.counters["dropped"] = double(rig.osc.link().getReceiver().getDroppedCount());
    }
}
BENCHMARK(BM_LoopbackTenThousand)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
