#pragma once

#include <json/value.h>

#include <string>

// What a handler answers: status, content type and body. The server applies the fault
// switches to it before it goes out.
struct ServiceReply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;

    static ServiceReply json(const Json::Value& value, int status = 200);
    static ServiceReply text(std::string body, int status = 200);
    static ServiceReply notFound();

    bool isJson() const;
};
