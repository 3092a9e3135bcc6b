/*
 * Reads a file's texts and its two numbers through one callback that is given each member's index
 * in kNames.
 */
#include "Classes/data/VideoFile.h"

#include "Classes/data/JsonUtil.h"

void VideoFile::setData(const Json::Value& json) {
    static constexpr std::string_view kNames[] = {"filekey", "filelength", "filename",
                                                  "filesize", "filetype", "videocode"};
    static_assert(JsonUtil::ascending(kNames));
    // Parallel to kNames; the null places are the integers, 1 for filelength and 3 for filesize.
    std::string* const texts[] = {&filekey, nullptr, &filename, nullptr, &filetype, &videocode};
    for (std::string* text : texts)
        if (text) text->clear();
    // Reset before the lookup, so a number the callback is not given ends as 0.
    filesize = 0;
    filelength = 0;
    JsonUtil::members(json, kNames, [&](std::size_t i, const Json::Value& v) {
        if (texts[i])
            JsonUtil::read(*texts[i], v);
        else
            JsonUtil::read(i == 1 ? filelength : filesize, v);
    });
}
