// A flood of valid console-status datagrams from a second process, for the tests and
// the benchmark: `sc_flut <port> <seconds> <datagrams per second>` sends Eos and
// grandMA reports in batches of 64 with sendmmsg to 127.0.0.1:<port>, stops by itself
// after <seconds> and prints how many it sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// One OSC message with a single string argument.
std::string osc(const std::string& adresse, const std::string& text) {
    auto gepolstert = [](std::string s) {
        s.push_back('\0');
        while (s.size() % 4) s.push_back('\0');
        return s;
    };
    return gepolstert(adresse) + gepolstert(",s") + gepolstert(text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const int port = std::atoi(argv[1]);
    const double sekunden = std::atof(argv[2]);
    const double rate = std::atof(argv[3]);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in ziel{};
    ziel.sin_family = AF_INET;
    ziel.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ziel.sin_port = htons(uint16_t(port));
    constexpr int kStapel = 64;
    std::vector<std::string> daten;
    for (int i = 0; i < kStapel; ++i)
        daten.push_back(i % 2 ? osc("/eos/out/active/cue/text", "1/" + std::to_string(i) + " 40%")
                              : osc("/gma3/cmd", "Go Cue " + std::to_string(i)));
    std::vector<iovec> iov(kStapel);
    std::vector<mmsghdr> kopf(kStapel);
    for (int i = 0; i < kStapel; ++i) {
        iov[i] = {daten[i].data(), daten[i].size()};
        kopf[i] = {};
        kopf[i].msg_hdr.msg_iov = &iov[i];
        kopf[i].msg_hdr.msg_iovlen = 1;
        kopf[i].msg_hdr.msg_name = &ziel;
        kopf[i].msg_hdr.msg_namelen = sizeof ziel;
    }
    using Uhr = std::chrono::steady_clock;
    const auto beginn = Uhr::now();
    const auto ende = beginn + std::chrono::duration<double>(sekunden);
    long long gesendet = 0;
    std::printf("los\n");
    std::fflush(stdout);
    while (Uhr::now() < ende) {
        const int n = ::sendmmsg(fd, kopf.data(), kStapel, 0);
        if (n > 0) gesendet += n;
        // Paced to the rate: ahead of it, wait until the schedule catches up.
        const auto soll = beginn + std::chrono::duration<double>(double(gesendet) / rate);
        if (soll > Uhr::now()) std::this_thread::sleep_until(soll);
    }
    ::close(fd);
    std::printf("gesendet %lld\n", gesendet);
    return 0;
}
