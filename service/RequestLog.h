#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

// The --log file: one line per request, "METHOD TARGET STATUS", in the order the answers
// went out. The target is the path and query exactly as received, except that the values
// of token, secret and password parameters are written as "***" whatever they hold (an
// empty value stays empty, so a guest sign-in still shows its empty pairs). A secret that
// came with a raw "&" in it is masked up to the next "name=value" pair.
class RequestLog {
public:
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    // `status` is the HTTP status, or 0 for an answer that broke off ("000").
    void write(const std::string& method, const std::string& target, int status);

    static std::string maskSecrets(const std::string& target);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::mutex mutex_;
    std::unique_ptr<std::FILE, Closer> file_;
};
