#pragma once

#include <map>
#include <string>
#include <vector>

// One HTTP request as the handlers see it: decoded path and parameters.
struct ServiceRequest {
    std::string method;
    std::string path;  // decoded, without the query
    std::string host;  // the Host header, used to build absolute URLs
    std::string body;
    std::multimap<std::string, std::string> params;

    // The first value of `name`, or "" when it is absent.
    std::string param(const std::string& name) const;
    bool has(const std::string& name) const;
    // Every value of `name`, in the order the request lists them.
    std::vector<std::string> all(const std::string& name) const;
};
