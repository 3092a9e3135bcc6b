#include "Classes/data/ListPage.h"

#include <algorithm>
#include <climits>

#include "Classes/data/JsonUtil.h"

namespace {

int intMember(const Json::Value& json, const char* key) {
    int out = 0;
    JsonUtil::parse(out, key, json);
    return out;
}

}  // namespace

ListPage::ListPage(const Json::Value& json)
    : start_(intMember(json, "start")), rows_(intMember(json, "rows")), results_(JsonUtil::array(json, "results")) {
    const long long held = results_ ? static_cast<long long>(results_->size()) : 0;
    count_ = static_cast<int>(std::max(0LL, std::min<long long>(rows_, std::max<long long>(held, kMaxPhantomRows))));
    if (results_) {
        walk_ = results_->begin();
        end_ = results_->end();
    }
}

const Json::Value& ListPage::entry(int k) const {
    if (k < 0 || !results_) return Json::Value::nullSingleton();
    const std::size_t at = static_cast<std::size_t>(k);
    if (at < groupFrom_ || at >= groupFrom_ + group_.size) {
        if (at != groupFrom_ + group_.size) {
            const Json::Value* e = JsonUtil::element(*results_, static_cast<Json::ArrayIndex>(k));
            return e ? *e : Json::Value::nullSingleton();
        }
        while (gather()) {
        }
        groupFrom_ = at;
        group_ = next_;
        next_.size = 0;
        JsonUtil::preload(group_.entries, group_.size);
        if (group_.size == 0) return Json::Value::nullSingleton();
    }
    gather();
    return *group_.entries[at - groupFrom_];
}

int ListPage::position(int k) const {
    const long long p = static_cast<long long>(start_) + k;
    return static_cast<int>(std::min<long long>(std::max<long long>(p, INT_MIN), INT_MAX));
}

bool ListPage::gather() const {
    if (next_.size == kPreload || walk_ == end_) return false;
    next_.entries[next_.size++] = &*walk_;
    ++walk_;
    return true;
}
