/*
 * Builds handler replies: JSON values are serialised and labelled as such, while plain text keeps
 * the struct's default content type.
 */
#include "service/ServiceReply.h"

#include "service/CatalogJson.h"

ServiceReply ServiceReply::json(const Json::Value& value, int status) {
    ServiceReply reply;
    reply.status = status;
    reply.contentType = "application/json; charset=utf-8";
    reply.body = CatalogJson::write(value);
    return reply;
}

ServiceReply ServiceReply::text(std::string body, int status) {
    ServiceReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

ServiceReply ServiceReply::notFound() { return text("not found\n", 404); }

// Matches the prefix only, so the charset that json() appends does not matter.
bool ServiceReply::isJson() const { return contentType.rfind("application/json", 0) == 0; }
