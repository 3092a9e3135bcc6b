/*
 * Reads request parameters from a multimap, where a name may occur several times; param() gives ""
 * for both an absent name and an empty value, and has() tells them apart.
 */
#include "service/ServiceRequest.h"

std::string ServiceRequest::param(const std::string& name) const {
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

bool ServiceRequest::has(const std::string& name) const { return params.find(name) != params.end(); }

std::vector<std::string> ServiceRequest::all(const std::string& name) const {
    std::vector<std::string> out;
    const auto range = params.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
    return out;
}
