#pragma once
// The data manager's parser for one call: a member function of DataBaseManager or of a
// class derived from it. It runs on the data manager that DataBaseManager names at the
// moment the answer arrives; when there is none, or it is not of the member's class, the
// parser does not run.
//
//     ApiParser parser(&DataManager::onListVideoByShelfDone);
//
// A parser of a large answer may read its records ahead: `read` runs on the answer worker
// right after the parse, and the member then files what it read, on the main thread.
// Where nothing was read ahead (an answer parsed on the main thread), it is read there.
//
//     ApiParser::readingAhead(&VideoPage::read, &DataManager::onListVideoByShelfRead);

#include <json/value.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Classes/data/DataBaseManager.h"
#include "Classes/net/ApiReadAhead.h"
#include "Classes/net/ApiState.h"

class ApiParser {
public:
    template <class M>
    using Member = API_STATE_TOKEN_DEF (M::*)(API_STATE_TOKEN_DEF state, const Json::Value& result,
                                              const std::string& tag);
    template <class M, class Records>
    using FilingMember = API_STATE_TOKEN_DEF (M::*)(API_STATE_TOKEN_DEF state, const Json::Value& result,
                                                    const std::string& tag, Records& records);
    // Fills a default-made Records from the answer alone; must not touch anything shared.
    template <class Records>
    using Reader = void (Records::*)(const Json::Value& result);

    ApiParser() = default;
    ApiParser(std::nullptr_t) {}  // NOLINT: "no parser" reads naturally as nullptr

    template <class M>
    ApiParser(Member<M> member) {  // NOLINT: implicit so that &DataManager::onX can be passed as it is
        static_assert(std::is_base_of<DataBaseManager, M>::value, "parsers belong to the data manager");
        if (!member) return;
        invoke_ = [member](DataBaseManager* manager, API_STATE_TOKEN_DEF state, const Json::Value& result,
                           const std::string& tag, ApiReadAhead*, API_STATE_TOKEN_DEF& out) {
            M* self = dynamic_cast<M*>(manager);
            if (!self) return false;
            out = (self->*member)(state, result, tag);
            return true;
        };
    }

    template <class M, class Records>
    static ApiParser readingAhead(Reader<Records> read, FilingMember<M, Records> file) {
        static_assert(std::is_base_of<DataBaseManager, M>::value, "parsers belong to the data manager");
        ApiParser parser;
        if (!read || !file) return parser;
        parser.reader_ = [read](const Json::Value& result) -> std::shared_ptr<ApiReadAhead> {
            auto ahead = std::make_shared<ApiReadAheadOf<Records>>();
            (ahead->records.*read)(result);
            return ahead;
        };
        parser.invoke_ = [read, file](DataBaseManager* manager, API_STATE_TOKEN_DEF state, const Json::Value& result,
                                      const std::string& tag, ApiReadAhead* ahead, API_STATE_TOKEN_DEF& out) {
            M* self = dynamic_cast<M*>(manager);
            if (!self) return false;
            auto* mine = dynamic_cast<ApiReadAheadOf<Records>*>(ahead);
            ApiReadAheadOf<Records> local;
            if (!mine) {
                (local.records.*read)(result);
                mine = &local;
            }
            out = (self->*file)(state, result, tag, mine->records);
            return true;
        };
        return parser;
    }

    bool isSet() const { return static_cast<bool>(invoke_); }
    // The reader to run on the answer worker; empty when nothing is read ahead.
    const ApiAheadReader& aheadReader() const { return reader_; }

    // Runs the parser on `manager`; `state` becomes its answer. False, with `state` as it
    // was, when no parser is set or `manager` is null or of another class. `ahead` is what
    // aheadReader made of `result`, or null.
    bool invoke(DataBaseManager* manager, API_STATE_TOKEN_DEF& state, const Json::Value& result,
                const std::string& tag, ApiReadAhead* ahead = nullptr) const;

private:
    std::function<bool(DataBaseManager*, API_STATE_TOKEN_DEF, const Json::Value&, const std::string&, ApiReadAhead*,
                       API_STATE_TOKEN_DEF&)>
        invoke_;
    ApiAheadReader reader_;
};
