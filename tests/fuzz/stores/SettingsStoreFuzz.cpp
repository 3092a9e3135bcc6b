// Arbitrary bytes as the settings store's file: reading never fails hard, and whatever was
// read survives a write and a fresh read unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/UserDefault.h"
#include "fuzz/stores/FuzzSandbox.h"

using fuzzsupport::check;

namespace {

fuzzsupport::Sandbox& sandbox() {
    static fuzzsupport::Sandbox s;
    return s;
}

// Candidate keys: the text before "=" on each line of the input, and a few fixed ones.
std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys = {"", "PUSHLOGID", "pushact", "a"};
    std::size_t pos = 0;
    while (pos < text.size() && keys.size() < 40) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        const std::size_t eq = text.find('=', pos);
        if (eq != std::string::npos && eq < nl) keys.push_back(text.substr(pos, eq - pos));
        pos = nl + 1;
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Sandbox& box = sandbox();
    const std::string text(reinterpret_cast<const char*>(data), size);
    stage::UserDefault& store = stage::UserDefault::getInstance();
    fuzzsupport::writeFile(stage::UserDefault::getFilePath(), text);
    store.reload();

    const std::vector<std::string> keys = keysOf(text);
    std::vector<std::string> before;
    for (const std::string& key : keys) {
        before.push_back(store.getStringForKey(key, "\x01" "absent"));
        store.getIntegerForKey(key, 7);
        store.getFloatForKey(key, 1.5f);
        store.getDoubleForKey(key, 2.5);
        store.getBoolForKey(key, true);
        store.hasKey(key);
    }
    // A change written and read back: the new value and every old one are as they were.
    const std::string fresh = "fuzz\n=\\x" + text.substr(0, 64);
    store.setStringForKey("\x02written", fresh);
    check(store.flush());
    store.reload();
    check(store.getStringForKey("\x02written") == fresh);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "\x02written") continue;
        check(store.getStringForKey(keys[i], "\x01" "absent") == before[i]);
    }
    box.checkCanaries();
    return 0;
}
