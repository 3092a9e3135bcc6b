// vexo-demo-service: the demo streaming service the client runs against.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "service/DemoService.h"
#include "service/PasswordHash.h"
#include "service/ServiceOptions.h"

#ifndef VEXO_DEFAULT_CATALOG
#define VEXO_DEFAULT_CATALOG "service/catalog"
#endif

namespace {

// Prints the hash of one password read from standard input, for accounts.json.
int hashPassword() {
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    const std::string hash = PasswordHash::hash(password);
    if (hash.empty()) {
        std::fprintf(stderr, "vexo-demo-service: the password could not be hashed\n");
        return 1;
    }
    std::printf("%s\n", hash.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ServiceOptions options;
    std::string error;
    if (!ServiceOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "vexo-demo-service: %s\n%s", error.c_str(), ServiceOptions::usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", ServiceOptions::usage());
        return 0;
    }
    if (!PasswordHash::initialise()) {
        std::fprintf(stderr, "vexo-demo-service: libsodium could not be initialised\n");
        return 1;
    }
    if (options.hashPassword) return hashPassword();
    if (options.catalogDir.empty()) options.catalogDir = VEXO_DEFAULT_CATALOG;

    // Termination signals are taken by one thread of our own, which stops the server;
    // every other thread (the server's workers included) inherits the blocked mask.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    signal(SIGPIPE, SIG_IGN);

    DemoService service;
    if (!service.start(options, error)) {
        std::fprintf(stderr, "vexo-demo-service: %s\n", error.c_str());
        return 1;
    }
    std::atomic<bool> served{false};
    std::thread watcher([&service, &served, stopping] {
        int received = 0;
        sigwait(&stopping, &received);
        // A stop that comes before the server has begun to listen is lost on it, so it is
        // asked again until the server has ended.
        while (!served) {
            service.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    std::printf("listening on %d\n", service.port());
    std::fflush(stdout);
    const bool ok = service.serve();
    served = true;

    // Wakes the watcher when the server ended by itself.
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    return ok ? 0 : 1;
}
