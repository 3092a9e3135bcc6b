#pragma once
// The data manager's parser for one call: a member function of DataBaseManager or of a
// class derived from it. It runs on the data manager that DataBaseManager names at the
// moment the answer arrives; when there is none, or it is not of the member's class, the
// parser does not run.
//
//     ApiParser parser(&DataManager::onListVideoByShelfDone);

#include <json/value.h>

#include <functional>
#include <string>
#include <type_traits>

#include "Classes/data/DataBaseManager.h"
#include "Classes/net/ApiState.h"

class ApiParser {
public:
    template <class M>
    using Member = API_STATE_TOKEN_DEF (M::*)(API_STATE_TOKEN_DEF state, const Json::Value& result,
                                              const std::string& tag);

    ApiParser() = default;
    ApiParser(std::nullptr_t) {}  // NOLINT: "no parser" reads naturally as nullptr

    template <class M>
    ApiParser(Member<M> member) {  // NOLINT: implicit so that &DataManager::onX can be passed as it is
        static_assert(std::is_base_of<DataBaseManager, M>::value, "parsers belong to the data manager");
        if (!member) return;
        invoke_ = [member](DataBaseManager* manager, API_STATE_TOKEN_DEF state, const Json::Value& result,
                           const std::string& tag, API_STATE_TOKEN_DEF& out) {
            M* self = dynamic_cast<M*>(manager);
            if (!self) return false;
            out = (self->*member)(state, result, tag);
            return true;
        };
    }

    bool isSet() const { return static_cast<bool>(invoke_); }

    // Runs the parser on `manager`; `state` becomes its answer. False, with `state` as it
    // was, when no parser is set or `manager` is null or of another class.
    bool invoke(DataBaseManager* manager, API_STATE_TOKEN_DEF& state, const Json::Value& result,
                const std::string& tag) const;

private:
    std::function<bool(DataBaseManager*, API_STATE_TOKEN_DEF, const Json::Value&, const std::string&,
                       API_STATE_TOKEN_DEF&)>
        invoke_;
};
