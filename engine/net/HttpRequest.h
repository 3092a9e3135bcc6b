#pragma once
// One HTTP request: method, URL, body, headers, a tag and user data, and the object to
// call back with the answer.
//
// The callback target is held weakly: an answer that arrives after its target has died
// is dropped. A request is filled on the main thread and must not be changed once sent.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"

namespace stage {

class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post, Put, Delete, Unknown };

    static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }

    void setRequestData(const char* data, std::size_t size);
    void setRequestData(std::string_view data) { setRequestData(data.data(), data.size()); }
    const std::vector<char>& getRequestData() const { return body_; }

    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }

    // Header lines, each "Name: value", sent in this order.
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    // Not owned; whoever sets it keeps it alive until the answer has been delivered.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // `member` is called on `target` with the client that did the transfer and the
    // answer. Client and response are passed as the types the member declares; an answer
    // from a client or of a response type that does not match is not delivered.
    template <class Target, class T, class Client, class Response>
    void setResponseCallback(Target* target, void (T::*member)(Client*, Response*)) {
        static_assert(std::is_base_of<T, Target>::value, "the member must belong to the target");
        static_assert(std::is_base_of<Ref, T>::value, "the target must be an engine object");
        static_assert(std::is_base_of<Ref, Client>::value, "the client must be an engine object");
        static_assert(std::is_base_of<HttpResponse, Response>::value, "the response must be an HttpResponse");
        if (!target || !member) {
            clearResponseCallback();
            return;
        }
        target_.reset(static_cast<T*>(target));
        invoke_ = [member](Ref* t, Ref* client, HttpResponse* response) {
            T* self = dynamic_cast<T*>(t);
            Client* c = dynamic_cast<Client*>(client);
            Response* r = dynamic_cast<Response*>(response);
            if (!self || (client && !c) || (response && !r)) return false;
            (self->*member)(c, r);
            return true;
        };
    }
    void clearResponseCallback();

    // True while a callback is set and its target is alive.
    bool hasResponseCallback() const { return invoke_ && target_; }
    Ref* getTarget() const { return target_.get(); }

    // Calls the callback; false when none is set, its target has died, or the types do
    // not match. The target is kept alive while its member runs.
    bool invokeResponseCallback(Ref* client, HttpResponse* response);

protected:
    HttpRequest() = default;

private:
    Type type_ = Type::Unknown;
    std::string url_;
    std::vector<char> body_;
    std::string tag_;
    std::vector<std::string> headers_;
    void* userData_ = nullptr;
    WeakRef<Ref> target_;
    std::function<bool(Ref* target, Ref* client, HttpResponse* response)> invoke_;
};

}  // namespace stage
