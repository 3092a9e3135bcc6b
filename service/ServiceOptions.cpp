/*
 * Turns the command line into a ServiceOptions in one pass from left to right, so a repeated
 * single-value option keeps its last value while fault pairs add up in the order given. The pass
 * stops at the first word it cannot place and leaves the reason in the error text. Fault names and
 * values are only split here, not checked against the names that the usage text lists.
 */
#include "service/ServiceOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool splitFault(const std::string& text, std::pair<std::string, std::string>& out) {
    const std::size_t eq = text.find('=');
    // Needs at least one character before the first '='. "latency=" passes with an empty value,
    // and "a=b=c" splits into "a" and "b=c".
    if (eq == std::string::npos || eq == 0) return false;
    out = {text.substr(0, eq), text.substr(eq + 1)};
    return true;
}

}  // namespace

const char* ServiceOptions::usage() {
    return "usage: vexo-demo-service [--port N] [--catalog DIR] [--log FILE] [--fault NAME=VALUE ...]\n"
           "       vexo-demo-service --hash-password < password\n"
           "faults: latency=MS failure-rate=P token-expiry=N malformed=PATH|all http500=PATH|all\n";
}

bool ServiceOptions::parse(int argc, const char* const* argv, ServiceOptions& out, std::string& error) {
    out = ServiceOptions();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches none of its branches and ends in
        // the final else, hence "unknown or incomplete".
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            char* end = nullptr;
            errno = 0;
            const long port = std::strtol(argv[++i], &end, 10);
            if (errno != 0 || *end != '\0' || port < 0 || port > 65535) {
                error = std::string("--port takes 0 to 65535, not \"") + argv[i] + "\"";
                return false;
            }
            out.port = static_cast<int>(port);
        } else if (arg == "--catalog" && hasValue) {
            out.catalogDir = argv[++i];
        } else if (arg == "--log" && hasValue) {
            out.logFile = argv[++i];
        } else if (arg == "--fault" && hasValue) {
            // One or more NAME=VALUE pairs may follow a single --fault.
            std::pair<std::string, std::string> fault;
            if (!splitFault(argv[++i], fault)) {
                error = std::string("--fault takes NAME=VALUE, not \"") + argv[i] + "\"";
                return false;
            }
            out.faults.push_back(fault);
            // With "--fault latency=50 http500=all --port 9000" this takes the second pair and
            // stops at "--port". A following word without a usable '=' also ends the loop and is
            // then judged by the outer loop as an option of its own.
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0 && splitFault(argv[i + 1], fault)) {
                out.faults.push_back(fault);
                ++i;
            }
        } else if (arg == "--hash-password") {
            out.hashPassword = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else {
            error = "unknown or incomplete option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}
